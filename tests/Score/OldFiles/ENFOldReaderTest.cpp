/*
 * Builds old-format score files in memory, converts them to the current score model and checks the
 * result against hand-computed values. A plan structure describes a score, OldScoreFileBuilder
 * turns it into bytes for one version, and ConvertOldFile or CScore::Load reads those into a fresh
 * CScore. Successful conversions are mostly also saved, loaded and saved again to prove the saved
 * form is stable. The placement fixture instead drives CENFOldReader directly, because its column
 * and position helpers use state that ReadScore leaves behind. The last tests damage the plan or
 * the bytes and expect the conversion to refuse them.
 */
#include "Score/OldFiles/ENFOldReader.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ObjectList.h"
#include "Score/Format/ScoreFileLoader.h"
#include "Score/Measures/Measure.h"
#include "Score/OldFiles/OldScoreFileBuilder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ov {
namespace {

using test::ConvertOldFile;
using test::OldBarline;
using test::OldBlockPlan;
using test::OldClef;
using test::OldLineBegin;
using test::OldLineEnd;
using test::OldPagePlan;
using test::OldPartPlan;
using test::OldRecordPlan;
using test::OldRecordWith;
using test::OldScoreFileBuilder;
using test::OldScorePlan;
using test::OldStaffPlan;
using test::OldStem;
using test::OldSystemPlan;

// Converts dots to score units, 9144 to the inch: 300 dots at 300 per inch give 9144, and 800 at
// 600 give 12192. The division truncates, so 5 dots at 300 give 152, and a test of a difference
// has to subtract scaled positions rather than scale the difference.
int OldScaled(int dots, int resolution = 300)
{
    return dots * 9144 / resolution;
}

OldBlockPlan OldBlockOf(std::vector<OldRecordPlan> records)
{
    OldBlockPlan block;
    block.records = std::move(records);
    return block;
}

// Both staff entries with the same block of records.
OldSystemPlan OldTwoStaffSystem(const std::vector<OldRecordPlan>& records)
{
    // Each entry holds a staff row, an index into the staff-size table and a spacing in dots. The
    // two rows use different sizes and spacings, so mixing them up shows in the measures' line
    // spacing and margins.
    OldSystemPlan system;
    system.entries = { { 0, 0, 100 }, { 1, 1, 120 } };
    system.blocks = { OldBlockOf(records), OldBlockOf(records) };
    return system;
}

// Two parts: the first with two staves and one page of two lines (two
// columns, then one), the second with one staff on a page of 600 dots per
// inch holding one line of one column.
OldScorePlan OldStandardScore(int version)
{
    OldScorePlan score;
    score.version = version;
    score.styles = { { "Normal", 24 }, { "Lyrics", 20 }, { "User", 30 } };
    // From 298 the file's style table is taken slot by slot, so the plan supplies six entries.
    // Before that the third entry is the first user style, which the conversion puts behind the
    // built-in ones.
    if (version >= 298)
        score.styles.insert(score.styles.end(), { { "Title", 40 }, { "Composer", 30 }, { "Parts", 20 } });
    // The second number is the staff's height in dots; a quarter of it is the line spacing, so 40
    // gives 10 dots and 32 gives 8.
    score.staffSizes = { { 0, 40 }, { 0, 32 } };
    score.templates = { { "Piano", "Pno.", 0 } };
    score.drumPattern = "Rock";

    OldPartPlan first;
    first.name = "Orchestra";
    OldStaffPlan right;
    right.name = "Right";
    right.programs[2] = 40;
    right.brackets = 0x101;
    OldStaffPlan left;
    left.name = "Left";
    // Both a name and a template are set on purpose: from version 276 the template wins and the
    // staff's own name comes out empty, while earlier versions keep "Left".
    left.templateIndex = 0;
    first.staves = { right, left };
    OldPagePlan page;
    page.imagePath = "scans/page.tif";
    page.imageNumber = 2;
    // The clef stands before the first barline, so that barline closes a column: 0 to 300, then
    // 300 to 600. Codes 131 and 134 come out as barline types 2 and 4.
    page.systems.push_back(OldTwoStaffSystem({ OldLineBegin(), OldClef(10), OldBarline(300, 131), OldStem(version, 350),
                                               OldBarline(600, 134), OldLineEnd() }));
    // With nothing between the line's begin and the barline at 5, that barline opens the line
    // instead of closing a column. One column of 700 results, and code 132 must not show up, since
    // the previous line's last barline is used in its place.
    page.systems.push_back(OldTwoStaffSystem(
        { OldLineBegin(), OldBarline(5, 132), OldStem(version, 20), OldBarline(700), OldLineEnd() }));
    first.pages = { page };

    OldPartPlan second;
    second.name = "Solo";
    second.staves = { OldStaffPlan() };
    OldPagePlan solo;
    // A resolution other than the first part's 300 shows that widths are scaled with the value of
    // the page they stand on.
    solo.resolution = 600;
    OldSystemPlan line;
    line.entries = { { 0, 0, 50 } };
    line.blocks = { OldBlockOf({ OldLineBegin(), OldClef(10), OldBarline(800), OldLineEnd() }) };
    solo.systems = { line };
    second.pages = { solo };
    score.parts = { first, second };
    return score;
}


// The current file the conversion saves loads and saves byte for byte.
void ExpectOldConversionRoundTrips(CScore& converted)
{
    const std::vector<BYTE> first = test::SavedScoreBytes(converted);
    test::KeepFuzzSeed(first);
    CScore loaded;
    CENFReader reader(first.data(), static_cast<int>(first.size()), nullptr);
    ASSERT_TRUE(loaded.Load(nullptr, reader));
    EXPECT_EQ(test::SavedScoreBytes(loaded), first);
}

// One row of the version table. The signature is given apart from the version because a file
// marked "EMNF" has to be read like one marked "ENF ".
struct OldVersionCase {
    const char* name;
    int version;
    DWORD signature;
};

class ENFOldReaderVersionTest : public ::testing::TestWithParam<OldVersionCase> {};

TEST_P(ENFOldReaderVersionTest, ConvertsAndSavesACurrentFile)
{
    // The same plan is written for every version in the table, so the branches below mark where
    // the format's content changes: 276 for templates, 292 for the drum pattern and 296 for its
    // last measure.
    const int version = GetParam().version;
    OldScorePlan plan = OldStandardScore(version);
    plan.signature = GetParam().signature;
    const std::vector<BYTE> bytes = OldScoreFileBuilder(version).Score(plan);
    test::KeepFuzzSeed(bytes);
    CScore score;
    ASSERT_TRUE(ConvertOldFile(score, bytes));

    // Title and composer are the defaults of OldScorePlan; OldStandardScore does not set them.
    EXPECT_EQ(score.GetTitle(), CString("Title"));
    EXPECT_EQ(score.GetComposer(), CString("Composer"));
    EXPECT_EQ(score.GetInstrumentTemplates().GetCount(), 1);
    EXPECT_STREQ(score.GetInstrumentTemplates().GetTemplate(0).name, "Piano");
    const auto& patterns = score.GetDrumTrackSettings().GetPatterns();
    // Files before 292 yield no pattern even though the plan names one. From 292 to 295 the
    // pattern has no stored end and stays open; from 296 it ends at measure 9.
    if (version >= 292) {
        ASSERT_EQ(patterns.size(), 1u);
        EXPECT_EQ(patterns[0].name, CString("Rock"));
        EXPECT_EQ(patterns[0].lastMeasure, version >= 296 ? 9u : CDrumTrackSettings::kOpenEnd);
        if (version < 296) {
            EXPECT_EQ(patterns[0].firstMeasure, 1u) << "a single pattern plays from the second measure";
        }
    } else {
        EXPECT_TRUE(patterns.empty());
    }

    ASSERT_EQ(score.GetPartCount(), 2);
    const CPart* first = score.GetPart(0);
    EXPECT_EQ(first->GetName(), CString("Orchestra"));
    const CSystemManager* grid = first->GetSystemManager();
    ASSERT_EQ(grid->GetStaffCount(), 2);
    // Two columns from the first line and one from the second: the lines of a page are laid end to
    // end in a single grid, so column 2 is the start of the second line.
    ASSERT_EQ(grid->GetSystemCount(), 3);
    const CStaff* right = grid->GetStaff(0);
    const CStaff* left = grid->GetStaff(1);
    EXPECT_EQ(right->GetOwnName(), CString("Right"));
    EXPECT_EQ(right->GetOwnAbbreviation(), CString("St."));
    ASSERT_NE(right->GetOwnVoiceInstrument(2), nullptr);
    EXPECT_EQ(right->GetOwnVoiceInstrument(2)->GetOwnProgram(), 40);
    EXPECT_EQ(right->GetGroupingFlags(), 0x101u);
    if (version >= 276) {
        EXPECT_EQ(left->GetOwnName(), CString());
        EXPECT_EQ(left->GetTemplateRow(), 0);
    } else {
        EXPECT_EQ(left->GetOwnName(), CString("Left"));
    }

    // Widths from barline to barline; the line's first barline is the last
    // one of the line before, with its own kind.
    EXPECT_EQ(grid->GetSystem(0)->GetWidth(), OldScaled(300));
    // The width is the difference of two scaled positions, 18288 - 9144 = 9144, which keeps
    // neighbouring columns free of rounding gaps.
    EXPECT_EQ(grid->GetSystem(1)->GetWidth(), OldScaled(600) - OldScaled(300));
    EXPECT_EQ(grid->GetSystem(2)->GetWidth(), OldScaled(700));
    EXPECT_EQ(grid->GetSystem(0)->GetLeftBarline()->GetType(), 1);
    EXPECT_EQ(grid->GetSystem(0)->GetRightBarline()->GetType(), 2);
    // Both sides must be the same object, not just equal ones: the two lines share the barline
    // where they meet, and its type 4 comes from the 134 that ended the first line.
    EXPECT_EQ(grid->GetSystem(1)->GetRightBarline(), grid->GetSystem(2)->GetLeftBarline());
    EXPECT_EQ(grid->GetSystem(2)->GetLeftBarline()->GetType(), 4);
    EXPECT_EQ(grid->GetSystem(2)->GetRightBarline()->GetType(), 1);

    const CMeasure* top = grid->GetSystem(0)->GetMeasure(0);
    const CMeasure* bottom = grid->GetSystem(0)->GetMeasure(1);
    EXPECT_EQ(top->GetStaff(), right);
    EXPECT_TRUE(top->IsVisible());
    // A staff size of 40 dots gives a line spacing of 10 dots, or 304 units; the second row's 32
    // gives 8 dots, or 243 units.
    EXPECT_EQ(top->GetParam(CMeasure::kLineSpacing), 10 * 9144 / 300);
    EXPECT_EQ(top->GetParam(CMeasure::kSpaceAbove), 0);
    // The spacing listed for a row is split between it and the row below. Row 0's 100 dots are
    // 3048 units, so 1524 go below row 0 and 1524 above row 1. The top row has no space above, and
    // the bottom row keeps half of its own 120 dots below.
    EXPECT_EQ(top->GetParam(CMeasure::kSpaceBelow), OldScaled(100) / 2);
    EXPECT_EQ(bottom->GetParam(CMeasure::kLineSpacing), 8 * 9144 / 300);
    EXPECT_EQ(bottom->GetParam(CMeasure::kSpaceAbove), OldScaled(100) / 2);
    EXPECT_EQ(bottom->GetParam(CMeasure::kSpaceBelow), OldScaled(120) / 2);

    const CPageTemplateList& pages = first->GetPageTemplates();
    EXPECT_EQ(pages.GetPageMode(), CPageTemplateList::kFromRecognition);
    ASSERT_EQ(pages.GetPageTemplates().size(), 1u);
    EXPECT_EQ(pages.GetPageTemplates()[0].width, OldScaled(2550));
    EXPECT_EQ(pages.GetPageTemplates()[0].leftMargin, OldScaled(150));
    ASSERT_EQ(first->GetPageImages().size(), 1u);
    EXPECT_EQ(first->GetPageImages()[0].path, CString("scans/page.tif"));
    // The plan's image number 2 becomes page 1 here: the file counts from one, the converted score
    // from zero.
    EXPECT_EQ(first->GetPageImages()[0].pageInFile, 1);

    const CPart* second = score.GetPart(1);
    ASSERT_EQ(second->GetSystemManager()->GetSystemCount(), 1);
    EXPECT_EQ(second->GetSystemManager()->GetSystem(0)->GetWidth(), OldScaled(800, 600));
    EXPECT_TRUE(second->GetPageImages().empty());
    // Sharing a barline between consecutive lines stops at the part's end: the second part starts
    // with a barline of its own.
    EXPECT_NE(second->GetSystemManager()->GetSystem(0)->GetLeftBarline(), grid->GetSystem(2)->GetRightBarline());

    ExpectOldConversionRoundTrips(score);
}

// Several neighbours, such as 265 and 266 or 291 and 292, stand on both sides of a change in the
// format. The lambda turns each name into part of the test's name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Gates, ENFOldReaderVersionTest,
    ::testing::Values(OldVersionCase{ "v256", 256, MakeKind("ENF ") }, OldVersionCase{ "v265", 265, MakeKind("ENF ") },
                      OldVersionCase{ "v266", 266, MakeKind("ENF ") }, OldVersionCase{ "v267", 267, MakeKind("ENF ") },
                      OldVersionCase{ "v271", 271, MakeKind("ENF ") }, OldVersionCase{ "v273", 273, MakeKind("ENF ") },
                      OldVersionCase{ "v276", 276, MakeKind("ENF ") }, OldVersionCase{ "v279", 279, MakeKind("ENF ") },
                      OldVersionCase{ "v283", 283, MakeKind("ENF ") }, OldVersionCase{ "v285", 285, MakeKind("ENF ") },
                      OldVersionCase{ "v286", 286, MakeKind("ENF ") }, OldVersionCase{ "v288", 288, MakeKind("ENF ") },
                      OldVersionCase{ "v291", 291, MakeKind("ENF ") }, OldVersionCase{ "v292", 292, MakeKind("ENF ") },
                      OldVersionCase{ "v296", 296, MakeKind("ENF ") }, OldVersionCase{ "v298", 298, MakeKind("ENF ") },
                      OldVersionCase{ "v511", 511, MakeKind("ENF ") }, OldVersionCase{ "EMNF", 290, MakeKind("EMNF") }),
    [](const ::testing::TestParamInfo<OldVersionCase>& info) { return std::string(info.param.name); });

