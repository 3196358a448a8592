/*
 * Keeps the table of laid out pages and staff rows that drawing works from, and answers where each
 * one lies. ResetLayout empties it, BeginPage appends a page and works out where the next one
 * goes, and AddStaffRow appends rows to the current page while moving a running y downwards.
 * ComputeAverageSpacing needs the rows in place, and its result feeds the font scale. Page edges
 * stay in layout units and are scaled when asked for, whereas row heights and spacings are stored
 * as pixels at the scale in force when the row is added. SetStaffRow then selects a row by its
 * pointer for the queries and drawing that follow.
 */
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Score/PageLayout/PaggingLogging.h"

#include <algorithm>
#include <climits>

namespace ov {

namespace {

// Decides where BeginPage puts the following page; the column and long view values share one
// placement.
enum DrawContextArrangement {
    kArrangementRow = 0,
    kArrangementColumn = 1,
    kArrangementTwoPerRow = 2,
    kArrangementLongView = 3,
    kArrangementPrinting = 4,
};

// A scale of 1.0 turns 100 layout units into one pixel. The cast drops the fraction: 150 units at
// 1.5 are 2.25 and become 2.
int DrawContextScaled(int layout, double scale)
{
    return static_cast<int>(layout * scale / 100.0);
}

} // namespace

int CScoreDrawContext::ScaleToDevice(int layout) const
{
    return DrawContextScaled(layout, m_scale);
}

// Must run before a new layout, as BeginPage and AddStaffRow only append. The origin stack, the
// scale and the average spacing keep their values.
void CScoreDrawContext::ResetLayout(int arrangement)
{
    m_pages.clear();
    m_staffIndex.clear();
    m_pageIndex.clear();
    m_originX = 0;
    m_runningY = 0;
    m_nextPageX = m_nextPageY = arrangement == kArrangementPrinting ? 0 : kFirstPageOffset;
    m_extentX = m_extentY = 0;
    m_rowHeight = 0;
    m_pagesInRow = 0;
    m_arrangement = arrangement;
    m_currentPage = 0;
    m_currentStaff = -1;
    m_pCurrentStaffKey = nullptr;
}

// Places the page at the position prepared by the previous call, then prepares the position for
// the next one. All values here are layout units.
void CScoreDrawContext::BeginPage(const CENFPage* page, int width, int height, int leftMargin, int topMargin,
                                  int rightMargin, int bottomMargin, int titleHeight, int headerHeight, bool endsRow)
{
    // Rows start at the left margin and below the top margin, title and header, so these must be
    // set before the first AddStaffRow of the page.
    m_originX = m_nextPageX + leftMargin;
    m_runningY = m_nextPageY + topMargin + titleHeight + headerHeight;
    // The count is taken before the page is appended and is therefore the index the new page will
    // get.
    m_currentPage = GetPageCount();
    m_currentStaff = -1;
    m_pageIndex[page] = m_currentPage;

    Page record;
    record.left = m_nextPageX;
    record.top = m_nextPageY;
    record.right = m_nextPageX + width;
    record.bottom = m_nextPageY + height;
    record.topMargin = topMargin;
    record.leftMargin = leftMargin;
    record.bottomMargin = bottomMargin;
    record.rightMargin = rightMargin;
    // Appending may move the stored pages, so pointers from GetPage, CurrentPage or GetSelectedRow
    // must not be kept across this call.
    m_pages.push_back(std::move(record));

    // The extent is the furthest page edge reached so far, without gaps or shadows.
    m_extentY = std::max(m_extentY, m_nextPageY + height);
    m_extentX = std::max(m_extentX, m_nextPageX + width);
    m_rowHeight = std::max(m_rowHeight, height);
    ++m_pagesInRow;

    const int left = m_pages.back().left;
    const int top = m_pages.back().top;
    switch (m_arrangement) {
    case kArrangementRow:
        m_nextPageX = left + 3 * kPageGap + width;
        break;
    case kArrangementColumn:
    case kArrangementLongView:
        // The row height is cleared after each page, so here it is just this page's height.
        m_nextPageY = top + 3 * kPageGap + m_rowHeight;
        m_rowHeight = 0;
        break;
    case kArrangementTwoPerRow:
        // The row closes after two pages, or after one if the caller ends it early. The next row
        // starts below the taller page: heights of 1000 and 1200 move it down by 1200 plus three
        // gaps.
        if (endsRow || m_pagesInRow >= 2) {
            m_nextPageX = kFirstPageOffset;
            m_nextPageY = top + 3 * kPageGap + m_rowHeight;
            m_rowHeight = 0;
            m_pagesInRow = 0;
        } else {
            m_nextPageX = left + 3 * kPageGap + width;
        }
        break;
    case kArrangementPrinting:
        // Each printed page starts at 0, 0, so printed pages overlap in layout coordinates.
        m_nextPageX = m_nextPageY = m_rowHeight = m_pagesInRow = 0;
        break;
    default:
        break;
    }
}

// Appends the row to the current page and leaves it current by index, though the key is set only
// by SetStaffRow.
void CScoreDrawContext::AddStaffRow(int staffNumber, const CENFStaff* row, int lineLeftIndent, int spaceAbove,
                                    int lineSpacing, int spaceBelow, int stavesInLine, bool displayFlag2Clear,
                                    bool displayFlag4Clear, bool isFirstRow, bool isLastRow, bool isOssia,
                                    const OssiaRanges& ossiaRanges, int topStep, int bottomStep)
{
    if (m_pages.empty()) {
        qCWarning(lcPagging) << "a staff row registered before any page is left out";
        return;
    }
    Page& page = m_pages[static_cast<std::size_t>(m_currentPage)];
    m_currentStaff = static_cast<int>(page.rows.size());
    m_staffIndex[row] = { m_currentPage, m_currentStaff };
    // The space above is added before topY is taken, so topY is the staff's top and not the top of
    // its slot. From 1000 with 200 above, a spacing of 100, steps 8 apart and 300 below, the staff
    // starts at 1200 and the next slot at 1200 + 300 + 400 = 1900.
    m_runningY += spaceAbove;

    StaffRow record;
    record.x = m_originX + lineLeftIndent;
    record.topY = ScaleToDevice(m_runningY);
    // Two pixels is the least that keeps neighbouring staff lines apart at a small zoom. The exact
    // value has no such floor: 150 units at scale 1.0 are stored as 2 and 1.5.
    record.spacing = std::max(2, ScaleToDevice(lineSpacing));
    record.spacingExact = lineSpacing * m_scale / 100.0;
    record.above = ScaleToDevice(spaceAbove);
    record.below = ScaleToDevice(spaceBelow);
    record.staffCount = stavesInLine;
    record.staffNumber = staffNumber;
    record.ossia = isOssia;
    record.ossiaRanges = ossiaRanges;
    record.topStep = topStep;
    record.bottomStep = bottomStep;
    record.flags = (isFirstRow ? kRowFirstInLine : 0) | (isLastRow ? kRowLastInLine : 0)
        | (displayFlag2Clear ? kRowDisplayFlag2Clear : 0) | (displayFlag4Clear ? kRowDisplayFlag4Clear : 0);
    page.rows.push_back(std::move(record));

    m_runningY += spaceBelow + lineSpacing * (topStep - bottomStep) / 2;
}

int CScoreDrawContext::FindPageIndex(const CENFPage* page) const
{
    const auto found = m_pageIndex.find(page);
    return found != m_pageIndex.end() ? found->second : -1;
}

// Averages the row spacings after leaving out every row at the smallest or largest value, so a few
// odd sizes don't shift the result. Spacings 6, 8, 8 and 10 give 8; with 8, 8 and 10 nothing is
// left and the smallest, 8, is used.
int CScoreDrawContext::ComputeAverageSpacing()
{
    int smallest = INT_MAX;
    int largest = INT_MIN;
    for (const Page& page : m_pages) {
        for (const StaffRow& row : page.rows) {
            smallest = std::min(smallest, row.spacing);
            largest = std::max(largest, row.spacing);
        }
    }
    long long sum = 0;
    int count = 0;
    for (const Page& page : m_pages) {
        for (const StaffRow& row : page.rows) {
            if (row.spacing != smallest && row.spacing != largest) {
                sum += row.spacing;
                ++count;
            }
        }
    }
    // Without rows nothing is drawn; 0 keeps the division away.
    if (smallest == INT_MAX)
        m_averageSpacingValue = 0;
    else
        m_averageSpacingValue = count > 0 ? static_cast<int>(sum / count) : smallest;
    return m_averageSpacingValue;
}

// ---- the selected row ----

void CScoreDrawContext::SetStaffRow(const CENFStaff* row)
{
    // An existing entry is kept as it is. An unknown pointer is entered as page 0, row 0, and
    // stays so until AddStaffRow registers it.
    const auto found = m_staffIndex.emplace(row, std::make_pair(0, 0)).first;
    m_currentPage = found->second.first;
    m_currentStaff = found->second.second;
    m_pCurrentStaffKey = row;
}

const CScoreDrawContext::Page* CScoreDrawContext::CurrentPage() const
{
    return GetPage(m_currentPage);
}

// Null means no page, no row selected or an index past the page's rows; callers take it as the
// sign to draw nothing.
const CScoreDrawContext::StaffRow* CScoreDrawContext::GetSelectedRow() const
{
    const Page* page = CurrentPage();
    if (!page || m_currentStaff < 0 || m_currentStaff >= static_cast<int>(page->rows.size()))
        return nullptr;
    return &page->rows[static_cast<std::size_t>(m_currentStaff)];
}

void CScoreDrawContext::SetOriginToStaff()
{
    // The row's x already includes the indent and is in layout units, like the origin. Without a
    // selected row the origin stays.
    if (const StaffRow* row = GetSelectedRow())
        m_originX = row->x;
}

void CScoreDrawContext::PushOrigin()
{
    m_originStack.push_back(m_originX);
}

void CScoreDrawContext::PopOrigin()
{
    if (m_originStack.empty()) {
        qCWarning(lcPagging) << "popping an origin that was never pushed";
        return;
    }
    m_originX = m_originStack.back();
    m_originStack.pop_back();
}

void CScoreDrawContext::SetOssiaRanges(const OssiaRanges& ranges)
{
    if (!GetSelectedRow())
        return;
    // GetSelectedRow returns a const pointer, so the row is reached again through m_pages in order
    // to change it.
    StaffRow& row = m_pages[static_cast<std::size_t>(m_currentPage)].rows[static_cast<std::size_t>(m_currentStaff)];
    // The caller may pass the row's own ranges back, in which case there is nothing to copy.
    if (&row.ossiaRanges != &ranges)
        row.ossiaRanges = ranges;
}

// Selects the staff as a side effect. Steps 8 apart at a spacing of 8 give 4 * 8 = 32 pixels,
// without the space above and below.
int CScoreDrawContext::GetStaffRowHeight(const CENFStaff* staff)
{
    SetStaffRow(staff);
    const StaffRow* row = GetSelectedRow();
    return row ? (row->topStep - row->bottomStep) / 2 * row->spacing : 0;
}

// Also leaves the staff selected. The point lies 10 pixels inside the page's left edge at the top
// of the space above the row.
CPoint CScoreDrawContext::GetStaffRowLabelPoint(const CENFStaff* staff)
{
    SetStaffRow(staff);
    const StaffRow* row = GetSelectedRow();
    if (!row)
        return CPoint(0, 0);
    return CPoint(ScaleToDevice(CurrentPage()->left) + 10, row->topY - row->above);
}

// ---- page geometry ----

const CScoreDrawContext::Page* CScoreDrawContext::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? &m_pages[static_cast<std::size_t>(index)] : nullptr;
}

