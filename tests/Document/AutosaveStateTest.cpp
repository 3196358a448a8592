// Autosave and recovery in the started program: the ticks of each rule, the
// file numbers, the private folder and what counts as a recovery file, and
// a real crash: a child copy of the program is killed after its edits, and
// its work comes back.

#include "Document/AutosaveState.h"

#include "ApplicationProperties.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/DocManager.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/App/RecentFileList.h"
#include "Orvella4.h"
#include "Document/Orvella4Doc.h"
#include "UI/ScoreView/Orvella4View.h"
#include "QtKit/GlobalEventFilter.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Score.h"
#include "UI/Frames/MainFrame.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "StartupOffers.h"
#include "UI/Progress/InlineProgress.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSemaphore>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

// A bound on the worker's wait for the minute the GUI thread takes at once.
constexpr int kTickBoundMilliseconds = 10000;

COrvella4App& AutosaveApp()
{
    return *static_cast<COrvella4App*>(AfxGetApp());
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The started program with TEMP on a folder of the case: the autosave
// folder is "Autosave" in it.
class AutosaveStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_hadTemp = qEnvironmentVariableIsSet("TEMP");
        m_oldTemp = qgetenv("TEMP");
        qputenv("TEMP", Temp().toUtf8());
        QCoreApplication::instance()->installEventFilter(&m_tasks);
        delete AutosaveApp().m_pDocManager;
        AutosaveApp().m_pDocManager = nullptr;
        ASSERT_TRUE(AutosaveApp().InitApplication());
        test::SwitchOffStartupOffers(AutosaveApp());
        ASSERT_TRUE(AutosaveApp().InitInstance());
        AutosaveApp().SetString(kSettingLastScoreFolder, CString(m_dir.path()));
    }
    void TearDown() override
    {
        AutosaveApp().CloseAllDocuments(TRUE);
        delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        delete AutosaveApp().m_pDocManager;
        AutosaveApp().m_pDocManager = nullptr;
        QCoreApplication::instance()->removeEventFilter(&m_tasks);
        if (m_hadTemp)
            qputenv("TEMP", m_oldTemp);
        else
            qunsetenv("TEMP");
    }

    QString Temp() const { return m_dir.path(); }
    QString Folder() const { return m_dir.filePath("Autosave") + "/"; }

    COrvella4Doc* NewDocument()
    {
        AutosaveApp().OnFileNew();
        CDocTemplate* scores = AutosaveApp().GetTemplate(1);
        CDocument* last = nullptr;
        for (POSITION position = scores->GetFirstDocPosition(); position != nullptr;)
            last = scores->GetNextDoc(position);
        return dynamic_cast<COrvella4Doc*>(last);
    }

    static void SetRule(int rule, int minutes, int actions)
    {
        AutosaveApp().SetOptionInt(kOptionAutosaveRule, rule);
        AutosaveApp().SetOptionInt(kOptionAutosaveMinutes, minutes);
        AutosaveApp().SetOptionInt(kOptionAutosaveActions, actions);
    }

    QTemporaryDir m_dir;
    GlobalEventFilter m_tasks;
    bool m_hadTemp = false;
    QByteArray m_oldTemp;
};

struct TickCase {
    int rule;
    int minutes; // setting 116
    int actions; // setting 118
    int edits;
    int minuteTicks;
    bool written;
};

