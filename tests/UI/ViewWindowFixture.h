#pragma once

// A loaded main frame with one document window (a child frame over a plain
// document) whose view is of the class the suite names; the window is
// shown normal so that a case can size its view. The document is closed
// after each case.

#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/MultiDocTemplate.h"
#include "UI/Frames/ChildFrame.h"

#include "UI/Frames/MainFrameFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QMdiSubWindow>

#include <memory>

namespace ov {

class ViewWindowFixture : public MainFrameFixture {
protected:
    explicit ViewWindowFixture(const CRuntimeClass* pViewClass) : m_pViewClass(pViewClass) {}

    void SetUp() override
    {
        MainFrameFixture::SetUp();
        m_pFrame->show();
        m_pTemplate = std::make_unique<CMultiDocTemplate>(129, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CChildFrame),
                                                          m_pViewClass);
        m_pDocument = new CDocument;
        m_pTemplate->AddDocument(m_pDocument);
        auto* pChild = dynamic_cast<CChildFrame*>(m_pTemplate->CreateNewFrame(m_pDocument, nullptr));
        ASSERT_NE(pChild, nullptr);
        m_pTemplate->InitialUpdateFrame(pChild, m_pDocument);
        m_pSubWindow = qobject_cast<QMdiSubWindow*>(pChild->GetSafeHwnd());
        ASSERT_NE(m_pSubWindow, nullptr);
        m_pSubWindow->showNormal();
        m_pWindowView = pChild->GetActiveView();
        ASSERT_NE(m_pWindowView, nullptr);
    }
    void TearDown() override
    {
        if (m_pDocument != nullptr)
            m_pDocument->OnCloseDocument();
        m_pTemplate.reset();
        MainFrameFixture::TearDown();
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QAbstractScrollArea* Area() const { return qobject_cast<QAbstractScrollArea*>(m_pWindowView->GetSafeHwnd()); }
    QWidget* Viewport() const { return Area()->viewport(); }
    // Sizes the document window so that the viewport has the size.
    void SetClientSize(int cx, int cy)
    {
        for (int i = 0; i < 4 && Viewport()->size() != QSize(cx, cy); ++i) {
            const QSize now = Viewport()->size();
            m_pSubWindow->resize(m_pSubWindow->width() + cx - now.width(),
                                 m_pSubWindow->height() + cy - now.height());
            Settle();
        }
        ASSERT_EQ(Viewport()->size(), QSize(cx, cy));
    }

    const CRuntimeClass* m_pViewClass;
    std::unique_ptr<CMultiDocTemplate> m_pTemplate;
    CDocument* m_pDocument = nullptr;
    QMdiSubWindow* m_pSubWindow = nullptr;
    CView* m_pWindowView = nullptr;
};

} // namespace ov
