#pragma once

// Points XDG_DATA_HOME at a temporary folder while it lives, so the user
// files a test writes are its process's own: the test groups of one program
// run side by side, and a folder they shared (Qt's test mode has one per
// user) let one group's clean-up remove another's file.

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtGlobal>

namespace ov::test {

class ScopedDataFolder {
public:
    ScopedDataFolder() : m_old(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    }
    ~ScopedDataFolder() { qputenv("XDG_DATA_HOME", m_old); }
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

} // namespace ov::test
