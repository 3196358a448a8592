// The page layout of parts built in code: which columns make which lines
// on which pages, the rows a line shows and the values of pages, lines and
// rows.

#include "Score/PageLayout/Pages/ENFPage.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/PageLayoutTestSupport.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::AddBuiltPart;
using test::FakeScoreDocument;

// Default page: 77724 x 100584 with margins of 4572, so a usable width of
// 68580 and height of 91440; a default row is 2286 + 2436 + 2286 = 7008
// high.
constexpr int kLayoutUsableWidth = 68580;
// Thirteen such rows fill 91104 of the usable 91440, and a fourteenth would not fit. The cases
// with many lines get their page breaks from this.
constexpr int kLayoutRowHeight = 7008;

using PageLines = std::vector<std::vector<std::pair<int, int>>>;

// A part of the staves and columns (widths given) with every measure
// visible, laid out on default pages, one template for all.
CPart* BuildLayoutPart(CScore& score, FakeScoreDocument& document, int staves, const std::vector<int>& widths)
{
    // The number of widths sets the number of columns, so widths[column] stays in range below. The
    // function makes no layout call itself; a case can still edit the part before the test sets
    // the view mode.
    CPart* part = AddBuiltPart(score, document, staves, static_cast<int>(widths.size()));
    CSystemManager* grid = part->GetSystemManager();
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        CSystem* system = grid->GetSystem(column);
        system->SetWidth(widths[static_cast<std::size_t>(column)]);
        for (int row = 0; row < system->GetMeasureCount(); ++row)
            system->GetMeasure(row)->SetVisible(true);
    }
    part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
    part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
    return part;
}

// The columns (first, last) of every line, page by page.
PageLines LinesOf(const CPart& part)
{
    PageLines pages;
    for (int pageIndex = 0; pageIndex < part.GetPageCount(); ++pageIndex) {
        const CENFPage* page = part.GetPage(pageIndex);
        // Added before the lines are read, so a page without lines still appears as an empty entry
        // and a wrong page count fails the comparison.
        pages.emplace_back();
        for (int lineIndex = 0; lineIndex < page->GetSystemCount(); ++lineIndex) {
            const CENFSystem* line = page->GetSystem(lineIndex);
            pages.back().emplace_back(line->GetFirstColumn()->GetCachedIndex(),
                                      line->GetLastColumn()->GetCachedIndex());
        }
    }
    return pages;
}

// Staff indices from top to bottom. A hidden staff shows up as a gap, as in { 0, 2, 3 } for four
// staves with the second hidden.
std::vector<int> RowStaves(const CENFSystem& line)
{
    std::vector<int> staves;
    for (int index = 0; index < line.GetRowCount(); ++index)
        staves.push_back(line.GetRow(index)->GetStaffIndex());
    return staves;
}

CSystem* Column(CPart& part, int index)
{
    return part.GetSystemManager()->GetSystem(index);
}

CMeasure* MeasureAt(CPart& part, int column, int row)
{
    return Column(part, column)->GetMeasure(row);
}

// Needs a finished layout with at least one page and line, so it belongs in a case's check step
// and not in its prepare step.
CENFSystem* FirstLine(CPart& part)
{
    return part.GetPage(0)->GetSystem(0);
}

std::vector<int> Repeated(int width, int count)
{
    // Round brackets on purpose: with braces this would be a list of the two numbers, not `count`
    // copies of the width.
    return std::vector<int>(static_cast<std::size_t>(count), width);
}

// One page of lines with two columns each: (0, 23) gives twelve lines, { 0, 1 } to { 22, 23 }. The
// range must hold an even number of columns, since (0, 2) would end with { 2, 3 }. Callers take
// [0] to place the page in a longer list.
PageLines PairedLines(int first, int last)
{
    std::vector<std::pair<int, int>> lines;
    for (int column = first; column <= last; column += 2)
        lines.emplace_back(column, column + 1);
    return { lines };
}