TEST_F(AutosaveStateTest, EachRuleWritesOnItsTicks)
{
    const TickCase cases[] = {
        {kAutosaveEveryActions, 5, 30, 29, 100, false},
        {kAutosaveEveryActions, 5, 30, 30, 0, true},
        {kAutosaveEveryActions, 1, 30, 0, 10, false},
        {kAutosaveEveryMinutes, 5, 30, 300, 4, false},
        {kAutosaveEveryMinutes, 5, 30, 0, 5, true},
        {kAutosaveWhicheverFirst, 5, 30, 30, 0, true},
        {kAutosaveWhicheverFirst, 5, 30, 0, 5, true},
        {kAutosaveWhicheverFirst, 5, 30, 29, 4, false},
        {kAutosaveNever, 1, 1, 300, 300, false},
        {kAutosaveEveryActions, 5, 0, 300, 0, false},
        {kAutosaveEveryMinutes, 0, 30, 0, 300, false},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << c.rule << ", " << c.minutes << " min, " << c.actions
                                        << " actions, " << c.edits << " edits, " << c.minuteTicks << " minutes");
        SetRule(c.rule, c.minutes, c.actions);
        COrvella4Doc* document = NewDocument();
        ASSERT_NE(document, nullptr);
        const QString path = Folder() + document->GetAutosave().GetFileName().ToQString();
        for (int i = 0; i < c.edits; ++i)
            document->GetAutosave().OnEdit();
        for (int i = 0; i < c.minuteTicks; ++i)
            document->GetAutosave().OnMinute();
        EXPECT_EQ(QFile::exists(path), c.written);
        EXPECT_FALSE(document->IsModified()) << "the autosave leaves the document as it was";
        EXPECT_TRUE(document->GetPathName().IsEmpty());
        document->OnCloseDocument();
        EXPECT_FALSE(QFile::exists(path)) << "a clean close leaves no file";
    }
}

// Both panes of the score window run the minute timer; the window's minute
// is counted once.
TEST_F(AutosaveStateTest, AScoreWindowCountsEachMinuteOnce)
{
    SetRule(kAutosaveEveryMinutes, 2, 30);
    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    std::vector<COrvella4View*> panes;
    for (POSITION position = document->GetFirstViewPosition(); position != nullptr;)
        panes.push_back(dynamic_cast<COrvella4View*>(document->GetNextView(position)));
    ASSERT_EQ(panes.size(), 2U);
    const QString path = Folder() + document->GetAutosave().GetFileName().ToQString();
    for (COrvella4View* pane : panes)
        pane->OnTimer(COrvella4Doc::kMinuteTimer);
    EXPECT_FALSE(QFile::exists(path)) << "one minute has passed";
    for (COrvella4View* pane : panes)
        pane->OnTimer(COrvella4Doc::kMinuteTimer);
    EXPECT_TRUE(QFile::exists(path)) << "two minutes have passed";
}

// The window's timers run in the progress dialog's loop while a task's
// worker changes the score: the minute that comes then writes nothing until
// the task has ended, and is taken right after it.
TEST_F(AutosaveStateTest, AMinuteDuringATaskIsTakenAfterIt)
{
    SetRule(kAutosaveEveryMinutes, 1, 30);
    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    std::vector<COrvella4View*> panes;
    for (POSITION position = document->GetFirstViewPosition(); position != nullptr;)
        panes.push_back(dynamic_cast<COrvella4View*>(document->GetNextView(position)));
    const QString path = Folder() + document->GetAutosave().GetFileName().ToQString();
    // The worker waits for the minute to be taken on the GUI thread.
    QSemaphore ticked;
    bool writtenDuringTheTask = true;
    const ETaskResult result = document->RunProgressTask(CString("Holding the score"), [&](IProgress&) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                for (COrvella4View* pane : panes)
                    pane->OnTimer(COrvella4Doc::kMinuteTimer);
                writtenDuringTheTask = QFile::exists(path);
                ticked.release();
            },
            Qt::QueuedConnection);
        return ticked.tryAcquire(1, kTickBoundMilliseconds);
    });
    ASSERT_EQ(result, ETaskResult::Succeeded) << "the minute came while the task ran";
    EXPECT_FALSE(writtenDuringTheTask);
    EXPECT_TRUE(QFile::exists(path)) << "the minute is taken right after the task";
}

