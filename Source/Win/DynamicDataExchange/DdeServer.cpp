#include "Win/DynamicDataExchange/DdeServer.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Collections/PathParts.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "QtKit/TaskEvent.h"
#include "QtKit/FolderPaths.h"
#include "Win/DynamicDataExchange/DdeLogging.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtWidgets/QWidget>

#include <unistd.h>

#include <memory>

namespace ov {

namespace {

constexpr char kTopic[] = "system";
constexpr char kOpenCommand[] = "Open";
constexpr char kAcknowledgement[] = "ACK\n";
constexpr int kMaxCommandBytes = 4096;
constexpr int kCommandTimeoutMs = 2000;
// A running server accepts at once; only a dead socket file makes the probe
// wait, and then it fails at once too.
constexpr int kProbeTimeoutMs = 1000;

// The XDG runtime folder when it is private; else the "runtime" folder of
// the user-data folder, made and closed to others here; empty when neither
// is private.
QString PrivateRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(CString(runtime)))
        return runtime;
    if (GetUserDataFolder().IsEmpty())
        return QString();
    const QString fallback = GetUserDataFolder(CString("runtime")).ToQString();
    QDir().mkpath(fallback);
    if (!QFileInfo(fallback).isSymLink())
        QFile::setPermissions(fallback, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return IsPrivateFolder(CString(fallback)) ? fallback : QString();
}

} // namespace

DdeServer::DdeServer() = default;

DdeServer::~DdeServer()
{
    DeleteAtoms();
}

void DdeServer::Enable(QWidget* pWindow)
{
    m_pWindow = pWindow;
    const CString service = GetFileBaseName(CString(QCoreApplication::applicationFilePath()));
    DeleteAtoms();
    m_appAtom = GlobalAddAtomA(service);
    m_topicAtom = GlobalAddAtomA(kTopic);
    qCInfo(lcDde).noquote().nospace() << "DDEEnable atom app: " << m_appAtom << " (" << service.ToQString()
                                      << "), atom system topic: " << m_topicAtom << " (" << kTopic << ")";
    Listen(service.ToQString());
}

QString DdeServer::SocketPath(const QString& service)
{
    const QString folder = PrivateRuntimeFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + service + QLatin1Char('-') + QLatin1String(kTopic) + QLatin1Char('-')
        + QString::number(::getuid());
}

void DdeServer::Listen(const QString& service)
{
    m_pServer.reset();
    const QString path = SocketPath(service);
    if (path.isEmpty()) {
        qCWarning(lcDde) << "No private runtime folder: the DDE command server does not listen";
        return;
    }
    // A socket file is taken over only when no server answers on it.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(kProbeTimeoutMs)) {
        qCInfo(lcDde) << "Another DDE command server answers at" << path;
        return;
    }
    QLocalServer::removeServer(path);
    auto pServer = std::make_unique<QLocalServer>();
    pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!pServer->listen(path)) {
        qCWarning(lcDde) << "The DDE command server cannot listen at" << path << ":" << pServer->errorString();
        return;
    }
    QObject::connect(pServer.get(), &QLocalServer::newConnection, pServer.get(), [this] { AcceptConnections(); });
    m_pServer = std::move(pServer);
}

void DdeServer::AcceptConnections()
{
    while (QLocalSocket* pSocket = m_pServer->nextPendingConnection()) {
        // The connection is a child of the server and goes with it, or
        // once it is closed.
        QObject::connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        // A client that does not end its command in time is cut off
        // unanswered.
        auto* pTimer = new QTimer(pSocket);
        pTimer->setSingleShot(true);
        QObject::connect(pTimer, &QTimer::timeout, pSocket, &QLocalSocket::abort);
        pTimer->start(kCommandTimeoutMs);
        auto pCommand = std::make_shared<QByteArray>();
        QObject::connect(pSocket, &QLocalSocket::readyRead, pSocket,
                         [this, pSocket, pTimer, pCommand] { ReadCommand(*pSocket, *pTimer, *pCommand); });
        if (pSocket->bytesAvailable() > 0)
            ReadCommand(*pSocket, *pTimer, *pCommand);
    }
}

void DdeServer::ReadCommand(QLocalSocket& socket, QTimer& timeout, QByteArray& command)
{
    command += socket.read(kMaxCommandBytes + 1 - command.size());
    const int end = command.indexOf('\n');
    if (end < 0 && command.size() <= kMaxCommandBytes)
        return;
    // Answered once; the connection takes no further bytes. Every request
    // is acknowledged before it runs, whatever becomes of it.
    timeout.stop();
    QObject::disconnect(&socket, &QLocalSocket::readyRead, nullptr, nullptr);
    socket.write(kAcknowledgement);
    socket.disconnectFromServer();
    if (end < 0) {
        qCInfo(lcDde) << "A DDE command longer than" << kMaxCommandBytes << "bytes is dropped";
        return;
    }
    const QByteArray bytes = command.left(end);
    const QString text = QString::fromUtf8(bytes);
    if (bytes.contains('\0') || text.toUtf8() != bytes) {
        qCInfo(lcDde) << "A DDE command that is not UTF-8 text is dropped";
        return;
    }
    if (m_pWindow == nullptr || !m_pWindow->isEnabled()) {
        qCInfo(lcDde) << "A DDE command is dropped while the main window is disabled";
        return;
    }
    ExecuteCommand(text);
}

BOOL DdeServer::ParseCommand(const QString& text, QString& name, QString& argument)
{
    static const QRegularExpression grammar(
        QRegularExpression::anchoredPattern(QStringLiteral(R"re((\w+)\("(.*)"\))re")));
    const QRegularExpressionMatch match = grammar.match(text);
    if (!match.hasMatch())
        return FALSE;
    name = match.captured(1);
    argument = match.captured(2);
    return TRUE;
}

BOOL DdeServer::ExecuteCommand(const QString& text)
{
    QString name;
    QString argument;
    if (!ParseCommand(text, name, argument) || name != QLatin1String(kOpenCommand))
        return FALSE;
    // The file opens after the request has been answered.
    PostTask([path = argument.toUtf8()] {
        if (CWinApp* pApp = AfxGetApp())
            pApp->OpenDocumentFile(path.constData());
    });
    return TRUE;
}

void DdeServer::DeleteAtoms()
{
    if (m_appAtom != 0)
        GlobalDeleteAtom(m_appAtom);
    if (m_topicAtom != 0)
        GlobalDeleteAtom(m_topicAtom);
    m_appAtom = 0;
    m_topicAtom = 0;
}

} // namespace ov
