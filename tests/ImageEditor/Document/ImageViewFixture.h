/*
 * Prepares a live main frame, a fake host and a document template, and gives view tests a single
 * call, Open, that turns page records into a shown image window. Open fills the document before
 * the frame exists, runs the initial update and then resizes the window until the client area has
 * a fixed size, so that tests can use literal client coordinates. TearDown undoes this in reverse:
 * documents first, then the template, the host and the main frame.
 */
#pragma once

// A loaded main frame with page-image documents opened in image windows
// (CImageFrame over a view of the suite's class, 400 x 300 client pixels);
// the host of image documents is a fake that counts and answers. Documents
// still open are closed after each case.

#include "ImageEditor/Document/ImageDoc.h"
#include "ImageEditor/Document/ImageFrame.h"
#include "ImageEditor/Document/ImageView.h"
#include "Mac/MacMFC/Document/MultiDocTemplate.h"
#include "UI/Frames/MainFrameFixture.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QMdiSubWindow>

#include <initializer_list>
#include <memory>

namespace ov {

// A test sets addsDocument to choose the answer of RecognizeFile, and reads the path and the
// counters afterwards.
class FakeImageHost : public IImageDocumentHost {
public:
    void ShowPageImageTools() override { ++toolsShown; }
    void CloseTaskWindow() override { ++taskWindowClosed; }
    bool RecognizeFile(const CString& path) override
    {
        recognized = path;
        return addsDocument;
    }
    bool PressLineWidthButton(CPoint*) override { return false; }
    void ReleaseLineWidthButton() override {}

    int toolsShown = 0;
    int taskWindowClosed = 0;
    CString recognized;
    bool addsDocument = false;
};

// A derived suite can pass the runtime class of another view; the template creates the views from
// it, so that class has to support dynamic creation.
class ImageViewFixture : public MainFrameFixture {
protected:
    explicit ImageViewFixture(const CRuntimeClass* viewClass = RUNTIME_CLASS(CImageView)) : m_viewClass(viewClass) {}

    void SetUp() override
    {
        MainFrameFixture::SetUp();
        SetImageDocumentHost(&m_host);
        m_pFrame->show();
        m_template = std::make_unique<CMultiDocTemplate>(130, RUNTIME_CLASS(CImageDoc), RUNTIME_CLASS(CImageFrame),
                                                         m_viewClass);
    }
    void TearDown() override
    {
        // Closing a document takes it out of the template's list, so the first position is fetched
        // anew each round instead of being carried on.
        while (m_template->GetFirstDocPosition() != nullptr) {
            POSITION position = m_template->GetFirstDocPosition();
            m_template->GetNextDoc(position)->OnCloseDocument();
        }
        m_template.reset();
        SetImageDocumentHost(nullptr);
        MainFrameFixture::TearDown();
    }

    // Handling one event can post further ones, so the queue is worked through more than once.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // A document of the pages (taken over) in a shown window; its view.
    CImageView* Open(std::initializer_list<ImageRecord*> pages)
    {
        auto* document = new CImageDoc;
        for (ImageRecord* page : pages)
            EXPECT_TRUE(document->AddPage(page));
        m_template->AddDocument(document);
        CFrameWnd* frame = m_template->CreateNewFrame(document, nullptr);
        EXPECT_NE(frame, nullptr);
        // Fatal gtest assertions need a function returning void, so failures here return nullptr
        // and the caller asserts on it.
        if (frame == nullptr)
            return nullptr;
        m_template->InitialUpdateFrame(frame, document);
        auto* subWindow = qobject_cast<QMdiSubWindow*>(frame->GetSafeHwnd());
        subWindow->showNormal();
        auto* view = dynamic_cast<CImageView*>(frame->GetActiveView());
        EXPECT_NE(view, nullptr);
        if (view == nullptr)
            return nullptr;
        QWidget* viewport = qobject_cast<QAbstractScrollArea*>(view->GetSafeHwnd())->viewport();
        // The window grows by what the viewport lacks: at 380 x 270 it gains 20 and 30. Scroll
        // bars may come or go with a resize, hence a few attempts instead of one.
        for (int i = 0; i < 4 && viewport->size() != QSize(400, 300); ++i) {
            const QSize now = viewport->size();
            subWindow->resize(subWindow->width() + 400 - now.width(), subWindow->height() + 300 - now.height());
            Settle();
        }
        EXPECT_EQ(viewport->size(), QSize(400, 300));
        return view;
    }

    FakeImageHost m_host;
    const CRuntimeClass* m_viewClass;
    std::unique_ptr<CMultiDocTemplate> m_template;
};

} // namespace ov