TEST_F(AutosaveStateTest, ANewActionCountCountsOnFromTheCounter)
{
    SetRule(kAutosaveEveryActions, 5, 30);
    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    const QString path = Folder() + document->GetAutosave().GetFileName().ToQString();
    for (int i = 0; i < 25; ++i)
        document->GetAutosave().OnEdit();
    AutosaveApp().SetOptionInt(kOptionAutosaveActions, 10);
    for (int i = 0; i < 4; ++i)
        document->GetAutosave().OnEdit();
    EXPECT_FALSE(QFile::exists(path)) << "26 to 29 modulo 10";
    document->GetAutosave().OnEdit();
    EXPECT_TRUE(QFile::exists(path)) << "four ticks after the 6, the count comes round to 0";
}

TEST_F(AutosaveStateTest, FileNumbersFollowTheStoredValueAndWrapAfter9999)
{
    AutosaveApp().SetInt(kSettingAutosaveNumber, 9998);
    COrvella4Doc* first = NewDocument();
    COrvella4Doc* second = NewDocument();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetAutosave().GetFileName().ToStdString(), "recover9999.enf");
    EXPECT_EQ(second->GetAutosave().GetFileName().ToStdString(), "recover0000.enf");
    EXPECT_EQ(AutosaveApp().GetInt(kSettingAutosaveNumber), 0);
}

// Files in the folder that this run did not write (what a run that ended
// abnormally, or another running copy of the program, left there) outlive
// every document of this run: new numbers skip them, a document whose name
// turns up in the folder before its first write moves on to a free number,
// and a document that goes removes only the file it wrote itself.
TEST_F(AutosaveStateTest, ADocumentNeitherOverwritesNorRemovesFilesItDidNotWrite)
{
    AutosaveApp().SetInt(kSettingAutosaveNumber, 9998);
    struct Planted {
        QString path;
        QByteArray bytes;
    };
    std::vector<Planted> planted{{Folder() + "recover9999.enf", "a killed run's work"},
                                 {Folder() + "recover0000.enf", "another killed run's work"}};
    for (const Planted& file : planted)
        WriteBytes(file.path, file.bytes);

    COrvella4Doc* skipping = NewDocument();
    ASSERT_NE(skipping, nullptr);
    EXPECT_EQ(skipping->GetAutosave().GetFileName().ToStdString(), "recover0001.enf");
    EXPECT_EQ(AutosaveApp().GetInt(kSettingAutosaveNumber), 1);

    COrvella4Doc* writing = NewDocument();
    COrvella4Doc* idle = NewDocument();
    ASSERT_NE(writing, nullptr);
    ASSERT_NE(idle, nullptr);
    for (COrvella4Doc* taken : {writing, idle}) {
        planted.push_back({Folder() + taken->GetAutosave().GetFileName().ToQString(), "another copy's work"});
        WriteBytes(planted.back().path, planted.back().bytes);
    }
    ASSERT_TRUE(writing->GetAutosave().Write());
    const QString own = Folder() + writing->GetAutosave().GetFileName().ToQString();
    EXPECT_NE(own.toStdString(), planted[2].path.toStdString()) << "moved on to a free number";
    EXPECT_TRUE(QFile::exists(own));

    for (COrvella4Doc* document : {skipping, writing, idle})
        document->OnCloseDocument();
    EXPECT_FALSE(QFile::exists(own)) << "the file a document wrote goes with it";
    for (const Planted& file : planted)
        EXPECT_EQ(ReadBytes(file.path), file.bytes) << file.path.toStdString();
}

TEST_F(AutosaveStateTest, WithEveryNumberTakenADocumentWritesNothing)
{
    ASSERT_FALSE(CAutosaveState::GetAutosaveFolder().IsEmpty());
    for (int number = 0; number < 10000; ++number)
        WriteBytes(Folder() + QStringLiteral("recover%1.enf").arg(number, 4, 10, QLatin1Char('0')), "");
    AutosaveApp().SetInt(kSettingAutosaveNumber, 17);
    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->GetAutosave().GetFileName().IsEmpty());
    EXPECT_FALSE(document->GetAutosave().Write());
    EXPECT_EQ(AutosaveApp().GetInt(kSettingAutosaveNumber), 17);
    document->OnCloseDocument();
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files).size(), 10000);
}

