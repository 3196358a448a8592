// CEMFFrame: the commands that arrange the image and score panes, their
// update rules and the frame's command table.

#include "UI/EmfFrm.h"

#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "QtKit/Dialogs/CheckedMessageBox.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "UI/ScrView.h"

namespace ov {

namespace {

// Application settings: "Always use ENF-TIFF Overlay" (option) and whether
// the overlay question is still asked (value).
constexpr UINT kSettingAlwaysOverlay = 73;
constexpr UINT kSettingAskOverlay = 1809;
// The overlay question: caption "Overlay", its text, the check box and the
// buttons "Keep Overlay" and "Split screen ".
constexpr UINT kOverlayCaption = 22507;
constexpr UINT kOverlayQuestion = 22504;
constexpr UINT kOverlayDontShowAgain = 63051;
constexpr UINT kKeepOverlayButton = 22505;
constexpr UINT kSplitScreenButton = 22506;

// Sets the scroll-bar policies of a pane.
void ShowPaneBars(CWnd* pPane, bool bHorz, bool bVert)
{
    if (auto* pView = dynamic_cast<CScrView*>(pPane)) {
        pView->ShowScrollBarPolicy(SB_HORZ, bHorz);
        pView->ShowScrollBarPolicy(SB_VERT, bVert);
    }
}

} // namespace

// A null sender excludes no view, so the active pane is updated as well as the other one.
void CEMFFrame::UpdateDocumentViews()
{
    if (CDocument* pDocument = GetActiveDocument())
        pDocument->UpdateAllViews(nullptr);
}

void CEMFFrame::OnStacked()
{
    if (m_wndSplitter.GetLayoutMode() == CEMFSplitter::kStacked)
        return;
    // The layout turns first, because the score pane is at (1, 0) only in the stacked grid; side
    // by side it is at (0, 0).
    m_wndSplitter.SetLayout(CEMFSplitter::kStacked);
    ShowPaneBars(m_wndSplitter.GetPane(1, 0), true, true);
    ShowPaneBars(m_wndSplitter.GetPane(0, 0), false, true);
    UpdateDocumentViews();
}

void CEMFFrame::OnSideBySide()
{
    if (m_wndSplitter.GetLayoutMode() == CEMFSplitter::kSideBySide)
        return;
    // After the turn the score pane is at (0, 0) on the left and the image pane at (0, 1) on the
    // right. The left pane goes without its vertical bar, as the upper pane goes without its
    // horizontal one when stacked.
    m_wndSplitter.SetLayout(CEMFSplitter::kSideBySide);
    ShowPaneBars(m_wndSplitter.GetPane(0, 1), true, true);
    ShowPaneBars(m_wndSplitter.GetPane(0, 0), true, false);
    // Set after SetLayout, so that the half applies to the width.
    m_wndSplitter.SetRatio(0.5F);
    UpdateDocumentViews();
}

// Halves the extent through SetSplitterPos: a stacked height of 600 gives position 300 and ratio
// 0.5. With no extent SetSplitterPos returns early, and the score-only arrangement set first
// remains.
void CEMFFrame::OnShowBoth()
{
    m_wndSplitter.ShowScoreOnly();
    CRect rectClient;
    m_wndSplitter.GetClientRect(&rectClient);
    const bool bSideBySide = m_wndSplitter.GetLayoutMode() == CEMFSplitter::kSideBySide;
    m_wndSplitter.SetSplitterPos((bSideBySide ? rectClient.Width() : rectClient.Height()) / 2);
}

void CEMFFrame::OnScoreOnly()
{
    m_wndSplitter.ShowScoreOnly();
}

// The ratio is the first widget's share. The image pane is the second widget side by side and the
// first when stacked, hence 0 or 1.
void CEMFFrame::OnImageOnly()
{
    m_wndSplitter.SetRatio(m_wndSplitter.GetLayoutMode() == CEMFSplitter::kSideBySide ? 0.0F : 1.0F);
}

// Asks only while the setting for the question is on, and ends in OnStacked whatever the answer;
// without a settings owner it goes there directly.
void CEMFFrame::OnCloseOverlay()
{
    IPropertiesOwner* pSettings = GetAppPropertiesOwner();
    if (pSettings != nullptr && pSettings->GetBool(kSettingAskOverlay)) {
        CCheckedMessageBox box(this);
        const INT_PTR nResult = box.DoModalWithButtons(kOverlayCaption, kOverlayQuestion, kOverlayDontShowAgain,
                                                       kKeepOverlayButton, kSplitScreenButton, 0, 0, 0, 1);
        pSettings->SetOptionBool(kSettingAlwaysOverlay, nResult == IDYES);
        if (box.GetCheckState() != 0)
            pSettings->SetBool(kSettingAskOverlay, false);
    }
    OnStacked();
}

void CEMFFrame::OnOverlay()
{
    // The overlay mode is not offered: the command changes nothing.
}

void CEMFFrame::OnUpdateStacked(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_wndSplitter.GetLayoutMode() == CEMFSplitter::kStacked ? 1 : 0);
}

