// CImageView: the command table, zoom, the clipboard and selection
// commands, the line-width menu and recognition.

#include "ImageEditor/Document/ImageView.h"

#include "ImageEditor/Document/ImageDoc.h"
#include "ImageEditor/Records/ImageBitmaps.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Input/Menu.h"
#include "Mac/MacMFC/WinApi/WinApiClipboard.h"
#include "Mac/MacMFC/Windows/CmdUI.h"

namespace ov {

namespace {

// Connects the command table to the view and carries out its zoom, clipboard, selection,
// line-width and recognition commands. RegisterCommands stores a run handler for each id and, for
// some ids, an update handler; both recover their CImageView from the command target. Selections
// go to the CImageDoc in page pixels, converted by ToPage from the tracker rectangle, which is in
// content positions. The clipboard and erase commands bracket their work with BeginBusyStatus and
// EndBusyStatus, on early returns too, and empty the tracker rectangle only after its last use.
constexpr UINT kIdCrop = 32805;
constexpr UINT kIdCopy = 57634;
constexpr UINT kIdCut = 57635;
constexpr UINT kIdPaste = 57637;
constexpr UINT kIdErase = 57632;
constexpr UINT kIdSelectAll = 57642;
constexpr UINT kIdCancel = 2;
constexpr UINT kIdLineWidthMenu = 33194;
constexpr UINT kIdRecognize = 32863;
constexpr UINT kIdPrint = 57607;
constexpr UINT kLineWidthMenu = 847;

CImageView* View(CObject* target)
{
    // The cast is unchecked, so it holds only for targets that isImageView has accepted.
    return static_cast<CImageView*>(target);
}

} // namespace

void CImageView::RegisterCommands(ICommandActions& actions)
{
    const ActionTargetTest isImageView = [](CObject* target) {
        return target != nullptr && target->IsKindOf(RUNTIME_CLASS(CImageView)) != FALSE;
    };
    using Handler = void (CImageView::*)();
    using Update = void (CImageView::*)(CCmdUI*);
    // The stored lambdas copy handler and update, because add's parameters are gone by the time a
    // command runs. A null update becomes an empty ActionUpdateHandler, so such a command checks
    // its own preconditions, as RemoveSelection and OnSelectAll do.
    const auto add = [&](UINT id, Handler handler, Update update) {
        actions.RegisterCommand(
            id, kActionTargetView, isImageView, [handler](CObject* target) { (View(target)->*handler)(); },
            update != nullptr ? ActionUpdateHandler([update](CObject* target, CCmdUI* pCmdUI) {
                (View(target)->*update)(pCmdUI);
            })
                              : ActionUpdateHandler());
    };
    // The ids 40270 to 40281 follow the order of kZoomPercents. Each lambda captures id by value,
    // since the loop goes on changing it.
    for (UINT id = kFirstZoomCommand; id < kFirstZoomCommand + kZoomPercents.size(); ++id) {
        actions.RegisterCommand(
            id, kActionTargetView, isImageView, [id](CObject* target) { View(target)->OnZoom(id); },
            [](CObject* target, CCmdUI* pCmdUI) { View(target)->OnUpdateZoom(pCmdUI); });
    }
    add(kIdCrop, &CImageView::OnCrop, &CImageView::OnUpdateCrop);
    add(kIdCopy, &CImageView::OnCopy, &CImageView::OnUpdateCrop);
    add(kIdCut, &CImageView::OnCut, &CImageView::OnUpdateCrop);
    add(kIdPaste, &CImageView::OnPaste, &CImageView::OnUpdatePaste);
    add(kIdErase, &CImageView::OnErase, nullptr);
    add(kIdSelectAll, &CImageView::OnSelectAll, nullptr);
    add(kIdCancel, &CImageView::OnCancelSelection, nullptr);
    add(kIdLineWidthMenu, &CImageView::OnLineWidthMenu, nullptr);
    add(kIdRecognize, &CImageView::OnRecognize, nullptr);
    actions.RegisterCommand(kIdPrint, kActionTargetView, isImageView,
                            [](CObject* target) { View(target)->OnFilePrint(); });
}

void CImageView::OnUpdateZoom(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(pCmdUI->m_nID == kFirstZoomCommand + static_cast<UINT>(m_nZoomIndex));
}

void CImageView::OnZoom(UINT nID)
{
    // The unsigned subtraction lets one comparison cover both ends: 40277 gives index 7 (33 %),
    // while 40269 wraps to a huge value and leaves the zoom unchanged.
    const UINT index = nID - kFirstZoomCommand;
    if (index < kZoomPercents.size())
        m_nZoomIndex = static_cast<int>(index);
    GetImageDoc()->UpdateAllViews(nullptr);
}

void CImageView::OnUpdateCrop(CCmdUI* pCmdUI)
{
    // A drag up or to the left leaves right below left, which IsRectEmpty counts as empty, so a
    // normalised copy is tested and the tracker's own rectangle stays as it is.
    CRect selection = m_tracker.m_rect;
    selection.NormalizeRect();
    pCmdUI->Enable(GetImageDoc()->GetTool() == CImageDoc::kToolSelect && !selection.IsRectEmpty());
}

void CImageView::OnCrop()
{
    CImageDoc* document = GetImageDoc();
    document->BeginBusyStatus();
    if (!m_tracker.m_rect.IsRectEmpty()) {
        document->CropToSelection(ToPage(m_tracker.m_rect), TRUE);
        m_tracker.m_rect.SetRectEmpty();
    }
    document->EndBusyStatus();
}

void CImageView::OnCopy()
{
    CImageDoc* document = GetImageDoc();
    document->BeginBusyStatus();
    if (!m_tracker.m_rect.IsRectEmpty() && document->GetTool() == CImageDoc::kToolSelect) {
        // The drag ends first, so that the rectangle converted next is the final one.
        m_tracker.EndTrack(TRUE);
        document->CopySelectionToClipboard(ToPage(m_tracker.m_rect));
    }
    document->EndBusyStatus();
}

void CImageView::OnCut()
{
    RemoveSelection(true);
}

void CImageView::OnErase()
{
    RemoveSelection(false);
}

// A floating picture is simply dropped, with no undo copy and no erasing, as the page is not
// touched. Otherwise the pixels are still in the page, and they are whitened only once an undo
// copy exists.
void CImageView::RemoveSelection(bool bToClipboard)
{
    CImageDoc* document = GetImageDoc();
    document->BeginBusyStatus();
    if (!m_tracker.m_rect.IsRectEmpty() && document->GetTool() == CImageDoc::kToolSelect) {
        m_tracker.EndTrack(TRUE);
        if (document->GetFloatingImage() != nullptr) {
            if (bToClipboard)
                document->CopySelectionToClipboard(ToPage(m_tracker.m_rect));
            document->DropFloatingImage();
        } else {
            if (document->SaveUndoCopy() == 0) {
                document->EndBusyStatus();
                return;
            }
            // The clipboard copy comes before EraseRect, while the page still holds the pixels.
            if (bToClipboard)
                document->CopySelectionToClipboard(ToPage(m_tracker.m_rect));
            EraseRect(InnerPageRect());
        }
        m_tracker.m_rect.SetRectEmpty();
        document->SetModifiedFlag();
        Invalidate();
    }
    document->EndBusyStatus();
}

void CImageView::OnUpdatePaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsClipboardFormatAvailable(CF_PICTURE));
}

