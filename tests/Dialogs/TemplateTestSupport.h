#pragma once

// For the template suites: a user-data folder of the test's own (its
// template files removed before and after each test), and the user's files
// written or read whole.

#include "Dialogs/ScopedDataFolder.h"
#include "Dialogs/Templates/DrumSetTemplates.h"
#include "Dialogs/Templates/TabTemplates.h"
#include "QtKit/FolderPaths.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

namespace ov::test {

class TemplateFilesFixture : public testing::Test {
protected:
    void SetUp() override { Remove(); }
    void TearDown() override { Remove(); }

    static QString UserFile(const char* name) { return GetUserDataFolder(name).ToQString(); }
    static void Remove()
    {
        QFile::remove(UserFile(kTabTemplatesFileName));
        QFile::remove(UserFile(kDrumSetTemplatesFileName));
    }
    static QByteArray ReadUserFile(const char* name)
    {
        QFile file(UserFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    static void WriteUserFile(const char* name, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(UserFile(name)).absolutePath()));
        QFile file(UserFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    ScopedDataFolder m_dataFolder;
};

} // namespace ov::test
