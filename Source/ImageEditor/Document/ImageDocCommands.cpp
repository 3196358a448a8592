// CImageDoc: the command table, the page, tool, pen and mode commands and
// their update rules, and Image Info.

#include "ImageEditor/Document/ImageDoc.h"

#include "ImageEditor/Document/ImageInfoDlg.h"
#include "ImageEditor/Document/ImageView.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/CmdUI.h"

#include <algorithm>
#include <functional>

namespace ov {

namespace {

// Binds command ids to CImageDoc methods and carries out the page, tool, pen and selection-mode
// commands. RegisterCommands hands the registry a target test, a handler and, except for Image
// Info, an update rule for each id; the registry calls them back with a CObject that is cast to
// the document. Handlers change the document's fields and then redraw the views, end a temporary
// tool, or both, while the update rules read those fields to set the enabled, radio or check
// state. Deleting or changing the page also drops the undo and redo copies, because those belong
// to whichever page is current.
constexpr UINT kIdDeletePage = 365;
constexpr UINT kIdNextPage = 32808;
constexpr UINT kIdPrevPage = 32807;
constexpr UINT kIdUndo = 57643;
constexpr UINT kIdRedo = 57644;
constexpr UINT kIdInvert = 32771;
constexpr UINT kIdFirstTool = 370;
constexpr UINT kIdLastTool = 375;
constexpr UINT kIdFirstLineWidth = 950;
constexpr UINT kIdBlackPen = 32798;
constexpr UINT kIdWhitePen = 32802;
constexpr UINT kIdPenToggle = 33173;
constexpr UINT kIdTransparent = 32797;
constexpr UINT kIdOpaque = 32801;
constexpr UINT kIdImageInfo = 32815;
constexpr UINT kIdConvertToBW = 34107;

// The cast is unchecked: it relies on the isImageDoc test registered beside each handler having
// accepted the target first.
CImageDoc* Doc(CObject* target)
{
    return static_cast<CImageDoc*>(target);
}

// The command id being updated (the registry's state object carries it).
UINT CommandId(const CCmdUI* pCmdUI)
{
    return pCmdUI != nullptr ? pCmdUI->m_nID : 0;
}

} // namespace

// Several ids can share one handler, which then gets the id as its argument, so a new tool or line
// width needs no handler of its own. An id must lie in the range its handler subtracts from.
void CImageDoc::RegisterCommands(ICommandActions& actions)
{
    const ActionTargetTest isImageDoc = [](CObject* target) {
        return target != nullptr && target->IsKindOf(RUNTIME_CLASS(CImageDoc)) != FALSE;
    };
    using Handler = void (CImageDoc::*)();
    using Update = void (CImageDoc::*)(CCmdUI*);
    // The inner lambdas capture the member pointers by value, so they stay valid after this
    // function and its locals are gone. A null update rule becomes an empty ActionUpdateHandler
    // instead of a lambda that would call through a null member pointer.
    const auto add = [&](UINT id, Handler handler, Update update) {
        actions.RegisterCommand(
            id, kActionTargetDocument, isImageDoc, [handler](CObject* target) { (Doc(target)->*handler)(); },
            update != nullptr ? ActionUpdateHandler([update](CObject* target, CCmdUI* pCmdUI) {
                (Doc(target)->*update)(pCmdUI);
            })
                              : ActionUpdateHandler());
    };
    const auto addWithId = [&](UINT id, void (CImageDoc::*handler)(UINT), Update update) {
        actions.RegisterCommand(
            id, kActionTargetDocument, isImageDoc, [handler, id](CObject* target) { (Doc(target)->*handler)(id); },
            [update](CObject* target, CCmdUI* pCmdUI) { (Doc(target)->*update)(pCmdUI); });
    };
    add(kIdDeletePage, &CImageDoc::OnDeletePage, &CImageDoc::OnUpdateDeletePage);
    add(kIdNextPage, &CImageDoc::OnNextPage, &CImageDoc::OnUpdateNextPage);
    add(kIdPrevPage, &CImageDoc::OnPrevPage, &CImageDoc::OnUpdatePrevPage);
    add(kIdUndo, &CImageDoc::OnUndo, &CImageDoc::OnUpdateUndo);
    add(kIdRedo, &CImageDoc::OnRedo, &CImageDoc::OnUpdateRedo);
    add(kIdInvert, &CImageDoc::OnInvert, &CImageDoc::OnUpdateInvert);
    // The rotate commands borrow Invert's update rule, so they too are disabled while a floating
    // picture exists. A change to OnUpdateInvert changes them as well.
    for (UINT id : { kIdRotateAny, kIdRotateLeft, kIdRotateRight })
        addWithId(id, &CImageDoc::OnRotate, &CImageDoc::OnUpdateInvert);
    // Ids 370 to 375 stand for the ETool values 0 to 5 in order, so 372 is kToolLine; renumbering
    // the enum would shift the commands.
    for (UINT id = kIdFirstTool; id <= kIdLastTool; ++id)
        addWithId(id, &CImageDoc::OnTool, &CImageDoc::OnUpdateTool);
    for (UINT id = kIdFirstLineWidth; id < kIdFirstLineWidth + kLineWidths.size(); ++id)
        addWithId(id, &CImageDoc::OnLineWidth, &CImageDoc::OnUpdateLineWidth);
    add(kIdBlackPen, &CImageDoc::OnBlackPen, &CImageDoc::OnUpdateBlackPen);
    add(kIdWhitePen, &CImageDoc::OnWhitePen, &CImageDoc::OnUpdateWhitePen);
    add(kIdPenToggle, &CImageDoc::OnPenToggle, &CImageDoc::OnUpdatePenToggle);
    add(kIdTransparent, &CImageDoc::OnTransparent, &CImageDoc::OnUpdateTransparent);
    add(kIdOpaque, &CImageDoc::OnOpaque, &CImageDoc::OnUpdateOpaque);
    add(kIdImageInfo, &CImageDoc::OnImageInfo, nullptr);
    add(kIdConvertToBW, &CImageDoc::OnConvertToBW, &CImageDoc::OnUpdateConvertToBW);
}

void CImageDoc::OnUpdateDeletePage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nPageCount >= 2);
}