void CImageView::OnPaste()
{
    CImageDoc* document = GetImageDoc();
    document->BeginBusyStatus();
    m_tracker.EndTrack(FALSE);
    m_tracker.m_rect.SetRectEmpty();
    // Without an undo copy nothing is pasted; the old selection is already gone by then.
    if (document->SaveUndoCopy() == 0) {
        document->EndBusyStatus();
        return;
    }
    CDC* pDC = GetDC();
    const int pasted = document->PasteFromClipboard(pDC);
    ReleaseDC(pDC);
    if (pasted != 0) {
        const ImageRecord* floating = document->GetFloatingImage();
        const CPoint scroll = GetDeviceScrollPosition();
        // The picture lands at the top left of the visible area. At 33 % with scroll (40, 0), a
        // 600 x 300 picture spans (40, 0) to (238, 99); inflating makes it (39, -1) to (239, 100),
        // the margin that InnerPageRect takes off again.
        m_tracker.m_rect.SetRect(scroll.x, scroll.y, scroll.x + ToContent(GetImageWidth(floating)),
                                 scroll.y + ToContent(GetImageHeight(floating)));
        m_tracker.m_rect.InflateRect(1, 1);
        DrawFloating(floating);
    }
    Invalidate();
    document->EndBusyStatus();
}

void CImageView::OnSelectAll()
{
    CImageDoc* document = GetImageDoc();
    if (document->GetCurrentPage() == nullptr)
        return;
    document->SetTool(CImageDoc::kToolSelect);
    const CSize zoomed = GetZoomedPageSize();
    // Plays a drag from corner to corner through the tracker, so the selection is built the same
    // way as one made with the mouse.
    m_tracker.BeginTrack(CPoint(0, 0), this, CSelectionTracker::kOutside);
    m_tracker.TrackTo(CPoint(zoomed.cx, zoomed.cy));
    m_tracker.EndTrack(TRUE);
    Invalidate();
}

void CImageView::OnCancelSelection()
{
    if (!m_tracker.m_rect.IsRectEmpty()) {
        m_tracker.EndTrack(FALSE);
        m_tracker.m_rect.SetRectEmpty();
    }
    m_stroke.clear();
    m_bFloatingBinarised = 0;
    // Called directly rather than through the document, so only this view refreshes.
    OnUpdate(nullptr, 0, nullptr);
}

void CImageView::OnLineWidthMenu()
{
    // Brings the command states up to date before the menu shows them.
    if (ICommandActions* actions = AfxGetCommandActions())
        actions->UpdateAllActions();
    IImageDocumentHost* host = GetImageDocumentHost();
    CPoint at;
    if (host != nullptr && host->PressLineWidthButton(&at)) {
        CMenu menu;
        if (menu.LoadMenu(kLineWidthMenu))
            menu.TrackPopupMenu(0, at.x, at.y, this);
        // Every successful press is matched by a release, even when the menu fails to load.
        host->ReleaseLineWidthButton();
    }
    GetImageDoc()->EndTemporaryTool();
}

void CImageView::OnRecognize()
{
    CImageDoc* document = GetImageDoc();
    IImageDocumentHost* host = GetImageDocumentHost();
    if (host == nullptr)
        return;
    // Saving comes first because the host is given a path, not the pages in memory.
    const BOOL saved = document->SaveModified();
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(GetParentFrame());
    if (frame != nullptr)
        frame->ShowWindow(SW_HIDE);
    const bool added = host->RecognizeFile(document->GetPathName());
    // The document closes only if both saving and recognition succeeded; in the other cases the
    // hidden frame is shown again. The return keeps the frame and the document from being used
    // after closing.
    if (saved && added) {
        document->OnCloseDocument();
        return;
    }
    if (frame != nullptr)
        frame->ShowWindow(SW_SHOW);
}

} // namespace ov
