// CSystemManager: breaking the part's columns into page lines and pages.

#include "Score/SystemManager.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/PageList.h"
#include "Score/PageTemplateList.h"
#include "Score/Part.h"
#include "Score/Score.h"
#include "Score/System.h"

#include <algorithm>
#include <climits>

namespace ov {

namespace {

// Breaks the columns into lines and the lines into pages. A line grows column by column until the
// next one no longer fits or a page break follows, and is then offered to the current page. When
// the page refuses it, a page with the next template is appended and the line is judged again by
// that page's width. Sums are kept in 64 bits and clamped to int where they are stored.
int LayoutClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

long long LayoutUsableWidth(const CPageTemplate& format)
{
    return static_cast<long long>(format.width) - format.leftMargin - format.rightMargin;
}

} // namespace

void CSystemManager::LayoutPages(IPageList& pages, CPageTemplateList& formats, bool oneLine)
{
    pages.Clear();
    long long total = 0;
    for (const CSystem* system : m_systems)
        total += system->GetWidth();
    if (const CSystem* first = GetFirstSystem()) {
        // The first column's indents count towards the total, because in one-line mode the page is
        // made just wide enough for all columns plus its margins.
        total += static_cast<long long>(first->GetParamValue(CSystem::kLeftIndent))
            + first->GetParamValue(CSystem::kRightIndent);
    }

    formats.ResetCounter();
    CPageTemplate format = formats.GetNextTemplate();
    if (oneLine)
        format.width = LayoutClampToInt(total + format.leftMargin + format.rightMargin);
    // Header space is reserved on the first page alone; later pages are appended with 0.
    int reserved = 0;
    if (m_pPart != nullptr && m_pPart->GetParam(CPart::kFirstHeader) != 0)
        reserved += CPart::kFirstHeaderSpace;
    if (m_pPart != nullptr && m_pPart->GetParam(CPart::kSecondHeader) != 0)
        reserved += CPart::kSecondHeaderSpace;
    pages.AppendPage(format, reserved);

    long long available = LayoutUsableWidth(format);
    const int last = GetSystemCount() - 1;
    bool lineOpen = false;
    SPageLine line;
    long long lineWidth = 0;
    for (int column = 0; column <= last; ++column) {
        const CSystem* system = m_systems[static_cast<std::size_t>(column)];
        if (!lineOpen) {
            lineOpen = true;
            line.firstColumn = column;
            const CSystem* first = system;
            lineWidth = static_cast<long long>(first->GetParamValue(CSystem::kLeftIndent))
                + first->GetParamValue(CSystem::kRightIndent);
        }
        lineWidth += system->GetWidth();
        line.lastColumn = column;
        line.usedWidth = LayoutClampToInt(lineWidth);

        const CSystem* next = GetSystem(column + 1);
        const int nextBreak = next != nullptr && next->GetLeftBarline() != nullptr
            ? next->GetLeftBarline()->GetLayoutBreak()
            : CBarlineChunk::kBreakFree;
        // Captures by reference, so the second call sees the new page's width. With 30000
        // available, a line of 21336 and a next column of 10668, the sum 32004 closes the line
        // unless the barline keeps it.
        const auto complete = [&](bool oneLineException) {
            if (next == nullptr)
                return true;
            if (available < lineWidth + next->GetTotalWidth() && nextBreak != CBarlineChunk::kBreakKeepLine)
                return true;
            return !(oneLine && oneLineException) && nextBreak == CBarlineChunk::kBreakPage;
        };
        if (!complete(true))
            continue;
        if (pages.OfferLine(line)) {
            lineOpen = false;
            continue;
        }
        const CPageTemplate nextFormat = formats.GetNextTemplate();
        pages.AppendPage(nextFormat, 0);
        available = LayoutUsableWidth(nextFormat);
        // A wider page may have room for more columns: the line then stays open and the loop goes
        // on filling it.
        if (complete(false)) {
            pages.PlaceLine(line);
            lineOpen = false;
        }
    }
    if (oneLine)
        pages.FitPageToLine();
    pages.FinishLines();
    if (m_pPart != nullptr && m_pPart->GetScore() != nullptr)
        m_pPart->GetScore()->AdvanceLayoutGeneration();
}

} // namespace ov
