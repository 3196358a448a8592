// COrvella4View: print preview, the page setup run in it, and the check
// that reopens the scan view window when the pages stop following the
// scanned ones.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Mac/MacMFC/Windows/WinWindowTypes.h"
#include "Orvella4.h"
#include "Document/Orvella4Doc.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Score.h"
#include "UI/EmfSplitter.h"
#include "UI/Frames/MainFrame.h"
#include "UI/ZoomWnd.h"

namespace ov {

namespace {

// Every flag of the palette manager's mode word.
constexpr DWORD kPreviewAllModes = 0xFFFFFFFF;
// The Zoom command of 50 %.
constexpr UINT kPreviewZoomCommand = 40278;
// The horizontal view mode of the score.
constexpr int kPreviewViewMode = 0;

// Gives null when the view has no splitter or one of another class, so callers test the result.
CEMFSplitter* SplitterOf(CWnd* view)
{
    return dynamic_cast<CEMFSplitter*>(CView::GetParentSplitter(view, TRUE));
}

} // namespace

// The record doubles as the sign that the view is in the preview: m_pPreview is null outside it.
// An existing record is returned unchanged.
COrvella4View::SPreviewState& COrvella4View::MakePreviewState()
{
    if (m_pPreview == nullptr)
        m_pPreview = std::make_unique<SPreviewState>();
    return *m_pPreview;
}

void COrvella4View::OnFilePrintPreview()
{
    // Must be read before MakePreviewState, after which the pointer is no longer null.
    const bool entering = m_pPreview == nullptr;
    MakePreviewState();
    if (IsImagePane()) {
        if (COrvella4View* other = GetOtherView())
            other->OnFilePrintPreview();
        return;
    }
    // A view in the preview already keeps the record of what it was before:
    // recording again would take the preview's own state for it.
    if (entering)
        EnterPreview();
}

// Needs the record made by OnFilePrintPreview. All old values are stored before the calls that
// change them, and OnMainView puts them back from there.
void COrvella4View::EnterPreview()
{
    SPreviewState& state = *m_pPreview;
    CEMFSplitter* splitter = SplitterOf(this);
    if (splitter != nullptr) {
        // Read before ShowScoreOnly changes the split.
        state.splitterPos = splitter->GetSplitterPos();
        splitter->ShowScoreOnly();
    }
    COrvella4Doc* document = GetScoreDocument();
    CScore* score = document != nullptr ? document->GetScore() : nullptr;
    CPaletteManager& palette = GetPaletteManager();
    state.zoom = GetZoom();
    state.viewMode = score != nullptr ? score->GetViewMode() : kPreviewViewMode;
    state.modeFlags = palette.GetModeFlags();
    state.checkedTool = palette.GetCheckedTool();
    const CSize scroll = GetScrollPosition();
    state.scrollX = scroll.cx;
    state.scrollY = scroll.cy;
    state.reshowScanWindow = false;

    if (auto* app = dynamic_cast<COrvella4App*>(AfxGetApp()))
        app->SetEditorMode(kEditorModePrintPreview, false);
    if (CWnd* frame = GetParentFrame())
        frame->ShowWindow(SW_SHOWMAXIMIZED);
    OnZoomCommand(kPreviewZoomCommand);
    if (score != nullptr)
        score->SetViewMode(kPreviewViewMode);
    // The full mask clears the other modes, so the hand tool is the only one left on.
    palette.SetModeFlags(kPreviewAllModes, kModeHandTool);
    RefreshPaletteState(false);
    if (document != nullptr)
        document->UpdateAllViews(nullptr);
    OnActivateView(TRUE, this, this);
}

void COrvella4View::OnUpdateFilePrintPreview(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pPreview == nullptr);
}

