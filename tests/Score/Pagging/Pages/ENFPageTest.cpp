// Laid-out pages: the walk over lines and pages, what lies under a point,
// the part's page functions and layouts that repeat exactly.

#include "Score/PageLayout/Pages/ENFPage.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/PageLayoutTestSupport.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "Score/Texts/ETextStyleMgr.h"
#include "piano-score/PianoScoreGenerator.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::AddBuiltPart;
using test::FakeScoreDocument;

// Checks laid-out pages on real scores: walking lines and pages, finding lines and staves, page
// descriptions, column rearrangement, and layouts that must repeat exactly. The fixture joins a
// fake document and a score. A test fills the score through Build or with the generated piano
// part, lays it out and then reads pages, lines and rows from the part. Later tests turn a whole
// layout, and the pieces of its spans, into text, so that two layouts can be compared even when
// they belong to different scores. Widths, visibility and templates have to be set before the
// layout runs, because the expected line and page counts follow from them.
class ENFPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        score.SetDocument(&document);
        document.score = &score;
    }

    // Columns of 30000 (two a line), every measure visible, default pages;
    // 13 lines of one staff fill a page.
    CPart* Build(int staves, int columns)
    {
        // The part and its grid are kept in the fixture, so that tests can reach columns after the
        // layout has run.
        part = AddBuiltPart(score, document, staves, columns);
        grid = part->GetSystemManager();
        for (int column = 0; column < columns; ++column) {
            // A line is 68580 wide: two columns take 60000 and fit, a third would need 90000 and
            // starts the next line.
            grid->GetSystem(column)->SetWidth(30000);
            for (int row = 0; row < staves; ++row)
                grid->GetSystem(column)->GetMeasure(row)->SetVisible(true);
        }
        part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
        part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        // The layout comes last, since it has to see the widths, the visible measures and the page
        // template set above.
        score.Relayout(part);
        return part;
    }

    // The document is declared before the score and the recorder. The recorder takes its address
    // on construction, and members are destroyed in reverse order, so the document outlives both.
    FakeScoreDocument document;
    CScore score;
    COperationRecorder recorder{ &document, nullptr, &document.idCounter };
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
};

TEST_F(ENFPageTest, LinesAndPagesFollowEachOther)
{
    // Thirty columns, two a line, make 15 lines: 13 fill the first page and 2 go to the second.
    Build(1, 30);
    ASSERT_EQ(part->GetPageCount(), 2);
    CENFPage* first = part->GetPage(0);
    CENFPage* second = part->GetPage(1);
    ASSERT_EQ(first->GetSystemCount(), 13);
    ASSERT_EQ(second->GetSystemCount(), 2);
    CENFSystem* last = first->GetSystem(12);
    // A null line starts the walk at the page's first line. The flag decides what happens after
    // the last one: false ends with null, true goes on to the first line of the next page.
    EXPECT_EQ(first->GetNextSystem(nullptr, false), first->GetSystem(0));
    EXPECT_EQ(first->GetNextSystem(last, false), nullptr);
    EXPECT_EQ(first->GetNextSystem(last, true), second->GetSystem(0));
    // A line that is not on this page counts as no starting point, so the walk begins again at the
    // first line, even with the flag set.
    EXPECT_EQ(first->GetNextSystem(second->GetSystem(1), true), first->GetSystem(0)) << "a line of another page";
    // Walking backwards, null means starting from the end: the second page answers with its second
    // and last line.
    EXPECT_EQ(second->GetPreviousSystem(nullptr, false), second->GetSystem(1));
    EXPECT_EQ(second->GetPreviousSystem(second->GetSystem(0), false), nullptr);
    // Asked of the line itself, the previous line is found across the page break, unlike the
    // page's own walk with false.
    EXPECT_EQ(second->GetSystem(0)->GetPreviousSystem(), last);
    EXPECT_EQ(first->GetNextPage(), second);
    EXPECT_EQ(second->GetNextPage(), nullptr);
    EXPECT_EQ(part->GetPreviousPage(second), first);
    EXPECT_TRUE(first->IsFirstPage());
    EXPECT_FALSE(second->IsFirstPage());
    EXPECT_TRUE(first->GetSystem(0)->IsFirstOfPart());
    EXPECT_FALSE(second->GetSystem(0)->IsFirstOfPart());
    EXPECT_TRUE(second->GetSystem(0)->IsFirstOnPage());
    EXPECT_TRUE(last->IsLastOnPage());
    EXPECT_EQ(first->GetSystemIndex(last), 12);
    EXPECT_EQ(first->GetSystemIndex(second->GetSystem(0)), -1);
    EXPECT_EQ(first->GetSystemTop(last), 4572 + 12 * 7008);
    EXPECT_EQ(last->GetRowTop(last->GetRow(0)), 4572 + 12 * 7008 + 2286);
    EXPECT_EQ(score.GetPageIndex(second), 1);
    EXPECT_EQ(score.GetPageIndex(nullptr), -1);
}

