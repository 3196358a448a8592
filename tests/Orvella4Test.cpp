/*
 * Takes the application object through start-up, file opening, questions from worker threads and
 * closing, and checks what is left in the profile, the settings and on the screen. main makes the
 * one application object and the cases reach it through AfxGetApp, so its state carries over
 * unless something puts it back. SetUp empties the profile and drops the document manager;
 * TearDown closes the documents, then removes the main frame and the manager. A ModalDriver has to
 * exist before the call that shows a dialog, with its steps in the order the dialogs come. Queued
 * work runs when a case processes events or runs a loop.
 */
#include "Orvella4.h"

#include "ApplicationProperties.h"
#include "IntegrationMarker.h"
#include "LanguageManager.h"
#include "MIDI/Edits/MidiClipboard.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Views/MidiConsoleViewProxy.h"
#include "Mac/MacMFC/Threads/MacThread.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Mac/MacMFC/Windows/Wnd.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/DocManager.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/MultiDocTemplate.h"
#include "Mac/MacMFC/Frames/MDIChildWnd.h"
#include "Mac/MacMFC/Frames/MdiKitServices.h"
#include "QtKit/GlobalEventFilter.h"
#include "QtKit/Themes/LightTheme.h"
#include "SamplePageImages.h"
#include "UI/Frames/MainFrame.h"
#include "UI/TaskDlg.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "NewScoreDialogAnswer.h"
#include "OpenDocumentSupport.h"
#include "RunAllTests.h"
#include "StartupOffers.h"
#include "TaskEventScope.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <tiffio.h>

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// The arguments of the application object: one (the program) unless a test
// names a file. Qt reads them through the count's reference.
int g_appArgc = 1;
// Room for the program's name, one argument of a case and the closing null.
char* g_appArgv[3] = {};

// What libtiff complained of while the application object was made: the
// start-up hands the TIFF reader only files it can read.
std::vector<std::string> g_startupTiffErrors;

void KeepStartupTiffError(const char* module, const char* format, va_list arguments)
{
    char text[512];
    // A complaint longer than the buffer is cut to 511 characters and the closing zero.
    std::vsnprintf(text, sizeof(text), format, arguments);
    // A std::string cannot be made from a null pointer, so a missing module becomes empty text.
    g_startupTiffErrors.push_back(std::string(module != nullptr ? module : "") + ": " + text);
}

namespace ov {
namespace {

COrvella4App& App()
{
    return *static_cast<COrvella4App*>(AfxGetApp());
}

// The program's start-up and end. The cases share the one application
// object of the process: each starts from an empty profile and the
// settings' defaults.
class Orvella4AppTest : public testing::Test {
protected:
    void SetUp() override
    {
        QDir profile(qEnvironmentVariable("XDG_CONFIG_HOME"));
        ASSERT_FALSE(profile.path().isEmpty());
        ASSERT_TRUE(profile.removeRecursively());
        ASSERT_TRUE(profile.mkpath(QStringLiteral(".")));
        // Emptying the folder does not reach the values the application object already holds in
        // memory, so these are reset too.
        App().ResetToDefaults();
        test::SwitchOffStartupOffers(App());
        g_appArgc = 1;
        // Every start-up adds the document templates: each case starts with
        // none. The program's start calls InitApplication first, which ends
        // the static templates' time: a case run before any other would
        // otherwise build templates that no manager deletes.
        delete App().m_pDocManager;
        // Cleared at once, because TearDown also runs when SetUp stops at an assertion and would
        // otherwise delete the manager a second time.
        App().m_pDocManager = nullptr;
        ASSERT_TRUE(App().InitApplication());
    }
    // Ends as the started-program cases do, so that a later case of another
    // suite in the same process starts from no documents and no templates.
    void TearDown() override
    {
        // The documents close while their frame and templates still exist; the frame goes next and
        // the manager last. The manager is null if SetUp stopped before making one.
        if (App().m_pDocManager != nullptr)
            App().CloseAllDocuments(TRUE);
        delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        delete App().m_pDocManager;
        App().m_pDocManager = nullptr;
    }

