// The rules the MIDI dialogs' number fields share: the texts a percentage
// field takes while typed, the leading number read on leaving, and the
// values the scroll actions give within a range.

#include "MIDI/Dialogs/MidiNumberField.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(MidiNumberFieldTest, TextsWhileTypedAndOnLeaving)
{
    struct Case {
        const char* text;
        bool typed;
        bool read;
        int value;
    };
    const Case cases[] = {
        { "", true, false, 0 },     { "0", false, true, 0 },   { "00", false, true, 0 },
        { "1a", false, true, 1 },   { "007", true, true, 7 },  { "250", true, true, 250 },
        { "-5", false, false, 0 },  { " 5", false, false, 0 }, { "x", false, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CMidiNumberField::IsPositiveDigits(c.text), c.typed);
        int value = -1;
        EXPECT_EQ(CMidiNumberField::ReadLeadingNumber(c.text, value), c.read);
        if (c.read) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(MidiNumberFieldTest, ScrollActionsWithinTheRange)
{
    struct Case {
        UINT code;
        UINT thumb;
        int value;
        bool moves;
        int result;
    };
    const Case cases[] = {
        { 0, 0, 50, true, 49 },  { 1, 0, 50, true, 51 },   { 2, 0, 50, true, 40 },  { 3, 0, 295, true, 300 },
        { 2, 0, 5, true, 0 },    { 4, 77, 50, true, 77 },  { 5, 500, 50, true, 300 }, { 6, 0, 50, true, 0 },
        { 7, 0, 50, true, 300 }, { 8, 0, 50, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 1000 + c.value);
        int result = -1;
        EXPECT_EQ(CMidiNumberField::ScrollValue(c.code, c.thumb, c.value, 0, 300, result), c.moves);
        if (c.moves) {
            EXPECT_EQ(result, c.result);
        }
    }
}

} // namespace
} // namespace ov
