/*
 * Tests a server that takes one text command per connection over a local socket and answers "ACK".
 * The cases climb from the command parser alone, through a server over a bare window, to the
 * running program opening documents. SendToServer plays the client on a second thread while the
 * test's thread runs the event loop the server needs. The acknowledgement says nothing about
 * success, so the program cases look at the files the documents have read.
 */
#include "Win/DynamicDataExchange/DdeServer.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/DocManager.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "UI/Frames/MainFrame.h"

#include "OpenDocumentSupport.h"
#include "StartupOffers.h"
#include "TaskEventScope.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtWidgets/QWidget>

#include <unistd.h>

#include <string>
#include <thread>

namespace ov {
namespace {

// Masking with these bits and expecting 0 shows that neither group nor others have access; the
// owner's bits are left out.
constexpr QFileDevice::Permissions kOthersPermissions = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The service: the test program's file name up to its first ".".
QString Service()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).baseName();
}

// The socket the server of the service must listen on in the folder.
QString SocketIn(const QString& folder)
{
    // For the folder "/run/user/1000", the service "tests" and user 1000 this gives
    // "/run/user/1000/tests-system-1000".
    return folder + "/" + Service() + "-system-" + QString::number(::getuid());
}

// Sends the bytes as a client from a thread of its own while this thread
// runs the event loop, and gives what the server answered until it closed
// the connection ("<no server>" when the connection failed).
QByteArray SendToServer(const QString& path, const QByteArray& bytes)
{
    QEventLoop served;
    // Written by the client thread and read only after join(), so it needs no lock. The join also
    // keeps these locals alive for as long as the thread refers to them.
    QByteArray answer;
    // The client's waits block their thread; on the test's own thread they would keep the server
    // from ever answering.
    std::thread client([&] {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(5000)) {
            answer = "<no server>";
        } else {
            socket.write(bytes);
            socket.waitForBytesWritten(5000);
            // The wait ends when the server closes the connection or stays silent for five
            // seconds; the read after the loop takes what is still buffered.
            while (socket.waitForReadyRead(5000))
                answer += socket.readAll();
            answer += socket.readAll();
        }
        // The client's end quits the loop the server answers in.
        QMetaObject::invokeMethod(&served, [&served] { served.quit(); }, Qt::QueuedConnection);
    });
    // The client's quit is queued to this thread, so even one posted before exec() starts is
    // handled inside the loop and not lost.
    served.exec();
    client.join();
    QCoreApplication::processEvents();
    return answer;
}

TEST(DdeServerTest, TheGrammarTakesANameAndEverythingBetweenTheOuterQuotes)
{
    struct Case {
        QString text;
        bool matches;
        QString name;
        QString argument;
    };
    // The argument runs to the last quote before the closing bracket, so quotes inside it are
    // kept. The whole text must match: a blank before or after it is refused, as is an empty name
    // or one with a letter like Ö. Case does not matter to the grammar, so "open" passes here and
    // is turned down only by ExecuteCommand.
    const Case cases[] = {
        {R"(Open("/a/b.enf"))", true, "Open", "/a/b.enf"},
        {R"(Open("say "hi".enf"))", true, "Open", R"(say "hi".enf)"},
        {R"(Open(""))", true, "Open", ""},
        {R"(open("/a/b.enf"))", true, "open", "/a/b.enf"},
        {R"(Open_2("x"))", true, "Open_2", "x"},
        {R"(Open(/a/b.enf))", false, "", ""},
        {R"( Open("/a/b.enf"))", false, "", ""},
        {R"(Open("/a/b.enf") )", false, "", ""},
        {R"([Open("/a/b.enf")])", false, "", ""},
        {R"(Öffnen("x"))", false, "", ""},
        {R"(("x"))", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        QString name;
        QString argument;
        EXPECT_EQ(DdeServer::ParseCommand(c.text, name, argument), c.matches) << c.text.toStdString();
        if (c.matches) {
            EXPECT_EQ(name, c.name) << c.text.toStdString();
            EXPECT_EQ(argument, c.argument) << c.text.toStdString();
        }
    }
}

TEST(DdeServerTest, OnlyOpenInThatCaseIsACommand)
{
    // The first three fit the grammar and fail by name; the last has no argument and fails the
    // grammar itself.
    for (const char* text : {R"(open("/a/b.enf"))", R"(OPEN("/a/b.enf"))", R"(Close("/a/b.enf"))", "Open"})
        EXPECT_FALSE(DdeServer::ExecuteCommand(QString::fromUtf8(text))) << text;
}

// A server of the test's own over a window of its own.
class DdeServerSocketTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The variable belongs to the whole process and a case may change it, so it is kept here
        // and put back in TearDown.
        m_runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        ASSERT_FALSE(m_runtime.isEmpty());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_runtime.toUtf8()); }

    QString m_runtime;
    // A member of the fixture, so it outlives the servers, which are locals of the test bodies.
    QWidget m_window;
};

