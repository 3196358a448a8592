// The main frame's own commands, the start-up offers and dropped files, in
// the started program with the score template over text documents.

#include "UI/Frames/MainFrame.h"

#include "ApplicationProperties.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/DocManager.h"
#include "Document/Orvella4DocSeams.h"
#include "MIDI/Model/Midi.h"
#include "Orvella4.h"
#include "QtKit/Palettes/BlueTabBar.h"
#include "UI/ActionRegistry.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "NotImplementedMode.h"
#include "OpenDocumentSupport.h"
#include "StartupOffers.h"
#include "TaskEventScope.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

COrvella4App& FrameApp()
{
    return *static_cast<COrvella4App*>(AfxGetApp());
}

class MainFrameCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Every start-up adds the document templates: each case starts with
        // none.
        delete FrameApp().m_pDocManager;
        FrameApp().m_pDocManager = nullptr;
        // The first case of a process ends the static registration of
        // templates; else the templates below would wait in its list and
        // come back in the next case's manager.
        ASSERT_TRUE(FrameApp().InitApplication());
        m_pTemplates = std::make_unique<test::TemplateScope>(FrameApp(), std::initializer_list<UINT>{129});
        // Before InitInstance, which would otherwise show the offers as modal dialogs and wait for
        // an answer.
        test::SwitchOffStartupOffers(FrameApp());
        ASSERT_TRUE(FrameApp().InitInstance());
        m_pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        ASSERT_NE(m_pFrame, nullptr);
        // Lets the work that start-up has posted run now, so that it does not fall into the case.
        QCoreApplication::processEvents();
        // The list of files read is static and shared by all cases; emptied here, it holds what
        // the case itself opens.
        test::CTextFileDoc::s_reads.clear();
    }
    void TearDown() override
    {
        m_pTemplates.reset();
        // Looked up anew and not taken from m_pFrame. Deleting null does nothing, so this also
        // works when SetUp stopped before there was a frame.
        delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        delete FrameApp().m_pDocManager;
        FrameApp().m_pDocManager = nullptr;
    }

    // Writes the file and gives its canonical path.
    std::string WriteFile(const char* name)
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The content is the file's own name, as the tests look only at which paths are read.
        file.write(name);
        file.close();
        // A temporary directory may lie behind a symbolic link. The canonical path resolves it, so
        // it can be compared with the paths that were read. It is empty for a file that does not
        // exist, hence after the write.
        return QFileInfo(file).canonicalFilePath().toStdString();
    }

    // Drops the URLs with the action; whether the frame took the drop.
    bool Drop(const QList<QUrl>& urls, Qt::DropAction action)
    {
        // The events keep a pointer to the data, so it has to outlive both of them.
        QMimeData data;
        data.setUrls(urls);
        // A drop is preceded by an enter event in Qt, and the two answers must agree: a frame that
        // accepts the drag must not refuse the drop.
        QDragEnterEvent enter(QPoint(10, 10), action, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_pFrame, &enter);
        QDropEvent drop(QPointF(10, 10), action, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_pFrame, &drop);
        EXPECT_EQ(enter.isAccepted(), drop.isAccepted());
        return drop.isAccepted();
    }

    test::TaskEventScope m_taskEvents;
    QTemporaryDir m_dir;
    std::unique_ptr<test::TemplateScope> m_pTemplates;
    CMainFrame* m_pFrame = nullptr;
};

TEST_F(MainFrameCommandsTest, ADropOfLocalFilesOpensEachInOrderAfterTheDrop)
{
    const std::string first = WriteFile("First.enf");
    const std::string second = WriteFile("Second.enf");
    // The order is the reverse of the alphabet and of the files' creation, so sorting would show.
    // The remote address in the middle must be passed over without ending the list.
    const QList<QUrl> urls{QUrl::fromLocalFile(QString::fromStdString(second)),
                           QUrl("https://example.org/remote.enf"),
                           QUrl::fromLocalFile(QString::fromStdString(first))};
    EXPECT_TRUE(Drop(urls, Qt::CopyAction));
    // The drop only notes the files; the next round of events opens them, which leaves the source
    // of the drag free to finish first.
    EXPECT_TRUE(test::CTextFileDoc::s_reads.empty()) << "opened once the drop is over";
    QCoreApplication::processEvents();
    EXPECT_EQ(test::CTextFileDoc::s_reads, (std::vector<std::string>{second, first}));
}

