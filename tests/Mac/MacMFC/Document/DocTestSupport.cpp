/*
 * Builds the surroundings in which the document tests run: small document, view and frame classes
 * backed by real Qt widgets, a manager with scripted prompts, and the fixture that connects them
 * to the application object. Templates create documents and frames through their runtime classes;
 * the frame's Load then makes the view and attaches it to the document. Documents and frames enter
 * a static live set on construction and leave it on destruction, and TearDown checks both sets for
 * leftovers. SetUp has to install the windows object and the manager before templates are added.
 */
#include "Mac/MacMFC/Document/DocTestSupport.h"

#include "Mac/MacMFC/ArchiveException.h"
#include "Mac/MacMFC/Document/CreateContext.h"
#include "Mac/MacMFC/FileException.h"
#include "Mac/MacMFC/IO/Archive.h"
#include "Mac/MacMFC/IO/File.h"
#include "Mac/MacMFC/Try.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QMdiSubWindow>

namespace ov {
namespace test {

// These macros supply the runtime classes through which objects are created by class pointer. The
// second argument names the base, which is how IsKindOf finds a parent class.
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
IMPLEMENT_DYNCREATE(CMidiTestDoc, CTestDoc)
IMPLEMENT_DYNCREATE(CTestView, CWnd)
IMPLEMENT_DYNCREATE(CTestFrame, CWnd)
IMPLEMENT_DYNCREATE(CFailingFrame, CTestFrame)

std::set<CTestDoc*> CTestDoc::s_live;
std::set<CTestFrame*> CTestFrame::s_live;

namespace {

// Saves that are no Save As report with the framework's save prompt.
constexpr UINT kFailedToSavePrompt = 61704;

} // namespace

CTestDoc::CTestDoc()
{
    s_live.insert(this);
}

CTestDoc::~CTestDoc()
{
    s_live.erase(this);
}

// Loads the whole file as raw bytes; a file with "midi bytes" gives a content of length 10. The
// call is counted before a requested error is thrown, so failed loads count too.
void CTestDoc::Serialize(CArchive& ar)
{
    ++m_nSerializeCalls;
    if (m_nLoadError != 0)
        AfxThrowArchiveException(m_nLoadError);
    const auto length = static_cast<UINT>(ar.GetFile()->GetLength());
    // Read fills the buffer directly, so it must have its full size beforehand.
    m_content.resize(static_cast<int>(length));
    ar.Read(m_content.data(), length);
}

BOOL CTestDoc::OnSaveDocument(LPCSTR lpszPathName)
{
    // Recorded before the file is opened, so failed attempts appear as well.
    m_savedPaths.emplace_back(lpszPathName);
    CFileException fileException;
    CFile* pFile = GetFile(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive,
                           &fileException);
    if (pFile == nullptr) {
        ReportSaveLoadException(lpszPathName, &fileException, TRUE, kFailedToSavePrompt);
        return FALSE;
    }
    // The file must be released exactly once. The flag is set before ReleaseFile is called, so an
    // exception from that call does not lead to a second release in the handler. With m_bFailWrite
    // only half the content is written, 5 of 10 bytes, before the disk-full error.
    bool bReleased = false;
    TRY
    {
        pFile->Write(m_content.constData(), static_cast<UINT>(m_content.size() / (m_bFailWrite ? 2 : 1)));
        if (m_bFailWrite)
            AfxThrowFileException(CFileException::diskFull, -1, lpszPathName);
        // Released whether or not putting the new version in place works.
        bReleased = true;
        ReleaseFile(pFile, FALSE);
    }
    CATCH_ALL(e)
    {
        if (!bReleased)
            ReleaseFile(pFile, TRUE);
        ReportSaveLoadException(lpszPathName, e, TRUE, kFailedToSavePrompt);
        return FALSE;
    }
    END_CATCH_ALL
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CTestView::CreateWidget(QWidget* parent, const CRect& rect, DWORD, LPCSTR, UINT)
{
    auto* widget = new QWidget(parent);
    widget->setGeometry(rect.ToQRect());
    SetOuterWidget(widget);
    return TRUE;
}

CTestFrame::CTestFrame()
{
    s_live.insert(this);
}

CTestFrame::~CTestFrame()
{
    s_live.erase(this);
}

BOOL CTestFrame::CreateWidget(QWidget*, const CRect& rect, DWORD, LPCSTR, UINT)
{
    auto* subWindow = new QMdiSubWindow;
    subWindow->setGeometry(rect.ToQRect());
    SetOuterWidget(subWindow);
    return TRUE;
}

// The id and style are stored first, so they can be read even if creation fails. A context without
// a view class still gives a valid frame, only without a view.
BOOL CTestFrame::Load(UINT nIDResource, DWORD dwStyle, CCreateContext* pContext)
{
    m_nIDResource = nIDResource;
    m_dwLoadStyle = dwStyle;
    if (!CreateEx(0, nullptr, "frame", dwStyle, 0, 0, 200, 100, nullptr, 0, pContext))
        return FALSE;
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return TRUE;
    auto* pView = dynamic_cast<CTestView*>(pContext->m_pNewViewClass->CreateObject());
    if (pView == nullptr
        || !pView->Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 100, 50), this, 0xE900, pContext)) {
        delete pView;
        return FALSE;
    }
    // From here the frame owns the view and deletes it in DestroyWindow.
    m_views.push_back(pView);
    if (pContext->m_pCurrentDoc != nullptr)
        pContext->m_pCurrentDoc->AddView(AsView(pView));
    return TRUE;
}

// Views leave their document before they are deleted, so it keeps no dangling pointers. The frame
// then deletes itself: it must live on the heap, and callers may not touch it afterwards.
BOOL CTestFrame::DestroyWindow()
{
    for (CTestView* pView : m_views) {
        if (pView->m_pDocument != nullptr)
            pView->m_pDocument->RemoveView(AsView(pView));
        pView->DestroyWindow();
        delete pView;
    }
    m_views.clear();
    const BOOL bDestroyed = CWnd::DestroyWindow();
    delete this;
    return bDestroyed;
}

void CTestDocumentWindows::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDocument, BOOL bMakeVisible)
{
    // The frame is shown before the counts are updated, because MFC numbers only visible frames.
    CTestFrame* pTestFrame = FromFrame(pFrame);
    if (bMakeVisible)
        pTestFrame->GetSafeHwnd()->show();
    if (pDocument != nullptr)
        pDocument->UpdateFrameCounts();
    UpdateFrameTitle(pFrame, TRUE);
}

