#pragma once

// Collects the messages logged while alive, for tests of what a refusal
// puts into the log. One at a time; the handler before it is put back.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace ov::test {

class ScopedLogCapture {
public:
    ScopedLogCapture()
    {
        m_previous = qInstallMessageHandler(&ScopedLogCapture::Handle);
        Messages().clear();
    }
    ~ScopedLogCapture() { qInstallMessageHandler(m_previous); }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    static QStringList& Messages()
    {
        static QStringList messages;
        return messages;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& message) { Messages() << message; }

    QtMessageHandler m_previous = nullptr;
};

} // namespace ov::test