TEST_F(ENFPageTest, LinesAreFoundByColumnMeasureNumberAndMeasure)
{
    Build(2, 30);
    // The bars are numbered before the lookups, as two of them search by the number a column
    // carries.
    grid->RenumberBars();
    // Six lines of two staves fill a page: page 2 holds columns 24 to 29.
    ASSERT_EQ(part->GetPageCount(), 3);
    const CENFPage& third = *part->GetPage(2);
    CENFSystem* line = third.GetSystem(1);
    EXPECT_EQ(third.FindSystemOfColumn(27), line);
    // Column 3 is on the first page, and a page searches its own lines only. The part's lookups
    // below cover its pages and need no page given.
    EXPECT_EQ(third.FindSystemOfColumn(3), nullptr);
    EXPECT_EQ(third.FindSystemOfMeasureNumber(grid->GetSystem(26)->GetBarNumber()), line);
    EXPECT_EQ(third.FindSystemOfMeasure(grid->GetSystem(27)), line);
    EXPECT_EQ(part->FindLineOfColumn(27), line);
    EXPECT_EQ(part->FindLineOfMeasure(grid->GetSystem(26)->GetMeasure(1)), line);
    EXPECT_EQ(part->FindLineByMeasureNumber(grid->GetSystem(2)->GetBarNumber()), part->GetPage(0)->GetSystem(1));
    EXPECT_EQ(part->FindLineByMeasureNumber(1000), nullptr);
    EXPECT_EQ(line->FindRow(grid->GetStaff(1)), line->GetRow(1));
    EXPECT_EQ(line->GetRowIndex(line->GetRow(1)), 1);
    EXPECT_EQ(line->CountNormalRows(), 2);
}

// The rows of a two-staff line registered in the drawing context as the
// page drawing registers them.
class ENFPageNearestTest : public ENFPageTest {
protected:
    // Has to run before a point is looked up: the context passed to the page's searches needs the
    // rows' places. It registers the page's first line only, which is enough for a part of one
    // column.
    void Register(const CENFPage& page)
    {
        dc.SetScale(100.0);
        dc.ResetLayout(4);
        const CPageTemplate& format = page.GetTemplate();
        dc.BeginPage(&page, format.width, format.height, format.leftMargin, format.topMargin, format.rightMargin,
                     format.bottomMargin, 0, 0, false);
        const CENFSystem& line = *page.GetSystem(0);
        for (int index = 0; index < line.GetRowCount(); ++index) {
            CENFStaff& row = *line.GetRow(index);
            dc.AddStaffRow(row.GetStaffIndex(), &row, 0, row.GetSpaceAbove(), row.GetLineSpacing(),
                           row.GetSpaceBelow(), line.GetRowCount(), false, false, index == 0,
                           index + 1 == line.GetRowCount(), false, {}, row.GetTopStep(), row.GetBottomStep());
            // The row runs in x from 4572 to 73152. Points at x = 100 in the test are thus left of
            // it, points at x = 10000 within it.
            row.SetGeometry(4572, 0, 4572 + 68580, 0);
        }
    }
    // Gives the y of a staff step of one row. The row is made current in the context first,
    // because the step is marked as relative to the row itself; the context stays on that row
    // afterwards.
    int LineY(const CENFStaff& row, int step)
    {
        dc.SetStaffRow(&row);
        return dc.StepToY(step | CScoreDrawContext::kRowSelf);
    }

    CETextStyleMgr styles;
    CScoreDrawContext dc{ &styles };
};