    // The settings schema, so that a test can store values before start-up.
    static void DefineSettings()
    {
        // Cases that call this go on to InitInstance, so start-up has to accept settings that are
        // already defined.
        RegisterApplicationProperties(App());
        RegisterApplicationPropertiesExtra(App());
    }
};

// The messages of the shell's category while it lives, each with whether
// the main window was visible when it was logged.
class ShellMessages {
public:
    struct Message {
        QString text;
        bool afterMainWindow;
    };
    // Qt's handler is a plain function, so the list is static and still holds what an earlier
    // object recorded. It is emptied before the handler is installed, and two of these objects
    // must not overlap.
    ShellMessages() { s_messages.clear(), m_previous = qInstallMessageHandler(Record); }
    ~ShellMessages() { qInstallMessageHandler(m_previous); }
    const std::vector<Message>& Messages() const { return s_messages; }
    // Compares whole texts and gives the first match, or null. The pointer leads into the list, so
    // it is good only until the next message of the category is logged.
    const Message* Find(const QString& text) const
    {
        for (const Message& message : s_messages) {
            if (message.text == text)
                return &message;
        }
        return nullptr;
    }

private:
    static void Record(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        // Messages of other categories are dropped, not passed to the handler before, so they stay
        // unseen while the object lives.
        if (context.category == nullptr || std::strcmp(context.category, "ov.shell") != 0)
            return;
        // The frame may exist before it is shown, so both its presence and its visibility are
        // asked. The cast gives null when there is no main window.
        const QWidget* mainWindow = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        s_messages.push_back({text, mainWindow != nullptr && mainWindow->isVisible()});
    }
    static inline std::vector<Message> s_messages;
    QtMessageHandler m_previous;
};

TEST_F(Orvella4AppTest, StartsWithTheMainWindowAndEndsWhenItIsClosed)
{
    // SetUp has already called this once; a second call has to succeed as well.
    ASSERT_TRUE(App().InitApplication());
    ASSERT_TRUE(App().InitInstance());
    EXPECT_EQ(GetAppPropertiesOwner(), &App());
    auto* pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(pMainFrame, nullptr);
    EXPECT_TRUE(pMainFrame->isVisible());
    EXPECT_FALSE(pMainFrame->menuBar()->actions().isEmpty());
    EXPECT_NE(pMainFrame->GetMDIArea(), nullptr);

    // The zero timer fires only when Run turns its event loop, so the window closes from inside
    // the loop, and that close is what lets Run return.
    QTimer::singleShot(0, pMainFrame, [pMainFrame] { pMainFrame->close(); });
    App().Run();
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_FALSE(App().GetBinary(kSettingMainWindowPlacement).empty()) << "the placement is saved on closing";
}

TEST_F(Orvella4AppTest, OwnsTheLightThemeAndInstallsItsPalette)
{
    CTheme* theme = &GetCurrentTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme, App().GetTheme());
    EXPECT_NE(dynamic_cast<CLightTheme*>(theme), nullptr);
    const QPalette palette = QApplication::palette();
    // The three checks take one role from each of the active, inactive and disabled groups, so a
    // palette filled for one group alone fails.
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Highlight), theme->GetColor(TC_HIGHLIGHT));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Window), theme->GetColor(TC_WINDOW));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ToolTipText), theme->GetColor(TC_TOOLTIP_TEXT));
}

TEST_F(Orvella4AppTest, OwnsTheOneMidiClipboardOfTheRun)
{
    // Compares addresses: the free function and the application have to give the same object, not
    // two equal ones.
    EXPECT_EQ(GetAppMidiClipboard(), &App().GetMidiClipboard());
    EXPECT_TRUE(App().GetMidiClipboard().IsEmpty());
}

TEST_F(Orvella4AppTest, TheWindowIconIsTheLogo)
{
    const QPixmap icon = QApplication::windowIcon().pixmap(64, 64);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(64, 64));
}

TEST_F(Orvella4AppTest, StartingHandsTheTiffReaderNothingItCannotRead)
{
    // The list is complete before the first case, as main keeps the recording handler in place
    // only while the application object is made. The message after << is evaluated only on
    // failure, so front() is not called on an empty list.
    EXPECT_TRUE(g_startupTiffErrors.empty()) << g_startupTiffErrors.front();
}