void COrvella4View::OnMainView()
{
    if (IsImagePane()) {
        // The image pane only drops its own record; the other pane does the restoring.
        m_pPreview.reset();
        if (COrvella4View* other = GetOtherView())
            other->OnMainView();
        return;
    }
    if (auto* app = dynamic_cast<COrvella4App*>(AfxGetApp()))
        app->SetEditorMode(kEditorModeScore, true);
    if (m_pPreview != nullptr) {
        // A copy, so nothing the calls below do to the record can alter the values being restored.
        const SPreviewState state = *m_pPreview;
        if (CEMFSplitter* splitter = SplitterOf(this))
            splitter->SetSplitterPos(state.splitterPos);
        COrvella4Doc* document = GetScoreDocument();
        if (CScore* score = document != nullptr ? document->GetScore() : nullptr)
            score->SetViewMode(state.viewMode);
        // Both panes get the zoom recorded by this one.
        SetZoom(state.zoom);
        if (COrvella4View* other = GetOtherView())
            other->SetZoom(state.zoom);
        if (document != nullptr)
            document->UpdateAllViews(nullptr);
        GetPaletteManager().SetModeFlags(kPreviewAllModes, state.modeFlags);
        RefreshPaletteState(false);
        // The scroll position was taken at the old zoom and view mode, so it is put back only
        // after both are restored.
        OnHScroll(SB_THUMBTRACK, static_cast<UINT>(state.scrollX), nullptr);
        OnVScroll(SB_THUMBTRACK, static_cast<UINT>(state.scrollY), nullptr);
        // Set by CheckScannedLayout when the scanned layout ended during the preview; the window
        // is opened only now, and only if it is not already shown.
        if (state.reshowScanWindow) {
            const auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
            const CZoomWnd* window = frame != nullptr ? frame->GetZoomWindow() : nullptr;
            if (window == nullptr || !window->IsShown())
                OpenScanViewWindow();
        }
    }
    m_pPreview.reset();
    OnActivateView(TRUE, this, this);
}

// Page setup runs inside the preview, entering it first if needed. A true result from
// RunContextPageSetup leads back to the main view; a false one leaves the preview open.
void COrvella4View::OnPageSetup()
{
    if (IsImagePane()) {
        if (COrvella4View* other = GetOtherView())
            other->OnPageSetup();
        return;
    }
    OnFilePrintPreview();
    // Saved before the setup runs, so that CheckScannedLayout below can tell whether the setup
    // ended the scanned layout.
    SaveScannedLayoutFlag();
    const bool leave = RunContextPageSetup(false);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
    CheckScannedLayout(true);
    if (leave)
        OnMainView();
}

bool COrvella4View::PageSetupFromPreview(bool bNonInteractive)
{
    OnFilePrintPreview();
    SaveScannedLayoutFlag();
    const bool leave = RunContextPageSetup(bNonInteractive);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
    // A non-interactive run passes false, which keeps the recorded splitter position instead of
    // setting it to 0.
    CheckScannedLayout(!bNonInteractive);
    // Copied now because OnMainView deletes the record, and taken after CheckScannedLayout, which
    // may have set it to 0.
    const int splitterPos = m_pPreview != nullptr ? m_pPreview->splitterPos : 0;
    if (leave)
        OnMainView();
    // Applied whether or not the preview was left, so a non-interactive run ends with the earlier
    // split.
    if (bNonInteractive) {
        if (CEMFSplitter* splitter = SplitterOf(this))
            splitter->SetSplitterPos(splitterPos);
    }
    return leave;
}

bool COrvella4View::RunContextPageSetup(bool bNonInteractive)
{
    // Without a context this gives true, so the callers leave the preview they have just entered.
    return m_pContext == nullptr || m_pContext->PageSetup(bNonInteractive);
}

void COrvella4View::FormatScoreFromPageSetup()
{
    SaveScannedLayoutFlag();
    if (m_pContext != nullptr) {
        m_pContext->PageSetup(true);
        m_pContext->FormatScore(true);
    }
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
    // Done even if the scanned layout did not change, so leaving the preview later restores a
    // splitter position of 0.
    if (m_pPreview != nullptr)
        m_pPreview->splitterPos = 0;
    CheckScannedLayout(true);
}

void COrvella4View::SaveScannedLayoutFlag()
{
    const COrvella4Doc* document = GetScoreDocument();
    const CScore* score = document != nullptr ? document->GetScore() : nullptr;
    // A missing document or score saves false, which makes the next CheckScannedLayout do nothing.
    m_bSavedScannedLayout = score != nullptr && score->GetParam(CScore::kRecognisedLayoutParam) != 0;
}

void COrvella4View::CheckScannedLayout(bool bResetSplitter)
{
    const COrvella4Doc* document = GetScoreDocument();
    const CScore* score = document != nullptr ? document->GetScore() : nullptr;
    // Goes on only when the parameter went from nonzero to 0 since SaveScannedLayoutFlag. Saved
    // true and now 1 returns, as does saved false with any value; saved true and now 0 continues.
    if (!m_bSavedScannedLayout || score == nullptr || score->GetParam(CScore::kRecognisedLayoutParam) != 0)
        return;
    // In the preview the window is not opened yet: the request is noted for OnMainView to carry
    // out.
    if (m_pPreview != nullptr) {
        if (bResetSplitter)
            m_pPreview->splitterPos = 0;
        m_pPreview->reshowScanWindow = true;
        return;
    }
    const auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    const CZoomWnd* window = frame != nullptr ? frame->GetZoomWindow() : nullptr;
    if (window == nullptr || !window->IsShown())
        OpenScanViewWindow();
}

} // namespace ov