TEST_F(ENFPageNearestTest, NearestStaffTiesGoToTheEarlierRow)
{
    Build(2, 1);
    const CENFPage& page = *part->GetPage(0);
    Register(page);
    const CENFSystem* line = page.GetSystem(0);
    CENFStaff* upper = line->GetRow(0);
    CENFStaff* lower = line->GetRow(1);
    // Halfway between the facing edges of the two staves. The division rounds down, so an odd
    // distance also favours the upper row: edges at 100 and 201 give 150, which is 50 from the
    // upper and 51 from the lower, while 151 is nearer the lower.
    const int middle = (LineY(*upper, 0x8000) + LineY(*lower, 0x8008)) / 2;
    struct Case {
        CPoint point;
        const CENFStaff* expected;
    };
    // The last case lies left of the rows and still finds the upper one: the nearest staff is
    // chosen by height, without regard to the row's horizontal extent.
    const Case cases[] = {
        { CPoint(10000, middle), upper },
        { CPoint(10000, middle + 1), lower },
        { CPoint(10000, LineY(*lower, 0x8004)), lower },
        { CPoint(100, LineY(*upper, 0x8002)), upper },
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a result left over from the case before can't satisfy the
        // checks.
        CENFStaff* row = nullptr;
        CENFSystem* found = nullptr;
        ASSERT_TRUE(page.FindNearestStaff(c.point, dc, row, found));
        EXPECT_EQ(row, c.expected) << c.point.y;
        EXPECT_EQ(found, line);
    }
    CENFStaff* row = nullptr;
    CENFSystem* found = nullptr;
    // Unlike the nearest search, this one needs the point to be on a row, both in height and in x.
    // The two misses below fail one condition each.
    EXPECT_TRUE(page.FindStaffAt(CPoint(10000, LineY(*lower, 0x8001)), dc, row, found));
    EXPECT_EQ(row, lower);
    EXPECT_FALSE(page.FindStaffAt(CPoint(10000, middle), dc, row, found)) << "between the staves";
    EXPECT_FALSE(page.FindStaffAt(CPoint(100, LineY(*lower, 0x8001)), dc, row, found)) << "left of the rows";
}

TEST_F(ENFPageTest, PageDescribesItsSizeAndPaper)
{
    Build(1, 1);
    // The default template is described by its size alone; a template with a chosen paper adds the
    // paper's name and orientation.
    EXPECT_EQ(part->GetPage(0)->GetDescription(), "8.5 x 11.0 in.");
    CPageTemplate a4;
    a4.SetPaper(CPageTemplate::kA4, CPageTemplate::kLandscape);
    // This page is built by hand and is not among the part's laid-out pages. Its description comes
    // from the template it is given.
    CENFPage page(a4, 0, part);
    EXPECT_EQ(page.GetDescription(), "11.7 x 8.3 in. (A4, Landscape)");
    CString path;
    int pageInFile = -1;
    EXPECT_FALSE(page.GetPageImage(path, pageInFile));
    SPageImageRef image;
    image.path = "scan.tif";
    image.pageInFile = 3;
    // The image is stored in the part under page index 0, after the page was made. The page still
    // finds it, so it asks the part at the time of the call.
    part->SetPageImageRef(0, image);
    EXPECT_TRUE(page.GetPageImage(path, pageInFile));
    EXPECT_EQ(path, "scan.tif");
    EXPECT_EQ(pageInFile, 3);
}

TEST_F(ENFPageTest, SystemsPerLineAndAddedSystemsArrangeColumnsByLines)
{
    Build(1, 6);
    // Columns 0 to 5 are put three a line, which gives two lines, and each column is resized to a
    // third of the line: 68580 / 3 = 22860.
    part->SetSystemsPerLine(recorder, 0, 5, 3);
    ASSERT_EQ(part->GetPage(0)->GetSystemCount(), 2);
    EXPECT_EQ(part->GetPage(0)->GetSystem(0)->GetColumnCount(), 3);
    EXPECT_EQ(grid->GetSystem(0)->GetWidth(), 68580 / 3);
    // The range may end beyond the last column: 100 is accepted for a part of six columns.
    part->SetSystemsPerLine(recorder, 0, 100, 0);
    EXPECT_EQ(part->GetPage(0)->GetSystemCount(), 6) << "a count of 0 counts as 1";
    const int lines = part->GetPage(0)->GetSystemCount();
    // Two lines of four columns are appended, eight columns in all. The last is column 13, with a
    // width of 68580 / 4 = 17145, and the six lines already there stay as they are.
    part->AddSystems(recorder, 2, 4);
    EXPECT_EQ(grid->GetSystemCount(), 6 + 8);
    EXPECT_EQ(part->GetPage(0)->GetSystemCount(), lines + 2);
    EXPECT_EQ(part->GetPage(0)->GetSystem(lines + 1)->GetColumnCount(), 4);
    EXPECT_EQ(grid->GetSystem(13)->GetWidth(), 68580 / 4);
}