TEST_F(MainFrameCommandsTest, AMovedDropIsRefusedAndAnEmptyOneOpensNothing)
{
    const std::string path = WriteFile("Moved.enf");
    // With a move the source might delete its file after the drop, so the action alone decides
    // although the file is a valid one.
    EXPECT_FALSE(Drop({QUrl::fromLocalFile(QString::fromStdString(path))}, Qt::MoveAction));
    // The answer is left unchecked: what counts is that an empty list opens nothing.
    Drop({}, Qt::CopyAction);
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::CTextFileDoc::s_reads.empty());
}

// A step that ticks the offer's check box and then opens the file, as a
// drop or the command server would while the offer is shown.
test::ModalDriver::Step TickAndOpen(const std::string& path, bool* shown)
{
    return [path, shown](QWidget* modal) {
        *shown = true;
        // The tick comes before the opening, because opening the file ends the dialog that holds
        // the box.
        modal->findChild<QCheckBox*>(QStringLiteral("checkBox1"))->click();
        FrameApp().OpenDocumentFile(path.c_str());
    };
}

TEST_F(MainFrameCommandsTest, OpeningAFileEndsAnOfferWithCancelAndATickStillSilencesIt)
{
    // In this mode a command that is not implemented writes a warning. The name in yesAction would
    // appear there if Yes had run.
    const test::NotImplementedMode mode("warn");
    const std::string path = WriteFile("Opened.enf");
    struct Case {
        UINT setting;
        std::function<void(CMainFrame&)> offer;
        const char* yesAction;
    };
    const Case cases[] = {
        {kSettingOfferShortcutMap, [](CMainFrame& frame) { frame.OfferShortcutMap(); }, "OnQuickKeysMap"},
        {kSettingOfferUserGuide, [](CMainFrame& frame) { frame.OfferUserGuide(); }, "OnHelpUsingOrvellaOffline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yesAction);
        // The second round opens the same path again. A document still open would just be brought
        // to the front and not read, and the count of one below would fail.
        FrameApp().CloseAllDocuments(TRUE);
        test::CTextFileDoc::s_reads.clear();
        FrameApp().SetBool(c.setting, true);
        bool shown = false;
        testing::internal::CaptureStderr();
        {
            // The inner block ends the driver before the captured text is fetched, so the output
            // of the whole dialog is in it.
            test::ModalDriver driver({TickAndOpen(path, &shown)});
            c.offer(*m_pFrame);
            // The driver clicks neither button, so a dialog that did not end by itself would show
            // up here as stalled.
            EXPECT_FALSE(driver.Stalled());
        }
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(shown);
        EXPECT_EQ(test::CTextFileDoc::s_reads.size(), 1u) << "the file opened";
        EXPECT_EQ(warnings.find(c.yesAction), std::string::npos) << "Cancel runs nothing";
        // The setting follows the tick even though the dialog ended with Cancel.
        EXPECT_FALSE(FrameApp().GetBool(c.setting)) << "the tick turned the offer off";

        shown = false;
        // This step merely notes that a dialog came up. With the setting off the offer must return
        // at once, so the step stays unused.
        test::ModalDriver driver({[&shown](QWidget*) { shown = true; }});
        c.offer(*m_pFrame);
        EXPECT_FALSE(shown) << "an offer turned off is not shown";
    }
}

TEST_F(MainFrameCommandsTest, YesOnAnOfferRunsItsActionAndKeepsItOn)
{
    FrameApp().SetBool(kSettingOfferUserGuide, true);
    QString told;
    {
        // Two dialogs in a row: the first step accepts the offer, the second answers the message
        // box that its action brings up.
        test::ModalDriver driver({[](QWidget* modal) {
                                      modal->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                                          ->button(QDialogButtonBox::Ok)
                                          ->click();
                                  },
                                  test::AnswerMessageBox(&told)});
        GetActionRegistry()->FindAction(ID_OFFER_USER_GUIDE)->trigger();
        EXPECT_TRUE(driver.Finished());
    }
    // The message that the manual is missing serves as proof that the action behind Yes ran.
    EXPECT_TRUE(told.startsWith("Manual not found in ")) << "the user guide was looked for: " << told.toStdString();
    // Without a tick the answer Yes leaves the setting alone, so the offer comes again.
    EXPECT_TRUE(FrameApp().GetBool(kSettingOfferUserGuide));
}

TEST_F(MainFrameCommandsTest, EchoAndTabbedViewFlipTheirSettingsAndChecks)
{
    const test::NotImplementedMode mode("ignore");
    OVQtAction* echo = GetActionRegistry()->FindAction(ID_MIDI_ECHO);
    ASSERT_NE(echo, nullptr);
    // The setting may have either value at the start, so the checks compare with it; two triggers
    // bring it back.
    const bool before = FrameApp().GetBool(kSettingMidiEcho);
    echo->trigger();
    EXPECT_NE(FrameApp().GetBool(kSettingMidiEcho), before);
    // Checked without a call of UpdateAllActions: triggering has to renew the check mark by
    // itself.
    EXPECT_EQ(echo->isChecked(), !before);
    echo->trigger();
    EXPECT_EQ(FrameApp().GetBool(kSettingMidiEcho), before);
    EXPECT_EQ(echo->isChecked(), before);

    OVQtAction* vst = GetActionRegistry()->FindAction(ID_VST_EDITOR);
    ASSERT_NE(vst, nullptr);
    EXPECT_FALSE(vst->isEnabled()) << "no software-instrument device";
    // Only the presence of an action is asked for these. UINT{} gives the bare numbers the type of
    // the named ones, since the elements of a braced list must agree in type.
    for (UINT id : {ID_TOGGLE_MINI_CONSOLE, ID_PLAYBACK_SETUP, ID_TASK_WINDOW, ID_MIDI_PANIC, ID_JUKEBOX,
                    ID_FOCUS_TOOL_SEARCH, UINT{1171}, UINT{1172}, UINT{1173}})
        EXPECT_NE(GetActionRegistry()->FindAction(id), nullptr) << id;
}

// A console that shows a model and keeps the hints it hears.
class HintedConsole : public IDocMidiConsole {
public:
    CMidi* GetShownModel() const override { return shown; }
    void Notify(CMidi& model, int hint) override { hints.emplace_back(&model, hint); }

    CMidi* shown = nullptr;
    std::vector<std::pair<CMidi*, int>> hints;
};

TEST_F(MainFrameCommandsTest, PlaybackSetupRunsTheDeviceDialogThenShowsThePlaybackPage)
{
    // Starts on another page, so that the Playback page at the end can only come from the command.
    m_pFrame->GetTabBar()->SelectPage(CBlueTabBar::kPageInputOutput);
    CMidi model(nullptr);
    HintedConsole console;
    console.shown = &model;
    // Set before the trigger, since the command sends its hint to the console that is registered
    // at that moment.
    SetDocMidiConsole(&console);
    QString title;
    {
        test::ModalDriver driver({ [&title](QWidget* modal) {
            title = modal->windowTitle();
            // Cancel ends the dialog, and the page change and the hint must come all the same.
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        } });
        GetActionRegistry()->FindAction(ID_PLAYBACK_SETUP)->trigger();
    }
    // The console is a local object, so the global pointer is cleared before it goes.
    SetDocMidiConsole(nullptr);
    EXPECT_EQ(title.toStdString(), "Playback Setup");
    EXPECT_EQ(m_pFrame->GetTabBar()->GetCurrentPage(), CBlueTabBar::kPagePlayback);
    // One hint and no more, for the model that the console shows.
    ASSERT_EQ(console.hints.size(), 1u);
    EXPECT_EQ(console.hints[0], std::make_pair(&model, 18)) << "the console's programs";
}

} // namespace
} // namespace ov