TEST_F(DdeServerSocketTest, TheSocketIsReachableOnlyByTheUser)
{
    DdeServer server;
    server.Enable(&m_window);
    const QString path = SocketIn(m_runtime);
    EXPECT_EQ(DdeServer::SocketPath(Service()), path);
    const QFileInfo socket(path);
    ASSERT_TRUE(socket.exists());
    EXPECT_EQ(socket.permissions() & kOthersPermissions, 0) << "the socket";
    EXPECT_EQ(QFileInfo(m_runtime).permissions() & kOthersPermissions, 0) << "its folder";
    // "Close" is no known command but is acknowledged too, which makes it a way to see that the
    // server answers without opening anything.
    EXPECT_EQ(SendToServer(path, "Close(\"x\")\n"), QByteArray("ACK\n"));
}

// The server's log lines while it lives.
class DdeMessages {
public:
    // The handler is a plain function, so the lines are static and cleared for each new collector.
    // Other messages are dropped while it lives.
    DdeMessages() { s_lines.clear(), m_previous = qInstallMessageHandler(Record); }
    ~DdeMessages() { qInstallMessageHandler(m_previous); }
    static inline QStringList s_lines;

private:
    static void Record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtInfoMsg && context.category != nullptr && QByteArray(context.category) == "ov.win.dde")
            s_lines.append(text);
    }
    QtMessageHandler m_previous;
};

TEST_F(DdeServerSocketTest, EnablingLogsTheServiceAndTopicWithTheirAtoms)
{
    DdeMessages log;
    DdeServer server;
    server.Enable(&m_window);
    server.Enable(&m_window);
    // Adding a name that already exists returns the same atom and raises its count, so this reads
    // the server's atoms. The two deletes at the end take back only these references.
    const ATOM app = GlobalAddAtomA(Service().toUtf8());
    const ATOM topic = GlobalAddAtomA("system");
    const QString expected = QString("DDEEnable atom app: %1 (%2), atom system topic: %3 (system)")
                                 .arg(app)
                                 .arg(Service())
                                 .arg(topic);
    EXPECT_EQ(log.s_lines, QStringList({expected, expected})) << "a second call takes the same atoms again";
    GlobalDeleteAtom(app);
    GlobalDeleteAtom(topic);
}

TEST_F(DdeServerSocketTest, AnOpenRuntimeFolderIsNotUsed)
{
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    // QTemporaryDir makes its folder for the user alone; read and search permission for others is
    // what must make the server refuse it.
    ASSERT_TRUE(QFile::setPermissions(shared.path(), QFile::permissions(shared.path()) | QFileDevice::ReadOther
                                                         | QFileDevice::ExeOther));
    // Must be set before Enable, which picks the folder for its socket.
    qputenv("XDG_RUNTIME_DIR", shared.path().toUtf8());
    DdeServer server;
    server.Enable(&m_window);
    EXPECT_FALSE(QFileInfo::exists(SocketIn(shared.path())));
    const QString path = DdeServer::SocketPath(Service());
    ASSERT_FALSE(path.isEmpty());
    const QString folder = QFileInfo(path).path();
    EXPECT_EQ(QFileInfo(folder).fileName(), QStringLiteral("runtime")) << "the user-data folder's";
    EXPECT_EQ(QFileInfo(folder).permissions() & kOthersPermissions, 0);
    EXPECT_EQ(SendToServer(path, "Close(\"x\")\n"), QByteArray("ACK\n"));
}

