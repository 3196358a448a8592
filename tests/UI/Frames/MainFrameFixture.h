#pragma once

// A loaded main frame over window settings of the test's own; the frame is
// deleted after each test. Suites of the main frame derive from it.

#include "UI/Frames/MainFrame.h"

#include "ApplicationProperties.h"
#include "Mac/MacMFC/Frames/MDIChildWnd.h"
#include "QtKit/Views/OVQtMdiArea.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QMdiSubWindow>

namespace ov {

class MainFrameFixture : public testing::Test {
protected:
    static constexpr UINT kMainMenuBar = 128;
    static constexpr UINT kScoreMenuBar = 129;
    static constexpr DWORD kMainFrameStyle = 0xCF8000;

    void SetUp() override
    {
        m_savedOwner = GetAppPropertiesOwner();
        RegisterApplicationPropertiesExtra(m_settings);
        m_settings.ResetToDefaults();
        GetAppPropertiesOwner() = &m_settings;
        m_pFrame = NewFrame();
    }
    void TearDown() override
    {
        delete m_pFrame.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GetAppPropertiesOwner() = m_savedOwner;
    }

    static CMainFrame* NewFrame()
    {
        auto* pFrame = new CMainFrame;
        EXPECT_TRUE(pFrame->LoadFrame(kMainMenuBar, kMainFrameStyle, nullptr, nullptr));
        pFrame->resize(1000, 800);
        return pFrame;
    }

    // A shown document window in the area whose menus are those of the id.
    CMDIChildWnd* OpenChild(const char* title, UINT nIDMenu)
    {
        auto* pChild = new CMDIChildWnd;
        EXPECT_TRUE(pChild->Create(nullptr, title, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), m_pFrame,
                                   nullptr, 0, nullptr));
        pChild->m_nIDHelp = nIDMenu;
        auto* pSubWindow = qobject_cast<QMdiSubWindow*>(pChild->GetSafeHwnd());
        m_pFrame->GetMdiArea()->addSubWindow(pSubWindow);
        pSubWindow->show();
        m_pFrame->GetMdiArea()->setActiveSubWindow(pSubWindow);
        return pChild;
    }

    IPropertiesOwner m_settings;
    IPropertiesOwner* m_savedOwner = nullptr;
    QPointer<CMainFrame> m_pFrame;
};

} // namespace ov