BOOL CTestDocManager::DoPromptFileName(CString& rFileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                       CDocTemplate* pTemplate)
{
    m_prompts.push_back({std::string(rFileName), nIDSTitle, lFlags, bOpenFileDialog, pTemplate});
    // An empty script acts like a cancelled dialog: the name is cleared and the result is FALSE.
    if (m_answers.empty()) {
        rFileName.Empty();
        return FALSE;
    }
    rFileName = m_answers.front().c_str();
    m_answers.pop_front();
    return TRUE;
}

void DocumentFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_app.Reset();
    AfxSetDocumentWindows(&m_windows);
    // Frames show inside the main window's area.
    m_windows.m_area.show();
    m_pManager = new CTestDocManager;
    m_app.m_pDocManager = m_pManager;
}

void DocumentFixture::TearDown()
{
    // Documents are closed while their templates still exist, since deleting the manager deletes
    // the templates.
    m_pManager->CloseAllDocuments(FALSE);
    delete m_pManager;
    m_app.m_pDocManager = nullptr;
    AfxSetDocumentWindows(nullptr);
    // No event loop runs here, so widgets waiting for deferred deletion are destroyed explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(CTestDoc::s_live.empty()) << "a document outlived its template";
    EXPECT_TRUE(CTestFrame::s_live.empty()) << "a frame outlived its document";
    // Loops over a copy, because each delete erases the document from s_live.
    for (CTestDoc* pDoc : std::set<CTestDoc*>(CTestDoc::s_live))
        delete pDoc;
}

CMultiDocTemplate* DocumentFixture::AddTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                                const CRuntimeClass* pFrameClass)
{
    auto* pTemplate = new CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, RUNTIME_CLASS(CTestView));
    m_app.AddDocTemplate(pTemplate);
    return pTemplate;
}

CString DocumentFixture::PathOf(const char* name) const
{
    return CString(m_dir.filePath(QString::fromUtf8(name)));
}

CString DocumentFixture::WriteFile(const char* name, const QByteArray& content) const
{
    const CString path = PathOf(name);
    QFile file(path.ToQString());
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    // The QFile destructor closes the file, so the content is written out before the caller uses
    // the path.
    return path;
}

QByteArray DocumentFixture::ReadFile(const CString& path)
{
    QFile file(path.ToQString());
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList DocumentFixture::Entries() const
{
    // Hidden and system files are included so that leftovers of a save show up; folders are not
    // listed.
    return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace test
} // namespace ov
