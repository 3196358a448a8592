/*
 * Creates documents and their frames from run-time class records and walks the open documents for
 * saving, closing and idle work. A new document is created and linked to the template first;
 * CreateNewFrame then passes it to the frame in a creation context, and InitialUpdateFrame puts
 * the finished frame on screen. The walks know nothing of how documents are stored: they rely on
 * GetFirstDocPosition and GetNextDoc from the derived template. Links run both ways, since a dying
 * document calls RemoveDocument on its template.
 */
#include "Mac/MacMFC/Document/DocTemplate.h"

#include "Mac/MacMFC/App/AfxFormat.h"
#include "Mac/MacMFC/App/AfxPath.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/CreateContext.h"
#include "Mac/MacMFC/Document/DocManager.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/DocumentWindows.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QIcon>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

namespace ov {

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

namespace {

// Overlapped window that shows its document's title.
constexpr DWORD kFrameStyle = 0xCF8000;
constexpr const char* kSubWindowIcon = ":/icons/sub_window/OV64_logo.tif";

// The path with links, "." and ".." resolved; for a file that does not
// exist, its clean absolute form. Case is kept: two names that differ in
// case are two files.
QString CanonicalPath(const CString& path)
{
    const QFileInfo info(path.ToQString());
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a missing file, so an open document whose file has since been
    // removed can still be matched by its cleaned absolute path.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource)
    , m_pDocClass(pDocClass)
    , m_pFrameClass(pFrameClass)
    , m_pViewClass(pViewClass)
{
    // Whichever static template is constructed first creates the list and the manager, so the
    // construction order of static templates does not matter. This branch does not load the
    // strings; they stay empty until LoadTemplate is called.
    if (CDocManager::bStaticInit) {
        m_bAutoDelete = FALSE;
        if (CDocManager::pStaticList == nullptr)
            CDocManager::pStaticList = new CTypedPtrList<CPtrList, CDocTemplate*>(10);
        if (CDocManager::pStaticDocManager == nullptr)
            CDocManager::pStaticDocManager = new CDocManager;
        CDocManager::pStaticList->AddTail(this);
    } else {
        m_bAutoDelete = TRUE;
        // Inside a constructor this call reaches CDocTemplate::LoadTemplate, even when a derived
        // class overrides it.
        LoadTemplate();
    }
}

// The destructor is pure virtual but still needs a body, because every derived destructor calls
// it.
CDocTemplate::~CDocTemplate() = default;

BOOL CDocTemplate::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocTemplate::LoadTemplate()
{
    // Repeated calls keep strings that are already loaded; if a load leaves them empty, the next
    // call tries again.
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings.LoadString(m_nIDResource);
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    // ~CDocument calls this when the derived part of the document is already gone, so an override
    // may use pDoc only as a plain CDocument or as a key to look up.
    pDoc->m_pDocTemplate = nullptr;
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex nIndex) const
{
    // The index counts fields from zero: with "A\nB\nC\nD\n.x\nE\nF", filterExt (4) yields ".x".
    return AfxExtractSubString(rString, m_strDocStrings, static_cast<int>(nIndex), '\n');
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    const CString path = lpszPathName;
    // With a null or empty path no document can match, and the answer rests on the extension test
    // alone.
    if (!path.IsEmpty()) {
        const QString canonical = CanonicalPath(path);
        POSITION position = GetFirstDocPosition();
        while (position != nullptr) {
            CDocument* pDoc = GetNextDoc(position);
            // Documents that were never saved have an empty path and are passed over.
            if (!pDoc->GetPathName().IsEmpty() && CanonicalPath(pDoc->GetPathName()) == canonical) {
                rpDocMatch = pDoc;
                return yesAlreadyOpen;
            }
        }
    }
    CString extension;
    // The field is compared as a whole: ".abc" accepts the extension ".ABC", while a field of
    // ".abc;.def" equals neither extension and gives yesAttemptForeign.
    if (GetDocString(extension, filterExt) && !extension.IsEmpty()
        && extension.CompareNoCase(AfxFindExtension(path)) == 0)
        return yesAttemptNative;
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (m_pDocClass == nullptr)
        return nullptr;
    CObject* pObject = m_pDocClass->CreateObject();
    auto* pDocument = static_cast<CDocument*>(AfxDynamicDownCast(RUNTIME_CLASS(CDocument), pObject));
    // An object that is not a CDocument is deleted here, before it has been linked to the
    // template.
    if (pDocument == nullptr) {
        delete pObject;
        AfxTrace("Warning: Dynamic create of document type %hs failed.\n", m_pDocClass->m_lpszClassName);
        return nullptr;
    }
    AddDocument(pDocument);
    return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // The context lives on this function's stack, so its address is valid for LoadFrame only while
    // that call runs and must not be kept.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;

    if (m_pFrameClass == nullptr)
        return nullptr;
    IDocumentWindows* windows = AfxGetDocumentWindows();
    CObject* pObject = m_pFrameClass->CreateObject();
    CFrameWnd* pFrame = pObject != nullptr ? windows->AsFrame(pObject) : nullptr;
    // AsFrame decides whether the object is a frame; deletion goes through pObject because pFrame
    // is null here.
    if (pFrame == nullptr) {
        delete pObject;
        AfxTrace("Warning: Dynamic create of frame %hs failed.\n", m_pFrameClass->m_lpszClassName);
        return nullptr;
    }
    if (!windows->LoadFrame(pFrame, m_nIDResource, kFrameStyle, nullptr, &context)) {
        delete pObject;
        return nullptr;
    }
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    IDocumentWindows* windows = AfxGetDocumentWindows();
    CWnd* pFrameWnd = windows->GetFrameWnd(pFrame);
    QWidget* pWidget = pFrameWnd != nullptr ? pFrameWnd->GetSafeHwnd() : nullptr;
    QMdiArea* pArea = windows->GetMDIArea();
    // Only a QMdiSubWindow joins the area; a frame with another kind of widget skips this step but
    // is still styled and updated. In tabbed view the area sizes its windows, so adjustSize is
    // left out.
    if (auto* pSubWindow = qobject_cast<QMdiSubWindow*>(pWidget); pSubWindow != nullptr && pArea != nullptr) {
        pArea->addSubWindow(pSubWindow);
        if (pArea->viewMode() != QMdiArea::TabbedView)
            pSubWindow->adjustSize();
    }
    if (pWidget != nullptr)
        windows->StyleFrameWidget(pWidget);
    // pWidget is a plain pointer used again below, so the initial update must leave the frame's
    // window alive.
    windows->InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    if (pWidget != nullptr)
        pWidget->setWindowIcon(QIcon(QString::fromLatin1(kSubWindowIcon)));
    // Arranging comes last so that the new frame is already in the area and updated when the
    // arrangement is applied.
    if (pArea != nullptr)
        windows->ArrangeMdiArea(pArea);
}

BOOL CDocTemplate::SaveAllModified()
{
    POSITION position = GetFirstDocPosition();
    while (position != nullptr) {
        // Nothing is rolled back: if the user cancels at the second of three documents, the first
        // may already be saved and the third is never asked about.
        if (!GetNextDoc(position)->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    POSITION position = GetFirstDocPosition();
    while (position != nullptr) {
        // Closing may delete the document and its list node: step first.
        CDocument* pDoc = GetNextDoc(position);
        // No question about unsaved changes is asked here; a caller that cares must run
        // SaveAllModified first.
        pDoc->OnCloseDocument();
    }
}

void CDocTemplate::OnIdle()
{
    POSITION position = GetFirstDocPosition();
    while (position != nullptr)
        GetNextDoc(position)->OnIdle();
}

} // namespace ov