TEST_F(ENFPageTest, RowsWalkTheirChunksAcrossTheirMeasures)
{
    CPart* piano = sample::BuildPianoPart(score, 10);
    score.Relayout(piano);
    const CENFStaff& row = *piano->GetPage(0)->GetSystem(0)->GetRow(1);
    // The first two measures of the row are enough to show a search passing from one measure into
    // the next.
    const CMeasure* first = row.GetMeasures()[0];
    const CMeasure* second = row.GetMeasures()[1];
    const DWORD vert = MakeKind("vert");
    EXPECT_EQ(row.FindFirstVerticalEvent(), first->FindChunkByKind(vert));
    // Starting at the last event of the first measure, the search has to cross the bar to find the
    // first event of the second.
    EXPECT_EQ(row.FindNextChunk(first->FindLastChunkByKind(vert), vert), second->FindChunkByKind(vert));
    // The clef in the first measure is the only one in the row, so the search runs to the row's
    // end and returns null. A null start, as in the next check, begins at the first measure.
    EXPECT_EQ(row.FindNextChunk(first->FindChunkByKind(MakeKind("clef")), MakeKind("clef")), nullptr);
    EXPECT_EQ(row.FindNextChunk(nullptr, MakeKind("clef")), first->FindChunkByKind(MakeKind("clef")));
    EXPECT_FALSE(row.HasLyrics());
    EXPECT_EQ(row.GetLyricLineCount(), 0);
    EXPECT_EQ(row.GetLyricPosition(), first->GetParam(CMeasure::kLowerMark));
    EXPECT_EQ(row.GetNormalStaffIndex(), 1);
    EXPECT_EQ(second->GetSpacingInForce(), row.GetLineSpacing());
}

TEST_F(ENFPageTest, GeneratedPianoMeasuresAreFullAndItsTripletsHoldThreeNotes)
{
    CPart* piano = sample::BuildPianoPart(score, 12);
    ASSERT_NE(piano, nullptr);
    const CSystemManager& built = *piano->GetSystemManager();
    for (int column = 0; column < built.GetSystemCount(); ++column) {
        for (int row = 0; row < built.GetStaffCount(); ++row)
            EXPECT_FALSE(built.GetSystem(column)->GetMeasure(row)->HasTimingMismatch()) << column << ' ' << row;
    }
    // The fourth measure ends in a triplet of eighths: three thirds of a
    // quarter.
    std::vector<int> lengths;
    // Chunks that are not events, and events without a duration in voice 0, are passed over, so
    // only note lengths are collected.
    for (const CScoreObject* object : built.GetSystem(3)->GetMeasure(1)->GetChunks()) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        const auto* stem = event != nullptr ? dynamic_cast<const CDurationChunk*>(event->GetVoiceChunk(0)) : nullptr;
        if (stem != nullptr)
            lengths.push_back(stem->GetDurationTicks(true));
    }
    const int quarter = CDurationChunk::kQuarterTicks;
    // An eighth is half a quarter, but within the triplet it lasts a third. Three quarters and
    // three thirds add up to four quarters.
    EXPECT_EQ(lengths, (std::vector<int>{ quarter, quarter, quarter, quarter / 3, quarter / 3, quarter / 3 }));
}