TEST_F(AutosaveStateTest, TheFolderIsPrivateAndOnlyRecoveryFilesCount)
{
    const CString folder = CAutosaveState::GetAutosaveFolder();
    ASSERT_EQ(folder.ToQString(), Folder());
    const QFileDevice::Permissions others(0x77);
    EXPECT_EQ(QFileInfo(Folder()).permissions() & others, QFileDevice::Permissions()) << "made closed to others";
    EXPECT_FALSE(CAutosaveState::HasRecoveryFiles());

    WriteBytes(m_dir.filePath("elsewhere.enf"), "a score");
    ASSERT_TRUE(QFile::link(m_dir.filePath("elsewhere.enf"), Folder() + "recover0001.enf"));
    WriteBytes(Folder() + "evil.enf", "a score");
    WriteBytes(Folder() + ".startscanning", "");
    WriteBytes(Folder() + "recover0002.enf.bad", "a score");
    WriteBytes(Folder() + "recover12.enf", "a score");
    ASSERT_TRUE(QDir(Folder()).mkdir("recover0003.enf"));
    EXPECT_FALSE(CAutosaveState::HasRecoveryFiles()) << "links, other names and folders offer nothing";

    WriteBytes(Folder() + "recover0004.enf", "a score");
    EXPECT_TRUE(CAutosaveState::HasRecoveryFiles());
    ASSERT_TRUE(QFile::setPermissions(Folder(), QFileDevice::Permissions(0x7777)));
    EXPECT_TRUE(CAutosaveState::GetAutosaveFolder().IsEmpty()) << "a folder open to others is refused";
    EXPECT_FALSE(CAutosaveState::HasRecoveryFiles());
    COrvella4Doc* document = NewDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->GetAutosave().Write()) << "nothing is written into it";
}

// Starts the child copy of the program in a mode, on the folders of the
// case; the child prints "ready" when it is done.
class CrashChild {
public:
    CrashChild(const QString& root, const char* mode)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TEMP", root + "/temp");
        environment.insert("HOME", root + "/home");
        environment.insert("XDG_CONFIG_HOME", root + "/config");
        environment.insert("XDG_DATA_HOME", root + "/data");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("OV_NOT_IMPLEMENTED", "ignore");
        for (const char* folder : {"/temp", "/home", "/config", "/data"})
            QDir().mkpath(root + folder);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(OV_AUTOSAVE_CHILD), {QString::fromLatin1(mode)});
    }
    ~CrashChild()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // The lines printed before "ready"; false when the child ended or
    // stalled without it.
    bool WaitReady(QStringList* lines = nullptr)
    {
        while (m_process.state() != QProcess::NotRunning || m_process.canReadLine()) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(60000))
                return false;
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line == "ready")
                    return true;
                if (lines != nullptr)
                    lines->append(line);
            }
        }
        return false;
    }
    // SIGKILL: nothing of the child's clean-up runs.
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