TEST_F(Orvella4AppTest, KaraokeColoursAreOptionsWithVisibleDefaults)
{
    ASSERT_TRUE(App().InitInstance());
    CTheme* theme = &GetCurrentTheme();
    ASSERT_NE(theme, nullptr);
    // White, with all three colour bytes full. The text colour is only required to differ from it,
    // so that the text can be seen.
    EXPECT_EQ(theme->GetColorSetting(kColorSettingKaraokeBackground), 0x00FFFFFFu);
    EXPECT_NE(theme->GetColorSetting(kColorSettingKaraokeText), theme->GetColorSetting(kColorSettingKaraokeBackground));
    // Three different bytes, so a swap of colour channels on the way to the option would show.
    theme->SetColorSetting(kColorSettingKaraokeSung, 0x00010203);
    EXPECT_EQ(App().GetOptionDword(1446), 0x00010203u);
    delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

TEST_F(Orvella4AppTest, SettingsOfTheWindowsAreDefinedWithTheirDefaults)
{
    // The profile is empty here, so the values below are defaults and not leftovers of an earlier
    // case.
    ASSERT_TRUE(App().InitInstance());
    EXPECT_FALSE(App().GetBool(kSettingMdiTabbed));
    EXPECT_EQ(App().GetInt(kSettingMdiArrangement), kMdiColumns);
    EXPECT_TRUE(App().GetBinary(kSettingMainWindowPlacement).empty());
    auto* pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(pMainFrame, nullptr);
    EXPECT_TRUE(pMainFrame->isMaximized()) << "without a saved placement the window opens maximised";
    delete pMainFrame;
}

// A step that records the modal widget's title and closes it.
test::ModalDriver::Step RecordTitleAndClose(std::vector<QString>* titles)
{
    // The step keeps the pointer, so the list has to outlive the driver that runs it.
    return [titles](QWidget* modal) {
        titles->push_back(modal->windowTitle());
        modal->close();
    };
}

// A step that shows the language in the language dialog and presses OK.
test::ModalDriver::Step ChooseLanguage(const QString& language, std::vector<QString>* titles)
{
    // The language is held by value, because the QString made from the caller's literal is gone
    // when the dialog appears.
    return [language, titles](QWidget* modal) {
        titles->push_back(modal->windowTitle());
        auto* combo = modal->findChild<QComboBox*>("comboBox");
        // A failed assertion leaves the step, not the test, and the dialog then stays unanswered.
        ASSERT_NE(combo, nullptr);
        // In a combo box that cannot be edited this selects the entry with that text and changes
        // nothing when there is none.
        combo->setCurrentText(language);
        modal->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    };
}

TEST_F(Orvella4AppTest, TheFirstRunIsCountedAndShowsTheTimedAboutBox)
{
    DefineSettings();
    // Set after SetUp has switched the offers off, so that this start counts as the first: 0
    // becomes 1 and the About box comes.
    App().SetInt(kSettingRunCounter, 0);
    std::vector<QString> titles;
    {
        test::ModalDriver driver({RecordTitleAndClose(&titles)});
        ASSERT_TRUE(App().InitInstance());
        EXPECT_FALSE(driver.Stalled());
    }
    EXPECT_EQ(titles, std::vector<QString>{"About OrvellaTest"});
    EXPECT_EQ(App().GetInt(kSettingRunCounter), 1);
    EXPECT_FALSE(App().GetApplicationFolder().IsEmpty());
    EXPECT_EQ(App().GetApplicationFolder().ToQString(), QCoreApplication::applicationDirPath());
}

TEST_F(Orvella4AppTest, FactoryResetClearsTheProfileAndItsFlag)
{
    DefineSettings();
    App().SetInt(kSettingRunCounter, 41);
    // Belongs to no setting, so its loss shows that the reset clears the whole profile and not
    // just the defined settings.
    App().WriteProfileString("Other", "Entry", "kept?");
    App().WriteProfileInt("ResetToFactoryDefault", "ResetToFactoryDefault", 1);
    std::vector<QString> titles;
    {
        // The steps answer the dialogs in the order they appear, the language first. A missing
        // dialog would leave a step over, which Finished reports.
        test::ModalDriver driver({ChooseLanguage("English", &titles), RecordTitleAndClose(&titles)});
        ASSERT_TRUE(App().InitInstance());
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
    }
    EXPECT_EQ(titles, (std::vector<QString>{"Language Settings", "About OrvellaTest"}))
        << "the language is asked again and the run is a first one";
    // The stored 41 is cleared before the run is counted, so the result is 1 and not 42.
    EXPECT_EQ(App().GetInt(kSettingRunCounter), 1) << "starts like a first run";
    // The flag lies in the profile it clears. Were it to survive, the next start would reset
    // everything again.
    EXPECT_EQ(App().GetProfileInt("ResetToFactoryDefault", "ResetToFactoryDefault", 0), 0u);
    EXPECT_STREQ(App().GetProfileString("Other", "Entry", "gone"), "gone");
}

TEST_F(Orvella4AppTest, TheLanguageIsAskedOnceAndTheChoiceIsStored)
{
    // An empty entry stands for a language not chosen yet, which is what makes start-up ask.
    App().WriteProfileString("Language", "Language", "");
    std::vector<QString> titles;
    {
        test::ModalDriver driver({ChooseLanguage("English", &titles)});
        ASSERT_TRUE(App().InitInstance());
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
    }
    EXPECT_EQ(titles, std::vector<QString>{"Language Settings"});
    EXPECT_STREQ(App().GetProfileString("Language", "Language", ""), "English");
    // The second start makes a main frame of its own, so the first one goes before it.
    delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());

    // The same list is used again: a dialog on this start would add a second title, and the size
    // would no longer be 1.
    test::ModalDriver driver({RecordTitleAndClose(&titles)});
    ASSERT_TRUE(App().InitInstance());
    // Gives a dialog that was only queued during start-up the chance to appear before the count is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(titles.size(), 1u) << "a stored language is not asked for";
}

// A bound on waiting for the task window the start posts.
constexpr int kTaskWindowBoundMilliseconds = 30000;

TEST_F(Orvella4AppTest, TheTaskWindowOpensAfterStartUpWhileItsOptionIsOn)
{
    DefineSettings();
    App().SetOptionBool(kOptionShowTaskWindowOnStart, true);
    // The posted command runs as a task event.
    test::TaskEventScope tasks;
    std::vector<QString> titles;
    QEventLoop answered;
    // The title is kept only while the task dialog is on screen. Some other modal window would
    // still end the wait, but the list would stay empty and the last check would fail.
    test::ModalDriver driver({[&titles, &answered](QWidget* modal) {
        if (CTaskDlg::GetOnScreen() != nullptr)
            titles.push_back(modal->windowTitle());
        CloseTaskWindow();
        answered.quit();
    }});
    ASSERT_TRUE(App().InitInstance());
    // The window may have come and gone during InitInstance. The quit of its step then fell on a
    // loop that was not running and is lost, so entering the loop now would wait out the whole
    // bound.
    if (!driver.Finished()) {
        // Bounded, so a window that never comes fails the case instead of
        // hanging it.
        QTimer::singleShot(kTaskWindowBoundMilliseconds, &answered, &QEventLoop::quit);
        answered.exec();
    }
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.Stalled());
    EXPECT_EQ(titles, std::vector<QString>{"Orvella Task Window"});
}