TEST_F(ENFPageTest, SameScoreLaysOutTheSameTwiceAndAfterSavingAndLoading)
{
    CPart* piano = sample::BuildPianoPart(score, 120);
    ASSERT_NE(piano, nullptr);
    score.Relayout(nullptr);
    // The layout is kept as text rather than as pointers, so that it can be compared after a new
    // layout and with another score.
    const std::string first = test::DescribeLayout(*piano);
    // 120 columns at five a line and six lines a page, 30 columns a page, give four pages.
    EXPECT_EQ(piano->GetPageCount(), 4);
    EXPECT_EQ(piano->GetPage(0)->GetSystemCount(), 6);
    EXPECT_EQ(piano->GetPage(0)->GetSystem(0)->GetColumnCount(), 5);
    // Both bits of the mask have to be set; other flags of the row don't matter.
    EXPECT_EQ(piano->GetPage(0)->GetSystem(0)->GetRow(0)->GetFlags() & 0x300u, 0x300u);
    const int generation = score.GetLayoutGeneration();
    score.Relayout(nullptr);
    // The changed generation shows that the second layout really took place, so the equal text
    // below is not just the first result read again.
    EXPECT_NE(score.GetLayoutGeneration(), generation);
    EXPECT_EQ(test::DescribeLayout(*piano), first);

    CENFWriter writer;
    ASSERT_TRUE(score.Save(writer, false));
    // The reader is given a bare pointer into this vector, which therefore has to stay in place
    // while the score loads.
    const std::vector<BYTE> bytes = test::WrittenBytes(writer);
    FakeScoreDocument otherDocument;
    CScore other;
    other.SetDocument(&otherDocument);
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &otherDocument);
    ASSERT_TRUE(other.Load(&otherDocument, reader));
    ASSERT_EQ(other.GetPartCount(), 1);
    other.Relayout(nullptr);
    EXPECT_EQ(test::DescribeLayout(*other.GetPart(0)), first);
    // The loaded score's file loads and saves byte for byte.
    CENFWriter second;
    // The first file is not compared with the second. Exact equality is asked from the loaded
    // score's file onwards, and the score loaded from it is saved without being laid out.
    ASSERT_TRUE(other.Save(second, false));
    const std::vector<BYTE> secondBytes = test::WrittenBytes(second);
    FakeScoreDocument againDocument;
    CScore again;
    CENFReader againReader(secondBytes.data(), static_cast<int>(secondBytes.size()), &againDocument);
    ASSERT_TRUE(again.Load(&againDocument, againReader));
    CENFWriter third;
    ASSERT_TRUE(again.Save(third, false));
    EXPECT_EQ(test::WrittenBytes(third), secondBytes);
}

// Every span piece of the part: its column, ends and lengths.
std::string DescribeSpanPieces(const CPart& part)
{
    std::ostringstream text;
    const CSystemManager& grid = *part.GetSystemManager();
    for (int row = 0; row < grid.GetStaffCount(); ++row) {
        for (const CScoreObject* object : grid.GetStaff(row)->GetSpanData()) {
            const auto* span = dynamic_cast<const CLongChunkData*>(object);
            if (span == nullptr)
                continue;
            CScoreObjectList pieces;
            // A span may be split into several pieces, and each one gets its own line of text
            // under the span's id.
            span->CollectChunks(pieces);
            text << "span " << span->GetId() << '\n';
            for (const CScoreObject* each : pieces) {
                const auto* piece = dynamic_cast<const CLongChunk*>(each);
                if (piece == nullptr)
                    continue;
                // Columns are written as indexes, not addresses, so the texts of two scores built
                // in the same way can be equal.
                text << " column " << grid.GetSystemIndex(piece->GetMeasure()->GetSystem()) << " x "
                     << piece->GetStartX() << ',' << piece->GetEndX() << " lengths " << piece->GetLengthBefore()
                     << ',' << piece->GetLengthAfter() << " handle " << piece->GetHandleY() << '\n';
            }
        }
    }
    return text.str();
}