TEST_F(AutosaveStateTest, AKilledProgramsWorkComesBackAndSurvivesASecondKill)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path() + "/temp/Autosave/";
    QByteArray written;
    {
        CrashChild child(root.path(), "edit");
        ASSERT_TRUE(child.WaitReady());
        const QStringList files = QDir(folder).entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1);
        written = ReadBytes(folder + files.first());
        child.Kill();
    }
    ASSERT_GT(written.size(), 8);
    const QString recovery = folder + QDir(folder).entryList(QDir::Files).value(0);
    {
        CrashChild child(root.path(), "recover");
        ASSERT_TRUE(child.WaitReady());
        EXPECT_EQ(ReadBytes(recovery), written) << "the retrieved file stays until its work is saved";
        child.Kill();
    }
    ASSERT_EQ(ReadBytes(recovery), written);

    qputenv("TEMP", (root.path() + "/temp").toUtf8());
    ASSERT_TRUE(CAutosaveState::HasRecoveryFiles());
    QString question;
    {
        // The recovery file loads inline: a progress window left up after
        // the driver's step would be closed by the driver, cancelling the
        // load whenever it is slow.
        const test::InlineProgressScope inlineRuns(true);
        test::ModalDriver driver({[&question](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        }});
        AutosaveApp().RecoverAutosave();
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
    }
    EXPECT_EQ(question, QStringLiteral("OrvellaTest ended abnormally.\nWould you like to retrieve your latest job?"));
    CDocTemplate* scores = AutosaveApp().GetTemplate(1);
    POSITION position = scores->GetFirstDocPosition();
    auto* retrieved = dynamic_cast<COrvella4Doc*>(position != nullptr ? scores->GetNextDoc(position) : nullptr);
    ASSERT_NE(retrieved, nullptr);
    EXPECT_EQ(position, nullptr) << "one document: the new one was abandoned";
    EXPECT_TRUE(retrieved->GetPathName().IsEmpty());
    EXPECT_TRUE(retrieved->IsModified());
    EXPECT_TRUE(retrieved->IsRetrieved());
    EXPECT_FALSE(CAutosaveState::HasRecoveryFiles()) << "a file this run retrieved is not offered again";
    CENFWriter copy(m_dir.filePath("copy.enf").toUtf8().constData());
    ASSERT_TRUE(retrieved->GetScore()->Save(copy, false));
    ASSERT_TRUE(copy.SaveToFile());
    EXPECT_EQ(ReadBytes(m_dir.filePath("copy.enf")), written) << "the child's score, byte for byte";
    EXPECT_TRUE(QFile::exists(recovery));

    // Once its window is up, the retrieved document asks once whether to
    // save it under a new name.
    QString saveQuestion;
    {
        test::ModalDriver driver({[&saveQuestion](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            saveQuestion = box->text();
            box->button(QMessageBox::No)->click();
        }});
        while (retrieved->IsRetrieved() && !driver.Stalled())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(saveQuestion.startsWith("This is a retrieved file.")) << saveQuestion.toStdString();
    EXPECT_TRUE(retrieved->GetPathName().IsEmpty()) << "No saves nothing";
    EXPECT_TRUE(QFile::exists(recovery));

    const QString saved = m_dir.filePath("saved.enf");
    ASSERT_TRUE(retrieved->SaveAs(saved.toUtf8().constData(), COrvella4Doc::kSaveEnf, false));
    EXPECT_FALSE(QFile::exists(recovery)) << "saved: the retrieved file goes";
}

// Any message box of a recovery: its text is kept and it is answered Yes to
// the recovery question, No to the question whether to save the retrieved
// document, OK otherwise.
test::ModalDriver::Step AnswerRecovery(QStringList* texts)
{
    return [texts](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr)
            return;
        texts->append(box->text());
        QAbstractButton* button = box->button(box->text().startsWith("This is a retrieved file") ? QMessageBox::No
                                                                                                 : QMessageBox::Yes);
        if (button == nullptr && !box->buttons().isEmpty())
            button = box->buttons().front();
        ASSERT_NE(button, nullptr);
        button->click();
    };
}

// The name of the recovery file `ahead` numbers after the document's own.
QString RecoveryNameAfter(COrvella4Doc& document, int ahead)
{
    const int own = document.GetAutosave().GetFileName().ToQString().mid(7, 4).toInt();
    return QStringLiteral("recover%1.enf").arg((own + ahead) % 10000, 4, 10, QLatin1Char('0'));
}

// A bound on waiting for the retrieved file's save question.
constexpr int kSaveQuestionBoundMilliseconds = 30000;