TEST(ENFOldReaderTest, TextStylesBefore298KeepTheBuiltInOnes)
{
    OldScorePlan plan = OldStandardScore(290);
    // A single byte 0xE9 in the old file has to come out as the two UTF-8 bytes 0xC3 0xA9, which
    // the check on slot 5 compares.
    plan.styles[2].name = "Caf\xE9";
    plan.styles[2].face = "Arial";
    plan.styles[2].color = 0x00FF00;
    plan.styles[2].frame = 3;
    CScore score;
    // Copied before the conversion, because the score's own table is changed by it and slots 2 to
    // 4 must be compared with their earlier names.
    const CETextStyleMgr builtIn = score.GetTextStyles();
    ASSERT_TRUE(ConvertOldFile(score, OldScoreFileBuilder(290).Score(plan)));
    const CETextStyleMgr& styles = score.GetTextStyles();
    // Three file styles give six slots: the first two fill slots 0 and 1, slots 2 to 4 keep the
    // built-in styles, and the third goes to slot 5.
    ASSERT_EQ(styles.GetSize(), 6);
    // The names of the first two slots come from the string resources, not from the file, while
    // their sizes do come from the file. A negative lfHeight asks Windows for a character height,
    // and a width of 0 lets it pick the matching width.
    EXPECT_EQ(CString(styles.GetAt(0).name), LoadResString(24580));
    EXPECT_EQ(CString(styles.GetAt(1).name), LoadResString(24581));
    EXPECT_EQ(styles.GetAt(0).font.lfHeight, -24);
    EXPECT_EQ(styles.GetAt(0).font.lfWidth, 0);
    for (int index = 2; index <= 4; ++index)
        EXPECT_STREQ(styles.GetAt(index).name, builtIn.GetAt(index).name) << index;
    EXPECT_STREQ(styles.GetAt(5).name, "Caf\xC3\xA9");
    EXPECT_STREQ(styles.GetAt(5).font.lfFaceName, "Arial");
    EXPECT_EQ(styles.GetAt(5).font.lfHeight, -30);
    EXPECT_EQ(styles.GetAt(5).color, 0x00FF00u);
    EXPECT_EQ(styles.GetAt(5).frameFlags, 3u);
}

