#pragma once

// The started program, offscreen, with one score window open on a saved
// score of two staves over sixteen lines (two pages), unless the case
// adjusts the new score: its frame, its splitter and its two panes. The
// program starts once a suite; every case ends with the documents closed,
// and the suite with the main window and the document manager gone.

#include "Document/Orvella4Doc.h"
#include "Orvella4.h"
#include "UI/EmfFrm.h"
#include "UI/Frames/MainFrame.h"
#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/DocManager.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Frames/MdiKitServices.h"
#include "QtKit/GlobalEventFilter.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Score.h"
#include "StartupOffers.h"
#include "UI/RecordingCmdUI.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QSplitter>

#include <vector>

namespace ov {
namespace test {

class ScoreWindowFixture : public testing::Test {
protected:
    static COrvella4App& App() { return *static_cast<COrvella4App*>(AfxGetApp()); }

    // The program starts once for the suite: its cases need a started
    // program, not a fresh start each, and each ends with its documents
    // closed. A suite whose cases check the main window's first state starts
    // it for each case (StartsEachCase).
    static void TearDownTestSuite() { Stop(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        if (!s_bStarted) {
            delete App().m_pDocManager;
            App().m_pDocManager = nullptr;
            ASSERT_TRUE(App().InitApplication());
            s_bStarted = true;
            SwitchOffStartupOffers(App());
            ASSERT_TRUE(App().InitInstance());
        }
        ASSERT_NE(dynamic_cast<CMainFrame*>(AfxGetMainWnd()), nullptr) << "a case before closed the main window";
        QCoreApplication::instance()->installEventFilter(&m_tasks);

        // New windows keep their own placement while the case runs.
        m_nSavedArrangement = App().GetInt(kSettingMdiArrangement);
        App().SetInt(kSettingMdiArrangement, -1);
        CNewScoreParams params;
        params.staffCount = 2;
        params.lineCount = 16;
        AdjustNewScore(params);
        CScore score;
        ASSERT_TRUE(score.CreateFromParams(nullptr, params,
                                           std::vector<SNewStaffSetup>(static_cast<size_t>(params.staffCount)),
                                           CPageTemplateList()));
        const QString path = m_dir.filePath("two-pages.enf");
        CENFWriter writer(path.toUtf8().constData());
        ASSERT_TRUE(score.Save(writer, false) && writer.SaveToFile());

        m_pDocument = dynamic_cast<COrvella4Doc*>(App().GetTemplate(1)->OpenDocumentFile(path.toUtf8().constData()));
        ASSERT_NE(m_pDocument, nullptr);
        POSITION position = m_pDocument->GetFirstViewPosition();
        CView* pView = m_pDocument->GetNextView(position);
        ASSERT_NE(pView, nullptr);
        m_pFrame = dynamic_cast<CEMFFrame*>(pView->GetParentFrame());
        ASSERT_NE(m_pFrame, nullptr);
        m_pSubWindow = qobject_cast<QMdiSubWindow*>(m_pFrame->GetSafeHwnd());
        ASSERT_NE(m_pSubWindow, nullptr);
        m_bOpenedMaximised = m_pSubWindow->isMaximized();
        m_pSubWindow->showNormal();
        m_pSubWindow->resize(900, 700);
        Settle();
    }
    void TearDown() override
    {
        App().SetInt(kSettingMdiArrangement, m_nSavedArrangement);
        App().CloseAllDocuments(TRUE);
        QCoreApplication::instance()->removeEventFilter(&m_tasks);
        if (StartsEachCase())
            Stop();
    }

    // Whether each case starts the program afresh.
    virtual bool StartsEachCase() const { return false; }
    // Leaves no documents, no main window and no document manager.
    static void Stop()
    {
        if (!s_bStarted)
            return;
        if (App().m_pDocManager != nullptr)
            App().CloseAllDocuments(TRUE);
        delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        delete App().m_pDocManager;
        App().m_pDocManager = nullptr;
        s_bStarted = false;
    }

    // A case may change the new score before it is saved and opened.
    virtual void AdjustNewScore(CNewScoreParams& /*params*/) {}

    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    CEMFSplitter& Splitter() { return m_pFrame->GetSplitter(); }
    QSplitter* SplitterWidget() { return qobject_cast<QSplitter*>(Splitter().GetSafeHwnd()); }
    COrvella4View* Pane(int row, int col) { return dynamic_cast<COrvella4View*>(Splitter().GetPane(row, col)); }

    static inline bool s_bStarted = false;
    GlobalEventFilter m_tasks;
    QTemporaryDir m_dir;
    COrvella4Doc* m_pDocument = nullptr;
    CEMFFrame* m_pFrame = nullptr;
    QMdiSubWindow* m_pSubWindow = nullptr;
    // Whether the window came up maximised, before the fixture sized it.
    bool m_bOpenedMaximised = false;
    int m_nSavedArrangement = 0;
};

// The same window with its score pane (the lower pane) and its controller.
class ScorePaneFixture : public ScoreWindowFixture {
protected:
    void SetUp() override
    {
        ScoreWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pScore = Pane(1, 0);
        ASSERT_NE(m_pScore, nullptr);
        ASSERT_NE(m_pScore->GetContext(), nullptr);
    }

    COrvella4View* m_pScore = nullptr;
};

} // namespace test
} // namespace ov