struct PageLayoutCase {
    const char* name;
    int staves;
    std::vector<int> widths;
    bool longView;
    // Edits the part before the view mode is set; may be null.
    std::function<void(CPart&)> prepare;
    PageLines pages;
    // Looks at values of the finished layout beyond the column ranges; may be null.
    std::function<void(CPart&)> check;
};

class PageLayoutTest : public testing::TestWithParam<PageLayoutCase> {
protected:
    void SetUp() override
    {
        // Score and document point at each other before a part is built, because BuildLayoutPart()
        // passes both on.
        score.SetDocument(&document);
        document.score = &score;
    }

    // Declared before the score and therefore destroyed after it, so the score's pointer to the
    // document holds for the score's whole life.
    FakeScoreDocument document;
    CScore score;
};

TEST_P(PageLayoutTest, ColumnsFormLinesAndPages)
{
    const PageLayoutCase& c = GetParam();
    CPart* part = BuildLayoutPart(score, document, c.staves, c.widths);
    if (c.prepare)
        c.prepare(*part);
    // Comes after the prepare step so that the lines read next reflect the edits. Mode 3 stands
    // for the long view, mode 1 for pages.
    score.SetViewMode(c.longView ? 3 : 1);
    EXPECT_EQ(LinesOf(*part), c.pages);
    // The score holds a single part here, so its page list must be as long as the part's own.
    EXPECT_EQ(score.GetPages().size(), static_cast<std::size_t>(part->GetPageCount()));
    if (c.check)
        c.check(*part);
}

