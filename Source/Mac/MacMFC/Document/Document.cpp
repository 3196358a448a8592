/*
 * Manages a document's life from the attachment of views to its own deletion, and numbers the
 * frames that show it. AddView and RemoveView both end in OnChangedViewList, which either closes a
 * self-deleting document left without views or renumbers its frames. OnCloseDocument tears down
 * frames and views before the document goes. Windows, views and frames are reached through the
 * object AfxGetDocumentWindows returns. After a call that can lead to OnCloseDocument, the caller
 * must assume the document may be gone.
 */
#include "Mac/MacMFC/Document/Document.h"

#include "Mac/MacMFC/App/AfxPath.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Document/DocumentWindows.h"
#include "Mac/MacMFC/FileException.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <cstring>
#include <vector>

namespace ov {

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace {

// Command ids of the document's commands.
constexpr UINT ID_FILE_CLOSE = 0xE102;
constexpr UINT ID_FILE_SAVE = 0xE103;
constexpr UINT ID_FILE_SAVE_AS = 0xE104;

} // namespace

CDocument::~CDocument()
{
    IDocumentWindows* windows = AfxGetDocumentWindows();
    // Views are detached directly instead of through RemoveView: its OnChangedViewList would find
    // an empty list and, with m_bAutoDelete set, start a second deletion.
    while (!m_viewList.IsEmpty())
        windows->SetViewDocument(m_viewList.RemoveHead(), nullptr);
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // A command unknown to both the document and its template, or to a document without a
    // template, is reported as not handled.
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::SetTitle(LPCSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU)
{
    char absolute[MAX_PATH];
    // The null test must precede strlen. The longest path accepted is MAX_PATH - 1 bytes, which
    // with its terminator just fills a buffer of MAX_PATH.
    if (lpszPathName == nullptr || std::strlen(lpszPathName) >= static_cast<size_t>(MAX_PATH)
        || !AfxFullPath(absolute, lpszPathName))
        AfxThrowFileException(CFileException::badPath, -1, lpszPathName);
    m_strPathName = absolute;
    m_bEmbedded = FALSE;
    char title[MAX_PATH];
    AfxGetFileTitle(m_strPathName, title, MAX_PATH);
    SetTitle(title);
    if (bAddToMRU) {
        // The recent-file list receives the absolute path stored above, not the text the caller
        // passed.
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
    }
}

BOOL CDocument::IsModified()
{
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified;
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    if (rPosition == nullptr)
        return nullptr;
    return m_viewList.GetNext(rPosition);
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        // The document may have deleted itself in the call above, so no member may be touched
        // after it.
        return;
    }
    UpdateFrameCounts();
}

void CDocument::AddView(CView* pView)
{
    if (pView == nullptr)
        return;
    // The list is not searched for duplicates, so a view must be added only once; RemoveView would
    // take out just one entry.
    m_viewList.AddTail(pView);
    AfxGetDocumentWindows()->SetViewDocument(pView, this);
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    const POSITION position = m_viewList.Find(pView);
    if (position == nullptr)
        return;
    m_viewList.RemoveAt(position);
    AfxGetDocumentWindows()->SetViewDocument(pView, nullptr);
    // Removing the last view can delete the document here, so RemoveView does nothing afterwards
    // and its caller must not rely on the document.
    OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    IDocumentWindows* windows = AfxGetDocumentWindows();
    POSITION position = GetFirstViewPosition();
    while (position != nullptr) {
        // The position moves on before the view is updated. AddView refuses null views, so a null
        // pSender means that every view is updated.
        CView* pView = GetNextView(position);
        if (pView != pSender)
            windows->UpdateView(pView, pSender, lHint, pHint);
    }
}

void CDocument::DeleteContents()
{
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    // The flag is cleared after DeleteContents, so a change that an override marks while emptying
    // its data does not leave the new document modified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    IDocumentWindows* windows = AfxGetDocumentWindows();
    // The document must outlive the destruction of its frames.
    const BOOL bAutoDelete = m_bAutoDelete;
    // Destroying the last frame can bring its view into RemoveView and on to OnChangedViewList.
    // With the flag still set, that would enter OnCloseDocument again and delete the document in
    // the middle of this loop.
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        // The head is fetched afresh each time because one frame may take several views with it,
        // which would invalidate a saved position. After DestroyWindow pView may be a dead
        // pointer, so it is compared with the head before any further use.
        CView* pView = m_viewList.GetHead();
        if (CFrameWnd* pFrame = GetViewFrame(pView)) {
            PreCloseFrame(pFrame);
            windows->GetFrameWnd(pFrame)->DestroyWindow();
        }
        // A view that no frame took along leaves here, so the loop ends.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
            RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    // This must run before the deletion: from ~CDocument the call would no longer reach a derived
    // override. With m_bAutoDelete clear, the document survives without views and with its
    // contents emptied.
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd*)
{
    IDocumentWindows* windows = AfxGetDocumentWindows();
    POSITION position = GetFirstViewPosition();
    while (position != nullptr) {
        CFrameWnd* pFrame = GetViewFrame(GetNextView(position));
        // A number above 0 means that several frames show the document, since a single one carries
        // 0. With frames 1 and 2, either may close without a question; the one left is renumbered
        // to 0, and closing it leads to SaveModified.
        if (pFrame != nullptr && windows->GetWindowNumber(pFrame) > 0)
            return TRUE;
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*)
{
}

void CDocument::UpdateFrameCounts()
{
    IDocumentWindows* windows = AfxGetDocumentWindows();
    // The views that count: visible, in a frame.
    std::vector<CFrameWnd*> frames;
    POSITION position = GetFirstViewPosition();
    while (position != nullptr) {
        CView* pView = GetNextView(position);
        CWnd* pViewWnd = windows->GetViewWnd(pView);
        if (pViewWnd == nullptr || !pViewWnd->IsWindowVisible())
            continue;
        if (CFrameWnd* pFrame = GetViewFrame(pView))
            frames.push_back(pFrame);
    }
    // The -1 marks a frame as not yet counted; without it, a number from an earlier pass would
    // make the next loop skip the frame.
    for (CFrameWnd* pFrame : frames)
        windows->SetWindowNumber(pFrame, -1);
    // Each frame counts once, however many views it holds.
    int nFrames = 0;
    for (CFrameWnd* pFrame : frames) {
        if (windows->GetWindowNumber(pFrame) == -1)
            windows->SetWindowNumber(pFrame, ++nFrames);
    }
    int nNext = 1;
    // Each frame's title is updated once, although it may be listed several times. For views in
    // frames A, A, B the numbers are A = 1 and B = 2: the first A matches nNext 1, the second A no
    // longer matches 2, and B does.
    for (CFrameWnd* pFrame : frames) {
        if (windows->GetWindowNumber(pFrame) != nNext)
            continue;
        // A single frame shows no number.
        if (nFrames == 1)
            windows->SetWindowNumber(pFrame, 0);
        windows->UpdateFrameTitle(pFrame, TRUE);
        ++nNext;
    }
}

CMenu* CDocument::GetDefaultMenu()
{
    return nullptr;
}

HACCEL CDocument::GetDefaultAccelerator()
{
    return nullptr;
}

void CDocument::OnIdle()
{
}

void CDocument::OnFinalRelease()
{
    OnCloseDocument();
}

void CDocument::OnFileClose()
{
    // SaveModified is FALSE after Cancel or a failed save, and the document then stays open.
    if (SaveModified())
        OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr, TRUE);
}

void CDocument::RegisterCommands(ICommandActions& actions)
{
    // The static_cast in each handler below relies on this test having accepted the target.
    const ActionTargetTest isDocument = [](CObject* target) {
        return target->IsKindOf(RUNTIME_CLASS(CDocument)) != FALSE;
    };
    actions.RegisterCommand(ID_FILE_CLOSE, kActionTargetDocument, isDocument,
                            [](CObject* target) { static_cast<CDocument*>(target)->OnFileClose(); });
    actions.RegisterCommand(ID_FILE_SAVE, kActionTargetDocument, isDocument,
                            [](CObject* target) { static_cast<CDocument*>(target)->OnFileSave(); });
    actions.RegisterCommand(ID_FILE_SAVE_AS, kActionTargetDocument, isDocument,
                            [](CObject* target) { static_cast<CDocument*>(target)->OnFileSaveAs(); });
}

CFrameWnd* CDocument::GetViewFrame(CView* pView)
{
    IDocumentWindows* windows = AfxGetDocumentWindows();
    CWnd* pViewWnd = windows->GetViewWnd(pView);
    // A view without a window or a parent frame yields null, so each caller tests the result
    // before using it.
    if (pViewWnd == nullptr)
        return nullptr;
    CWnd* pFrameWnd = pViewWnd->GetParentFrame();
    return pFrameWnd != nullptr ? windows->AsFrame(pFrameWnd) : nullptr;
}

} // namespace ov