TEST(ENFOldReaderTest, TextStyleTablesFrom298)
{
    struct Case {
        int version;
        int styles;
        int entries;
    };
    // A table is never shorter than the six built-in styles.
    const Case cases[] = { { 298, 4, 6 }, { 298, 8, 8 }, { 290, 2, 6 }, { 266, 0, 6 } };
    // Version 266 converts even with no styles at all, whereas 290 needs at least two, as the
    // corrupt-file cases show.
    for (const Case& test : cases) {
        OldScorePlan plan = OldStandardScore(test.version);
        plan.styles.assign(static_cast<std::size_t>(test.styles), { "Style", 50 });
        CScore score;
        ASSERT_TRUE(ConvertOldFile(score, OldScoreFileBuilder(test.version).Score(plan))) << test.version;
        const CETextStyleMgr& styles = score.GetTextStyles();
        EXPECT_EQ(styles.GetSize(), test.entries) << test.version << " " << test.styles;
        for (int index = 0; index < styles.GetSize(); ++index) {
            EXPECT_LT(styles.GetAt(index).font.lfHeight, 0);
            EXPECT_EQ(styles.GetAt(index).font.lfWidth, 0);
        }
        // Before 298 slot 0 is named from the resources, so the file's name can be checked there
        // only from 298 on.
        if (test.version >= 298) {
            EXPECT_STREQ(styles.GetAt(0).name, "Style");
        }
    }
}