const PageLayoutCase kPageLayoutCases[] = {
    { "OneColumnLeavesItsRightInset", 1, { 10668 }, false,
      [](CPart& part) { Column(part, 0)->SetRightInset(777); }, { { { 0, 0 } } },
      [](CPart& part) {
          EXPECT_EQ(Column(part, 0)->GetRightInset(), 777) << "no column follows the line";
          // Integer division: 609 / 2 is 304.
          EXPECT_EQ(Column(part, 0)->GetLeftInset(), 609 / 2);
          // The lone column of 10668 is stretched over the full usable width.
          EXPECT_EQ(Column(part, 0)->GetDisplayedWidth(), kLayoutUsableWidth);
          EXPECT_EQ(part.GetPage(0)->GetUsedHeight(), kLayoutRowHeight);
      } },
    { "EveryStaffHiddenShowsTheFirstNormalStaff", 3, { 10668, 10668 }, false,
      [](CPart& part) {
          // Makes staff 0 an ossia, so the first normal staff is staff 1 and the fallback cannot
          // pass by simply taking index 0.
          part.GetSystemManager()->GetStaff(0)->SetOssiaKind(CStaff::kOssiaAbove);
          for (int column : { 0, 1 }) {
              for (int row : { 0, 1, 2 })
                  MeasureAt(part, column, row)->SetVisible(false);
          }
      },
      { { { 0, 1 } } },
      [](CPart& part) {
          EXPECT_EQ(RowStaves(*FirstLine(part)), (std::vector<int>{ 1 }));
          // Being placed follows from the row being shown, not from the measure's own visibility,
          // which is off for all six measures.
          EXPECT_TRUE(MeasureAt(part, 1, 1)->IsPlaced());
          EXPECT_FALSE(MeasureAt(part, 1, 0)->IsPlaced());
          EXPECT_FALSE(MeasureAt(part, 0, 2)->IsPlaced());
      } },
    { "BracketWhoseFirstStaffIsHiddenOpensOnTheNextShownStaff", 4, { 10668 }, false,
      [](CPart& part) {
          CSystemManager* grid = part.GetSystemManager();
          grid->GetStaff(1)->SetGroupingFlagsDirect(0x7 | 0x10 | 0x20);
          // Barlines of staff 2 join the staff above; staff 1 does not.
          grid->GetStaff(2)->SetGroupingFlagsDirect(0x1 | 0x4 | 0x10);
          grid->GetStaff(3)->SetGroupingFlagsDirect(0x7 | 0x10 | 0x40);
          // Hides the staff that carries 0x20, the flag that opens the group.
          MeasureAt(part, 0, 1)->SetVisible(false);
      },
      { { { 0, 0 } } },
      [](CPart& part) {
          const CENFSystem& line = *FirstLine(part);
          ASSERT_EQ(RowStaves(line), (std::vector<int>{ 0, 2, 3 }));
          EXPECT_EQ(line.GetRow(0)->GetFlags(), 0x7u);
          // Staff 2 has 0x1, 0x4 and 0x10 of its own. Its row also shows 0x2 and 0x20, which the
          // hidden staff 1 carries, for a total of 0x37.
          EXPECT_EQ(line.GetRow(1)->GetFlags(), 0x1u | 0x2 | 0x4 | 0x10 | 0x20);
          EXPECT_EQ(line.GetRow(2)->GetFlags(), 0x7u | 0x10 | 0x40);
      } },
    { "KeptLineStaysWholeWiderThanThePage", 1, { 40000, 40000, 10000 }, false,
      [](CPart& part) { Column(part, 0)->GetRightBarline()->SetParamDirect(2, CBarlineChunk::kBreakKeepLine); },
      { { { 0, 1 }, { 2, 2 } } },
      [](CPart& part) {
          // The two columns need 80000 and get 68580, so each is squeezed from 40000 to 34290
          // instead of moving to another line.
          EXPECT_EQ(Column(part, 0)->GetDisplayedWidth(), kLayoutUsableWidth / 2);
          EXPECT_EQ(Column(part, 1)->GetDisplayedWidth(), kLayoutUsableWidth / 2);
      } },
    { "PageBreakStartsALineOnANewPage", 1, Repeated(10000, 3), false,
      [](CPart& part) { Column(part, 0)->GetRightBarline()->SetParamDirect(2, CBarlineChunk::kBreakPage); },
      { { { 0, 0 } }, { { 1, 2 } } }, nullptr },
    { "LongViewIgnoresPageBreaks", 1, Repeated(10000, 3), true,
      [](CPart& part) { Column(part, 0)->GetRightBarline()->SetParamDirect(2, CBarlineChunk::kBreakPage); },
      { { { 0, 2 } } },
      [](CPart& part) {
          // The page grows with its content: the three natural widths and both side margins give
          // 39144.
          EXPECT_EQ(part.GetPage(0)->GetPageSize().cx, 30000 + 2 * 4572);
          EXPECT_EQ(part.GetPage(0)->GetPageSize().cy, 2 * 4572 + kLayoutRowHeight) << "fitted to its line";
      } },
    { "LongViewMakesOnePageOfOneLine", 2, Repeated(30000, 5), true, nullptr, { { { 0, 4 } } },
      [](CPart& part) {
          EXPECT_EQ(part.GetPage(0)->GetPageSize().cx, 150000 + 2 * 4572);
          // The natural width is kept, as a line in the long view is not stretched or squeezed to
          // a page.
          EXPECT_EQ(Column(part, 4)->GetDisplayedWidth(), 30000);
      } },
    { "OneLineStaffReservesFiveLinesAndFourLinesKeepTheirs", 2, { 10668 }, false,
      [](CPart& part) {
          MeasureAt(part, 0, 0)->SetStaffLines(1);
          MeasureAt(part, 0, 1)->SetStaffLines(4);
      },
      { { { 0, 0 } } },
      [](CPart& part) {
          const CENFStaff& one = *FirstLine(part)->GetRow(0);
          // A single line still takes the step range of five lines, 0x8000 to 0x8008, and their
          // four spaces of 609, which is 2436.
          EXPECT_EQ(one.GetBottomStep(), 0x8000);
          EXPECT_EQ(one.GetTopStep(), 0x8008);
          EXPECT_EQ(one.GetHeight(), 4 * 609);
          const CENFStaff& four = *FirstLine(part)->GetRow(1);
          // Four lines have three spaces of two steps each, so the range is 6 steps and the height
          // 1827.
          EXPECT_EQ(four.GetTopStep() - four.GetBottomStep(), 6);
          EXPECT_EQ(four.GetHeight(), 3 * 609);
      } },
    { "LineTallerThanThePageWithoutDistancesStaysWhole", 1, Repeated(10668, 2), false,
      [](CPart& part) {
          for (int column : { 0, 1 }) {
              CMeasure* measure = MeasureAt(part, column, 0);
              // With both distances at 0 there is nothing to give up, and the four spaces of 30000
              // make 120000, more than the 91440 of a page.
              measure->SetParamDirect(CMeasure::kSpaceAbove, 0);
              measure->SetParamDirect(CMeasure::kSpaceBelow, 0);
              measure->SetParamDirect(CMeasure::kLineSpacing, 30000);
          }
          Column(part, 0)->GetRightBarline()->SetParamDirect(2, CBarlineChunk::kBreakPage);
      },
      { { { 0, 0 } }, { { 1, 1 } } },
      [](CPart& part) {
          EXPECT_EQ(part.GetPage(0)->GetUsedHeight(), 4 * 30000) << "runs past the bottom margin";
          EXPECT_EQ(FirstLine(part)->GetRow(0)->GetSpaceAbove(), 0);
      } },
    { "LineTallerThanThePageGivesUpItsDistances", 1, { 10668 }, false,
      [](CPart& part) { MeasureAt(part, 0, 0)->SetParamDirect(CMeasure::kLineSpacing, 22000); },
      { { { 0, 0 } } },
      [](CPart& part) {
          const CENFStaff& row = *FirstLine(part)->GetRow(0);
          // 1132 of the 4572 of distances go: each keeps 2286 x (1 - 1132 / 4572).
          EXPECT_EQ(row.GetSpaceAbove(), 1720);
          EXPECT_EQ(row.GetSpaceBelow(), 1720);
          // The staff's 88000 and the two shortened distances come to exactly 91440, the usable
          // height.
          EXPECT_EQ(part.GetPage(0)->GetUsedHeight(), 88000 + 2 * 1720);
      } },
    { "LinesFillPagesBelowTheHeaderBands", 1, Repeated(30000, 40), false,
      [](CPart& part) { part.ApplyParam(CPart::kFirstHeader, 1); },
      { PairedLines(0, 23)[0], PairedLines(24, 39)[0] },
      [](CPart& part) {
          // The band costs the first page one line: without it thirteen would fit, with it twelve
          // do, which are columns 0 to 23. The second page has no band.
          EXPECT_EQ(part.GetPage(0)->GetTitleBand(), CENFPage::kTitleBand);
          EXPECT_EQ(part.GetPage(0)->GetComposerBand(), 0);
          EXPECT_EQ(part.GetPage(1)->GetTitleBand(), 0);
          EXPECT_EQ(part.GetPage(0)->GetSystem(1)->GetTop(), 4572 + CENFPage::kTitleBand + kLayoutRowHeight);
      } },
    { "RefusedLineTakesMoreColumnsOnAWiderPage", 1, Repeated(30000, 32), false,
      [](CPart& part) {
          // The first page takes template 1 and the following ones the wide template 0. Thirteen
          // pairs fill the first page. The next pair no longer fits there, and its line is formed
          // anew for the wide page, whose 155448 - 9144 = 146304 holds four columns of 30000 but
          // not five.
          CPageTemplate wide;
          wide.width = 2 * 77724;
          part.GetPageTemplates().SetFixedTemplate(0, wide);
          part.GetPageTemplates().SetFixedTemplate(1, CPageTemplate());
          part.GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeafWithHeader);
      },
      { PairedLines(0, 25)[0], { { 26, 29 }, { 30, 31 } } }, nullptr },
};

// The case name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Parts, PageLayoutTest, testing::ValuesIn(kPageLayoutCases),
                         [](const testing::TestParamInfo<PageLayoutCase>& info) { return info.param.name; });

} // namespace
} // namespace ov