TEST_F(Orvella4AppTest, AGermanStartLoadsTheProgramsAndQtsGermanTexts)
{
    App().WriteProfileString("Language", "Language", "Deutsch");
    ASSERT_TRUE(App().InitInstance());
    // The first text comes from the program's own translations, the second from Qt's, so both have
    // to be loaded.
    const QString file = QCoreApplication::translate("QObject", "&File");
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    // Translations apply to the whole process. The texts are fetched first and the translations
    // removed before anything is compared, so later cases meet the English texts again.
    App().GetLanguageManager().RemoveTranslations();
    EXPECT_EQ(file, "&Datei");
    EXPECT_EQ(cancel, "Abbrechen");
    EXPECT_EQ(QCoreApplication::translate("QObject", "&File"), "&File") << "removed again";
}

TEST_F(Orvella4AppTest, EveryRunStartsWithTheProgramsOwnScanningInterface)
{
    DefineSettings();
    EXPECT_EQ(App().GetDword(kSettingScannerFlags), 0x196u);
    // With the low eight bits set, the result shows which one start-up clears: 0xFF without 0x08
    // is 0xF7. The default 0x196 does not have that bit, so it could not show the change.
    App().SetDword(kSettingScannerFlags, 0xFF);
    ASSERT_TRUE(App().InitInstance());
    EXPECT_EQ(App().GetDword(kSettingScannerFlags), 0xF7u);
    // Reads the stored values again, so the next check sees the profile and not what is held in
    // memory.
    App().ReloadFromProfile();
    EXPECT_EQ(App().GetDword(kSettingScannerFlags), 0xF7u) << "the cleared bit is stored";
}

TEST_F(Orvella4AppTest, TheFirstArgumentOpensAfterStartUpUnlessItIsASwitch)
{
    struct Case {
        const char* argument;
        bool opened;
    };
    // A case whose event loop ended has run ExitInstance, after which the
    // application runs no task events: this filter runs them.
    GlobalEventFilter tasks;
    QCoreApplication::instance()->installEventFilter(&tasks);
    for (const Case& c : {Case{"-x", false}, Case{"song.enf", true}}) {
        SCOPED_TRACE(c.argument);
        QByteArray argument(c.argument);
        // The argument is used through this pointer, so the byte array has to live through the
        // start and the event processing of this pass.
        g_appArgv[1] = argument.data();
        g_appArgc = 2;
        ShellMessages log;
        ASSERT_TRUE(App().InitInstance());
        const auto* announced = log.Find("Application opened with file path argument");
        // Find compares whole texts, so this has to match the logged message letter for letter.
        const QString opening = QStringLiteral("Openning document file... ") + c.argument;
        EXPECT_EQ(announced != nullptr, c.opened);
        // Nothing is announced for a switch, hence the first half; a file has to be announced with
        // the main window already visible.
        EXPECT_TRUE(announced == nullptr || announced->afterMainWindow);
        EXPECT_EQ(log.Find(opening), nullptr) << "the file opens after start-up";
        // The score template reports the missing file.
        test::ModalDriver closeReport({[](QWidget* modal) { modal->close(); }});
        // The queued opening runs here, and the driver above closes the report it brings. For the
        // switch nothing is queued and the step stays unused.
        QCoreApplication::processEvents();
        EXPECT_EQ(log.Find(opening) != nullptr, c.opened);
        delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        // Qt sees the count through its reference, so setting it back hides the argument from
        // later starts.
        g_appArgc = 1;
    }
    QCoreApplication::instance()->removeEventFilter(&tasks);
}

TEST_F(Orvella4AppTest, EveryThousandthRunIsCongratulated)
{
    DefineSettings();
    // Start-up counts first and then looks at the number: 999 becomes 1000, and the message names
    // the new value.
    App().SetInt(kSettingRunCounter, 999);
    QString text;
    std::vector<QString> titles;
    {
        // The congratulation comes before the About box, so its step stands first.
        test::ModalDriver driver({test::AnswerMessageBox(&text), RecordTitleAndClose(&titles)});
        ASSERT_TRUE(App().InitInstance());
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
    }
    EXPECT_EQ(text, QStringLiteral("1000!\nCongratulations!"));
    EXPECT_EQ(titles, std::vector<QString>{"About OrvellaTest"}) << "the About box follows";
    EXPECT_EQ(App().GetInt(kSettingRunCounter), 1000);
    delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());

    bool shown = false;
    test::ModalDriver driver({[&shown](QWidget* modal) {
        shown = true;
        modal->close();
    }});
    // The run after, number 1001, has to start without any dialog; the step is there to notice one
    // and close it.
    ASSERT_TRUE(App().InitInstance());
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(App().GetInt(kSettingRunCounter), 1001);
}