// A recovery file that is no score is set aside as ".bad" and the next one
// is offered without asking again; the retrieved file enters the recent-file
// list and stays there after its document asked to be saved.
TEST_F(AutosaveStateTest, ABadRecoveryFileIsSetAsideAndTheNextOneRetrieved)
{
    COrvella4Doc* source = NewDocument();
    ASSERT_NE(source, nullptr);
    // Offered like files a killed run left: the bad one first.
    const QString bad = Folder() + RecoveryNameAfter(*source, 100);
    const QString good = Folder() + RecoveryNameAfter(*source, 101);
    WriteBytes(bad, "not a score");
    ASSERT_TRUE(source->GetAutosave().Write());
    ASSERT_TRUE(QFile::copy(Folder() + source->GetAutosave().GetFileName().ToQString(), good));
    source->OnCloseDocument();
    CRecentFileList* recent = AutosaveApp().m_pRecentFileList;
    ASSERT_NE(recent, nullptr);

    QStringList texts;
    const auto asked = [&texts] {
        return std::any_of(texts.begin(), texts.end(),
                           [](const QString& text) { return text.startsWith("This is a retrieved file"); });
    };
    {
        // The recovery question (asked once a process), the bad file's
        // message, the question whether to save. The good file loads inline,
        // without a progress window the driver could close.
        const test::InlineProgressScope inlineRuns(true);
        // The answer to the save question quits the loop (bounded, so a
        // question that never comes fails the case instead of hanging it).
        QEventLoop answered;
        const test::ModalDriver::Step answer = AnswerRecovery(&texts);
        test::ModalDriver driver(std::vector<test::ModalDriver::Step>(3, [&](QWidget* modal) {
            answer(modal);
            if (asked())
                answered.quit();
        }));
        AutosaveApp().RecoverAutosave();
        if (!asked()) {
            QTimer::singleShot(kSaveQuestionBoundMilliseconds, &answered, &QEventLoop::quit);
            answered.exec();
        }
        EXPECT_FALSE(driver.Stalled());
    }
    EXPECT_TRUE(asked()) << texts.join(" | ").toStdString();
    EXPECT_LE(texts.filter("Would you like to retrieve your latest job?").size(), 1) << "asked at most once";
    EXPECT_EQ(texts.filter("File corrupted").size(), 1) << texts.join(" | ").toStdString();
    EXPECT_FALSE(QFile::exists(bad));
    EXPECT_EQ(ReadBytes(bad + ".bad"), QByteArray("not a score"));
    EXPECT_TRUE(QFile::exists(good)) << "kept until its work is safe";

    CDocTemplate* scores = AutosaveApp().GetTemplate(1);
    POSITION position = scores->GetFirstDocPosition();
    auto* retrieved = dynamic_cast<COrvella4Doc*>(position != nullptr ? scores->GetNextDoc(position) : nullptr);
    ASSERT_NE(retrieved, nullptr);
    EXPECT_EQ(position, nullptr);
    EXPECT_TRUE(retrieved->IsModified());
    EXPECT_FALSE(CAutosaveState::HasRecoveryFiles());
    ASSERT_GE(recent->GetSize(), 1);
    EXPECT_EQ((*recent)[0].ToQString(), QFileInfo(good).absoluteFilePath()) << "the retrieved file is listed";
}

TEST_F(AutosaveStateTest, NoDeletesTheFirstFileAndKeepsTheOthers)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path() + "/temp/Autosave/";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ExeOwner));
    WriteBytes(folder + "recover0001.enf", "first");
    WriteBytes(folder + "recover0002.enf", "second");
    CrashChild child(root.path(), "decline");
    QStringList left;
    ASSERT_TRUE(child.WaitReady(&left));
    EXPECT_EQ(left, QStringList{"recover0002.enf"});
}

} // namespace
} // namespace ov
