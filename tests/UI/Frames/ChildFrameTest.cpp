/*
 * Opens child frames through a document template and compares their window titles: plain for one
 * frame, numbered for several frames of a document, cut when too long. NewDocument adds a titled
 * document to the template, and OpenFrame then makes a frame with a view for it, so they are
 * called in that order. TearDown closes the documents before the main frame goes.
 */
#include "UI/Frames/ChildFrame.h"

#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/MultiDocTemplate.h"
#include "UI/Frames/MainFrame.h"

#include "UI/BlankView.h"
#include "UI/Frames/MainFrameFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QMdiSubWindow>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::CBlankView;

std::string TitleOf(CFrameWnd* pFrame)
{
    return pFrame->GetSafeHwnd()->windowTitle().toStdString();
}

// A loaded main frame and a template whose frames are child frames; the
// documents are closed and the frame deleted after each case.
class ChildFrameTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        m_pFrame->show();
    }
    void TearDown() override
    {
        // Closing a document closes its frames too. They are children of the main frame, so this
        // comes before the base class deletes it.
        for (CDocument* pDocument : m_documents)
            pDocument->OnCloseDocument();
        MainFrameFixture::TearDown();
    }

    // A document of the title (closed by TearDown).
    CDocument* NewDocument(const QString& title)
    {
        auto* pDocument = new CDocument;
        pDocument->SetTitle(CString(title));
        // Ties the document to the template. It is not deleted here: closing it in TearDown ends
        // its life, so a test must not close it itself.
        m_template.AddDocument(pDocument);
        m_documents.push_back(pDocument);
        return pDocument;
    }
    // A shown child frame over a new view of the document.
    CChildFrame* OpenFrame(CDocument* pDocument)
    {
        auto* pFrame = dynamic_cast<CChildFrame*>(m_template.CreateNewFrame(pDocument, nullptr));
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. The null
        // goes on to the caller, which has to check it.
        EXPECT_NE(pFrame, nullptr);
        if (pFrame != nullptr)
            m_template.InitialUpdateFrame(pFrame, pDocument);
        return pFrame;
    }

    CMultiDocTemplate m_template{129, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CChildFrame),
                                 RUNTIME_CLASS(CBlankView)};
    std::vector<CDocument*> m_documents;
};

TEST_F(ChildFrameTest, IsCreatedByNameAsAnMdiChild)
{
    // Goes through the run-time class as a template does, which needs the class to be declared as
    // dynamically creatable.
    std::unique_ptr<CObject> pObject(RUNTIME_CLASS(CChildFrame)->CreateObject());
    ASSERT_NE(pObject, nullptr);
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)));
    EXPECT_STREQ(RUNTIME_CLASS(CChildFrame)->m_lpszClassName, "CChildFrame");
}

TEST_F(ChildFrameTest, OneFrameShowsTheDocumentTitle)
{
    CChildFrame* pFrame = OpenFrame(NewDocument("Sonata.enf"));
    ASSERT_NE(pFrame, nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(pFrame->GetSafeHwnd()), nullptr);
    EXPECT_EQ(TitleOf(pFrame), "Sonata.enf");
}

TEST_F(ChildFrameTest, TwoFramesOfOneDocumentAreNumbered)
{
    CDocument* pDocument = NewDocument("Sonata.enf");
    CChildFrame* pFirst = OpenFrame(pDocument);
    CChildFrame* pSecond = OpenFrame(pDocument);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    // The first frame had the plain title until the second opened, so opening a frame must also
    // renew the titles of its siblings.
    EXPECT_EQ(TitleOf(pFirst), "Sonata.enf:1");
    EXPECT_EQ(TitleOf(pSecond), "Sonata.enf:2");
}

TEST_F(ChildFrameTest, AFrameWithoutADocumentShowsItsOwnTitle)
{
    // No document and no template, so the title given to Create is all there is to show.
    auto* pFrame = new CChildFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "Loose", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), m_pFrame, nullptr, 0,
                               nullptr));
    pFrame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(TitleOf(pFrame), "Loose");
    // The frame deletes itself when its window is destroyed, so no delete follows.
    pFrame->DestroyWindow();
}

TEST_F(ChildFrameTest, ALongTitleIsCutAndLosesItsNumber)
{
    struct Case {
        int titleLength;
        std::string expected;
    };
    // The limit is 515 characters, number included. 513 + 2 for ":1" is 515 and just fits; 514 + 2
    // would be 516, so the number is dropped whole and no half of it remains; 600 is cut to 515.
    const Case cases[] = {
        {600, std::string(515, 'T')},
        {515, std::string(515, 'T')},
        {514, std::string(514, 'T')},
        {513, std::string(513, 'T') + ":1"},
    };
    for (const Case& c : cases) {
        CDocument* pDocument = NewDocument(QString(c.titleLength, 'T'));
        CChildFrame* pFirst = OpenFrame(pDocument);
        // A second frame makes a number due. With a single frame the shorter titles would say
        // nothing about losing it.
        ASSERT_NE(OpenFrame(pDocument), nullptr);
        ASSERT_NE(pFirst, nullptr);
        EXPECT_EQ(TitleOf(pFirst), c.expected) << c.titleLength;
    }
}

} // namespace
} // namespace ov
