#pragma once

// Stand-ins for the document tests: documents that read and write their
// content, a frame and a view built on plain windows, the document windows
// of the frame layer over them, a document manager whose file-name prompt
// answers from a script, and the fixture that installs them.

#include "Mac/MacMFC/Document/DocTestApp.h"

#include "Mac/MacMFC/Document/DocManager.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/DocumentWindows.h"
#include "Mac/MacMFC/Document/MultiDocTemplate.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMdiArea>

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace ov {
namespace test {

// A document whose content is the file's bytes.
class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    CTestDoc();
    ~CTestDoc() override;

    // Loading reads every byte (or raises the archive error m_nLoadError).
    void Serialize(CArchive& ar) override;
    // Writes m_content through GetFile; with m_bFailWrite the write fails
    // half-way and the file is abandoned. Failures are reported.
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;

    QByteArray m_content;
    int m_nLoadError = 0;
    bool m_bFailWrite = false;
    int m_nSerializeCalls = 0;
    std::vector<std::string> m_savedPaths;

    // The documents alive now.
    static std::set<CTestDoc*> s_live;
};

// A document of a second kind.
class CMidiTestDoc : public CTestDoc {
    DECLARE_DYNCREATE(CMidiTestDoc)
};

// A view: a plain child window that records its updates.
class CTestView : public CWnd {
    DECLARE_DYNCREATE(CTestView)
public:
    BOOL CreateWidget(QWidget* parent, const CRect& rect, DWORD, LPCSTR, UINT) override;

    CDocument* m_pDocument = nullptr;
    struct Update {
        CView* sender;
        LPARAM hint;
    };
    std::vector<Update> m_updates;
};

// A frame: a sub-window holding one view made from the creation context.
// Destroying it removes its views from their document and deletes them and
// the frame, as the frame layer does.
class CTestFrame : public CWnd {
    DECLARE_DYNCREATE(CTestFrame)
public:
    CTestFrame();
    ~CTestFrame() override;

    BOOL IsFrameWnd() const override { return TRUE; }
    BOOL CreateWidget(QWidget* parent, const CRect& rect, DWORD, LPCSTR, UINT) override;
    BOOL DestroyWindow() override;

    // Builds the widget and the first view; the view joins the context's
    // document.
    virtual BOOL Load(UINT nIDResource, DWORD dwStyle, CCreateContext* pContext);

    int m_nWindow = -1;
    UINT m_nIDResource = 0;
    DWORD m_dwLoadStyle = 0;
    int m_nTitleUpdates = 0;
    std::vector<CTestView*> m_views;

    // The frames alive now.
    static std::set<CTestFrame*> s_live;
};

// A frame whose loading fails.
class CFailingFrame : public CTestFrame {
    DECLARE_DYNCREATE(CFailingFrame)
public:
    BOOL Load(UINT, DWORD, CCreateContext*) override { return FALSE; }
};

inline CView* AsView(CTestView* pView)
{
    return reinterpret_cast<CView*>(pView);
}
inline CTestView* FromView(CView* pView)
{
    return reinterpret_cast<CTestView*>(pView);
}
inline CFrameWnd* AsFrame(CTestFrame* pFrame)
{
    return reinterpret_cast<CFrameWnd*>(pFrame);
}
inline CTestFrame* FromFrame(CFrameWnd* pFrame)
{
    return reinterpret_cast<CTestFrame*>(pFrame);
}

// The frame layer's document windows over the test frames and views, with
// an MDI area of its own.
class CTestDocumentWindows : public IDocumentWindows {
public:
    CWnd* GetViewWnd(CView* pView) override { return FromView(pView); }
    void SetViewDocument(CView* pView, CDocument* pDocument) override { FromView(pView)->m_pDocument = pDocument; }
    void UpdateView(CView* pView, CView* pSender, LPARAM lHint, CObject*) override
    {
        FromView(pView)->m_updates.push_back({pSender, lHint});
    }
    CFrameWnd* AsFrame(CObject* pObject) override { return test::AsFrame(dynamic_cast<CTestFrame*>(pObject)); }
    CWnd* GetFrameWnd(CFrameWnd* pFrame) override { return FromFrame(pFrame); }
    int GetWindowNumber(CFrameWnd* pFrame) override { return FromFrame(pFrame)->m_nWindow; }
    void SetWindowNumber(CFrameWnd* pFrame, int nWindow) override { FromFrame(pFrame)->m_nWindow = nWindow; }
    void UpdateFrameTitle(CFrameWnd* pFrame, BOOL) override { ++FromFrame(pFrame)->m_nTitleUpdates; }
    BOOL LoadFrame(CFrameWnd* pFrame, UINT nIDResource, DWORD dwStyle, CWnd*, CCreateContext* pContext) override
    {
        return FromFrame(pFrame)->Load(nIDResource, dwStyle, pContext);
    }
    // Shows the frame, numbers the document's frames and updates the title.
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDocument, BOOL bMakeVisible) override;
    QMdiArea* GetMDIArea() override { return &m_area; }
    void StyleFrameWidget(QWidget*) override { ++m_nStyled; }
    void ArrangeMdiArea(QMdiArea*) override { ++m_nArranged; }

    QMdiArea m_area;
    int m_nStyled = 0;
    int m_nArranged = 0;
};

// The file-name prompt answers from a script: each answer is the chosen
// name, or cancels when the script is empty.
class CTestDocManager : public CDocManager {
public:
    BOOL DoPromptFileName(CString& rFileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate) override;

    struct Prompt {
        std::string proposal;
        UINT titleId;
        DWORD flags;
        BOOL openDialog;
        CDocTemplate* pTemplate;
    };
    std::vector<Prompt> m_prompts;
    std::deque<std::string> m_answers;
};

// Installs the application's test document manager and the document
// windows; closes every document and deletes the templates afterwards.
class DocumentFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new template of the resource id, added to the application.
    CMultiDocTemplate* AddTemplate(UINT nIDResource, const CRuntimeClass* pDocClass = RUNTIME_CLASS(CTestDoc),
                                   const CRuntimeClass* pFrameClass = RUNTIME_CLASS(CTestFrame));
    // Writes the file in the test folder; returns its path.
    CString WriteFile(const char* name, const QByteArray& content) const;
    // The path of a name in the test folder.
    CString PathOf(const char* name) const;
    // The file's bytes; empty when it cannot be read.
    static QByteArray ReadFile(const CString& path);
    // The names in the test folder, sorted.
    QStringList Entries() const;

    CDocTestApp& m_app = CDocTestApp::Get();
    CTestDocumentWindows m_windows;
    CTestDocManager* m_pManager = nullptr;
    QTemporaryDir m_dir;
};

} // namespace test
} // namespace ov