// The last remaining page cannot be deleted, which keeps m_nCurrent on a valid page. The check
// repeats the update rule so that the handler does not depend on it.
void CImageDoc::OnDeletePage()
{
    if (m_nPageCount < 2)
        return;
    FreeImageRecord(m_pages[static_cast<std::size_t>(m_nCurrent)]);
    // Closes the gap so that the pages stay contiguous from slot 0. With 5 pages and page 2
    // deleted, slots 3 and 4 move to 2 and 3, the count becomes 4 and slot 4 is cleared, since its
    // pointer now also stands in slot 3.
    std::copy(m_pages.begin() + m_nCurrent + 1, m_pages.begin() + m_nPageCount, m_pages.begin() + m_nCurrent);
    m_pages[static_cast<std::size_t>(--m_nPageCount)] = nullptr;
    // After a deletion in the middle the index stays and shows the page that followed; after
    // deleting the last page it goes back to the first.
    if (m_nCurrent >= m_nPageCount)
        m_nCurrent = 0;
    // The copies showed the deleted page: Undo must not put them into
    // another one.
    SetUndoCopy(nullptr);
    SetRedoCopy(nullptr);
    SetModifiedFlag();
    UpdateAllViews(nullptr);
    EndTemporaryTool();
}

void CImageDoc::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nCurrent + 1 < m_nPageCount);
}

void CImageDoc::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nCurrent >= 1);
}

void CImageDoc::OnNextPage()
{
    StepPage(1);
}

void CImageDoc::OnPrevPage()
{
    StepPage(-1);
}

// A step past either end changes nothing but still runs the busy status begin and end as a pair.
void CImageDoc::StepPage(int step)
{
    BeginBusyStatus();
    const int next = m_nCurrent + step;
    if (next >= 0 && next < m_nPageCount) {
        // Only without a floating picture is the view's selection reset; a floating picture is
        // kept across the page change.
        if (m_pFloating == nullptr) {
            for (POSITION position = GetFirstViewPosition(); position != nullptr;) {
                if (auto* view = dynamic_cast<CImageView*>(GetNextView(position)))
                    view->ResetSelection();
            }
        }
        // OnUndo and OnRedo write into the slot of the current page, so copies of the page being
        // left must go before the index changes.
        SetUndoCopy(nullptr);
        SetRedoCopy(nullptr);
        m_nCurrent = next;
        // Transparent mode is offered for bilevel pages only, so arriving on a grey page falls
        // back to opaque.
        if (!IsCurrentPageBilevel())
            m_dwSelectionMode = kModeOpaque;
        UpdateAllViews(nullptr);
    }
    EndBusyStatus();
}

