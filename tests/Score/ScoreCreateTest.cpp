// New scores from the system types: Custom becomes the solo part or the
// piano by its staves, a type outside the list makes nothing, the drum type
// carries its instructions, and the parameters' title, composer, tempo and
// page templates reach the score, which saves and loads as itself.

#include "Score/Score.h"

#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Parts/SystemTemplateList.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;

// Holds what CreateFromTemplate needs, so a test sets the parameters or page templates it cares
// about and then calls Create. The score is declared after the document and is therefore destroyed
// before it.
class ScoreCreateTest : public testing::Test {
protected:
    // Passes the given number of default staff set-ups; for the Custom type that number decides
    // which score is built. The type goes in through params.templateIndex, which
    // CreateFromTemplate may overwrite with the type it really used.
    bool Create(int type, std::size_t staves)
    {
        params.templateIndex = type;
        return score.CreateFromTemplate(&document, params, std::vector<SNewStaffSetup>(staves), templates, list);
    }

    const CSystemTemplateList list;
    FakeScoreDocument document;
    CScore score;
    CNewScoreParams params;
    CPageTemplateList templates;
};

struct CustomCase {
    // Becomes the test's name suffix, so it has to be unique in the list and made of letters and
    // digits.
    const char* name;
    int type;
    std::size_t staves;
    int builtType; // -1: nothing built
    int builtStaves;
    int measures;
};

class ScoreCreateTypeTest : public ScoreCreateTest, public testing::WithParamInterface<CustomCase> {};

TEST_P(ScoreCreateTypeTest, BuildsTheTypesTemplateScore)
{
    const CustomCase& c = GetParam();
    // Kept to show that a refused type takes no ids from the document.
    const LONG counter = document.idCounter;
    ASSERT_EQ(Create(c.type, c.staves), c.builtType >= 0);
    if (c.builtType < 0) {
        EXPECT_EQ(score.GetPartCount(), 0) << "no score was made";
        EXPECT_EQ(document.idCounter, counter);
        return;
    }
    // For Custom with two staves the index goes in as 17 and comes back as 1.
    EXPECT_EQ(params.templateIndex, c.builtType) << "the type used is written back";
    ASSERT_EQ(score.GetPartCount(), 1);
    const CSystemManager& grid = *score.GetPart(0)->GetSystemManager();
    EXPECT_EQ(grid.GetStaffCount(), c.builtStaves);
    EXPECT_EQ(grid.GetSystemCount(), c.measures);
}

// Index 17 is Custom and 30 lies past the list, yet with two staves both build type 1. With three
// staves Custom has no score to fall back on and fails, as does -1. The listed types ignore the
// number of staves passed in: type 7 is given two and builds 4, type 15 is given one and builds
// 16.
INSTANTIATE_TEST_SUITE_P(
    Types, ScoreCreateTypeTest,
    testing::Values(CustomCase{ "CustomOfTwoStavesIsThePiano", 17, 2, 1, 2, 44 },
                    CustomCase{ "CustomOfOneStaffIsTheSoloPart", 17, 1, 0, 1, 76 },
                    CustomCase{ "PastTheListWithTwoStavesIsThePiano", 30, 2, 1, 2, 44 },
                    CustomCase{ "CustomOfThreeStavesHasNoScore", 17, 3, -1, 0, 0 },
                    CustomCase{ "SevenIsSaTbPiano", 7, 2, 7, 4, 24 },
                    CustomCase{ "Orchestra", 15, 1, 15, 16, 12 },
                    CustomCase{ "BelowTheListFails", -1, 2, -1, 0, 0 }),
    [](const testing::TestParamInfo<CustomCase>& info) { return std::string(info.param.name); });

