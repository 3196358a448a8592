// CMainFrame: the tool pages of the tab bar and the editor modes that
// switch them.

#include "UI/Frames/MainFrame.h"

#include "QtKit/Console/OVMiniConsoleWidget.h"
#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Dialogs/OVQtBluePageWidget.h"
#include "QtKit/Palettes/BlueTabBar.h"

#include <QtCore/QSize>

#include <initializer_list>

namespace ov {

namespace {

// Page items other than command buttons.
enum EToolPageItem : int {
    // The special items are negative so that they cannot collide with command ids, which are
    // positive; FillToolPages treats every value not listed here as a command.
    kItemSeparator = -1,
    kItemConsole = -2, // a mini-console strip
    kItemUndoGroup = -3,
    kItemRedoGroup = -4,
};

// One row of the page table. The flag names a single page in calls such as AddButton and also
// serves as a bit in the masks given to EnablePages.
struct TToolPage {
    int nFlag; // CBlueTabBar::EPage
    std::initializer_list<int> items;
};

// The pages in the order they are filled; every page ends with a stretch.
const TToolPage kToolPages[] = {
    {CBlueTabBar::kPageInputOutput,
     {57601, 57603, 32867, 32863, 32818, 34109, 57607, kItemSeparator, 57600, 32807, 32808, kItemSeparator, 32925,
      64719, kItemSeparator, kItemConsole, kItemSeparator}},
    {CBlueTabBar::kPageNoteEditor,
     {57601, 57603, 32818, kItemSeparator, 33186, 32855, 32872, 32935, 32834, 32836, 32851, 33189, 32839, 33159,
      16529, kItemSeparator, kItemUndoGroup, kItemRedoGroup, 375, 33207, 32807, 32808, kItemSeparator, kItemConsole,
      kItemSeparator}},
    {CBlueTabBar::kPageTools,
     {57601, 57603, 32818, kItemSeparator, 33186, 32855, 32872, 32935, 32851, 33189, 32839, 33159, 32853, 63505,
      63506, kItemUndoGroup, kItemRedoGroup, 375, 32807, 32808, kItemSeparator, kItemConsole, kItemSeparator}},
    {CBlueTabBar::kPagePlayback,
     {57601, 57603, kItemSeparator, 33186, 32855, 32872, 32935, 22464, 33174, kItemSeparator, 33131, 33133, 33132,
      375, kItemUndoGroup, kItemRedoGroup, 32807, 32808, 32809, kItemSeparator, kItemConsole, kItemSeparator}},
    {CBlueTabBar::kPageImageEditor,
     {57601, 57603, 32867, 32863, kItemSeparator, 375, 57607, 32807, 32808, 142, 143, kItemSeparator, 371, 32805,
      374, 32771, 365, 373, 372, 33194, 33173, 34107, kItemUndoGroup, kItemRedoGroup, kItemSeparator}},
    {CBlueTabBar::kPagePrintPreview, {57607, 375, 32818, 33199}},
};

// SetEditorMode uses this mask to disable everything before it enables a mode's pages, so a page
// added to the table must be added here too.
constexpr int kAllPages = CBlueTabBar::kPageInputOutput | CBlueTabBar::kPageNoteEditor | CBlueTabBar::kPageTools
                          | CBlueTabBar::kPagePlayback | CBlueTabBar::kPageImageEditor
                          | CBlueTabBar::kPagePrintPreview;

// The Line Width command, whose button opens the pen width menu.
constexpr int kLineWidth = 33194;

// Undo and Redo: the command (33 x 45) and the arrow of its history list
// (15 x 45).
constexpr UINT kUndo = 57643;
constexpr UINT kRedo = 57644;
constexpr UINT kUndoList = 34110;
constexpr UINT kRedoList = 34111;
// Both parts of a group share this height; side by side they take 33 + 15 = 48 in width.
constexpr int kGroupHeight = 45;
constexpr int kGroupCommandWidth = 33;
constexpr int kGroupArrowWidth = 15;

// The voice buttons and the icons of their faces (command-icon map ids).
constexpr int kVoiceVisibility = 33189;
// An icon id only: the button keeps its command 33189 and is still found by it while showing this
// face.
constexpr int kAllVoicesBlack = 647958;
constexpr int kVoiceColor = 32839;
// Indexed by mode minus 1: mode 1 gives 32839, the button's own command id, and mode 4 gives
// 647908.
constexpr int kVoiceColorIcons[] = {32839, 647906, 647907, 647908}; // colour modes 1 to 4

// The pages a mode enables (bits beyond the six pages reach none).
constexpr int kMaskNoDocument = 0xFFE1;
// Differs from the mask without a document by one added bit, 0x08.
constexpr int kMaskMidi = 0xFFE9;
// Adds bit 0x10 to the mask without a document, and lacks the 0x08 of the MIDI mask.
constexpr int kMaskPageImage = 0xFFF1;
// Of the low eight bits only 0x10 is clear, the bit that the page-image mask sets.
constexpr int kMaskScore = 0xFFEF;

} // namespace

// Walks the table and appends each item to its page, so the order of a list is the order on
// screen. The tab bar must exist already; it is used here without a check.
void CMainFrame::FillToolPages()
{
    const QSize buttonSize(CBlueTabBar::kTabButtonSize, CBlueTabBar::kTabButtonSize);
    for (const TToolPage& page : kToolPages) {
        for (const int nItem : page.items) {
            switch (nItem) {
            case kItemSeparator:
                m_pTabBar->AddSeparator(page.nFlag);
                break;
            case kItemConsole:
                // Each console item gets a strip of its own, made by the one m_miniConsole. Four
                // pages list the item, so four strips reflect the same console.
                m_pTabBar->InsertWidget(
                    page.nFlag, m_miniConsole.CreateWidget(m_pTabBar->GetPage(page.nFlag)->GetContentWidget()), -1);
                break;
            case kItemUndoGroup:
            case kItemRedoGroup: {
                const bool bUndo = nItem == kItemUndoGroup;
                // The command and its arrow are added in one call so that they form a unit. For
                // Undo that is 57643 at 33 x 45 followed by 34110 at 15 x 45.
                m_pTabBar->AddButtonGroup(
                    page.nFlag,
                    {{static_cast<int>(bUndo ? kUndo : kRedo), kGroupCommandWidth, kGroupHeight},
                     {static_cast<int>(bUndo ? kUndoList : kRedoList), kGroupArrowWidth, kGroupHeight}});
                break;
            }
            default:
                m_pTabBar->AddButton(page.nFlag, nItem, buttonSize);
                break;
            }
        }
        m_pTabBar->AddStretch(page.nFlag);
    }
    // Looked up after the loop, since the button exists only once its page has been filled. Of the
    // six pages only the Image Editor lists this command.
    m_pLineWidthButton = m_pTabBar->FindButton(CBlueTabBar::kPageImageEditor, kLineWidth);
}

void CMainFrame::SetEditorMode(int nMode, bool bForce)
{
    // An unforced score mode leaves print preview untouched, because a score view that becomes
    // active asks for its mode through SetModeForDocument. From mode 4, a request for 1 or 5
    // returns here, while 0, 2 or 3 goes on and leaves the preview.
    if (!bForce && m_nEditorMode == kEditorModePrintPreview
        && (nMode == kEditorModeScore || nMode == kEditorModeScoreOverlay))
        return;
    // Without a tab bar the page changes are skipped, but the mode is still stored below.
    if (m_pTabBar != nullptr) {
        // The calls below only switch pages on, so without this reset the pages of the previous
        // mode would remain enabled.
        m_pTabBar->EnablePages(kAllPages, false);
        if (nMode == kEditorModePrintPreview) {
            // The other modes hide this page, so it is shown again before it is made the current
            // one.
            m_pTabBar->ShowPage(CBlueTabBar::kPagePrintPreview, true);
            m_pTabBar->SelectPage(CBlueTabBar::kPagePrintPreview);
            m_pTabBar->EnablePages(kMaskNoDocument, true);
        } else {
            m_pTabBar->ShowPage(CBlueTabBar::kPagePrintPreview, false);
            switch (nMode) {
            case kEditorModeNoDocument:
                m_pTabBar->SelectPage(CBlueTabBar::kPageInputOutput);
                m_pTabBar->EnablePages(kMaskNoDocument, true);
                break;
            case kEditorModeMidi:
                m_pTabBar->SelectPage(CBlueTabBar::kPagePlayback);
                m_pTabBar->EnablePages(kMaskMidi, true);
                break;
            case kEditorModePageImage:
                m_pTabBar->SelectPage(CBlueTabBar::kPageImageEditor);
                m_pTabBar->EnablePages(kMaskPageImage, true);
                break;
            case kEditorModeScore:
            case kEditorModeScoreOverlay:
                m_pTabBar->SelectPage(CBlueTabBar::kPageNoteEditor);
                m_pTabBar->EnablePages(kMaskScore, true);
                break;
            default:
                // A mode such as 7 arrives here: all pages become available, and with no
                // SelectPage call the current one stays.
                m_pTabBar->EnablePages(kAllPages, true);
                break;
            }
        }
    }
    // An unknown mode leaves the stored one alone, so the print preview test above keeps working
    // with the last real mode. The range check relies on the enumerators running from 0 to 5
    // without a gap.
    if (nMode >= kEditorModeNoDocument && nMode <= kEditorModeScoreOverlay)
        m_nEditorMode = nMode;
}

void CMainFrame::SetModeForDocument(int nKind, bool bFlag)
{
    // This initial value never reaches SetEditorMode: each case either assigns a mode or returns.
    int nMode = kEditorModeNoDocument;
    switch (nKind) {
    case kEditorDocumentScore:
        nMode = bFlag ? kEditorModeScoreOverlay : kEditorModeScore;
        break;
    case kEditorDocumentMidi:
        nMode = kEditorModeMidi;
        break;
    case kEditorDocumentPageImage:
        nMode = kEditorModePageImage;
        break;
    default:
        // Returns without touching the tool pages or the stored mode, so they stay as they were
        // when a score view is deactivated.
        m_miniConsole.SetEnabled(FALSE);
        return;
    }
    SetEditorMode(nMode, false);
    // Decided by the requested mode, not the stored one: when a score view becomes active in print
    // preview, the preview pages stay but the transport is still switched on.
    m_miniConsole.SetEnabled(nMode != kEditorModePageImage ? TRUE : FALSE);
}

void CMainFrame::ShowMidiEditorMode()
{
    // The flag matters only for scores, so its value has no effect here.
    SetModeForDocument(kEditorDocumentMidi, false);
}

void CMainFrame::SetVoiceButtonIcons(int nColorMode, bool bVisible)
{
    if (m_pTabBar == nullptr)
        return;
    // Guards the array index below; for a mode such as 0 or 5 the Voice Color buttons are skipped,
    // while the visibility buttons are still updated.
    const bool bKnownColorMode = nColorMode >= 1 && nColorMode <= 4;
    for (const TToolPage& page : kToolPages) {
        // Every page is asked, not just the current one, so that a later page switch shows
        // matching icons. FindButton yields null on pages without the button.
        if (COVToolBtn* pButton = m_pTabBar->FindButton(page.nFlag, kVoiceVisibility))
            pButton->SetIcons(bVisible ? kVoiceVisibility : kAllVoicesBlack, false);
        COVToolBtn* pButton = m_pTabBar->FindButton(page.nFlag, kVoiceColor);
        if (pButton != nullptr && bKnownColorMode)
            pButton->SetIcons(kVoiceColorIcons[nColorMode - 1], false);
    }
}

CRect CMainFrame::GetVoiceColorButtonRect() const
{
    return GetToolButtonRect(kVoiceColor);
}

CRect CMainFrame::GetToolButtonRect(UINT nID) const
{
    // Only the current page is searched, so the same command can give a different rectangle, or an
    // empty one, after a page switch. Before OnCreate has made the tab bar the result is empty
    // too.
    const COVToolBtn* pButton = m_pTabBar != nullptr
                                    ? m_pTabBar->FindButton(m_pTabBar->GetCurrentPage(), static_cast<int>(nID))
                                    : nullptr;
    if (pButton == nullptr)
        return CRect();
    const QPoint topLeft = pButton->mapToGlobal(QPoint(0, 0));
    // CRect takes edges rather than a size, so width and height are added to the corner: a 33 x 45
    // button at (100, 50) gives (100, 50, 133, 95).
    return CRect(topLeft.x(), topLeft.y(), topLeft.x() + pButton->width(), topLeft.y() + pButton->height());
}

} // namespace ov