TEST_F(DdeServerSocketTest, AStaleSocketFileIsReplacedAndALiveOneKept)
{
    const QString path = SocketIn(m_runtime);
    {
        // An ordinary file, not a socket, stands in for the leftover. The braces close it before
        // the server starts.
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    {
        // The server's own scope ends before the check that its socket has gone.
        DdeServer server;
        server.Enable(&m_window);
        EXPECT_EQ(SendToServer(path, "Close(\"x\")\n"), QByteArray("ACK\n"));
    }
    EXPECT_FALSE(QFileInfo::exists(path)) << "the server's socket goes with it";

    QLocalServer other;
    // This time something really listens on the path, so Enable must leave the socket file alone.
    ASSERT_TRUE(other.listen(path));
    DdeServer server;
    server.Enable(&m_window);
    EXPECT_TRUE(other.isListening());
    EXPECT_TRUE(QFileInfo::exists(path));
    QLocalSocket client;
    client.connectToServer(path);
    EXPECT_TRUE(client.waitForConnected(5000));
    // The client's connection alone would not tell which server took it; only this wait shows that
    // it reached the other one.
    EXPECT_TRUE(other.waitForNewConnection(5000)) << "the other server still answers";
}

// The running program with the score template over text documents.
class DdeServerProgramTest : public testing::Test {
protected:
    // The steps build on each other: the template is added after InitApplication and the startup
    // offers are switched off before InitInstance. The case then talks to the server at the usual
    // path.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Templates made before InitApplication count as static ones that
        // nothing deletes; each case starts from a fresh document manager.
        ResetDocManager();
        ASSERT_TRUE(AfxGetApp()->InitApplication());
        m_pTemplates = std::make_unique<test::TemplateScope>(*AfxGetApp(), std::initializer_list<UINT>{129});
        test::SwitchOffStartupOffers(*dynamic_cast<IPropertiesOwner*>(AfxGetApp()));
        ASSERT_TRUE(AfxGetApp()->InitInstance());
        m_path = SocketIn(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    }
    void TearDown() override
    {
        // The template scope goes first, then the frame, and the document manager last. Deleting a
        // null frame is harmless, so this also works when SetUp stopped before there was a main
        // window.
        m_pTemplates.reset();
        delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        ResetDocManager();
    }

    static void ResetDocManager()
    {
        // Setting the pointer to null lets this run repeatedly, since the next call would
        // otherwise delete the same manager again.
        delete AfxGetApp()->m_pDocManager;
        AfxGetApp()->m_pDocManager = nullptr;
    }

    std::string WriteFile(const char* name)
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
        // The temporary folder may be reached through a symbolic link, so the resolved path is
        // returned for comparison with the one the document records. The file must exist by now,
        // or the result would be empty.
        return QFileInfo(file).canonicalFilePath().toStdString();
    }

    test::TaskEventScope m_taskEvents;
    QTemporaryDir m_dir;
    std::unique_ptr<test::TemplateScope> m_pTemplates;
    QString m_path;
};

TEST_F(DdeServerProgramTest, AClientOpensAFileInTheRunningProgram)
{
    const std::string file = WriteFile("Song.enf");
    EXPECT_EQ(SendToServer(m_path, "Open(\"" + QByteArray::fromStdString(file) + "\")\n"), QByteArray("ACK\n"));
    // Comparing the whole list shows that the file was read once and nothing else was.
    EXPECT_EQ(test::CTextFileDoc::s_reads, std::vector<std::string>{file});
}

TEST_F(DdeServerProgramTest, MalformedLongAndUnknownCommandsAreAcknowledgedAndDropped)
{
    const QByteArray file = QByteArray::fromStdString(WriteFile("Song.enf"));
    const QByteArray open = "Open(\"" + file + "\")";
    // Two commands are followed by 5120 blanks, with and without a newline. Then come bytes that
    // are not valid UTF-8: 0xff never is, and 0xc3 needs a second byte that the quote is not. A
    // zero byte, built as an array because a literal would end at it, a lower-case name and
    // missing quotes complete the list.
    const QByteArray cases[] = {
        "Open(\"" + file + "\")" + QByteArray(5 * 1024, ' ') + "\n",
        open + QByteArray(5 * 1024, ' '),
        "Open(\"" + file + "\xff\")\n",
        "Open(\"" + file + "\xc3\")\n",
        QByteArray("Open(\"") + file + QByteArray(1, '\0') + "\")\n",
        "open(\"" + file + "\")\n",
        "Open(" + file + ")\n",
    };
    for (const QByteArray& bytes : cases) {
        EXPECT_EQ(SendToServer(m_path, bytes), QByteArray("ACK\n")) << bytes.left(60).toStdString();
        EXPECT_TRUE(test::CTextFileDoc::s_reads.empty()) << bytes.left(60).toStdString();
    }
}

TEST_F(DdeServerProgramTest, ACommandWhileTheMainWindowIsDisabledIsAcknowledgedAndLost)
{
    const QByteArray file = QByteArray::fromStdString(WriteFile("Song.enf"));
    auto* pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(pMainFrame, nullptr);
    pMainFrame->setEnabled(false);
    EXPECT_EQ(SendToServer(m_path, "Open(\"" + file + "\")\n"), QByteArray("ACK\n"));
    EXPECT_TRUE(test::CTextFileDoc::s_reads.empty());
    pMainFrame->setEnabled(true);
    EXPECT_EQ(SendToServer(m_path, "Open(\"" + file + "\")\n"), QByteArray("ACK\n"));
    // One read and not two: the command sent while the window was disabled was dropped, not kept
    // for later.
    EXPECT_EQ(test::CTextFileDoc::s_reads.size(), 1u);
}

TEST_F(DdeServerProgramTest, AClientThatNeverEndsItsCommandIsCutOffUnanswered)
{
    // No newline and far too short to be cut off for its length, so there is no "ACK". A failed
    // connection would give "<no server>", which is not empty either.
    EXPECT_EQ(SendToServer(m_path, "Open(\"x"), QByteArray());
}

} // namespace
} // namespace ov