struct OldColumnCase {
    const char* name;
    std::vector<OldRecordPlan> records;
    std::vector<int> widths; // in dots; empty: the conversion fails
};

// Runs one line of records at a time through the conversion and compares the column widths. A
// barline closes a column if content such as a clef or stem came before it; otherwise it opens the
// line, and the first column is still measured from 0. Barlines at 50, 200 and 450 therefore give
// 200 and 250, not 150 and 250.
TEST(ENFOldReaderTest, BarlineRecordsMakeTheColumns)
{
    const int v = 290;
    // Content left open when the end record comes gets a last column reaching to the block's width
    // of 1000 dots: after a barline at 300 it is 700 wide, after one at 1000 it is 0. The breath
    // at 32000 falls into such an empty column, where a position worked out by division would
    // leave the 32-bit range.
    const std::vector<OldColumnCase> cases = {
        { "barl stem barl stem barl send",
          { OldBarline(50), OldStem(v, 60), OldBarline(200), OldStem(v, 260), OldBarline(450), OldLineEnd() },
          { 200, 250 } },
        { "sbeg clef barl stem barl send",
          { OldLineBegin(), OldClef(10), OldBarline(300), OldStem(v, 350), OldBarline(600), OldLineEnd() },
          { 300, 300 } },
        { "sbeg barl stem barl send", { OldLineBegin(), OldBarline(5), OldStem(v, 20), OldBarline(700), OldLineEnd() },
          { 700 } },
        { "sbeg clef barl stem send: the end closes the last column at the block's width",
          { OldLineBegin(), OldClef(10), OldBarline(300), OldStem(v, 350), OldLineEnd() }, { 300, 700 } },
        { "a column of width 0 gets width 1", { OldLineBegin(), OldBarline(0), OldBarline(0), OldLineEnd() }, { 0 } },
        { "a breath far past a last column of width 0 is placed at the farthest position, not past 32 bits",
          { OldLineBegin(), OldBarline(0), OldBarline(1000), OldRecordWith("brth", 32000, 0, 32005, 30, { 1 }),
            OldLineEnd() },
          { 1000, 0 } },
        { "clef barl stem send: column 0 has no left barline",
          { OldClef(10), OldBarline(300), OldStem(v, 350), OldLineEnd() }, {} },
        { "barl send: no column", { OldBarline(10), OldLineEnd() }, {} },
    };
    for (const OldColumnCase& test : cases) {
        SCOPED_TRACE(test.name);
        OldScorePlan plan = OldStandardScore(v);
        plan.parts.resize(1);
        // One line in one part leaves no earlier barline to start from, so the widths depend on
        // the case's records alone.
        plan.parts[0].pages[0].systems = { OldTwoStaffSystem(test.records) };
        CScore score;
        const bool converted = ConvertOldFile(score, OldScoreFileBuilder(v).Score(plan));
        ASSERT_EQ(converted, !test.widths.empty());
        if (!converted)
            continue;
        const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
        ASSERT_EQ(grid->GetSystemCount(), static_cast<int>(test.widths.size()));
        // A column is never narrower than one unit, so an expected 0 is raised to 1.
        for (std::size_t column = 0; column < test.widths.size(); ++column)
            EXPECT_EQ(grid->GetSystem(static_cast<int>(column))->GetWidth(),
                      std::max(1, OldScaled(test.widths[column])));
        ExpectOldConversionRoundTrips(score);
    }
}

