// The user's text-style library file: byte fixtures in a private user-data
// folder (XDG_DATA_HOME points at a temporary folder for each case).

#include "Score/PageLayout/Texts/ETextStyleLib.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace ov {
namespace {

// One 356-byte record: the name, height -12 - n, weight 700, italic, face
// "Serif n", colour 0x00C0FFEE + n, frame flags 3.
QByteArray Record(const char* name, int n)
{
    // Starting from zeros ends the texts and leaves the font fields not set below at 0. The name
    // fills bytes 0 to 63, the font starts at 64 with its face at 92, and the colour and frame
    // flags close the record at 348 and 352.
    QByteArray record(CETextStyleLib::kRecordSize, '\0');
    // At most 63 bytes, so a zero always remains at the end of the 64-byte name.
    const QByteArray text = QByteArray(name).left(63);
    record.replace(0, text.size(), text);
    // Writes the low byte first. For n = 3 the height -15 is 0xFFFFFFF1 and is stored as F1 FF FF
    // FF.
    auto put32 = [&record](int offset, quint32 value) {
        for (int byte = 0; byte < 4; ++byte)
            record[offset + byte] = static_cast<char>((value >> (8 * byte)) & 0xFF);
    };
    put32(64, static_cast<quint32>(-12 - n));
    put32(80, 700);
    record[84] = 1;
    const QByteArray face = "Serif " + QByteArray::number(n);
    std::memcpy(record.data() + 92, face.constData(), static_cast<size_t>(face.size()));
    put32(348, 0x00C0FFEEu + static_cast<quint32>(n));
    put32(352, 3);
    return record;
}

// The length is given because the text contains zero bytes, at which a plain C string would end.
// The version is stored high byte first, unlike the numbers in the records.
const QByteArray kHeader("VRTL\0\0\0\1", 8);

class ETextStyleLibTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        // Has to happen before any library object or path is made, or the test would work on the
        // real user's folder.
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_oldDataHome); }

    static QString LibraryPath() { return CETextStyleLib::GetLibraryPath().ToQString(); }

    static void WriteLibrary(const QString& path, const QByteArray& bytes)
    {
        // A fresh temporary folder has no subfolders yet. A failed ASSERT here leaves this helper
        // but not the test that called it.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray ReadLibrary(const QString& path)
    {
        QFile file(path);
        // The marker text lets a missing file be told from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    QTemporaryDir m_dir;
    QByteArray m_oldDataHome;
};

TEST_F(ETextStyleLibTest, TheLibraryLivesInsideTheUserDataFolder)
{
    const QString path = LibraryPath();
    EXPECT_TRUE(path.startsWith(m_dir.filePath("data") + "/")) << path.toStdString();
    EXPECT_TRUE(path.endsWith("/Tessavin.tsl")) << path.toStdString();
}

TEST_F(ETextStyleLibTest, CompleteRecordsLoadAndAPartialOneFailsTheLoadKeepingThem)
{
    const QByteArray three = kHeader + Record("One", 1) + Record("Two", 2) + Record("Three", 3);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool loads;
        int styles;
    };
    // A trailing piece shorter than 356 bytes makes the load report failure, yet the three records
    // before it stay. A bad or short header yields no styles at all, even when a good record
    // follows.
    const Case cases[] = {
        { "three records", three, true, 3 },
        { "100 bytes more", three + QByteArray(100, 'x'), false, 3 },
        { "header only", kHeader, true, 0 },
        { "version 01 00 00 00", QByteArray("VRTL\1\0\0\0", 8) + Record("One", 1), false, 0 },
        { "wrong magic", QByteArray("LTRV\0\0\0\1", 8) + Record("One", 1), false, 0 },
        { "short header", QByteArray("VRT"), false, 0 },
        { "empty", QByteArray(), false, 0 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QBuffer buffer;
        buffer.setData(each.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        // The library of the case before saved itself.
        QFile::remove(LibraryPath());
        CETextStyleLib library;
        ASSERT_EQ(library.GetSize(), 0) << "no library file yet";
        EXPECT_EQ(library.LoadFrom(buffer), each.loads);
        ASSERT_EQ(library.GetSize(), each.styles);
        if (each.styles == 3) {
            const tagETextStyle& third = library.GetAt(2);
            EXPECT_STREQ(third.name, "Three");
            // Record 3 was built with n = 3: -12 - 3 = -15, and the colour is 0x00C0FFEE + 3 =
            // 0x00C0FFF1.
            EXPECT_EQ(third.font.lfHeight, -15);
            EXPECT_EQ(third.font.lfWeight, 700);
            EXPECT_EQ(third.font.lfItalic, 1);
            EXPECT_STREQ(third.font.lfFaceName, "Serif 3");
            EXPECT_EQ(third.color, 0x00C0FFF1u);
            EXPECT_EQ(third.frameFlags, 3u);
            EXPECT_EQ(library.FindByName("Two"), 1);
            EXPECT_EQ(library.FindByName("two"), -1) << "names compare byte for byte";
        }
    }
}

TEST_F(ETextStyleLibTest, AnEmptyLibrarySavesItsHeaderAndAnAppendedRecordLoadsAtTheEnd)
{
    { CETextStyleLib library; }
    EXPECT_EQ(ReadLibrary(LibraryPath()), kHeader) << "the destructor saves the empty library";

    WriteLibrary(LibraryPath(), kHeader + Record("One", 1) + Record("Two", 2));
    {
        // The inner scope closes the file, which flushes the record to disk before the library
        // reads it.
        QFile file(LibraryPath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        // The header needs no change, as it holds no record count; the number of styles follows
        // from the file's length.
        file.write(Record("Appended", 9));
    }
    CETextStyleLib library;
    ASSERT_EQ(library.GetSize(), 3);
    EXPECT_STREQ(library.GetAt(2).name, "Appended");
}

TEST_F(ETextStyleLibTest, SavedStylesReadBackFieldForField)
{
    tagETextStyle style = CETextStyleMgr().GetAt(5);
    // Underline and escapement are fields the hand-built records leave at 0, so this covers them
    // in both saving and loading.
    style.font.lfUnderline = 1;
    style.font.lfEscapement = -900;
    {
        CETextStyleLib library;
        library.AddStyle(style);
    }
    // An 8-byte header and one record, written when the library went out of scope.
    EXPECT_EQ(ReadLibrary(LibraryPath()).size(), 8 + 356);
    CETextStyleLib again;
    ASSERT_EQ(again.GetSize(), 1);
    EXPECT_EQ(again.FindStyle(style), 0);
    EXPECT_EQ(again.GetAt(0).font.lfEscapement, -900);
}

TEST_F(ETextStyleLibTest, ARejectedLibraryFileIsLeftByteForByte)
{
    const QByteArray foreign = QByteArray("VRTL\1\0\0\0", 8) + Record("Kept", 1);
    WriteLibrary(LibraryPath(), foreign);
    {
        CETextStyleLib library;
        EXPECT_EQ(library.GetSize(), 0);
        // Even with a new style in memory, the destructor must not save over a file it could not
        // read, or the foreign contents would be lost.
        library.AddStyle(CETextStyleMgr().GetAt(0));
    }
    EXPECT_EQ(ReadLibrary(LibraryPath()), foreign);
}

TEST_F(ETextStyleLibTest, ALibraryBesideTheFolderIsReadAndSavedIntoTheFolder)
{
    // The folder's path with the name glued on, as earlier versions saved it.
    const QString glued = QFileInfo(LibraryPath()).dir().absolutePath() + "Tessavin.tsl";
    WriteLibrary(glued, kHeader + Record("Old place", 1));
    {
        CETextStyleLib library;
        ASSERT_EQ(library.GetSize(), 1);
        EXPECT_STREQ(library.GetAt(0).name, "Old place");
    }
    // Leaving the scope saved the style to the regular place, byte for byte as it was read.
    EXPECT_EQ(ReadLibrary(LibraryPath()), kHeader + Record("Old place", 1));
}

TEST_F(ETextStyleLibTest, UnterminatedTextsAreCutInsideTheirFields)
{
    QByteArray record = Record("", 1);
    // Both replacements are as long as the field they fill, so the later offsets hold while no
    // terminating zero is left in either text.
    record.replace(0, 64, QByteArray(64, 'N'));
    record.replace(92, 256, QByteArray(256, 'F'));
    QBuffer buffer;
    buffer.setData(kHeader + record);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    CETextStyleLib library;
    ASSERT_TRUE(library.LoadFrom(buffer));
    // The last byte of each field gives way to the terminator: 64 - 1 = 63 and 256 - 1 = 255.
    EXPECT_EQ(std::strlen(library.GetAt(0).name), 63u);
    EXPECT_EQ(std::strlen(library.GetAt(0).font.lfFaceName), 255u);
}

} // namespace
} // namespace ov
