#pragma once

// The started program with its six document templates and no document, for
// the cases of the application's commands: each case starts from a fresh
// document manager and ends with the documents closed, the main window and
// the manager gone. The score folder is a temporary folder of the case.

#include "ApplicationProperties.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/DocManager.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Orvella4.h"
#include "QtKit/GlobalEventFilter.h"
#include "UI/Frames/MainFrame.h"

#include "StartupOffers.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

namespace ov::test {

inline COrvella4App& StartedApp()
{
    return *static_cast<COrvella4App*>(AfxGetApp());
}

class StartedProgram : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A case whose event loop ended has run ExitInstance, after which
        // the application runs no task events: this filter runs them.
        QCoreApplication::instance()->installEventFilter(&m_tasks);
        delete StartedApp().m_pDocManager;
        StartedApp().m_pDocManager = nullptr;
        ASSERT_TRUE(StartedApp().InitApplication());
        SwitchOffStartupOffers(StartedApp());
        ASSERT_TRUE(StartedApp().InitInstance());
        StartedApp().SetString(kSettingLastScoreFolder, CString(m_dir.path()));
        StartedApp().m_dwAppFlags = 0;
    }
    void TearDown() override
    {
        StartedApp().CloseAllDocuments(TRUE);
        delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        delete StartedApp().m_pDocManager;
        StartedApp().m_pDocManager = nullptr;
        QCoreApplication::instance()->removeEventFilter(&m_tasks);
    }

    // The open documents of the template of the bit.
    static int DocumentCount(DWORD templateBit)
    {
        CDocTemplate* pTemplate = StartedApp().GetTemplate(templateBit);
        int count = 0;
        for (POSITION position = pTemplate->GetFirstDocPosition(); position != nullptr;) {
            if (pTemplate->GetNextDoc(position) != nullptr)
                ++count;
        }
        return count;
    }

    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    GlobalEventFilter m_tasks;
    QTemporaryDir m_dir;
};

} // namespace ov::test
