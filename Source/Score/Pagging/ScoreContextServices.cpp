// ScoreContext: the page-image pane's mapping, the voice tables of the
// System Manager, re-measuring the page and repainting the document.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Answers questions about the current page, line and part for other panes: where a point lies on
// the scanned page image, and which of the four voices are in use. It also rebuilds the page's
// rows and repaints the views. Each public method refreshes a stale context before reading its
// pointers. Both image mappings end in MapRowPointToImage, and the staff voice table is filled row
// by row through ScoreContextEnterVoices.
constexpr int kScoreContextVoiceCount = 4;

// The measures' answer for each voice, entered into the table row.
template <class Measures>
void ScoreContextEnterVoices(const Measures& measures, std::array<int, kScoreContextVoiceCount>& entry)
{
    // Entries are only ever set to 1, so the caller must zero the row first. The search for a
    // voice stops at the first measure using it.
    for (int voice = 0; voice < kScoreContextVoiceCount; ++voice) {
        for (const CMeasure* measure : measures) {
            if (measure != nullptr && measure->IsVoiceUsed(voice)) {
                entry[static_cast<std::size_t>(voice)] = 1;
                break;
            }
        }
    }
}

} // namespace

CPoint ScoreContext::MapPointToImage(CPoint devicePoint, int& imagePage)
{
    RefreshIfStale();
    // Stays -1 on each path that cannot map. The point then comes back unchanged, so the caller
    // has to test the page number.
    imagePage = -1;
    if (m_pStaffRow == nullptr)
        return devicePoint;
    return MapRowPointToImage(*m_pStaffRow, devicePoint, imagePage);
}

CPoint ScoreContext::MapToPageImage(CPoint pagePoint, int& imageIndex)
{
    RefreshIfStale();
    imageIndex = -1;
    if (m_pPage == nullptr)
        return pagePoint;
    // The page lookups take x in layout units and y in device units.
    CENFStaff* row = nullptr;
    CENFSystem* line = nullptr;
    // Unlike MapPointToImage, this finds the row under the point instead of taking the current
    // one.
    if (!m_pPage->FindStaffAt(CPoint(ToLayout(pagePoint.x), pagePoint.y), m_drawContext, row, line) || row == nullptr)
        return pagePoint;
    return MapRowPointToImage(*row, pagePoint, imageIndex);
}

CPoint ScoreContext::MapRowPointToImage(CENFStaff& row, CPoint devicePoint, int& imagePage)
{
    int offset = 0;
    const CMeasure* measure = row.FindMeasureAt(ToLayout(devicePoint.x), false, offset);
    // The width check also protects the division by the measure's width below.
    if (measure == nullptr || measure->GetWidth() <= 0 || !measure->GetRecogRect().HasPage())
        return devicePoint;
    // The row must be selected first, because the step codes below carry the own-row selector.
    m_drawContext.SetStaffRow(&row);
    const int referenceY = m_drawContext.StepToY(0x8000 | CScoreDrawContext::kRowSelf);
    const int topLineY = m_drawContext.StepToY(0x8008 | CScoreDrawContext::kRowSelf);
    // Equal heights would make the vertical scale divide by zero.
    if (referenceY == topLineY)
        return devicePoint;
    const CRecogRect& rect = measure->GetRecogRect();
    const double width = rect.GetRight() - rect.GetLeft();
    const double height = rect.GetBottom() - rect.GetTop();
    // Scales the point from the measure to its recognized rectangle. An offset of 100 in a measure
    // 400 wide falls a quarter of the way across. With the reference line at 300 and the top line
    // at 220, a y of 260 falls halfway up. Points above or below the staff are extrapolated past
    // the rectangle.
    const CPoint mapped(
        static_cast<int>(rect.GetLeft() + width * offset / measure->GetWidth()),
        static_cast<int>(rect.GetBottom() - height * (referenceY - devicePoint.y) / (referenceY - topLineY)));
    imagePage = rect.GetPage();
    return mapped;
}

void ScoreContext::GetStaffVoiceValues(VoiceTable& table)
{
    RefreshIfStale();
    for (auto& entry : table)
        entry.fill(0);
    const CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    if (grid == nullptr)
        return;
    // Table rows follow staff indexes, so a null staff leaves its row zero without shifting the
    // others, and staves beyond the table's size are left out.
    for (int index = 0; index < grid->GetStaffCount() && index < kVoiceTableRows; ++index) {
        const CStaff* staff = grid->GetStaff(index);
        if (staff == nullptr)
            continue;
        std::vector<const CMeasure*> measures;
        for (int column = 0; column < staff->GetMeasureCount(); ++column)
            measures.push_back(staff->GetMeasure(column));
        // The helper takes a reference to an array of exactly four ints, so a table with another
        // row length would not compile.
        ScoreContextEnterVoices(measures, table[static_cast<std::size_t>(index)]);
    }
}

void ScoreContext::GetLineVoiceValues(VoiceTable& table)
{
    RefreshIfStale();
    // The line fills the table itself; zeroing here is needed only when there is no current line.
    if (m_pSystemLine != nullptr) {
        m_pSystemLine->GetVoiceTable(table);
        return;
    }
    for (auto& entry : table)
        entry.fill(0);
}

void ScoreContext::RemeasurePage()
{
    RefreshIfStale();
    // The rows are rebuilt according to whether the palette currently shows hidden symbols.
    if (m_pPage != nullptr)
        m_pPage->RebuildStaffRows((GetPaletteManager().GetModeFlags() & kModeHiddenSymbols) != 0);
}

void ScoreContext::RepaintDocument()
{
    RefreshIfStale();
    m_pView->RepaintAllViews();
}

} // namespace ov
