// COrvella4View: the commands that change the score's structure at the
// view's places (systems, ossia staves, parts), the voice colouring and the
// current voice, and the graphical controllers of velocity and tempo.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Input/Menu.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Document/Orvella4Doc.h"
#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Palettes/BlueTabBar.h"
#include "Resources/ContextMenus.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/ScoreContextCommandTable.h"
#include "Score/Score.h"
#include "UI/Frames/MainFrame.h"


namespace ov {

namespace {

// Value setting 160: the colouring of voices in its low two bits.
constexpr UINT kSettingVoiceColouring = 160;
// The mask reads the colouring, and the kept bits are what survives when a new one is written. The
// two do not overlap, so a new value can simply be combined with the kept bits.
constexpr DWORD kColouringMask = 3;
constexpr DWORD kColouringKeptBits = 0xFFFC;
constexpr UINT kCommandBlackVoices = 115;
constexpr UINT kCommandColourByVoice = 116;
constexpr DWORD kColourByVoice = 1;
// Application settings 1554 to 1557: the colours of voices 1 to 4.
constexpr UINT kSettingFirstVoiceColour = 1554;
// Voice commands follow one another from here: 64754 is voice 1 and 64756 is voice 3.
constexpr UINT kCommandFirstVoice = 64754;
constexpr UINT kCommandVoiceColor = 32839;
constexpr UINT kCommandOssiaAbove = 33213;
// The graphical controllers' state byte: display in the low nibble, kind
// in the high one.
constexpr BYTE kControllerDisplayMask = 0x0F;
constexpr UINT kCommandFirstDisplay = 32980;
constexpr UINT kCommandVelocity = 32988;
constexpr UINT kCommandTempo = 32989;
// The Shift key, whose release ends a temporary Nudge mode.
constexpr UINT kShiftKeyCode = 16;

// Gives 0 to 3, and 0 when there are no settings. Added to kCommandBlackVoices, the result is the
// ID of the matching menu command.
DWORD VoiceColouring()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    return settings != nullptr ? settings->GetDword(kSettingVoiceColouring) & kColouringMask : 0;
}

CMainFrame* ViewMainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

} // namespace

// Returns false when there is no context or the table does not hold the ID. The command's enabled
// test is not consulted here; that happens when the menu item is updated.
bool COrvella4View::RunTableCommand(UINT nID)
{
    if (m_pContext == nullptr)
        return false;
    const SScoreContextCommand* command = FindScoreContextCommand(nID);
    if (command == nullptr)
        return false;
    command->run(*m_pContext);
    return true;
}

void COrvella4View::OnUpdateTableCommand(CCmdUI* pCmdUI)
{
    const SScoreContextCommand* command = FindScoreContextCommand(pCmdUI->m_nID);
    if (command == nullptr)
        return;
    // A command without an enabled or checked function leaves that side of the item as it was.
    // Where the function exists, a missing context gives a disabled or unchecked item.
    if (command->enabled != nullptr)
        pCmdUI->Enable(m_pContext != nullptr && command->enabled(*m_pContext));
    if (command->checked != nullptr)
        pCmdUI->SetCheck(m_pContext != nullptr && command->checked(*m_pContext) ? 1 : 0);
}

void COrvella4View::OnUpdateTableRadio(CCmdUI* pCmdUI)
{
    const SScoreContextCommand* command = FindScoreContextCommand(pCmdUI->m_nID);
    if (command != nullptr && command->checked != nullptr)
        pCmdUI->SetRadio(m_pContext != nullptr && command->checked(*m_pContext));
}

void COrvella4View::OnInsertSystemAbove()
{
    InsertSystem(false);
}

void COrvella4View::OnInsertSystemBelow()
{
    InsertSystem(true);
}