// The point must be in layout units, as it is compared with the unscaled edges. The right and
// bottom edges don't belong to the page, and a point in a gap gives -1.
int CScoreDrawContext::FindPage(CPoint point) const
{
    for (int index = 0; index < GetPageCount(); ++index) {
        const Page& page = m_pages[static_cast<std::size_t>(index)];
        if (page.left <= point.x && point.x < page.right && page.top <= point.y && point.y < page.bottom)
            return index;
    }
    return -1;
}

// In layout units, unlike GetPageOriginDevice. A bad index gives 0, 0, which is also the origin of
// a printed page.
CPoint CScoreDrawContext::GetPageOrigin(int index) const
{
    const Page* page = GetPage(index);
    return page ? CPoint(page->left, page->top) : CPoint(0, 0);
}

CPoint CScoreDrawContext::GetPageTopLeft(int index) const
{
    return GetPageOriginDevice(index);
}

CPoint CScoreDrawContext::GetPageOriginDevice(int index) const
{
    const Page* page = GetPage(index);
    return page ? CPoint(ScaleToDevice(page->left), ScaleToDevice(page->top)) : CPoint(0, 0);
}

CRect CScoreDrawContext::GetPageRectDevice(int index) const
{
    const Page* page = GetPage(index);
    if (!page)
        return CRect(0, 0, 0, 0);
    return CRect(ScaleToDevice(page->left), ScaleToDevice(page->top), ScaleToDevice(page->right),
                 ScaleToDevice(page->bottom));
}

// Adds the scaled gap plus 1 on the right and bottom, the same shadow width that DrawPageFrame
// uses.
CRect CScoreDrawContext::GetPageRectWithShadow(int index) const
{
    const Page* page = GetPage(index);
    if (!page)
        return CRect(0, 0, 0, 0);
    const int shadow = ScaleToDevice(kPageGap);
    return CRect(ScaleToDevice(page->left), ScaleToDevice(page->top), shadow + ScaleToDevice(page->right) + 1,
                 shadow + ScaleToDevice(page->bottom) + 1);
}

} // namespace ov