TEST(ENFOldReaderTest, RowsASystemDoesNotListStayHidden)
{
    OldScorePlan plan = OldStandardScore(290);
    plan.parts.resize(1);
    // The added third staff is a default one. With the second entry moved to row 2, row 1 exists
    // in the part but is not listed by the system.
    plan.parts[0].staves.resize(3);
    OldSystemPlan system = OldTwoStaffSystem({ OldLineBegin(), OldClef(10), OldBarline(300), OldLineEnd() });
    system.entries[1].row = 2;
    plan.parts[0].pages[0].systems = { system };
    CScore score;
    ASSERT_TRUE(ConvertOldFile(score, OldScoreFileBuilder(290).Score(plan)));
    const CSystem* column = score.GetPart(0)->GetSystemManager()->GetSystem(0);
    EXPECT_TRUE(column->GetMeasure(0)->IsVisible());
    // The grid still holds a measure for the unlisted row, so that every column has one measure
    // per staff; it is only marked invisible.
    EXPECT_FALSE(column->GetMeasure(1)->IsVisible());
    EXPECT_TRUE(column->GetMeasure(2)->IsVisible());
    ExpectOldConversionRoundTrips(score);
}

TEST(ENFOldReaderTest, RecordsAfterTheEndCountTowardTheBlockLimit)
{
    OldScorePlan plan = OldStandardScore(290);
    OldBlockPlan& block = plan.parts[0].pages[0].systems[0].blocks[0];
    OldRecordPlan extra = OldClef(5);
    extra.count = 2;
    // Six records of count 1 then two of count 2: 6, 8, 10 > 9.
    block.countLimit = 9;
    block.dropped = { extra, extra };
    block.pool = { 1, 2, 3 };
    CScore score;
    ASSERT_TRUE(ConvertOldFile(score, OldScoreFileBuilder(290).Score(plan)));
    EXPECT_EQ(score.GetPart(0)->GetSystemManager()->GetSystemCount(), 3);
}