TEST_F(Orvella4AppTest, SamplesAreCopiedOnlyWhereMissingAndWhole)
{
    QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    const QString source = folders.filePath("Samples");
    const QString target = folders.filePath("Documents/Orvella Sample Files");
    ASSERT_TRUE(QDir().mkpath(source));
    ASSERT_TRUE(QDir().mkpath(target));
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    auto read = [](const QString& path) {
        QFile file(path);
        // The marker text keeps a file that cannot be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    };
    write(source + "/Chorale.tif", "II*\0chorale");
    write(source + "/Fandango.tif", "");
    write(source + "/Guitar.tif", "II*\0guitar");
    write(target + "/Guitar.tif", "the user's own");

    // Of the three sources only Chorale counts: Fandango is empty, and Guitar is already in the
    // target, where the user's file must stay.
    EXPECT_EQ(CopySamplePageImages(CString(source), CString(target)), 1);
    EXPECT_EQ(read(target + "/Chorale.tif"), QByteArray("II*\0chorale"));
    EXPECT_EQ(read(target + "/Guitar.tif"), QByteArray("the user's own"));
    EXPECT_FALSE(QFile::exists(target + "/Fandango.tif")) << "an empty source leaves no file";
    EXPECT_FALSE(QFile::exists(target + "/Nocturne.tif")) << "a missing source leaves no file";
    // Chorale, just copied, and the user's own Guitar.
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 2);

    // In a new folder nothing is in the way, so Chorale and Guitar are both copied; the empty
    // Fandango is left out again.
    EXPECT_EQ(CopySamplePageImages(CString(source), CString(folders.filePath("New/Samples"))), 2);
    EXPECT_TRUE(QFile::exists(folders.filePath("New/Samples/Guitar.tif"))) << "the target folder is made";
}

TEST_F(Orvella4AppTest, TheIntegrationMarkerNamesTheProgramOnlyWithHome)
{
    const QString home = qEnvironmentVariable("HOME");
    ASSERT_FALSE(home.isEmpty());
    const QString marker = home + "/.kandrel/.pelmorun";
    // Clears what an earlier start left, so the text read below comes from this one.
    QFile::remove(marker);
    auto read = [&marker] {
        QFile file(marker);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    };
    ASSERT_TRUE(App().InitInstance());
    EXPECT_EQ(read(), QCoreApplication::applicationFilePath().toUtf8() + "\n") << "written at start-up";
    EXPECT_TRUE(WriteIntegrationMarker(false));
    // Without a program to name, the file stays and holds just the line end.
    EXPECT_EQ(read(), QByteArray("\n"));

    QFile::remove(marker);
    // The folder has to be gone as well, or the check below could not tell whether the call made
    // it. rmdir removes it only when it is empty.
    QDir(home).rmdir(".kandrel");
    qunsetenv("HOME");
    EXPECT_FALSE(WriteIntegrationMarker(true));
    // HOME belongs to the whole process, so it goes back before the last checks. The expectation
    // above does not leave the case on failure, so this line is reached either way.
    qputenv("HOME", home.toUtf8());
    EXPECT_FALSE(QFile::exists(home + "/.kandrel"));
    // A path built without the home folder could be a relative one and would end up here.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(".kandrel")));
}

// A worker thread that asks one question and keeps the answer (-1 before).
class CAskingThread : public CMacThread {
public:
    explicit CAskingThread(const char* text) : m_text(text) {}
    // The last of the workers counted in `unanswered` to have its answer
    // quits `answered`.
    CAskingThread(const char* text, QEventLoop& answered, std::atomic<int>& unanswered)
        : m_text(text), m_answered(&answered), m_unanswered(&unanswered)
    {
    }
    // Joins here and not later, because Run uses the members of this class, which are gone once
    // this destructor has ended.
    ~CAskingThread() override { Join(); }
    // Written by the worker and read by the GUI thread, hence atomic.
    std::atomic<int> answer{-1};
    const CString& Text() const { return m_text; }

protected:
    void Run() override
    {
        // The call returns only when the question has been answered or cancelled, so the worker
        // stands still here.
        answer = App().AskFromWorkerThread(m_text, "Question");
        // The decrement is atomic, so exactly one worker sees zero: with two, the count goes from
        // 2 to 1 and then to 0. The quit is queued because it has to run in the thread of the loop
        // and not in the worker.
        if (m_answered != nullptr && --*m_unanswered == 0)
            QMetaObject::invokeMethod(m_answered, [answered = m_answered] { answered->quit(); }, Qt::QueuedConnection);
    }

private:
    CString m_text;
    QEventLoop* m_answered = nullptr;
    std::atomic<int>* m_unanswered = nullptr;
};

