/*
 * Creates, opens and discards documents together with their frames. Both ways of making a document
 * start in CreateDocumentAndFrame, then fill the document, and end in the frame's initial update;
 * a failure in between goes through DiscardFrame. The untitled counter rises only after a new
 * document has started, so a failed one leaves its number free for the next.
 */
#include "Mac/MacMFC/Document/MultiDocTemplate.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/DocumentWindows.h"
#include "Mac/MacMFC/Document/PartDocument.h"
#include "Mac/MacMFC/FileException.h"
#include "Mac/MacMFC/Try.h"
#include "Mac/MacMFC/Windows/Wnd.h"

namespace ov {

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

namespace {

constexpr UINT kTemplateUntitledId = 61443;
constexpr UINT kTemplateFailedToOpenId = 61697;
constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 61700;

} // namespace

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                     const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
    LoadTemplate();
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    m_hMenuShared = nullptr;
    // Taking each document off the list as its pointer is cleared lets the loop end by itself; the
    // documents are not deleted.
    while (!m_docList.IsEmpty())
        m_docList.RemoveHead()->m_pDocTemplate = nullptr;
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.GetHeadPosition();
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const
{
    // A null position ends the walk with null instead of reaching the list, which needs a valid
    // position.
    if (rPos == nullptr)
        return nullptr;
    return m_docList.GetNext(rPos);
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    // A document that is not in the list is passed over, so removing one twice does no harm to the
    // list.
    if (const POSITION position = m_docList.Find(pDoc))
        m_docList.RemoveAt(position);
}

CDocument* CMultiDocTemplate::CreateDocumentAndFrame(CFrameWnd*& pFrame)
{
    pFrame = nullptr;
    CDocument* pDocument = CreateNewDocument();
    if (pDocument == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }

    // A failed view creation must not delete the document under us.
    const BOOL bAutoDelete = pDocument->m_bAutoDelete;
    // The caller's flag is saved and put back right after the frame attempt, so this method alone
    // decides about deletion at the check below.
    pDocument->m_bAutoDelete = FALSE;
    pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (pFrame == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        delete pDocument;
        return nullptr;
    }
    return pDocument;
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible)
{
    CFrameWnd* pFrame = nullptr;
    CDocument* pDocument = CreateDocumentAndFrame(pFrame);
    if (pDocument == nullptr)
        return nullptr;

    // A null path means a new document; any other path is opened, and only a document that was
    // opened takes the path as its own.
    if (lpszPathName != nullptr) {
        BeginWaitCursor();
        const BOOL bOpened = pDocument->OnOpenDocument(lpszPathName);
        EndWaitCursor();
        if (!bOpened) {
            DiscardFrame(pFrame, pDocument);
            return nullptr;
        }
        TRY
        {
            pDocument->SetPathName(lpszPathName, TRUE);
        }
        CATCH(CFileException, e)
        {
            // A path the document cannot keep: reported, nothing stays open.
            pDocument->ReportSaveLoadException(lpszPathName, e, FALSE, kTemplateFailedToOpenId);
            DiscardFrame(pFrame, pDocument);
            return nullptr;
        }
        END_CATCH
    } else {
        SetDefaultTitle(pDocument);
        // Set before OnNewDocument, so the document can already see there that it starts without a
        // visible window.
        if (!bMakeVisible)
            pDocument->m_bEmbedded = TRUE;
        if (!pDocument->OnNewDocument()) {
            DiscardFrame(pFrame, pDocument);
            return nullptr;
        }
        ++m_nUntitledCount;
    }

    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

CDocument* CMultiDocTemplate::NewDocumentFromPart(CDocument* pSource, CPart* pPart)
{
    CFrameWnd* pFrame = nullptr;
    CDocument* pDocument = CreateDocumentAndFrame(pFrame);
    if (pDocument == nullptr)
        return nullptr;
    SetDefaultTitle(pDocument);
    auto* pTarget = dynamic_cast<IPartDocument*>(pDocument);
    // A document class without IPartDocument fails the same way as one that refuses the part. The
    // cast needs the document's run-time type, as the two interfaces are unrelated.
    if (pTarget == nullptr || !pTarget->InitFromPart(pSource, pPart)) {
        DiscardFrame(pFrame, pDocument);
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    ++m_nUntitledCount;
    InitialUpdateFrame(pFrame, pDocument, TRUE);
    return pDocument;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (GetDocString(title, docName) && !title.IsEmpty()) {
        CString number;
        // The counter has not risen yet, hence the plus one: with a count of 2 and the name "Doc"
        // the title is "Doc3".
        number.Format("%d", static_cast<int>(m_nUntitledCount + 1));
        title += number;
    } else {
        title.LoadString(kTemplateUntitledId);
    }
    pDocument->SetTitle(title);
}

void CMultiDocTemplate::DiscardFrame(CFrameWnd* pFrame, CDocument* pDocument)
{
    // Destroying the frame removes its views; the last one going closes and
    // deletes an auto-deleting document. Any other document is deleted here,
    // so that no failed document stays listed.
    const bool bGoesWithFrame = pDocument->m_bAutoDelete && pDocument->GetFirstViewPosition() != nullptr;
    // The test above has to come before this call, since destroying the frame may already have
    // deleted the document; afterwards only the saved answer may be used.
    if (CWnd* pFrameWnd = AfxGetDocumentWindows()->GetFrameWnd(pFrame))
        pFrameWnd->DestroyWindow();
    if (!bGoesWithFrame)
        delete pDocument;
}

} // namespace ov