TEST(ENFOldReaderTest, OldFilesOpenThroughTheScore)
{
    const std::vector<BYTE> bytes = OldScoreFileBuilder(290).Score(OldStandardScore(290));
    CScore score;
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), nullptr);
    // Goes through the ordinary load call, which has to recognise the old file by itself and pass
    // it to the converter.
    ASSERT_TRUE(score.Load(nullptr, reader));
    EXPECT_EQ(score.GetLoadResult(), EScoreLoadResult::Loaded);
    EXPECT_EQ(score.GetPartCount(), 2);
    ExpectOldConversionRoundTrips(score);
}

TEST(ENFOldReaderTest, UselessLineClefsGoBeforeTheObjectsAreNumbered)
{
    // The second line opens with the clef already in force: the conversion
    // drops it, and the saved file numbers its objects, the second part's
    // among them, without a gap.
    OldScorePlan plan = OldStandardScore(290);
    // The clef precedes any barline, so the barline at 700 closes a column that starts at 0 and
    // the page still has three columns, the third opening this line.
    plan.parts[0].pages[0].systems[1] =
        OldTwoStaffSystem({ OldLineBegin(), OldClef(10), OldStem(290, 350), OldBarline(700), OldLineEnd() });
    CScore score;
    ASSERT_TRUE(ConvertOldFile(score, OldScoreFileBuilder(290).Score(plan)));
    const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
    ASSERT_EQ(grid->GetSystemCount(), 3);
    for (int row = 0; row < grid->GetStaffCount(); ++row) {
        const CMeasure* lineStart = grid->GetStaff(row)->GetMeasure(2);
        EXPECT_EQ(lineStart->FindNextChunk(nullptr, MakeKind("clef")), nullptr) << "staff " << row;
        // Dropping the record must not lose the clef in force: the line's first measure still
        // starts with the one set in measure 0.
        EXPECT_EQ(lineStart->GetStartClef(), grid->GetStaff(row)->GetMeasure(0)->GetStartClef());
    }
    ExpectOldConversionRoundTrips(score);
}

// The converter's placement rules in the last system it read: columns of
// 300 and 600 dots at 300 dots per inch.
class ENFOldReaderPlacementTest : public ::testing::Test {
protected:
    // Leaves the converter alive after ReadScore, so the tests can call its placement helpers on
    // the last system. The header has to be read first, since the converter takes the reader from
    // where the header ends.
    void SetUp() override
    {
        OldScorePlan plan = OldStandardScore(290);
        plan.parts.resize(1);
        plan.parts[0].pages[0].systems = { OldTwoStaffSystem(
            { OldLineBegin(), OldClef(10), OldBarline(300), OldStem(290, 350), OldBarline(900), OldLineEnd() }) };
        m_bytes = OldScoreFileBuilder(290).Score(plan);
        m_reader = std::make_unique<CENFReader>(m_bytes.data(), static_cast<int>(m_bytes.size()), nullptr);
        m_reader->ReadHeader();
        m_converter = std::make_unique<CENFOldReader>(*m_reader, m_score, m_loaded, m_partIds, m_counter);
        ASSERT_TRUE(m_converter->ReadScore());
    }
    // The loaded objects belong to the fixture here, not to the score, so it deletes them. The
    // converter goes first because it was built on that same list.
    void TearDown() override
    {
        m_converter.reset();
        DeleteObjects(m_loaded);
    }

    // Holds the bytes for the reader, which is given just a pointer and a size, so the vector must
    // outlive it and not be changed.
    std::vector<BYTE> m_bytes;
    std::unique_ptr<CENFReader> m_reader;
    CScore m_score;
    CScoreObjectList m_loaded;
    std::vector<DWORD> m_partIds;
    LONG m_counter = 0;
    std::unique_ptr<CENFOldReader> m_converter;
};

