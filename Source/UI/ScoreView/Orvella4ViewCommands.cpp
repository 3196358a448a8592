// COrvella4View: the editing commands of the score window: editing modes,
// the single-letter keys, the palette tools and symbol windows, the
// clipboard and undo commands, the editing controller's commands, page
// navigation.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Frames/MainWindowServices.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Document/Orvella4Doc.h"
#include "QtKit/Dialogs/CheckedMessageBox.h"
#include "QtKit/Palettes/BlueTabBar.h"
#include "QtKit/Palettes/PaletteSelectorDlg.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/Clipboard/ScoreClipboard.h"
#include "Score/Pagging/Palette/PaletteCommands.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Score.h"
#include "UI/Frames/MainFrame.h"

namespace ov {

namespace {

// "Show notification for hidden symbols"
constexpr UINT kSettingHiddenSymbolsNotice = 1061;
// "HINTS\n\n1. All ENF objects entered in this mode become hidden. ..."
constexpr UINT kHiddenSymbolsNotice = 132;
// "Do not display this dialog box in the future"
constexpr UINT kDoNotShowAgain = 30;
// Document setting 8247: 1 while the document hides its lyrics.
constexpr UINT kSettingLyricsHidden = 8247;
// The stem-direction preference of new notes, flipped as a pair.
constexpr DWORD kStemDirectionBits = kModeReverseStem | kModeStemDown;
// "Program change", the tool of the Program Change command.
constexpr UINT kToolProgramChange = 16576;

// Gives null when there is no main window or when it is not a CMainFrame, so callers test the
// result before using it.
CMainFrame* MainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

} // namespace

// Does nothing without a main frame or a tab bar. Besides OnPaletteTool, the actions of the
// single-letter keys call it through their triggered signal, next to the command handler itself.
void COrvella4View::ShowScoreEditingTab()
{
    if (CMainFrame* frame = MainFrame()) {
        if (CBlueTabBar* tabs = frame->GetTabBar())
            tabs->SelectPage(CBlueTabBar::kPageNoteEditor);
    }
}

// The common path of the plain mode commands: the mode flags change first, then the palette and
// the views are refreshed from the new flags.
void COrvella4View::SwitchMode(DWORD dwMode)
{
    OnModeCommand(GetPaletteManager(), dwMode);
    FinishModeCommand();
}

// Also ends the cluster and delete keys. The null sender means that no view is left out of the
// update, this one included.
void COrvella4View::FinishModeCommand()
{
    RefreshPaletteState(false);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnInsertMode()
{
    SwitchMode(kModeInsert);
}

void COrvella4View::OnDeleteMode()
{
    SwitchMode(kModeDelete);
}

void COrvella4View::OnPropertiesMode()
{
    SwitchMode(kModeProperties);
}

void COrvella4View::OnHandMode()
{
    SwitchMode(kModeHandTool);
}

void COrvella4View::OnNudgeMode()
{
    SwitchMode(kModeNudge);
}

void COrvella4View::OnSelectMode()
{
    SwitchMode(kModeSelect);
}

void COrvella4View::OnZoomTool()
{
    SwitchMode(kModeZoom);
}

// Does not go through SwitchMode, because the notice and a new layout have to come between the
// flag change and the update of the views.
void COrvella4View::OnHiddenSymbolsMode()
{
    CPaletteManager& palette = GetPaletteManager();
    OnModeCommand(palette, kModeHiddenSymbols);
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    // The flags are read again after the command has run, so the notice appears only if the mode
    // is now on, not when the command has left it off.
    if ((palette.GetModeFlags() & kModeHiddenSymbols) != 0 && settings != nullptr
        && settings->GetOptionBool(kSettingHiddenSymbolsNotice)) {
        CCheckedMessageBox box(this);
        box.DoModalById(CCheckedMessageBox::kCaptionApplicationTitle, kHiddenSymbolsNotice, kDoNotShowAgain,
                        MB_OK | MB_ICONINFORMATION, 0);
        // Clearing the setting makes the test above fail from the next use of the mode onwards.
        if (box.GetCheckState() != 0)
            settings->SetOptionBool(kSettingHiddenSymbolsNotice, false);
    }
    RefreshPaletteState(false);
    // The layout is redone whether the mode went on or off, and before the views are updated, so
    // that they draw the new layout.
    if (COrvella4Doc* document = GetScoreDocument()) {
        if (CScore* score = document->GetScore())
            score->Relayout(nullptr);
    }
    Invalidate(FALSE);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

// Neither this command nor automatic spacing refreshes the palette or the views here; their check
// marks follow from the mode flags in OnUpdateModeCheck.
void COrvella4View::OnAutoBeaming()
{
    OnModeCommand(GetPaletteManager(), kModeAutoBeaming);
}

void COrvella4View::OnAutoSpacing()
{
    OnModeCommand(GetPaletteManager(), kModeAutoSpacing);
}

void COrvella4View::OnUpdateModeRadio(CCmdUI* pCmdUI, DWORD dwMode)
{
    pCmdUI->SetRadio((GetPaletteManager().GetModeFlags() & dwMode) != 0);
}

void COrvella4View::OnUpdateModeCheck(CCmdUI* pCmdUI, DWORD dwMode)
{
    pCmdUI->SetCheck((GetPaletteManager().GetModeFlags() & dwMode) != 0 ? 1 : 0);
}

void COrvella4View::OnCancelTool()
{
    // The ov:: is needed: inside the class, the plain name finds the member OnPropertiesMode,
    // which takes no arguments and hides the namespace function.
    ov::OnPropertiesMode(GetPaletteManager(), true);
    RefreshPaletteState(false);
}

void COrvella4View::OnDotKey()
{
    OnDotOrTieKey(GetPaletteManager(), kToolDot);
    RefreshPaletteState(false);
}

void COrvella4View::OnTieKey()
{
    OnDotOrTieKey(GetPaletteManager(), kToolMultipleTie);
    RefreshPaletteState(false);
}

void COrvella4View::OnBeamKey()
{
    OnCycleBeamTool(GetPaletteManager());
    RefreshPaletteState(false);
}

void COrvella4View::OnClusterKeyCommand()
{
    OnClusterKey(GetPaletteManager());
    FinishModeCommand();
}

void COrvella4View::OnDeleteKeyCommand()
{
    OnDeleteKey(GetPaletteManager());
    FinishModeCommand();
}

// Also carries out the Program Change command, which passes its tool id in. The order matters:
// open text is committed first, while the previous tool is still set, and the palette is refreshed
// last, from the new state.
void COrvella4View::OnPaletteTool(UINT nID)
{
    // The range reaches one id past the tool table: that command does
    // nothing.
    if (!IsPaletteTool(nID))
        return;
    if (m_pContext != nullptr)
        m_pContext->CommitText(true);
    OnPaletteToolCommand(GetPaletteManager(), nID);
    ShowScoreEditingTab();
    RefreshPaletteState(false);
}

void COrvella4View::OnUpdatePaletteTool(CCmdUI* pCmdUI)
{
    // One handler serves the whole range of tools, so the tool is taken from the id in the command
    // state.
    UpdateToolCommand(pCmdUI, pCmdUI->m_nID);
}

void COrvella4View::OnUpdateProgramChange(CCmdUI* pCmdUI)
{
    // The command's own id, 22464, is not the tool's id, so 16576 is passed instead of
    // pCmdUI->m_nID.
    UpdateToolCommand(pCmdUI, kToolProgramChange);
}

// An id that is not a palette tool is greyed, which matches OnPaletteTool ignoring it. Without a
// document the lyrics count as shown; only the value 1 means hidden.
void COrvella4View::UpdateToolCommand(CCmdUI* pCmdUI, UINT nID)
{
    if (!IsPaletteTool(nID)) {
        pCmdUI->Enable(FALSE);
        return;
    }
    const COrvella4Doc* document = GetScoreDocument();
    const bool lyricsHidden = document != nullptr && document->GetOptionInt(kSettingLyricsHidden) == 1;
    ov::OnUpdatePaletteTool(GetPaletteManager(), nID, pCmdUI, IsPreviewShown(), lyricsHidden);
}

void COrvella4View::OnProgramChange()
{
    OnPaletteTool(kToolProgramChange);
}

void COrvella4View::OnPalettePage(UINT nID)
{
    // F2 to F15 show the selector's pages in order; the key of the page on
    // show hides the selector again.
    CMainFrame* frame = MainFrame();
    if (frame == nullptr)
        return;
    CPaletteSelectorDlg* selector = frame->GetPaletteSelector();
    // Pages count from zero: the first command of the range gives page 0, the next one page 1.
    const int page = static_cast<int>(nID) - kCommandFirstPalettePage;
    const bool visible = selector->IsWindowVisible() != FALSE;
    if (visible && selector->GetCurrentPage() == page) {
        selector->ShowWindow(SW_HIDE);
        return;
    }
    // The page is chosen before the window is shown, so a hidden selector opens on the right page.
    // A selector already showing another page only changes page.
    selector->SetCurrentPage(page);
    if (!visible)
        selector->ShowWindow(SW_SHOW);
}

// Without a main frame the selector counts as hidden. Both the toggle and its check mark use this
// answer, so they agree.
bool COrvella4View::IsPaletteSelectorVisible()
{
    CMainFrame* frame = MainFrame();
    return frame != nullptr && frame->GetPaletteSelector()->IsWindowVisible();
}

void COrvella4View::OnSymbolSelection()
{
    if (IMainWindowServices* services = AfxGetMainWindowServices())
        services->ShowPaletteSelector(IsPaletteSelectorVisible() ? SW_HIDE : SW_SHOW);
}

void COrvella4View::OnUpdateSymbolSelection(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsPaletteSelectorVisible() ? 1 : 0);
    pCmdUI->Enable(!IsPreviewShown());
}

void COrvella4View::OnEditCopy()
{
    if (m_pContext == nullptr)
        return;
    m_pContext->Copy();
    // Copying redraws just this view's page area, while cutting and erasing update every view of
    // the document.
    RedrawPageArea();
}

void COrvella4View::OnEditCut()
{
    if (m_pContext == nullptr)
        return;
    m_pContext->Cut();
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnEditErase()
{
    if (m_pContext == nullptr)
        return;
    m_pContext->DeleteSelection();
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnEditPaste()
{
    StartPaste(kModePaste);
}

void COrvella4View::OnEditPasteReplace()
{
    StartPaste(kModePasteReplace);
}

// With a text editor open, the text is pasted at once and dwMode plays no part, so both paste
// commands act alike. Otherwise nothing is inserted here: the clipboard is marked pending and the
// paste mode is switched on.
void COrvella4View::StartPaste(DWORD dwMode)
{
    if (m_pContext != nullptr && m_pContext->GetTextEditor() != nullptr) {
        m_pContext->PasteText();
    } else {
        if (CScoreClipboard* clipboard = GetAppScoreClipboard())
            clipboard->SetPending(true);
        CPaletteManager& palette = GetPaletteManager();
        // If the mode is already on, the flags and the palette stay as they are, but the clipboard
        // has still been marked pending. Going from paste to paste-replace passes this test and
        // swaps one exclusive mode for the other.
        if ((palette.GetModeFlags() & dwMode) == 0) {
            palette.SetModeFlags(kExclusiveModeMask, dwMode);
            RefreshPaletteState(false);
        }
    }
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnEditSelectAll()
{
    if (m_pContext == nullptr)
        return;
    // A null selection marks nothing; the page area is redrawn all the same.
    if (const CScoreSelection* selection = m_pContext->SelectSystems(-1, -1, -1))
        selection->MarkSelected();
    RedrawPageArea();
}

void COrvella4View::OnEditUndo()
{
    StepHistory(true);
}

void COrvella4View::OnEditRedo()
{
    StepHistory(false);
}

// Timing is recalculated after the layouts, and the views are updated last, so they show the
// finished state. The update handlers grey undo and redo when the history has no step to take.
void COrvella4View::StepHistory(bool bUndo)
{
    COrvella4Doc* document = GetScoreDocument();
    if (document == nullptr)
        return;
    COperationHistory& history = document->GetHistory();
    if (bUndo)
        history.Undo();
    else
        history.Redo();
    RedrawPageArea();
    if (CScore* score = document->GetScore()) {
        // The step may have changed any part: all are laid out, twice.
        score->Relayout(nullptr);
        score->Relayout(nullptr);
        score->UpdateAllTiming();
    }
    document->UpdateAllViews(nullptr);
}

void COrvella4View::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    COrvella4Doc* document = GetScoreDocument();
    pCmdUI->Enable(document != nullptr && document->GetHistory().CanUndo());
}

void COrvella4View::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    COrvella4Doc* document = GetScoreDocument();
    pCmdUI->Enable(document != nullptr && document->GetHistory().CanRedo());
}

void COrvella4View::OnEditUndoList()
{
    if (CMainFrame* frame = MainFrame())
        frame->ShowUndoRedoList(COperationHistory::kUndoCommand, this);
}

void COrvella4View::OnEditRedoList()
{
    if (CMainFrame* frame = MainFrame())
        frame->ShowUndoRedoList(COperationHistory::kRedoCommand, this);
}

void COrvella4View::OnFlipStem()
{
    // The stem preference for new notes is flipped only when there is no context or FlipStems
    // reports false; after a successful flip the preference stays as it was.
    if (m_pContext == nullptr || !m_pContext->FlipStems()) {
        CPaletteManager& palette = GetPaletteManager();
        // The exclusive or inverts both bits and leaves the other flags unchanged: a pair of 1 and
        // 0 becomes 0 and 1, and 0 and 0 becomes 1 and 1.
        palette.SetModeFlags(kStemDirectionBits, palette.GetModeFlags() ^ kStemDirectionBits);
        RefreshPaletteState(false);
    }
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnTableCommand(UINT nID)
{
    // When the controller reports that the command did not run, the views are not updated.
    if (!RunTableCommand(nID))
        return;
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnNextPage()
{
    // This test also covers a null context, so the pointer can be used below without another
    // check.
    if (!HasNextPage())
        return;
    m_pContext->StepPageForward();
    ShowCurrentPage();
}

void COrvella4View::OnPreviousPage()
{
    if (m_pContext == nullptr)
        return;
    m_pContext->StepPageBack();
    ShowCurrentPage();
}

bool COrvella4View::HasNextPage()
{
    // The index counts from zero: with 5 pages, index 3 still has a next page and index 4 does
    // not.
    return m_pContext != nullptr && m_pContext->GetPageIndex() < m_pContext->GetPartPageCount() - 1;
}

// Needs a context; both callers make sure of it before they step the page.
void COrvella4View::ShowCurrentPage()
{
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
    const CPoint topLeft = m_pContext->GetPageTopLeft(true);
    ScrollToPosition(topLeft);
    // The other view, if there is one, scrolls to the same position, so both stay on the same
    // page.
    if (COrvella4View* other = GetOtherView())
        other->ScrollToPosition(topLeft);
    Invalidate(FALSE);
}

void COrvella4View::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasNextPage());
}

void COrvella4View::OnUpdatePreviousPage(CCmdUI* pCmdUI)
{
    // Index 0 is the first page, so the command is greyed there and when there is no context.
    pCmdUI->Enable(m_pContext != nullptr && m_pContext->GetPageIndex() > 0);
}

} // namespace ov
