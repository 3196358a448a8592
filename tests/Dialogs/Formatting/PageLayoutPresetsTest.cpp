// The page layout presets file: the built-in layouts without a file, the
// bytes written, round trips, and hostile files read no further than their
// end (the address sanitizer watches), keeping the usable records read
// whole.

#include "Dialogs/Formatting/PageLayoutPresets.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Texts/TextEncoding.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

// These tests save, load and parse page layouts and compare the lists and the raw bytes. Layout
// makes one record with a single margin on all four sides, and FileBytes builds a file in memory,
// so the header, the count and the records can be made to disagree. The hostile cases hand such
// bytes straight to ReadPageLayouts, while the other tests go through a real path in a temporary
// folder that is removed when the test ends. ReadFile shows what a save left on disk.
CPageTemplate Layout(int width, int height, int margin, const char* name)
{
    CPageTemplate layout;
    layout.width = width;
    layout.height = height;
    layout.topMargin = layout.bottomMargin = layout.leftMargin = layout.rightMargin = margin;
    layout.paperKind = CPageTemplate::kCustom;
    layout.orientation = CPageTemplate::kPortrait;
    layout.name = name;
    return layout;
}

// A file's bytes: the header text, the count byte, then what the function
// writes.
std::vector<BYTE> FileBytes(const char* header, int count, const std::function<void(CENFWriter&)>& records)
{
    CENFWriter writer;
    writer.WriteString(std::string(header), kEncodingUtf8);
    WriteEnfU8(writer, count);
    records(writer);
    // The bytes are copied out here because the writer and its buffer end with this function.
    return std::vector<BYTE>(writer.GetData(), writer.GetData() + writer.GetPosition());
}

std::vector<BYTE> ReadFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    return std::vector<BYTE>(data.begin(), data.end());
}

TEST(PageLayoutPresetsTest, WithoutAFileTheBuiltInLayoutsAreWrittenOnSave)
{
    QTemporaryDir folder;
    const CString path(folder.filePath("pages.ovp"));
    const std::vector<CPageTemplate> layouts = LoadPageLayouts(path);
    // An assertion that stops the test, since elements 0 and 23 are indexed next.
    ASSERT_EQ(layouts.size(), 24u);
    EXPECT_STREQ(layouts[0].name, "Default Header Page");
    EXPECT_EQ(layouts[0].width, 75600);
    EXPECT_EQ(layouts[23].width, 128016);

    ASSERT_TRUE(SavePageLayouts(path, layouts));
    const std::vector<BYTE> bytes = ReadFile(path.ToQString());
    // The header is a string: 3 as the encoding, 00 07 as the length, then seven characters. 0x18
    // is the count of 24, and 00 01 27 50 is the first width, 0x12750 = 75600, with the high byte
    // first.
    const std::vector<BYTE> start{0x03, 0x00, 0x07, 'V', 'E', 'R', ' ', '0', '0', '8', 0x18, 0x00, 0x01, 0x27, 0x50};
    // The comparison below takes start.size() bytes from the front, so a shorter file has to stop
    // here.
    ASSERT_GE(bytes.size(), start.size());
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(start.size())), start);
    EXPECT_EQ(LoadPageLayouts(path), layouts) << "written and read back equal";
}

TEST(PageLayoutPresetsTest, NamesOfAnyScriptRoundTrip)
{
    QTemporaryDir folder;
    const CString path(folder.filePath("pages.ovp"));
    const std::vector<CPageTemplate> layouts{Layout(80000, 90000, 4000, "Größe – Seite ♪"),
                                             Layout(80000, 90000, 4000, "Größe – Seite ♪")};
    ASSERT_TRUE(SavePageLayouts(path, layouts));
    EXPECT_EQ(LoadPageLayouts(path), layouts) << "equal names are both kept";
}

