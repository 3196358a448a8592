// COrvella4View: the page, pointer position, page format and zoom panes of
// its frame's status bar, and the page-view buttons.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/Pagging/ScoreContext.h"

#include <cmath>
#include <cstdlib>

namespace ov {

namespace {

// " Page %d / %d"
constexpr UINT kPageText = 24695;
// The display unit: 0 inches, 1 centimetres.
constexpr UINT kSettingDisplayUnits = 48;

} // namespace

// Without a settings owner the answer is 0, so positions are shown in inches.
int COrvella4View::GetDisplayUnits()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    return settings != nullptr ? settings->GetOptionInt(kSettingDisplayUnits) : 0;
}

// Gives null when the parent frame is missing or is not a CFrameWnd; each caller here checks for
// that.
CStatusBarMac* COrvella4View::GetStatusBar() const
{
    auto* frame = dynamic_cast<CFrameWnd*>(GetParentFrame());
    return frame != nullptr ? frame->GetStatusBar(kStatusPanes) : nullptr;
}

// An image pane writes nothing, so the panes keep the texts of the score view.
void COrvella4View::WriteStatusPanes()
{
    CStatusBarMac* bar = GetStatusBar();
    if (bar == nullptr || m_pContext == nullptr || IsImagePane())
        return;
    CString format;
    format.LoadString(kPageText);
    CString text;
    // The page index counts from 0: index 2 of 5 pages is shown as 3 / 5.
    text.Format(format, m_pContext->GetPageIndex() + 1, m_pContext->GetPartPageCount());
    bar->SetPaneText(kPanePage, text);
    const CENFPage* page = m_pContext->GetCurrentPage();
    if (page != nullptr)
        text.Format(" %s", static_cast<LPCSTR>(page->GetDescription()));
    else
        text = "?";
    bar->SetPaneText(kPanePageFormat, text);
    // The zoom is rounded up, so 74.2 is shown as 75%, and padded to three places.
    text.Format("%3d%%", static_cast<int>(std::ceil(GetZoomPercent())));
    bar->SetPaneText(kPaneZoom, text);
}

// Shows the distance from the origin of page 0. The absolute values mean that a point left of or
// above that origin reads as a positive distance too.
void COrvella4View::ShowCursorPosition(CPoint layoutPoint)
{
    CStatusBarMac* bar = GetStatusBar();
    if (bar == nullptr || m_pContext == nullptr)
        return;
    const CPoint origin = GetPageOrigin(0);
    const double x = std::abs(static_cast<double>(layoutPoint.x - origin.x));
    const double y = std::abs(static_cast<double>(layoutPoint.y - origin.y));
    CString text;
    switch (GetDisplayUnits()) {
    case 1:
        text.Format(" %.1lf,%.1lf cm", x / kLayoutPerCentimetre, y / kLayoutPerCentimetre);
        break;
    case 0:
        text.Format(" %.2lf,%.2lf inches", x / kLayoutPerInch, y / kLayoutPerInch);
        break;
    // Any other unit leaves the text empty, which blanks the pane.
    default:
        break;
    }
    bar->SetPaneText(kPanePosition, text);
}

void COrvella4View::EnableStatusButtons(bool bActive)
{
    CStatusBarMac* bar = GetStatusBar();
    if (bar == nullptr)
        return;
    // The first and last buttons also need the preview to be closed: an active view in preview
    // passes false, true, true, true, false.
    const bool outsidePreview = bActive && !IsPreviewShown();
    bar->EnablePaneButtons(outsidePreview, bActive, bActive, bActive, outsidePreview);
}

} // namespace ov