TEST_F(Orvella4AppTest, QuestionsOfTwoWorkersComeOneAfterTheOther)
{
    struct Shown {
        QString text;
        int otherBoxes;
    };
    std::vector<Shown> shown;
    auto answerWith = [&shown](QMessageBox::StandardButton button) {
        return [&shown, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            // Counts other message boxes visible at this moment; two questions shown together
            // would give 1 instead of 0.
            int others = 0;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget != box && qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible())
                    ++others;
            }
            shown.push_back({box->text(), others});
            EXPECT_EQ(box->windowTitle(), "Question");
            box->button(button)->click();
        };
    };
    // An earlier case's exit stopped the application's own task events.
    const test::TaskEventScope taskEvents;
    // The answers go by the order of the questions: whichever worker comes first gets OK, the
    // other Cancel.
    test::ModalDriver driver({answerWith(QMessageBox::Ok), answerWith(QMessageBox::Cancel)});
    QEventLoop answered;
    std::atomic<int> unanswered{2};
    // Declared after the loop and the counter they point to, so they are destroyed, and with that
    // joined, before those go.
    CAskingThread first("first worker", answered, unanswered), second("second worker", answered, unanswered);
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    // The GUI thread has to run its events for the questions to appear; the last answered worker
    // ends the loop.
    answered.exec();
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.Stalled());
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0].otherBoxes, 0);
    EXPECT_EQ(shown[1].otherBoxes, 0) << "the second box waits until the first is answered";
    // Either thread may ask first, so the text of the first box decides which worker is expected
    // to hold which answer.
    CAskingThread& askedFirst = shown[0].text == "first worker" ? first : second;
    CAskingThread& askedSecond = &askedFirst == &first ? second : first;
    EXPECT_EQ(shown[1].text.toStdString(), askedSecond.Text().ToStdString());
    EXPECT_EQ(askedFirst.answer, IDOK);
    EXPECT_EQ(askedSecond.answer, IDCANCEL);
}

TEST_F(Orvella4AppTest, QuestionsPendingWhenTheProgramWaitsForTheirWorkersAreCancelled)
{
    CAskingThread first("first worker"), second("second worker");
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    // As at exit: the GUI thread waits for the workers without running
    // their questions, whichever of them holds the question.
    const test::TaskEventScope taskEvents;
    // The worker waits for an answer that only this thread could give, so Join returns only
    // because waiting cancels the question. The worker started last is joined first, so the result
    // cannot rest on the order of starting.
    second.Join();
    first.Join();
    EXPECT_EQ(first.answer, IDCANCEL);
    EXPECT_EQ(second.answer, IDCANCEL);
    // Lets whatever the workers had queued run now; it must find its question abandoned and show
    // nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the abandoned questions show no box";
}

TEST_F(Orvella4AppTest, PlaybackNotificationsGoToPlaybackFirst)
{
    // The controller takes 1286 to 1289 and 1291. The gap at 1290 and the neighbours 1285 and 1292
    // show that it picks single messages and not a whole range.
    const struct {
        UINT message;
        bool routed;
    } cases[] = {{1285, false}, {1286, true}, {1287, true}, {1288, true}, {1289, true},
                 {1290, false}, {1291, true}, {1292, false}, {WM_TIMER, false}};
    // The controller exists from the first notification it takes on; before
    // it only when a case before this one made it.
    bool notified = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        MSG message{nullptr, c.message, 0, 0};
        EXPECT_EQ(App().DispatchPlaybackMessage(&message) != FALSE, c.routed) << "the controller takes its own";
        // Stays true from the first routed message on, so the controller is expected to remain for
        // the messages after it, routed or not.
        notified = notified || c.routed;
        if (notified) {
            EXPECT_NE(CMidiPlayback::GetExisting(), nullptr) << "made by the first notification";
        }
        // A routed message counts as handled. For the others the application must give the same
        // result as its base class called directly.
        if (c.routed)
            EXPECT_TRUE(App().PreTranslateMessage(&message));
        else
            EXPECT_EQ(App().PreTranslateMessage(&message), App().CWinApp::PreTranslateMessage(&message));
        EXPECT_FALSE(App().IsIdleMessage(&message)) << "no message starts idle processing here";
    }
    // Takes the controller away again, so that later cases do not start with it.
    delete CMidiPlayback::GetExisting();
}

// A window whose pre-translation fails.
class CThrowingWnd : public CWnd {
public:
    BOOL CreateWidget(QWidget*, const CRect&, DWORD, LPCSTR, UINT) override
    {
        // A bare widget is enough: it gives the window the handle that the message of the case is
        // addressed to.
        SetOuterWidget(new QWidget);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG*) override { throw std::runtime_error("broken window"); }
};

TEST_F(Orvella4AppTest, AFailingPreTranslationShowsTheCriticalErrorAndCountsAsHandled)
{
    CThrowingWnd window;
    ASSERT_TRUE(window.Create(nullptr, "broken", 0, CRect(0, 0, 10, 10), nullptr, 0));
    QString text;
    test::ModalDriver driver({test::AnswerMessageBox(&text)});
    // Carries the window's handle, so pre-translation reaches the window that throws.
    MSG message{window.GetSafeHwnd(), WM_KEYDOWN, 0, 0};
    // The exception must not leave this call. The result is true, so the message is not processed
    // any further.
    EXPECT_TRUE(App().PreTranslateMessage(&message));
    EXPECT_TRUE(driver.Finished());
    CString expected;
    // The expected text comes from the string resources and not from a literal, so the case does
    // not depend on the wording.
    expected.LoadString(1176);
    EXPECT_EQ(text.toStdString(), expected.ToStdString());
    window.DestroyWindow();
}

// Opening files by name in a case: the program's score template over text
// documents, files in a folder of their own, and task events running
// although an earlier case's event loop ended. Ends before the case's main
// frame goes.
class OpeningScope {
public:
    OpeningScope() : m_templates(App(), {129}) {}

    // Writes the file and gives its canonical path.
    std::string WriteFile(const char* name, const QByteArray& text)
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Asked after the file has been opened, since the canonical path of a file that does not
        // exist is empty. It also resolves links in the temporary folder's path.
        return QFileInfo(file).canonicalFilePath().toStdString();
    }

