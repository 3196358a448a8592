// COrvella4View: the display options of the score window (view modes, part
// names, measure numbers, lyrics, active staff, margins, rhythm errors,
// "Play as written") and the scan view window's commands.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Controls/SplitterWnd.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Document/Orvella4Doc.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Score.h"
#include "UI/EmfSplitter.h"
#include "UI/Frames/MainFrame.h"
#include "UI/ZoomWnd.h"

#include <iterator>

namespace ov {

namespace {

// Document settings (option set) and the document's value 8299.
constexpr UINT kSettingPartNames = 8240;
constexpr UINT kSettingMeasureNumbers = 8243;
// Holds the measure-number style while the numbers are switched off. It is a plain document value,
// reached with GetInt and SetInt, unlike the options around it.
constexpr UINT kValueLastMeasureNumbers = 8299;
// 0 shows the lyrics, 1 hides them.
constexpr UINT kSettingLyrics = 8247;
constexpr UINT kSettingRhythmErrors = 8252;
constexpr UINT kSettingPlayAsWritten = 8321;
// Application settings (option set).
constexpr UINT kSettingShowActiveStaff = 65;
constexpr UINT kSettingShowMargins = 66;

// The part-name commands 63580 to 63585 and the values they store.
constexpr UINT kCommandFirstPartNames = 63580;
// Indexed by the command's distance from 63580, so the order must follow the command ids and not
// the values: 63583 is index 3 and stores 4.
constexpr int kPartNamesValues[] = { 0, 1, 2, 4, 5, 3 };

constexpr UINT kCommandLongView = 902;
constexpr UINT kCommandFacing = 903;
constexpr UINT kCommandHorizontal = 904;
constexpr UINT kCommandShowLyrics = 63543;
constexpr UINT kCommandImageSource = 64776;

// Gives the mode a menu command stands for. An id not named in the switch counts as vertical, so
// the function must be asked only about view-mode commands.
int ViewModeOfCommand(UINT nID)
{
    switch (nID) {
    case kCommandLongView:
        return COrvella4View::kViewLong;
    case kCommandFacing:
        return COrvella4View::kViewFacing;
    case kCommandHorizontal:
        return COrvella4View::kViewHorizontal;
    default:
        return COrvella4View::kViewVertical;
    }
}

void FlipAppOption(UINT nID)
{
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetOptionBool(nID, !settings->GetOptionBool(nID));
}

bool AppOption(UINT nID)
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    return settings != nullptr && settings->GetOptionBool(nID);
}

} // namespace

CZoomWnd* COrvella4View::GetScanViewWindow()
{
    const auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame != nullptr ? frame->GetZoomWindow() : nullptr;
}

// A view outside a CEMFSplitter reports both panes, so callers must still test their splitter
// pointer before they use it.
int COrvella4View::GetSplitterPaneState()
{
    const auto* splitter = dynamic_cast<CEMFSplitter*>(GetParentSplitter(this, TRUE));
    return splitter != nullptr ? splitter->GetPaneState() : CEMFSplitter::kBothPanes;
}

// Long view trades the second pane for the scan view window: with both panes up and that window
// closed, the window is opened, which leaves the splitter with the score alone.
// m_bReshowScanWindow remembers that this happened. A change to another mode then closes the
// window again, and closing it moves the splitter back to the middle.
void COrvella4View::SetViewMode(int mode)
{
    COrvella4Doc* document = GetScoreDocument();
    CScore* score = document != nullptr ? document->GetScore() : nullptr;
    if (score == nullptr)
        return;
    score->SetViewMode(mode);
    const CZoomWnd* window = GetScanViewWindow();
    if (mode == kViewLong) {
        if (GetSplitterPaneState() == CEMFSplitter::kBothPanes && window != nullptr && !window->IsShown()) {
            m_bReshowScanWindow = true;
            // The other view gets the flag too, since the next mode change may be issued from
            // there.
            if (COrvella4View* other = GetOtherView())
                other->m_bReshowScanWindow = true;
            OnScanViewWindow(CZoomWnd::kCommandShowHide);
        }
    } else {
        // The command is a toggle, hence the IsShown test: if the window was closed in the
        // meantime, sending it would open the window again.
        if (m_bReshowScanWindow && window != nullptr && window->IsShown()
            && GetSplitterPaneState() != CEMFSplitter::kBothPanes)
            OnScanViewWindow(CZoomWnd::kCommandShowHide);
        m_bReshowScanWindow = false;
    }
    Invalidate(FALSE);
    document->UpdateAllViews(nullptr);
}