TEST(PageLayoutPresetsTest, HostileFilesKeepTheUsableRecordsReadWhole)
{
    // The inner lambda holds its own copy of the layout, so a temporary passed in the table is
    // still valid when FileBytes calls it.
    const auto record = [](const CPageTemplate& layout) { return [layout](CENFWriter& w) { layout.Write(w); }; };
    const CPageTemplate good = Layout(80000, 90000, 4000, "good");
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        // The expected return value. It concerns the header alone: a file whose records are all
        // dropped still returns true.
        bool headerRead;
        // The number of layouts expected in the list; it is consulted only when headerRead is
        // true.
        std::size_t kept;
    } cases[] = {
        {"count 0", FileBytes("VER 008", 0, [](CENFWriter&) {}), true, 0},
        {"cut after the count", FileBytes("VER 008", 5, [](CENFWriter&) {}), true, 0},
        {"a name past the end",
         FileBytes("VER 008", 1,
                   [](CENFWriter& w) {
                       // Width, height and four margins, each as a 32-bit value, so the record is
                       // sound up to its name.
                       for (int value : {80000, 90000, 1, 1, 1, 1})
                           WriteEnfI32(w, value);
                       // Two zero bytes end the fixed fields. The string then names encoding 3 and
                       // a length of 0xFFFF, 65535 bytes, where only three follow.
                       const BYTE name[] = {0, 0, 3, 0xFF, 0xFF, 'a', 'b', 'c'};
                       w.WriteRaw(name, sizeof name);
                   }),
         true, 0},
        {"count 200 with 3 records",
         FileBytes("VER 008", 200,
                   [&](CENFWriter& w) {
                       // The count promises 200, but the data ends after the third record; those
                       // three have to survive.
                       for (int i = 0; i < 3; ++i)
                           good.Write(w);
                   }),
         true, 3},
        {"height 0", FileBytes("VER 008", 2, [&](CENFWriter& w) {
             // A dropped record must not end the reading: the good one behind it is still
             // expected, which makes one kept.
             Layout(80000, 0, 1, "flat").Write(w);
             good.Write(w);
         }), true, 1},
        {"margins wider than the page", FileBytes("VER 008", 1, record(Layout(8000, 90000, 4000, "narrow"))), true,
         0},
        {"a negative margin", FileBytes("VER 008", 1, record(Layout(80000, 90000, -1, "minus"))), true, 0},
        {"paper kind 9", FileBytes("VER 008", 1, [&](CENFWriter& w) {
             // Only the paper kind differs from the good layout, so nothing else can be the cause
             // of the drop.
             CPageTemplate odd = good;
             odd.paperKind = 9;
             odd.Write(w);
         }), true, 0},
        {"wrong header", FileBytes("VER 007", 1, record(good)), false, 0},
        {"only part of the header", {0x03, 0x00, 0x07, 'V', 'E'}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bytes alone, so that a read past them is caught.
        std::vector<BYTE> exact(c.bytes);
        exact.shrink_to_fit();
        // The list starts with four entries, so a result of 0, 1 or 3 proves that reading replaces
        // the old content, and 4 proves that a wrong header did not touch it.
        std::vector<CPageTemplate> layouts{good, good, good, good};
        EXPECT_EQ(ReadPageLayouts(exact.data(), static_cast<int>(exact.size()), layouts), c.headerRead);
        EXPECT_EQ(layouts.size(), c.headerRead ? c.kept : 4u) << "a wrong header leaves the list alone";
        for (std::size_t i = 0; c.headerRead && i < layouts.size(); ++i)
            EXPECT_EQ(layouts[i], good);
    }
}

TEST(PageLayoutPresetsTest, AWrongHeaderGivesTheBuiltInLayouts)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("pages.ovp");
    // The count is 0, so accepting this header would give an empty list; 24 layouts can only come
    // from the fallback.
    const std::vector<BYTE> bytes = FileBytes("VER 007", 0, [](CENFWriter&) {});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Closing flushes the buffered bytes, so the load below sees the whole file.
    file.close();
    EXPECT_EQ(LoadPageLayouts(CString(path)).size(), 24u);
}

TEST(PageLayoutPresetsTest, AFailedSaveKeepsTheOldFileAndAtMost255AreWritten)
{
    QTemporaryDir folder;
    const CString path(folder.filePath("pages.ovp"));
    // 300 does not fit the count byte; cut to its low eight bits it would be 44, so reading back
    // 255 shows a limit and not a wrapped count.
    const std::vector<CPageTemplate> many(300, Layout(80000, 90000, 4000, "x"));
    ASSERT_TRUE(SavePageLayouts(path, many));
    EXPECT_EQ(LoadPageLayouts(path).size(), 255u) << "the count is one byte";

    // A folder where the file should be: the save fails and is reported.
    const QString blocked = folder.filePath("blocked.ovp");
    // A folder already holds the target name, so no file can be put in its place; it must still be
    // a folder afterwards.
    ASSERT_TRUE(QDir(folder.path()).mkdir("blocked.ovp"));
    EXPECT_FALSE(SavePageLayouts(CString(blocked), many));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST(PageLayoutPresetsTest, TheFileLivesInThePagesFolderOfTheUsersData)
{
    const QString path = GetPageLayoutsPath().ToQString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Pages/pages.ovp")));
    // Cutting at the last slash leaves the folder's path, so the check does not depend on the file
    // existing.
    EXPECT_TRUE(QFileInfo(path.left(path.lastIndexOf('/'))).isDir()) << "the folders are made";
}

} // namespace
} // namespace ov