TEST_F(ENFOldReaderPlacementTest, ObjectsTakeTheCountersIdsInOrder)
{
    EXPECT_EQ(m_partIds, std::vector<DWORD>{ 1 });
    // A part, two staves, two columns, three barlines, four measures, the
    // clef of each staff.
    EXPECT_EQ(m_counter, 14);
    EXPECT_EQ(m_loaded.size(), 14u);
    DWORD expected = 1;
    for (const CScoreObject* object : m_loaded)
        EXPECT_EQ(object->GetId(), expected++);
}

// A column covers its start but not its end: x = 9144 already belongs to column 1. An x left of
// the system falls into column 0. One at or past the end, 27432, stays in column 1 but gets the
// system's end as its start, so what is left over is counted from there.
TEST_F(ENFOldReaderPlacementTest, ColumnOfFindsTheColumnAnXFallsIn)
{
    const int first = OldScaled(300);
    const int total = OldScaled(300) + OldScaled(600);
    const struct {
        int x;
        int column;
        int start;
    } cases[] = { { -5, 0, 0 }, { 0, 0, 0 }, { first - 1, 0, 0 }, { first, 1, first }, { total - 1, 1, first },
                  { total, 1, total }, { total + 500, 1, total } };
    for (const auto& test : cases) {
        int column = -1;
        int start = -1;
        m_converter->ColumnOf(test.x, column, start);
        EXPECT_EQ(column, test.column) << test.x;
        EXPECT_EQ(start, test.start) << test.x;
    }
}

TEST_F(ENFOldReaderPlacementTest, PositionsAreMeasuredFromTheImageContentStart)
{
    const int first = OldScaled(300);
    const int second = OldScaled(600);
    int position = 0;
    // Positions run from 0 to 32768 across a column's content. A quarter of the second column is
    // 4572 of 18288 units, so 4572 * 32768 / 18288 = 8192.
    ASSERT_TRUE(m_converter->PositionIn(0, first + second / 4, position));
    EXPECT_EQ(position, 8192);
    // The inset only grows: 2286 units are set first, and the smaller 100 that follows changes
    // nothing. At 4572 units into the column the position is 2286 * 32768 / 16002, one seventh of
    // the range, truncated to 4681.
    m_converter->WidenInset(0, 1, first + 2286);
    m_converter->WidenInset(0, 1, first + 100);
    ASSERT_TRUE(m_converter->PositionIn(0, first + 4572, position));
    EXPECT_EQ(position, static_cast<int>(2286.0 * 32768 / (second - 2286)));
    // The other row keeps its own start.
    ASSERT_TRUE(m_converter->PositionIn(1, first + second / 4, position));
    EXPECT_EQ(position, 8192);
    // A content start that reaches the column's width leaves no content.
    m_converter->WidenInset(0, 0, first + second - 1);
    EXPECT_FALSE(m_converter->PositionIn(0, 10, position));
}

// Offsets are given relative to a size, here 100, and counted down from a middle value.
// VerticalCode uses 512 units per size around 0x800800: 33 gives 168.96, truncated to 168. The
// own-staff form adds 0x8000000. StepCode uses two steps per size around 0x88008, so -150 adds 3
// and ends in B.
TEST(ENFOldReaderTest, VerticalCodes)
{
    EXPECT_EQ(CENFOldReader::VerticalCode(0, 100), 0x800800);
    EXPECT_EQ(CENFOldReader::VerticalCode(100, 100), 0x800600);
    EXPECT_EQ(CENFOldReader::VerticalCode(-50, 100), 0x800900);
    EXPECT_EQ(CENFOldReader::VerticalCode(33, 100), 0x800800 - 168);
    EXPECT_EQ(CENFOldReader::OwnStaffVerticalCode(100, 100), 0x8800600);
    EXPECT_EQ(CENFOldReader::StepCode(100, 100), 0x88006);
    EXPECT_EQ(CENFOldReader::StepCode(-150, 100), 0x8800B);
}

// Each case changes one thing in a standard plan that would otherwise convert, so a refusal can be
// traced to that change.
struct OldCorruptCase {
    const char* name;
    std::function<void(OldScorePlan&)> breakPlan;
};