void COrvella4View::OnViewHorizontal()
{
    SetViewMode(kViewHorizontal);
}

void COrvella4View::OnViewVertical()
{
    SetViewMode(kViewVertical);
}

void COrvella4View::OnViewFacing()
{
    SetViewMode(kViewFacing);
}

void COrvella4View::OnViewLong()
{
    SetViewMode(kViewLong);
}

void COrvella4View::OnUpdateViewMode(CCmdUI* pCmdUI)
{
    const COrvella4Doc* document = GetScoreDocument();
    const CScore* score = document != nullptr ? document->GetScore() : nullptr;
    const bool on = score != nullptr && score->GetViewMode() == ViewModeOfCommand(pCmdUI->m_nID);
    // Long view has a check mark of its own, while the other modes are radio items. With no score,
    // none of them is marked.
    if (pCmdUI->m_nID == kCommandLongView)
        pCmdUI->SetCheck(on ? 1 : 0);
    else
        pCmdUI->SetRadio(on);
}

void COrvella4View::SetDocumentOption(UINT nID, int value)
{
    COrvella4Doc* document = GetScoreDocument();
    if (document == nullptr)
        return;
    document->SetOptionInt(nID, value);
    document->UpdateAllViews(nullptr);
}

void COrvella4View::OnPartNames(UINT nID)
{
    // Unsigned arithmetic lets one test cover both ends: id 63579 wraps to 4294967295, far past
    // the last index, 5.
    const UINT index = nID - kCommandFirstPartNames;
    if (index >= std::size(kPartNamesValues))
        return;
    SetDocumentOption(kSettingPartNames, kPartNamesValues[index]);
    if (CDocument* document = GetDocument())
        document->SetModifiedFlag(TRUE);
}

void COrvella4View::OnUpdatePartNames(CCmdUI* pCmdUI)
{
    const COrvella4Doc* document = GetScoreDocument();
    const UINT index = pCmdUI->m_nID - kCommandFirstPartNames;
    pCmdUI->SetRadio(document != nullptr && index < std::size(kPartNamesValues)
                     && document->GetOptionInt(kSettingPartNames) == kPartNamesValues[index]);
}

void COrvella4View::OnMeasureNumbers()
{
    COrvella4Doc* document = GetScoreDocument();
    if (document == nullptr)
        return;
    // Off keeps the style in force, so that on brings it back.
    const int numbers = document->GetOptionInt(kSettingMeasureNumbers);
    if (numbers != 0) {
        // The style is put by before the option is cleared: style 2 goes to value 8299 and the
        // option becomes 0; the next call finds that 0 and writes the 2 back.
        document->SetInt(kValueLastMeasureNumbers, numbers);
        document->SetOptionInt(kSettingMeasureNumbers, 0);
    } else {
        document->SetOptionInt(kSettingMeasureNumbers, document->GetInt(kValueLastMeasureNumbers));
    }
    Invalidate(FALSE);
    document->UpdateAllViews(nullptr);
}

void COrvella4View::OnUpdateMeasureNumbers(CCmdUI* pCmdUI)
{
    const COrvella4Doc* document = GetScoreDocument();
    pCmdUI->SetCheck(document != nullptr && document->GetOptionInt(kSettingMeasureNumbers) != 0 ? 1 : 0);
}