TEST_F(ScoreCreateTest, TheParametersTitleComposerTempoAndPagesReachTheScore)
{
    params.title = "Sonatina";
    params.composer = "A. Composer";
    params.tempoUnit = 3;
    params.tempoDotted = true;
    params.beatsPerMinute = 66;
    // The page mode is set on the templates handed to Create and is looked for below on the part,
    // not on the score.
    templates.SetPageMode(CPageTemplateList::kFacing);
    ASSERT_TRUE(Create(1, 2));
    EXPECT_EQ(score.GetTitle(), "Sonatina");
    EXPECT_EQ(score.GetComposer(), "A. Composer");
    int unit = 0;
    int dotted = 0;
    int beats = 0;
    score.GetDefaultTempo(unit, dotted, beats);
    EXPECT_EQ(unit, 3);
    // The parameter is a bool, but the score reports it as an int, so true comes back as 1.
    EXPECT_EQ(dotted, 1);
    EXPECT_EQ(beats, 66);
    EXPECT_EQ(score.GetPart(0)->GetPageTemplates().GetPageMode(), CPageTemplateList::kFacing);
    EXPECT_EQ(score.GetPart(0)->GetIndex(), 0);
    EXPECT_FALSE(score.GetPages().empty()) << "laid out";
    EXPECT_EQ(score.GetInstrumentTemplates().GetCount(), 69) << "the built-in instrument templates";
}

TEST_F(ScoreCreateTest, TheDrumScoreHasAPercussionStaffAndTheInstructions)
{
    // The index is looked up by resource name, so the test holds wherever the drum type stands in
    // the list.
    ASSERT_TRUE(Create(list.Find("IDR_ST_SYSTEM_DRUM"), 1));
    const CSystemManager& grid = *score.GetPart(0)->GetSystemManager();
    ASSERT_EQ(grid.GetStaffCount(), 1);
    EXPECT_TRUE(grid.GetStaff(0)->IsPercussion());
    const CMeasure& first = *grid.GetStaff(0)->GetMeasure(0);
    // The search uses the counter's current value as the id. It finds the text just as long as
    // nothing is numbered after it, so a creation step added behind the instructions would break
    // this lookup.
    const auto* text = dynamic_cast<const CTextChunk*>(first.FindChunk(static_cast<DWORD>(document.idCounter)));
    ASSERT_NE(text, nullptr) << "the instructions took the document's newest id";
    ASSERT_EQ(text->GetText().GetLineCount(), 6);
    EXPECT_EQ(text->GetText().GetLine(0), U"To create a new drum accompaniment style:");
    // The line before the last is blank and still counts towards the six.
    EXPECT_EQ(text->GetText().GetLine(4), U"");
    EXPECT_EQ(text->GetText().GetLine(5), U"You will then be able to select it from the Automatic Drum Pattern Library.");
    EXPECT_EQ(text->GetPitch(), 0x8803800);
    EXPECT_LT(text->GetPosition(), 0) << "left of the measure's content";
}

TEST_F(ScoreCreateTest, EveryNewScoreSavesAndLoadsAsItself)
{
    for (int type = 0; type < list.GetCount(); ++type) {
        SCOPED_TRACE(type);
        // Each type gets new documents, so the ids of one score do not depend on the scores built
        // before it.
        FakeScoreDocument builder;
        CScore built;
        CNewScoreParams typeParams;
        typeParams.templateIndex = type;
        // Two staves is a number for which Custom has a score as well, so the assertion can hold
        // for that type too.
        ASSERT_TRUE(built.CreateFromTemplate(&builder, typeParams, std::vector<SNewStaffSetup>(2), templates, list));
        const std::vector<BYTE> first = test::SavedScoreBytes(built);
        FakeScoreDocument loader;
        CScore loaded;
        CENFReader reader(first.data(), static_cast<int>(first.size()), &loader);
        ASSERT_TRUE(loaded.Load(&loader, reader));
        // Comparing a second save with the first covers whatever the format stores, without naming
        // the fields one by one.
        EXPECT_EQ(test::SavedScoreBytes(loaded), first);
    }
}

} // namespace
} // namespace ov
