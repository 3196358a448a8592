#pragma once

// DdeServer: the main window's command server for the service named after
// the program file and the topic "system". Another process of the same user
// connects to a local socket in the user's private runtime folder (the
// XDG_RUNTIME_DIR, else the "runtime" folder of the user-data folder; only
// the user may enter either), named "<service>-system-<user id>", and sends
// one command as UTF-8 text ended by a line feed, such as Open("/a/b.enf").
// The server answers every request with the line "ACK", then runs the
// command unless the main window is disabled; a text longer than 4096 bytes,
// one that is not UTF-8 or holds a NUL, and an unknown command are
// acknowledged and dropped, and a client that has not ended its command
// within 2 seconds is cut off without an answer.
//
// One server, owned by the main frame. GUI thread only: the socket's
// events arrive on the event loop, and a command opens its file later,
// through a posted task.

#include "Mac/MacMFC/WinApi/WinApiAtoms.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>

class QByteArray;
class QLocalServer;
class QLocalSocket;
class QTimer;
class QWidget;

namespace ov {

class DdeServer {
public:
    DdeServer();
    // Deletes the atoms and stops listening (the socket file goes).
    ~DdeServer();

    DdeServer(const DdeServer&) = delete;
    DdeServer& operator=(const DdeServer&) = delete;

    // Serves the window (whose enabled state gates the commands) under the
    // program file's base name: takes new atoms for it and "system" in place
    // of earlier ones, logs them, and listens, replacing a socket file that
    // no running server answers. A socket another server answers, or a
    // runtime folder others may enter, leaves the server without a socket
    // (logged).
    void Enable(QWidget* pWindow);

    // Splits a command text that is a name of word characters followed by a
    // quoted argument in parentheses, nothing before or after; the argument
    // runs to the last quote before the closing parenthesis and may be
    // empty. FALSE when the text has another form.
    static BOOL ParseCommand(const QString& text, QString& name, QString& argument);
    // Runs one command: Open posts a task that opens its argument through
    // the application. FALSE when the text is no command or the name is
    // unknown (case matters); nothing happens then.
    static BOOL ExecuteCommand(const QString& text);

    // The socket's path for the service in the private runtime folder of
    // the environment as it is now (the fallback folder is made here); empty
    // when there is no private folder.
    static QString SocketPath(const QString& service);

private:
    void Listen(const QString& service);
    void AcceptConnections();
    // Collects the connection's command and answers it once it is whole or
    // too long; the time-out and the collected bytes live with the
    // connection.
    void ReadCommand(QLocalSocket& socket, QTimer& timeout, QByteArray& command);
    void DeleteAtoms();

    ATOM m_appAtom = 0;
    ATOM m_topicAtom = 0;
    QPointer<QWidget> m_pWindow;
    std::unique_ptr<QLocalServer> m_pServer;
};

} // namespace ov
