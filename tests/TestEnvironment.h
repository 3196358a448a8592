#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

// Prepares a test program's process before its Qt application exists:
// headless platform and silenced not-implemented warnings unless the
// environment says otherwise, and a profile and a runtime folder of this
// run, never the user's (Qt reads the profile's variable when the first
// settings store is made).
class TestEnvironment {
public:
    explicit TestEnvironment(const char* applicationName)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qEnvironmentVariableIsSet("OV_NOT_IMPLEMENTED"))
            qputenv("OV_NOT_IMPLEMENTED", "ignore");
        if (m_configFolder.isValid())
            qputenv("XDG_CONFIG_HOME", m_configFolder.path().toUtf8());
        if (m_runtimeFolder.isValid())
            qputenv("XDG_RUNTIME_DIR", m_runtimeFolder.path().toUtf8());
        QApplication::setOrganizationName(QStringLiteral("KandrelTest"));
        QApplication::setApplicationName(QString::fromUtf8(applicationName));
    }

    bool IsValid() const { return m_configFolder.isValid() && m_runtimeFolder.isValid(); }
    QString ConfigFolder() const { return m_configFolder.path(); }

private:
    QTemporaryDir m_configFolder;
    // The private runtime folder (only the user may enter it) of the
    // program's local sockets.
    QTemporaryDir m_runtimeFolder;
};