TEST_F(ENFPageTest, LayoutFromAChangedColumnKeepsEarlierPagesAndMatchesAFullLayout)
{
    // 30 columns a page: column 70 stands on the third page; widened, it
    // pushes the later columns on.
    constexpr int kChanged = 70;
    CPart* piano = sample::BuildPianoPart(score, 120);
    ASSERT_NE(piano, nullptr);
    score.Relayout(nullptr);
    // Pointers are kept as well as text: the pages before the change must remain the same objects,
    // not be rebuilt with equal contents.
    const CENFPage* first = piano->GetPage(0);
    const CENFPage* second = piano->GetPage(1);
    const std::string before = test::DescribeLayout(*piano);
    CSystem* changed = piano->GetSystemManager()->GetSystem(kChanged);
    changed->SetWidth(3 * sample::kPianoColumnWidth);
    const int generation = score.GetLayoutGeneration();
    piano->RelayoutFrom(*changed);
    EXPECT_NE(score.GetLayoutGeneration(), generation);
    EXPECT_EQ(piano->GetPage(0), first);
    EXPECT_EQ(piano->GetPage(1), second);
    // The score has its own list of pages. Equal counts show that pages replaced by the partial
    // layout did not stay in it.
    EXPECT_EQ(score.GetPages().size(), static_cast<std::size_t>(piano->GetPageCount()));

    // The comparison score is built in the same way and gets the same wide column before its only
    // layout, which covers everything.
    FakeScoreDocument otherDocument;
    CScore other;
    other.SetDocument(&otherDocument);
    otherDocument.score = &other;
    CPart* full = sample::BuildPianoPart(other, 120);
    ASSERT_NE(full, nullptr);
    full->GetSystemManager()->GetSystem(kChanged)->SetWidth(3 * sample::kPianoColumnWidth);
    other.Relayout(nullptr);
    EXPECT_EQ(test::DescribeLayout(*piano), test::DescribeLayout(*full));
    EXPECT_EQ(DescribeSpanPieces(*piano), DescribeSpanPieces(*full));
    // Guards against a comparison that proves nothing: the wider column must have altered the
    // layout.
    EXPECT_NE(test::DescribeLayout(*piano), before);
}

TEST_F(ENFPageTest, SystemsPerLineLeavesTheLayoutAndSpansOfAFullLayout)
{
    // Three pages of beamed runs, slurs, ties and hairpins put three
    // columns a line: every line holds three, and the spans stand where a
    // full layout of the resized columns puts them.
    CPart* piano = sample::BuildPianoPart(score, 60);
    ASSERT_NE(piano, nullptr);
    score.Relayout(nullptr);
    const std::string before = DescribeSpanPieces(*piano);
    piano->SetSystemsPerLine(recorder, 0, 59, 3);
    // The total shows that no column was lost or placed twice: 20 lines of three make 60.
    int columns = 0;
    for (int page = 0; page < piano->GetPageCount(); ++page) {
        for (int line = 0; line < piano->GetPage(page)->GetSystemCount(); ++line) {
            EXPECT_EQ(piano->GetPage(page)->GetSystem(line)->GetColumnCount(), 3) << page << ' ' << line;
            columns += piano->GetPage(page)->GetSystem(line)->GetColumnCount();
        }
    }
    EXPECT_EQ(columns, 60);
    const std::string layout = test::DescribeLayout(*piano);
    const std::string spans = DescribeSpanPieces(*piano);
    EXPECT_NE(spans, before);
    // A full layout afterwards must change nothing, neither the lines nor the span pieces, so the
    // command has already left the final state behind.
    score.Relayout(nullptr);
    EXPECT_EQ(test::DescribeLayout(*piano), layout);
    EXPECT_EQ(DescribeSpanPieces(*piano), spans);
}

TEST_F(ENFPageTest, LayoutFromAColumnOnTheFirstPageOrOfNoPageLaysOutEverything)
{
    CPart* piano = sample::BuildPianoPart(score, 60);
    ASSERT_NE(piano, nullptr);
    // Not laid out yet: everything is.
    piano->RelayoutFrom(*piano->GetSystemManager()->GetSystem(40));
    // 60 columns at 30 a page make two pages, although the call named column 40 and not the first
    // column.
    ASSERT_EQ(piano->GetPageCount(), 2);
    const std::string laidOut = test::DescribeLayout(*piano);
    // Column 3 is on the first page, so there is no earlier page to keep. No width has changed,
    // and the result must equal the layout before.
    piano->RelayoutFrom(*piano->GetSystemManager()->GetSystem(3));
    EXPECT_EQ(test::DescribeLayout(*piano), laidOut);
}

} // namespace
} // namespace ov