private:
    // Members go in reverse order: first the folder, then the templates, and the task events last.
    test::TaskEventScope m_taskEvents;
    test::TemplateScope m_templates;
    QTemporaryDir m_dir;
};

TEST_F(Orvella4AppTest, NamesGivenBeforeTheMainWindowOpenAfterStartUpInOrder)
{
    OpeningScope opening;
    const std::string first = opening.WriteFile("First.enf", "1");
    const std::string second = opening.WriteFile("Second.enf", "2");
    // There is no main window yet, so the name is kept and null returned. Second is named before
    // First, so the order checked below is that of the calls and not of the alphabet.
    EXPECT_EQ(App().OpenDocumentFile(second.c_str()), nullptr);
    EXPECT_EQ(App().OpenDocumentFile(first.c_str()), nullptr);
    ASSERT_TRUE(App().InitInstance());
    EXPECT_TRUE(test::CTextFileDoc::s_reads.empty()) << "opened only once start-up is over";
    QCoreApplication::processEvents();
    EXPECT_EQ(test::CTextFileDoc::s_reads, (std::vector<std::string>{second, first}));
    EXPECT_EQ(App().CountDocuments(0x1), 2);

    App().CloseAllDocuments(FALSE);
    delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // A second start would read the files again if the kept names were not dropped after their
    // first use.
    ASSERT_TRUE(App().InitInstance());
    QCoreApplication::processEvents();
    EXPECT_EQ(test::CTextFileDoc::s_reads.size(), 2u) << "the waiting names open once";
}