void COrvella4View::OnShowLyrics()
{
    SetLyrics(0);
}

void COrvella4View::OnHideLyrics()
{
    SetLyrics(1);
}

void COrvella4View::SetLyrics(int appearance)
{
    COrvella4Doc* document = GetScoreDocument();
    if (document == nullptr)
        return;
    // Stored before Relayout, so that the layout is made with the new setting and the views then
    // draw it.
    document->SetOptionInt(kSettingLyrics, appearance);
    if (CScore* score = document->GetScore())
        score->Relayout(nullptr);
    document->UpdateAllViews(nullptr);
}

void COrvella4View::OnUpdateLyrics(CCmdUI* pCmdUI)
{
    const COrvella4Doc* document = GetScoreDocument();
    const int appearance = pCmdUI->m_nID == kCommandShowLyrics ? 0 : 1;
    pCmdUI->SetRadio(document != nullptr && document->GetOptionInt(kSettingLyrics) == appearance);
}

void COrvella4View::OnShowActiveStaff()
{
    FlipAppOption(kSettingShowActiveStaff);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnUpdateShowActiveStaff(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(AppOption(kSettingShowActiveStaff) ? 1 : 0);
}

void COrvella4View::OnShowMargins()
{
    FlipAppOption(kSettingShowMargins);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnUpdateShowMargins(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(AppOption(kSettingShowMargins) ? 1 : 0);
}

void COrvella4View::OnShowErrorMeasures()
{
    COrvella4Doc* document = GetScoreDocument();
    if (document == nullptr)
        return;
    document->SetOptionBool(kSettingRhythmErrors, !document->GetOptionBool(kSettingRhythmErrors));
    document->UpdateAllViews(nullptr);
}

void COrvella4View::OnUpdateShowErrorMeasures(CCmdUI* pCmdUI)
{
    const COrvella4Doc* document = GetScoreDocument();
    pCmdUI->SetCheck(document != nullptr && document->GetOptionBool(kSettingRhythmErrors) ? 1 : 0);
}

void COrvella4View::OnPlayAsWritten()
{
    COrvella4Doc* document = GetScoreDocument();
    if (document == nullptr)
        return;
    // Compared with 1 instead of negated: 0 or 2 turns to 1, and 1 turns to 0, in line with the
    // test in OnUpdatePlayAsWritten.
    document->SetOptionInt(kSettingPlayAsWritten, document->GetOptionInt(kSettingPlayAsWritten) != 1 ? 1 : 0);
    // The columns read the setting when they time their measures.
    if (CScore* score = document->GetScore())
        score->UpdateAllTiming();
    // The timing is brought up to date first, so that the context refreshes from the new values;
    // the views are told last.
    if (m_pContext != nullptr)
        m_pContext->RefreshIfStale();
    document->UpdateAllViews(nullptr);
}

void COrvella4View::OnUpdatePlayAsWritten(CCmdUI* pCmdUI)
{
    const COrvella4Doc* document = GetScoreDocument();
    pCmdUI->SetCheck(document != nullptr && document->GetOptionInt(kSettingPlayAsWritten) == 1 ? 1 : 0);
}

void COrvella4View::OpenScanViewWindow()
{
    // Sends the toggle, so the window opens only if it isn't visible yet; with it visible, the
    // same call hides it.
    OnScanViewWindow(CZoomWnd::kCommandShowHide);
}

// Show/hide flips the window's visibility; a zoom id sets the mode and also opens the window if it
// is hidden. With both panes up, an image pane lets the other view do the work; once a single pane
// is left, it acts itself.
void COrvella4View::OnScanViewWindow(UINT nID)
{
    if (IsImagePane() && GetSplitterPaneState() == CEMFSplitter::kBothPanes) {
        if (COrvella4View* other = GetOtherView()) {
            other->OnScanViewWindow(nID);
            return;
        }
    }
    CZoomWnd* window = GetScanViewWindow();
    if (window == nullptr)
        return;
    auto* splitter = dynamic_cast<CEMFSplitter*>(GetParentSplitter(this, TRUE));
    const bool visible = window->IsWindowVisible() != FALSE;
    if (nID == CZoomWnd::kCommandShowHide) {
        if (visible) {
            window->SetShown(false);
            window->ShowWindow(SW_HIDE);
            // Closing the window brings the second pane back: the splitter moves to half the
            // view's height, 300 for a height of 600. With both panes already up it stays where
            // the user left it.
            if (splitter != nullptr && splitter->GetPaneState() != CEMFSplitter::kBothPanes) {
                CRect client;
                GetClientRect(&client);
                splitter->MoveSplitter(client.Height() / 2);
            }
            return;
        }
    } else if (window->SetMode(CZoomWnd::GetModeIndex(nID)) < 0 || visible) {
        // SetMode is evaluated before visible, so a window on screen has taken the new zoom by now
        // and needs nothing more. A negative result ends the command before a hidden window is
        // shown.
        return;
    }
    if (splitter != nullptr && splitter->GetPaneState() == CEMFSplitter::kBothPanes)
        splitter->ShowScoreOnly();
    // SetShown is changed together with ShowWindow, here and when hiding, so that the IsShown
    // tests in SetViewMode agree with what is on screen.
    window->SetShown(true);
    window->ShowWindow(SW_SHOW);
    // Showing brings back the flags the window had when it was last hidden;
    // the zoom just chosen wins over them.
    if (nID != CZoomWnd::kCommandShowHide)
        window->SetMode(CZoomWnd::GetModeIndex(nID));
}

void COrvella4View::OnUpdateScanViewWindow(CCmdUI* pCmdUI)
{
    const CZoomWnd* window = GetScanViewWindow();
    // With no window the command is greyed. Otherwise show/hide carries a check mark and the zoom
    // modes are radio items.
    if (window == nullptr) {
        pCmdUI->Enable(FALSE);
        return;
    }
    if (pCmdUI->m_nID == CZoomWnd::kCommandShowHide)
        pCmdUI->SetCheck(window->IsWindowVisible() ? 1 : 0);
    else
        pCmdUI->SetRadio(window->IsModeSet(CZoomWnd::GetModeIndex(pCmdUI->m_nID)) != 0);
}

void COrvella4View::OnZoomWindowSource(UINT nID)
{
    CZoomWnd* window = GetScanViewWindow();
    if (window == nullptr)
        return;
    // The two calls pass the same pair of flags in opposite order, so that one source replaces the
    // other. An id other than 64776 chooses the score.
    if (nID == kCommandImageSource)
        window->SetOptions(CZoomWnd::kOptionScoreSource, CZoomWnd::kOptionImageSource);
    else
        window->SetOptions(CZoomWnd::kOptionImageSource, CZoomWnd::kOptionScoreSource);
    // The window shows the place under the cursor in the new source.
    CPoint cursor;
    if (GetCursorPos(&cursor)) {
        ScreenToClient(&cursor);
        // The handler is called directly with no buttons held and the point in client coordinates.
        // If the cursor can't be read, this is skipped and the refresh below still runs.
        OnMouseMove(0, cursor);
    }
    window->Refresh(nullptr, window->GetContextValue(), true);
}

void COrvella4View::OnUpdateZoomWindowSource(CCmdUI* pCmdUI)
{
    const CZoomWnd* window = GetScanViewWindow();
    const DWORD source = pCmdUI->m_nID == kCommandImageSource ? CZoomWnd::kOptionImageSource
                                                               : CZoomWnd::kOptionScoreSource;
    pCmdUI->SetRadio(window != nullptr && (window->GetFlags() & source) != 0);
}

} // namespace ov