void CImageDoc::OnUpdateUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pUndo != nullptr);
}


void CImageDoc::OnUpdateRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pRedo != nullptr);
}


void CImageDoc::OnUpdateInvert(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pFloating == nullptr);
}



void CImageDoc::OnUpdateTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(CommandId(pCmdUI) == static_cast<UINT>(m_nTool) + kIdFirstTool);
}

void CImageDoc::OnTool(UINT nID)
{
    SetTool(static_cast<int>(nID - kIdFirstTool));
}

void CImageDoc::OnUpdateLineWidth(CCmdUI* pCmdUI)
{
    // The subtraction is unsigned: an id below 950 wraps to a huge index and fails the size test.
    // Id 957 gives index 7, which is width 15.
    const UINT index = CommandId(pCmdUI) - kIdFirstLineWidth;
    pCmdUI->SetCheck(index < kLineWidths.size() && kLineWidths[index] == m_nLineWidth ? 1 : 0);
}

void CImageDoc::OnLineWidth(UINT nID)
{
    const UINT index = nID - kIdFirstLineWidth;
    if (index < kLineWidths.size())
        m_nLineWidth = kLineWidths[index];
    EndTemporaryTool();
}

void CImageDoc::OnUpdateBlackPen(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(m_dwPenColour == kPenBlack);
}

void CImageDoc::OnBlackPen()
{
    m_dwPenColour = kPenBlack;
    EndTemporaryTool();
}

void CImageDoc::OnUpdateWhitePen(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(m_dwPenColour == kPenWhite);
}

void CImageDoc::OnWhitePen()
{
    m_dwPenColour = kPenWhite;
    EndTemporaryTool();
}

void CImageDoc::OnUpdatePenToggle(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_dwPenColour != kPenBlack ? 1 : 0);
}

void CImageDoc::OnPenToggle()
{
    // XOR with 0xFFFFFF swaps the two pen values: 0 becomes 0xFFFFFF and 0xFFFFFF becomes 0.
    m_dwPenColour ^= kPenWhite;
    EndTemporaryTool();
}

void CImageDoc::OnUpdateTransparent(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(m_dwSelectionMode == kModeTransparent);
    pCmdUI->Enable(IsCurrentPageBilevel());
}

void CImageDoc::OnTransparent()
{
    m_dwSelectionMode = kModeTransparent;
    UpdateAllViews(nullptr);
}

void CImageDoc::OnUpdateOpaque(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(m_dwSelectionMode == kModeOpaque);
    pCmdUI->Enable(IsCurrentPageBilevel());
}

void CImageDoc::OnOpaque()
{
    m_dwSelectionMode = kModeOpaque;
    UpdateAllViews(nullptr);
}

// The dialog is given a bilevel record. A grey page is binarized into a temporary one with a
// threshold computed from the page, so the page itself is not converted.
void CImageDoc::OnImageInfo()
{
    ImageRecord* page = GetCurrentPage();
    if (page == nullptr)
        return;
    ImageRecord* shown = page;
    ImageRecord* bilevel = nullptr;
    if (!IsCurrentPageBilevel()) {
        bilevel = NewImageRecord();
        if (bilevel == nullptr || BinarizeGrey(bilevel, page, ComputeGreyThreshold(page)) != kImageOk) {
            FreeImageRecord(bilevel);
            return;
        }
        shown = bilevel;
    }
    CImageInfoDlg dialog;
    dialog.SetImageRecord(shown);
    // The bit count comes from the real page, not the temporary, so a grey page still reports its
    // own depth. The page number passed next counts from 1.
    dialog.m_nBitsPerPixel = GetImageBitCount(page);
    dialog.SetFilePath(GetPathName(), m_nCurrent + 1);
    dialog.DoModal();
    // The temporary is released only after the modal dialog has closed, because the dialog was
    // handed its pointer.
    FreeImageRecord(bilevel);
}

void CImageDoc::OnUpdateConvertToBW(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetCurrentPage() != nullptr && !IsCurrentPageBilevel());
}


} // namespace ov