TEST_F(Orvella4AppTest, AnOpenUnmodifiedFileIsShownAgainNotReadAgain)
{
    OpeningScope opening;
    ASSERT_TRUE(App().InitInstance());
    const std::string path = opening.WriteFile("Song.enf", "song");
    CDocument* pDocument = App().OpenDocumentFile(path.c_str());
    ASSERT_NE(pDocument, nullptr);
    QString text;
    {
        test::ModalDriver driver({test::AnswerMessageBox(&text)});
        // The result is null although the document is open: the user gets a message, and neither a
        // document nor a read is added.
        EXPECT_EQ(App().OpenDocumentFile(path.c_str()), nullptr);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(text, QString::fromStdString("Document " + path + " is already open."));
    EXPECT_EQ(App().CountDocuments(0x1), 1);
    EXPECT_EQ(test::CTextFileDoc::s_reads.size(), 1u);
}

// The MIDI console's invisible view stands first in a document once its
// first window closed and another opened; the window is still what comes
// to the front.
TEST_F(Orvella4AppTest, AnOpenFileShownAgainActivatesItsWindowPastTheConsolesView)
{
    OpeningScope opening;
    ASSERT_TRUE(App().InitInstance());
    const std::string path = opening.WriteFile("Song.enf", "song");
    CDocument* pDocument = App().OpenDocumentFile(path.c_str());
    ASSERT_NE(pDocument, nullptr);
    POSITION position = pDocument->GetFirstViewPosition();
    CView* pView = pDocument->GetNextView(position);
    ASSERT_NE(pView, nullptr);
    auto* pSongFrame = dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame());
    ASSERT_NE(pSongFrame, nullptr);
    CMidiConsoleViewProxy proxy;
    // Puts the proxy first in the list: it is added, then the real view is taken out and added
    // again behind it. The proxy goes in before the view comes out because in MFC a document that
    // loses its last view closes.
    pDocument->AddView(&proxy);
    pDocument->RemoveView(pView);
    pDocument->AddView(pView);
    // A second document puts its window over the first; without it the song's window would be on
    // top already and the case would prove nothing.
    ASSERT_NE(App().OpenDocumentFile(opening.WriteFile("Other.enf", "other").c_str()), nullptr);
    auto* pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(pMainFrame, nullptr);
    // The window on top of the others.
    auto topWindow = [pMainFrame] {
        // Qt lists the windows in stacking order from the bottom up, so the last one is on top.
        const QList<QMdiSubWindow*> windows = pMainFrame->GetMDIArea()->subWindowList(QMdiArea::StackingOrder);
        return windows.isEmpty() ? nullptr : static_cast<QWidget*>(windows.back());
    };
    ASSERT_NE(topWindow(), pSongFrame->GetSafeHwnd());
    QString text;
    {
        test::ModalDriver driver({test::AnswerMessageBox(&text)});
        EXPECT_EQ(App().OpenDocumentFile(path.c_str()), nullptr);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(topWindow(), pSongFrame->GetSafeHwnd());
    // The proxy is a local object, so it leaves the document before it is destroyed; the document
    // is closed later, in TearDown.
    pDocument->RemoveView(&proxy);
}

TEST_F(Orvella4AppTest, AnOpenModifiedFileStaysOnNoAndIsReadAgainOnYes)
{
    OpeningScope opening;
    ASSERT_TRUE(App().InitInstance());
    const std::string path = opening.WriteFile("Song.enf", "old");
    auto* pDocument = dynamic_cast<test::CTextFileDoc*>(App().OpenDocumentFile(path.c_str()));
    ASSERT_NE(pDocument, nullptr);
    pDocument->SetModifiedFlag();
    // Changes only the file on disk; the open document keeps "old", so the text tells later
    // whether it was read again.
    opening.WriteFile("Song.enf", "new");
    auto answer = [](QString* text, QMessageBox::StandardButton button) {
        return [text, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            *text = box->text();
            box->button(button)->click();
        };
    };
    QString text;
    {
        test::ModalDriver driver({answer(&text, QMessageBox::No)});
        // No leaves the document as it is: still modified, with its old text and no further read.
        EXPECT_EQ(App().OpenDocumentFile(path.c_str()), nullptr);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(text, QString::fromStdString("Document " + path + " has been modified since last saving.\nReload ?"));
    EXPECT_TRUE(pDocument->IsModified());
    EXPECT_EQ(pDocument->m_text, QByteArray("old"));
    EXPECT_EQ(test::CTextFileDoc::s_reads.size(), 1u);

    test::ModalDriver driver({answer(&text, QMessageBox::Yes)});
    // Yes replaces the modified document, so pDocument must not be used from here on.
    auto* pReloaded = dynamic_cast<test::CTextFileDoc*>(App().OpenDocumentFile(path.c_str()));
    EXPECT_TRUE(driver.Finished());
    ASSERT_NE(pReloaded, nullptr);
    EXPECT_EQ(pReloaded->m_text, QByteArray("new"));
    EXPECT_FALSE(pReloaded->IsModified());
    EXPECT_EQ(App().CountDocuments(0x1), 1) << "the modified document is gone";
}

// Runs last of the application's cases: the templates it adds stay with
// the document manager until the application object goes.
TEST_F(Orvella4AppTest, DocumentsAreCountedAndTemplatesFoundByTheirBits)
{
    auto* pScores = new CMultiDocTemplate(129, RUNTIME_CLASS(CDocument), nullptr, nullptr);
    auto* pImages = new CMultiDocTemplate(130, RUNTIME_CLASS(CDocument), nullptr, nullptr);
    App().AddDocTemplate(pScores);
    App().AddDocTemplate(pImages);
    // Bit 0x1 finds template 129 and bit 0x2 template 130.
    EXPECT_EQ(App().GetTemplate(0x1), pScores);
    EXPECT_EQ(App().GetTemplate(0x2), pImages);
    // 0x6 is 0x4 and 0x2 together; 0x2 is the lower, so the images template is found although 0x4
    // alone finds none.
    EXPECT_EQ(App().GetTemplate(0x6), pImages) << "the lowest bit set counts";
    EXPECT_EQ(App().GetTemplate(0x4), nullptr);
    EXPECT_EQ(App().GetTemplate(0), nullptr);

    // Local objects, so they have to be taken out of their templates before the case ends and
    // TearDown closes what the templates still hold.
    CDocument score1, score2, image;
    pScores->AddDocument(&score1);
    pScores->AddDocument(&score2);
    pImages->AddDocument(&image);
    EXPECT_EQ(App().CountDocuments(0x1), 2);
    EXPECT_EQ(App().CountDocuments(0x2), 1);
    // Counting adds up all the bits given, unlike the search for a template: 2 scores and 1 image
    // make 3.
    EXPECT_EQ(App().CountDocuments(0x3), 3);
    EXPECT_EQ(App().CountDocuments(0x4), 0);
    // Has to cope with documents that have no views while there is no main window.
    App().UpdateAllDocumentViews(0, nullptr);
    EXPECT_EQ(App().GetActiveView(), nullptr) << "no main window";
    ASSERT_TRUE(App().InitInstance());
    EXPECT_EQ(App().GetActiveView(), nullptr) << "no document window";
    pScores->RemoveDocument(&score1);
    pScores->RemoveDocument(&score2);
    pImages->RemoveDocument(&image);
    EXPECT_EQ(App().CountDocuments(0x3), 0);
}

} // namespace
} // namespace ov

// The program owns its application object; settings go to a folder of this
// run, and so do the user's home and data folders (start-up writes into
// both).
int main(int argc, char** argv)
{
    TestEnvironment environment("OrvellaTest");
    // Made before the application object and so removed after it, which keeps the folders in place
    // until the application has ended.
    QTemporaryDir userFolders;
    if (!environment.IsValid() || !userFolders.isValid())
        return 1;
    // Set before the application object is made, so that it already finds these folders and not
    // the user's own.
    qputenv("HOME", userFolders.filePath("home").toUtf8());
    qputenv("XDG_DATA_HOME", userFolders.filePath("data").toUtf8());
    QDir().mkpath(userFolders.filePath("home"));
    g_appArgv[0] = argv[0];
    // The recording handler is in place just for the making of the application object; the one
    // before goes back right after, so complaints from the cases are not counted as start-up
    // errors.
    const TIFFErrorHandler tiffErrors = TIFFSetErrorHandler(&KeepStartupTiffError);
    ov::COrvella4App application("OrvellaTest", g_appArgc, g_appArgv);
    TIFFSetErrorHandler(tiffErrors);
    ov::test::NewScoreDialogAnswer newScores;
    // The test options are read from the real arguments. The application has its own count and
    // list, so an option cannot reach it as a file to open.
    testing::InitGoogleTest(&argc, argv);
    return RunAllTestsAndSettle();
}