// Inserts before or after the context's current place, then lays the score out again before the
// views are told to repaint, so that they draw the new layout.
void COrvella4View::InsertSystem(bool after)
{
    if (m_pContext == nullptr)
        return;
    if (after)
        m_pContext->InsertSystemAfter();
    else
        m_pContext->InsertSystemBefore();
    if (CScore* score = m_pContext->GetScore())
        score->Relayout(nullptr);
    Invalidate(FALSE);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnInsertOssia(UINT nID)
{
    if (m_pContext == nullptr)
        return;
    // The stored button point is a client point, converted at the moment the command runs, with
    // the view's scroll position and zoom of that moment. Any ID other than kCommandOssiaAbove
    // passes false.
    m_pContext->InsertOssia(ToPagePoint(m_ptLastButton), nID == kCommandOssiaAbove);
    Invalidate(FALSE);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnRemoveOssia()
{
    if (m_pContext == nullptr)
        return;
    m_pContext->RemoveOssia(ToPagePoint(m_ptLastButton));
    Invalidate(FALSE);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

// The item follows the context's current row, whereas the command itself works from the last
// button point.
void COrvella4View::OnUpdateRemoveOssia(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pContext != nullptr && m_pContext->IsOssiaRowCurrent());
}

void COrvella4View::OnRemovePart()
{
    if (m_pContext == nullptr)
        return;
    m_pContext->RemovePart();
    Invalidate(FALSE);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnUpdateRemovePart(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pContext != nullptr && m_pContext->HasSeveralParts());
}

// The ID must lie in 115 to 118, because its distance from kCommandBlackVoices is stored unmasked
// as the two-bit colouring.
void COrvella4View::OnVoiceColouring(UINT nID)
{
    if (IPropertiesOwner* settings = GetAppPropertiesOwner()) {
        const DWORD value = settings->GetDword(kSettingVoiceColouring);
        // With a stored value of 0x12 and command 116, the kept part is 0x10 and the result 0x11.
        settings->SetDword(kSettingVoiceColouring, (value & kColouringKeptBits) | (nID - kCommandBlackVoices));
    }
    // The main frame's icons are set here directly, since updating the document's views does not
    // pass through them.
    ShowVoiceColourButtons();
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnUpdateVoiceColouring(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(pCmdUI->m_nID == VoiceColouring() + kCommandBlackVoices);
}

// Switches between 0 and 1. A colouring of 2 or 3 goes to 0, and the next call gives 1, not the
// earlier value.
void COrvella4View::OnVoiceVisibility()
{
    OnVoiceColouring(VoiceColouring() != 0 ? kCommandBlackVoices : kCommandColourByVoice);
}

void COrvella4View::OnCurrentVoice(UINT nID)
{
    // The offset counts from 0 and voices from 1, so 64755 selects voice 2.
    if (m_pContext != nullptr)
        m_pContext->SetVoice(static_cast<int>(nID - kCommandFirstVoice) + 1);
    ShowVoiceColourButtons();
}

// Any colouring other than 0 counts as coloured for the icons.
void COrvella4View::ShowVoiceColourButtons()
{
    CMainFrame* frame = ViewMainFrame();
    if (frame == nullptr || m_pContext == nullptr)
        return;
    frame->SetVoiceButtonIcons(m_pContext->GetVoice(), VoiceColouring() != 0);
}

// Turns the voice colour mode on, then opens the voice menu under the toolbar button. Choosing the
// command again leaves the mode on and just reopens the menu.
void COrvella4View::OnVoiceColor()
{
    CPaletteManager& palette = GetPaletteManager();
    if ((palette.GetModeFlags() & kModeVoiceColour) == 0) {
        // The first argument names the bits to clear and the second the bits to set, so the other
        // exclusive modes end as this one starts.
        palette.SetModeFlags(kExclusiveModeMask, kModeVoiceColour);
        RefreshPaletteState(false);
    }
    if (ICommandActions* actions = AfxGetCommandActions())
        actions->UpdateAllActions();
    CMainFrame* frame = ViewMainFrame();
    CBlueTabBar* tabs = frame != nullptr ? frame->GetTabBar() : nullptr;
    // The button is looked up on the current tab page. If it is not there, the mode stays on and
    // no menu opens.
    COVToolBtn* button = tabs != nullptr ? tabs->FindButton(tabs->GetCurrentPage(), kCommandVoiceColor) : nullptr;
    if (button == nullptr)
        return;
    // Starts as four zeros, so without settings the menu gets black for each voice.
    std::array<COLORREF, 4> colours{};
    if (const IPropertiesOwner* settings = GetAppPropertiesOwner()) {
        for (UINT voice = 0; voice < colours.size(); ++voice)
            colours[voice] = settings->GetOptionDword(kSettingFirstVoiceColour + voice);
    }
    // The menu is owned by this statement and is destroyed after the tracking call returns.
    if (std::unique_ptr<CMenu> menu = LoadVoiceMenu(colours))
        TrackMenuUnderButton(*menu, *button);
}

void COrvella4View::OnUpdateVoiceColor(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck((GetPaletteManager().GetModeFlags() & kModeVoiceColour) != 0 ? 1 : 0);
    // Needs the colouring to be exactly 1; with 2 or 3 the command is disabled as well.
    pCmdUI->Enable(VoiceColouring() == kColourByVoice);
}

void COrvella4View::OnControllerDisplay(UINT nID)
{
    if (m_pContext == nullptr)
        return;
    // The display on show again saves and restores no tools.
    if (static_cast<UINT>(m_pContext->GetControllerMode() & kControllerDisplayMask) == nID - kCommandFirstDisplay)
        return;
    RunTableCommand(nID);
    RefreshPaletteState(false);
}

// An image pane hands the command to the other view, which has the score; with no other view it
// carries on with its own context.
void COrvella4View::OnControllerKind(UINT nID)
{
    if (IsImagePane()) {
        if (COrvella4View* other = GetOtherView()) {
            other->OnControllerKind(nID);
            return;
        }
    }
    if (m_pContext == nullptr)
        return;
    // Acts as if Shift had been released, so that a temporary Nudge mode ends before the tempo
    // controller starts and the palette state is refreshed.
    if (nID == kCommandTempo)
        OnKeyUp(kShiftKeyCode, 1, 0);
    RunTableCommand(nID);
    RefreshPaletteState(false);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnUpdateControllerDisplay(CCmdUI* pCmdUI)
{
    // Without a context the display counts as 0, so the first display command is the marked one.
    const UINT display =
        m_pContext != nullptr ? static_cast<UINT>(m_pContext->GetControllerMode() & kControllerDisplayMask) : 0u;
    pCmdUI->SetRadio(pCmdUI->m_nID == display + kCommandFirstDisplay);
}

// Besides setting the check mark, this writes both flags back to the context, whichever of the two
// commands is being updated. It is therefore not a plain query.
void COrvella4View::OnUpdateControllerKind(CCmdUI* pCmdUI)
{
    if (m_pContext == nullptr) {
        pCmdUI->SetCheck(0);
        return;
    }
    // The shown flags follow what the menu shows.
    const bool velocity = m_pContext->IsVelocityViewOn();
    const bool tempo = m_pContext->IsTempoViewOn();
    m_pContext->SetControllerEditing(velocity, tempo);
    pCmdUI->SetCheck((pCmdUI->m_nID == kCommandVelocity ? velocity : tempo) ? 1 : 0);
}

// The result of the table command is ignored: the views are updated even if the ID was not found.
void COrvella4View::OnControllerValues(UINT nID)
{
    BeginWaitCursor();
    RunTableCommand(nID);
    EndWaitCursor();
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

} // namespace ov
