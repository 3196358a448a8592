/*
 * Checks the texts that the locator exceptions build and which handlers catch them. The
 * CLocExc_BadNum family is separate from CLocExc, so each table of cases has its own loop and its
 * own catch type.
 */
#include "Recognition/LocExc.h"

#include <gtest/gtest.h>

#include <functional>

namespace ov {
namespace {

TEST(LocExcTest, TextsNameTheKindAndItsValues)
{
    // Each case throws from its own lambda, so the exception keeps its exact type until the
    // handler takes it by reference.
    struct Case {
        std::function<void()> raise;
        const char* text;
    };
    const Case cases[] = {
        {[] { throw CLocExc_BadNumStave(64); }, "CLocExc_BadNumStave(64)"},
        {[] { throw CLocExc_BadNumStem(-1); }, "CLocExc_BadNumStem(-1)"},
        {[] { throw CLocExc_BadNumNote(16); }, "CLocExc_BadNumNote(16)"},
        {[] { throw CLocExc_BadStaveParamsTrBufNum(11); }, "CLocExc_BadStaveParamsTrBufNum(11)"},
        {[] { throw CLocExc_BadNum(3); }, "CLocExc_BadNum(3)"},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            // Reached only if raise returns normally; FAIL then leaves the test, so later cases
            // don't run.
            FAIL() << c.text;
        } catch (const CLocExc_BadNum& e) {
            EXPECT_STREQ(static_cast<const char*>(e.what()), c.text);
        }
    }
    const Case plain[] = {
        {[] { throw CLocExc_BadRect(1, 2, 3, 4); }, "CLocExc_BadRect(1,2,3,4)"},
        {[] { throw CLocExc_NoEmptyStem(); }, "CLocExc_NoEmptyStem"},
        {[] { throw CLocExc_BadStaveParamsCut(); }, "CLocExc_BadStaveParamsCut"},
        {[] { throw CLocExc_NotRecognizedBeam(); }, "CLocExc_NotRecognizedBeam"},
        {[] { throw CLocExc(); }, "CLocExc - unknown"},
    };
    for (const Case& c : plain) {
        try {
            c.raise();
            FAIL() << c.text;
        } catch (const CLocExc& e) {
            EXPECT_STREQ(static_cast<const char*>(e.what()), c.text);
        }
    }
}

TEST(LocExcTest, APassHandlerDoesNotCatchTheIndexFamily)
{
    bool passHandler = false;
    bool familyHandler = false;
    try {
        try {
            // The inner handler doesn't match this type, so the exception passes on to the outer
            // one with its number, 300, intact.
            throw CLocExc_BadNumStem(300);
        } catch (const CLocExc&) {
            passHandler = true;
        }
    } catch (const CLocExc_BadNum& e) {
        familyHandler = true;
        EXPECT_EQ(e.GetNumber(), 300);
    }
    EXPECT_FALSE(passHandler);
    EXPECT_TRUE(familyHandler);
}

} // namespace
} // namespace ov