void CEMFFrame::OnUpdateSideBySide(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_wndSplitter.GetLayoutMode() == CEMFSplitter::kSideBySide ? 1 : 0);
}

// SetLayout refuses kOverlay, so the check stays 0, and the item is disabled to match OnOverlay.
void CEMFFrame::OnUpdateOverlay(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
    pCmdUI->SetCheck(m_wndSplitter.GetLayoutMode() == CEMFSplitter::kOverlay ? 1 : 0);
}

// The mark follows the panes' present sizes, so dragging a pane shut moves it to another item
// without a command. GetPaneState gives one of three states, so one of the three items is marked
// at a time.
void CEMFFrame::OnUpdateShowBoth(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetRadio(m_wndSplitter.GetPaneState() == CEMFSplitter::kBothPanes);
}

void CEMFFrame::OnUpdateScoreOnly(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetRadio(m_wndSplitter.GetPaneState() == CEMFSplitter::kScorePaneOnly);
}

void CEMFFrame::OnUpdateImageOnly(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetRadio(m_wndSplitter.GetPaneState() == CEMFSplitter::kImagePaneOnly);
}

void CEMFFrame::RegisterCommands(ICommandActions& actions)
{
    using Handler = void (CEMFFrame::*)();
    using UpdateHandler = void (CEMFFrame::*)(CCmdUI*);
    const struct {
        UINT nID;
        Handler handler;
        UpdateHandler update;
    } entries[] = {
        {kStackedCommand, &CEMFFrame::OnStacked, &CEMFFrame::OnUpdateStacked},
        {kSideBySideCommand, &CEMFFrame::OnSideBySide, &CEMFFrame::OnUpdateSideBySide},
        {kOverlayCommand, &CEMFFrame::OnOverlay, &CEMFFrame::OnUpdateOverlay},
        {kShowBothCommand, &CEMFFrame::OnShowBoth, &CEMFFrame::OnUpdateShowBoth},
        {kScoreOnlyCommand, &CEMFFrame::OnScoreOnly, &CEMFFrame::OnUpdateScoreOnly},
        {kImageOnlyCommand, &CEMFFrame::OnImageOnly, &CEMFFrame::OnUpdateImageOnly},
        {kCloseOverlayCommand, &CEMFFrame::OnCloseOverlay, nullptr},
    };
    for (const auto& entry : entries) {
        ActionUpdateHandler update;
        // The Close Overlay entry has no update rule, and its update handler stays empty.
        if (entry.update != nullptr) {
            // The member pointer is copied into the lambda, because the table is local and gone by
            // the time a command runs.
            update = [method = entry.update](CObject* pTarget, CCmdUI* pCmdUI) {
                (static_cast<CEMFFrame*>(pTarget)->*method)(pCmdUI);
            };
        }
        // The static_casts in both handlers rely on the predicate having accepted the target. The
        // active frame may also be the main window or another kind of document window, which the
        // predicate turns down.
        actions.RegisterCommand(
            entry.nID, kActionTargetChildFrame,
            [](CObject* pTarget) { return dynamic_cast<CEMFFrame*>(pTarget) != nullptr; },
            [method = entry.handler](CObject* pTarget) { (static_cast<CEMFFrame*>(pTarget)->*method)(); },
            update);
    }
}

} // namespace ov