TEST(ENFOldReaderTest, CorruptFilesFailCleanly)
{
    // Several cases sit right at a limit: with two staves or two sizes, index 2 is the first
    // invalid one, and a staff size of 3 is positive but a quarter of it truncates to 0. A count
    // of 0xFFFF is -1 as a signed 16-bit number.
    const std::vector<OldCorruptCase> cases = {
        { "17 staff sizes",
          [](OldScorePlan& plan) { plan.staffSizes.assign(17, { 0, 40 }); } },
        { "a negative staff-size count", [](OldScorePlan& plan) { plan.staffSizeCount = 0xFFFF; } },
        { "a staff row beyond the part's staves",
          [](OldScorePlan& plan) { plan.parts[0].pages[0].systems[0].entries[1].row = 2; } },
        { "a staff-size index beyond the table",
          [](OldScorePlan& plan) { plan.parts[0].pages[0].systems[1].entries[0].sizeIndex = 2; } },
        { "a resolution of 0", [](OldScorePlan& plan) { plan.parts[1].pages[0].resolution = 0; } },
        { "a staff size of 0", [](OldScorePlan& plan) { plan.staffSizes[1].second = 0; } },
        { "a negative staff size", [](OldScorePlan& plan) { plan.staffSizes[0].second = -40; } },
        { "a line space of 0", [](OldScorePlan& plan) { plan.staffSizes[0].second = 3; } },
        { "a system without staves",
          [](OldScorePlan& plan) {
              plan.parts[0].pages[0].systems[1].entries.clear();
              plan.parts[0].pages[0].systems[1].blocks.clear();
          } },
        { "a system without columns",
          [](OldScorePlan& plan) {
              plan.parts[1].pages[0].systems[0].blocks[0].records = { OldBarline(10), OldLineEnd() };
          } },
        { "a column measured from no barline",
          [](OldScorePlan& plan) {
              // The line before does end with a barline, but without a line begin or an opening
              // barline the column may not borrow it, so the conversion fails.
              plan.parts[0].pages[0].systems[1] = OldTwoStaffSystem({ OldClef(1), OldBarline(200), OldLineEnd() });
          } },
        { "more staves than a system can name",
          [](OldScorePlan& plan) { plan.parts[1].staves.resize(CENFOldReader::kMaxStaves + 1); } },
        { "fewer than two text styles before 298", [](OldScorePlan& plan) { plan.styles.resize(1); } },
        { "a block limit no record reaches",
          [](OldScorePlan& plan) { plan.parts[1].pages[0].systems[0].blocks[0].countLimit = 0xFFFF; } },
        { "a block without its end", [](OldScorePlan& plan) {
             plan.parts[1].pages[0].systems[0].blocks[0].records.pop_back();
         } },
    };
    for (const OldCorruptCase& test : cases) {
        OldScorePlan plan = OldStandardScore(290);
        test.breakPlan(plan);
        const std::vector<BYTE> bytes = OldScoreFileBuilder(290).Score(plan);
        test::KeepFuzzSeed(bytes);
        CScore score;
        EXPECT_FALSE(ConvertOldFile(score, bytes)) << test.name;
        // A failure must leave no parts behind, even when the broken data is in the second part
        // and the first has already been read.
        EXPECT_EQ(score.GetPartCount(), 0) << test.name;
    }
}

TEST(ENFOldReaderTest, CountsBeyondTheFileFailCleanly)
{
    for (int version : { 290, 298 }) {
        std::vector<BYTE> bytes = OldScoreFileBuilder(version).Score(OldStandardScore(version));
        // The text-style count follows the header.
        bytes[6] = 0xFF;
        bytes[7] = 0xFF;
        CScore score;
        EXPECT_FALSE(ConvertOldFile(score, bytes)) << version;
    }
    OldScorePlan plan = OldStandardScore(290);
    // Gives the last block trailing data, then takes one byte off the file: being short by a
    // single byte is enough to fail.
    plan.parts[1].pages[0].systems[0].blocks[0].pool.assign(10, 0);
    std::vector<BYTE> bytes = OldScoreFileBuilder(290).Score(plan);
    bytes.resize(bytes.size() - 1);
    CScore score;
    EXPECT_FALSE(ConvertOldFile(score, bytes));
}

TEST(ENFOldReaderTest, TruncatedFilesFailCleanly)
{
    const std::vector<BYTE> bytes = OldScoreFileBuilder(298).Score(OldStandardScore(298));
    // Starts right after the header, so the failure comes from reading the content. The step of 13
    // samples the cuts and, being odd, hits both even and odd offsets.
    for (std::size_t size = 6; size < bytes.size(); size += 13) {
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        CScore score;
        EXPECT_FALSE(ConvertOldFile(score, cut)) << size;
    }
}

} // namespace
} // namespace ov
