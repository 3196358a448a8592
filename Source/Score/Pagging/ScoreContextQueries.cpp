// ScoreContext: the small questions the page drawing and the command states
// ask, and the image information of the current page.

#include "Score/Pagging/ScoreContext.h"

#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Whether a row of the line shows the staff.
bool IsShownInLine(const CENFSystem& line, const CStaff* staff)
{
    // Staves are compared by address, and empty row slots are skipped. Both callers rule out a
    // null staff first.
    for (int index = 0; index < line.GetRowCount(); ++index) {
        const CENFStaff* row = line.GetRow(index);
        if (row != nullptr && row->GetStaff() == staff)
            return true;
    }
    return false;
}

} // namespace

// The page index counts from zero: with 5 pages the last has index 4, and 4 + 1 equals 5. The
// refresh comes first because both the page and its index may be out of date.
bool ScoreContext::IsLastPage()
{
    RefreshIfStale();
    return m_pPage != nullptr && m_pageIndex + 1 == static_cast<int>(m_pScore->GetPages().size());
}

bool ScoreContext::IsHiddenSymbolsMode() const
{
    // This reads just the palette's flags, not the page or part, so it needs no refresh and can
    // stay const.
    return (GetPaletteManager().GetModeFlags() & kModeHiddenSymbols) != 0;
}

bool ScoreContext::IsNudgeMode() const
{
    return (GetPaletteManager().GetModeFlags() & kModeNudge) != 0;
}

bool ScoreContext::IsPropertiesMode() const
{
    return (GetPaletteManager().GetModeFlags() & kModeProperties) != 0;
}

void ScoreContext::RepaintViews()
{
    m_pView->InvalidateContext(nullptr);
    m_pView->RepaintAllViews();
}

bool ScoreContext::HasPercussionStaff()
{
    RefreshIfStale();
    // A missing part or grid counts as having no percussion staff.
    const CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    return grid != nullptr && grid->HasPercussionStaff();
}

bool ScoreContext::HasPageImage()
{
    CString path;
    int pageInFile = 0;
    // The path and page number are thrown away; the lookup's success is the answer.
    return GetPageImage(path, pageInFile);
}

void ScoreContext::ShowImageInformation()
{
    CString path;
    int pageInFile = 0;
    // The lookup is repeated here rather than relying on HasPageImage having been asked, so a page
    // without an image shows no dialog.
    if (GetPageImage(path, pageInFile))
        GetDialogs().ImageInformation(m_pView->GetContextWindow(), path, pageInFile);
}

// Decides whether the normal staff before the current row's is hidden in the current line. Without
// a grid, line or row the answer is no.
bool ScoreContext::CanInsertStaffAbove()
{
    RefreshIfStale();
    const CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    if (grid == nullptr || m_pSystemLine == nullptr || m_pStaffRow == nullptr)
        return false;
    // With fewer than two normal staves there is no neighbour to look for, and inserting is
    // allowed straight away.
    if (grid->CountNormalStaves() < 2)
        return true;
    // For a row of normal index 2 the staff looked at is number 1: if some row of the line shows
    // it the answer is no, if none does it is yes. Index 0 has no staff before it and gives no.
    const int normal = m_pStaffRow->GetNormalStaffIndex();
    const CStaff* before = normal > 0 ? grid->GetNormalStaff(normal - 1) : nullptr;
    return before != nullptr && !IsShownInLine(*m_pSystemLine, before);
}

bool ScoreContext::CanInsertStaffBelow()
{
    // The refresh may replace the line and row, so it has to precede the null tests and the reads
    // below.
    RefreshIfStale();
    const CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    if (grid == nullptr || m_pSystemLine == nullptr || m_pStaffRow == nullptr)
        return false;
    if (grid->CountNormalStaves() < 2)
        return true;
    const int normal = m_pStaffRow->GetNormalStaffIndex();
    if (normal >= 1)
        return false;
    // Row index 0 leads to normal staff 1. The answer is yes when no row of the current line shows
    // that staff.
    const CStaff* after = normal + 1 < grid->CountNormalStaves() ? grid->GetNormalStaff(normal + 1) : nullptr;
    return after != nullptr && !IsShownInLine(*m_pSystemLine, after);
}

} // namespace ov
