// CShortVoiceFit: which beamed notes of a voice read short are read longer,
// on one column of two staves laid out as the symbol stage reads them (x
// in page pixels, staff spacing 20): the first staff reads the full bar,
// the second is the voice tried.

#include "Recognition/bars/ShortVoiceFit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

constexpr int kQuarterNote = 43008;

int CodeTicks(int code)
{
    return code <= 4 ? kQuarterNote << (4 - code) : kQuarterNote >> (code - 4);
}

// An event as a table row: duration code, x, and the beam it hangs from
// (-1 for none).
struct SVoiceRow {
    int code = 4;
    int x = 0;
    int beam = -1;
};

SStaffBar VoiceStaff(const std::vector<SVoiceRow>& rows)
{
    SStaffBar staff;
    staff.voices.resize(1);
    int onset = 0;
    for (const SVoiceRow& row : rows) {
        SBarEvent event;
        event.onset = onset;
        event.code = row.code;
        event.ticks = CodeTicks(row.code);
        event.beam = row.beam;
        event.stemUp = true;
        event.x = row.x;
        event.stemEnd = 40;
        staff.voices.front().events.push_back(event);
        onset += event.ticks;
    }
    return staff;
}

struct SShortCase {
    const char* name;
    std::vector<SVoiceRow> full;
    std::vector<SVoiceRow> voice;
    int quarters;
    // The new codes, as "event:code".
    std::vector<std::string> changes;
};

class ShortVoiceFitTest : public testing::TestWithParam<SShortCase> {};

TEST_P(ShortVoiceFitTest, ReadsBeamedNotesLongerWhereTheFullStaffPlacesThem)
{
    const SShortCase& test = GetParam();
    SSystemBars system;
    system.spacing = 20;
    SBarColumn column;
    column.signature = test.quarters * kQuarterNote;
    column.staves = {VoiceStaff(test.full), VoiceStaff(test.voice)};
    system.columns.push_back(column);
    const std::vector<int> references{0};
    std::vector<std::string> changes;
    for (const SBarChange& change : CShortVoiceFit(system, 0, 1, 0, references).Mend(column.signature)) {
        EXPECT_EQ(change.kind, SBarChange::kDuration);
        EXPECT_EQ(change.staff, 1);
        EXPECT_EQ(change.dots, 0);
        changes.push_back(std::to_string(change.event) + ":" + std::to_string(change.code));
    }
    EXPECT_EQ(changes, test.changes);
}

const SShortCase kShortCases[] = {
    // A quarter, two eighths and two quarters under one beam.
    {"QuarterEighthsAndQuartersUnderOneBeam",
     {{4, 100}, {4, 200}, {4, 300}, {4, 400}},
     {{5, 100, 0}, {5, 200, 0}, {5, 250, 0}, {5, 300, 0}, {5, 400, 0}},
     4,
     {"0:4", "3:4", "4:4"}},
    // Under two beams, a quarter among eighths reads as a sixteenth: two
    // durations longer.
    {"AQuarterUnderTwoBeams",
     {{5, 100}, {5, 150}, {4, 200}, {5, 300}, {5, 350}},
     {{6, 100, 0}, {6, 150, 0}, {6, 200, 0}, {6, 300, 0}, {6, 350, 0}},
     3,
     {"0:5", "1:5", "2:4", "3:5", "4:5"}},
    // A note with no beam keeps its length, even where the voice then
    // cannot end with the bar.
    {"AnUnbeamedNoteKeepsItsLength",
     {{4, 100}, {4, 200}, {4, 300}, {4, 400}},
     {{5, 100}, {5, 200}, {5, 300}, {5, 400}},
     4,
     {}},
    // The full staff's two halves place the first and the fourth of five
    // beamed eighths: one of the three before the fourth is a quarter, and
    // nothing tells which.
    {"TwoReadingsPlaceTheNotesAlike",
     {{3, 100}, {3, 400}},
     {{5, 100, 0}, {5, 200, 0}, {5, 300, 0}, {5, 400, 0}, {5, 500, 0}},
     4,
     {}},
    // Every reading that ends the voice with the bar starts its second
    // note apart from the full staff's note over it.
    {"NoReadingKeepsTheColumns",
     {{4, 100}, {4, 200}, {4, 300}, {4, 400}},
     {{5, 100, 0}, {5, 300, 0}, {5, 350, 0}, {5, 400, 0}},
     4,
     {}},
    // The one reading that ends the voice with the bar (its third and
    // fourth eighths quarters) makes the third a quarter standing closer to
    // the next note than the eighths before it do: an engraver spaces no
    // quarter so, a note of the voice was lost instead, and nothing is
    // read longer.
    {"ANoteReadLongerNeedsItsRoom",
     {{4, 100}, {4, 275}, {4, 400}, {4, 490}},
     {{5, 100, 0}, {5, 185, 0}, {5, 275, 0}, {5, 335, 0}, {4, 490}},
     4,
     {}},
    // Two sixteenths end a voice a sixteenth short of the full staff (a
    // note of the voice lost): read as eighths they would fill the bar,
    // but the second, standing between the full staff's notes, would move
    // away from the time their places give it.
    {"ANoteLostAfterBeamedNotes",
     {{4, 100}, {4, 200}, {5, 300}, {6, 400}, {6, 440}},
     {{4, 100}, {4, 200}, {6, 300, 0}, {6, 335, 0}},
     3,
     {}},
    // Only the voice's last note read longer would end it with the bar:
    // it moves no note the full staff could place, and nothing tells that
    // no note was lost before it.
    {"OnlyTheLastNoteReadLonger",
     {{4, 100}, {4, 200}},
     {{4, 100}, {5, 200, 0}},
     2,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Bars, ShortVoiceFitTest, testing::ValuesIn(kShortCases),
                         [](const testing::TestParamInfo<SShortCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ov
