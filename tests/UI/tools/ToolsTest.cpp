#include "Mac/MacMFC/Collections/PathParts.h"
#include "Mac/MacMFC/Collections/StringArray.h"
#include "Mac/MacMFC/Collections/TextHelpers.h"
#include "UI/tools/ClipboardText.h"
#include "QtKit/FolderPaths.h"
#include "QtKit/FontFamilyList.h"
#include "UI/tools/LocalFile.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QFontDatabase>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace ov {
namespace {

// One helper applied to one text, and the text it must give.
struct TextCase {
    const char* helper;
    std::function<CString(const CString&)> apply;
    const char* input;
    std::function<CString()> expected;
};

std::function<CString()> Is(const char* text)
{
    return [text] { return CString(text); };
}

CString FirstLocation(QStandardPaths::StandardLocation location)
{
    return CString(QStandardPaths::standardLocations(location).value(0));
}

const auto kFolderPart = [](const CString& path) { return GetFolderPart(path, FALSE); };
const auto kFolderPartWithSeparator = [](const CString& path) { return GetFolderPart(path, TRUE); };

const std::vector<TextCase> kTextCases = {
    {"GetFolderPart", kFolderPart, "/a/b.enf", Is("/a")},
    {"GetFolderPart+/", kFolderPartWithSeparator, "/a/b.enf", Is("/a/")},
    {"GetFolderPart+/", kFolderPartWithSeparator, "song.enf", Is("")},
    {"GetFolderPart", kFolderPart, "song.enf", Is("")},
    {"GetFolderPart", kFolderPart, "/x", Is("")},
    {"GetFolderPart+/", kFolderPartWithSeparator, "/x", Is("/")},
    {"GetFileNamePart", GetFileNamePart, "scores/page.tif", Is("page.tif")},
    {"GetFileNamePart", GetFileNamePart, "page.tif", Is("page.tif")},
    {"GetFileNamePart", GetFileNamePart, "scores/", Is("")},
    {"GetFileBaseName", GetFileBaseName, "scores/page.tif", Is("page")},
    {"GetFileBaseName", GetFileBaseName, "x.y.z", Is("x")},
    {"GetFileBaseName", GetFileBaseName, "a/b.tar.gz", Is("b")},
    {"GetFileBaseName", GetFileBaseName, "dir.v2/readme", Is("readme")},
    {"GetFileExtension", GetFileExtension, "song.enf", Is(".enf")},
    {"GetFileExtension", GetFileExtension, "a/b.tar.gz", Is(".gz")},
    {"GetFileExtension", GetFileExtension, "..", Is("")},
    {"GetFileExtension", GetFileExtension, ".", Is("")},
    {"GetFileExtension", GetFileExtension, "readme", Is("")},
    {"GetFileExtension", GetFileExtension, ".profile", Is(".profile")},
    // Dots of folders are not the file's extension.
    {"GetFileExtension", GetFileExtension, "dir.v2/readme", Is("")},
    {"GetFileExtension", GetFileExtension, "dir.v2/..", Is("")},
    {"GetUserDataFolder", [](const CString& sub) { return GetUserDataFolder(sub); }, "",
     [] { return FirstLocation(QStandardPaths::AppDataLocation); }},
    {"GetUserDataFolder", [](const CString& sub) { return GetUserDataFolder(sub); }, "Orvella.log",
     [] { return FirstLocation(QStandardPaths::AppDataLocation) + "/Orvella.log"; }},
    {"GetStandardFolder(7)", [](const CString&) { return GetStandardFolder(7); }, "",
     [] { return FirstLocation(QStandardPaths::DocumentsLocation); }},
    {"GetStandardFolder(home)", [](const CString&) { return GetStandardFolder(kHomeFolder); }, "",
     [] { return FirstLocation(QStandardPaths::HomeLocation); }},
    {"GetStandardFolderPath(music)", [](const CString& sub) { return GetStandardFolderPath(kMusicFolder, sub); },
     "Takes", [] { return FirstLocation(QStandardPaths::MusicLocation) + "/Takes"; }},
    {"GetApplicationFolderPath", GetApplicationFolderPath, "Samples",
     [] { return CString(QCoreApplication::applicationDirPath()) + "/Samples"; }},
    {"GetApplicationFolderPath", GetApplicationFolderPath, "",
     [] { return CString(QCoreApplication::applicationDirPath()); }},
    {"GetResourcesFolder", [](const CString&) { return GetResourcesFolder(); }, "",
     [] { return CString(QCoreApplication::applicationDirPath()) + "/resources"; }},
    // The program's real folder, never a name relative to the working folder.
    {"GetModuleFolderPath", GetModuleFolderPath, "tarvix",
     [] { return CString(QCoreApplication::applicationDirPath()) + "/tarvix"; }},
    {"AppendUtf8", [](const CString& text) { return CString(AppendUtf8(text.ToQString(), "\xC3\xBC" "ber")); }, "a",
     Is("a\xC3\xBC" "ber")},
};

class ToolsTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ToolsTextTest, GivesTheExpectedText)
{
    const TextCase& c = GetParam();
    EXPECT_STREQ(c.apply(c.input), c.expected()) << c.helper << "(\"" << c.input << "\")";
}

INSTANTIATE_TEST_SUITE_P(ToolsTest, ToolsTextTest, testing::ValuesIn(kTextCases));

TEST(ToolsTest, LeastCommonMultipleInSixtyFourBits)
{
    struct Case {
        std::int32_t a, b, expected;
    };
    const Case cases[] = {
        {4, 6, 12}, {6, 4, 12}, {1, 5, 5}, {0, 5, 0}, {5, 0, 0}, {0, 0, 0}, {7, 7, 7}, {-4, 6, 12},
        // The product overflows 32 bits, the multiple does not.
        {65536 * 3, 65536 * 5, 65536 * 15},
        // The multiple does not fit into 32 bits.
        {65537, 65539, 0}, {2147483647, 2, 0}, {-2147483647 - 1, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeastCommonMultiple(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

TEST(ToolsTest, SplitAndJoinReadLikeALineReader)
{
    using Pieces = std::vector<std::string>;
    struct Case {
        const char* text;
        Pieces pieces;
    };
    const Case splits[] = {
        {"a,,b", {"a", "", "b"}}, {"a,", {"a"}}, {",", {""}}, {"", {}}, {"abc", {"abc"}}, {",a", {"", "a"}},
    };
    for (const Case& c : splits)
        EXPECT_EQ(SplitString(c.text, ','), c.pieces) << c.text;
    const Case joins[] = {
        {"", {}}, {"a", {"", "a"}}, {"a,,b", {"a", "", "b"}}, {"a,b", {"a", "b"}}, {"a,", {"a", ""}},
    };
    for (const Case& c : joins)
        EXPECT_EQ(JoinStrings(c.pieces, ','), c.text) << c.text;
}

TEST(ToolsTest, CreateFolderPathMakesEveryLevelAndToleratesExistingOnes)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const CString path = CString(root.path()) + "/a/b/c";
    CreateFolderPath(path);
    EXPECT_TRUE(QFileInfo(root.filePath("a")).isDir());
    EXPECT_TRUE(QFileInfo(root.filePath("a/b")).isDir());
    EXPECT_TRUE(QFileInfo(root.filePath("a/b/c")).isDir());
    CreateFolderPath(path);
    EXPECT_TRUE(QFileInfo(root.filePath("a/b/c")).isDir());
}

TEST(ToolsTest, ListFolderFilesWalksDepthFirst)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir folder(root.path());
    ASSERT_TRUE(folder.mkpath("sub/deeper"));
    ASSERT_TRUE(folder.mkpath("zfolders/only"));
    for (const char* name : {"b.txt", "readme", "sub/c.txt", "sub/deeper/d", "z.txt"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const CString base(root.path());
    auto list = [&](const CString& path, BOOL recursive) {
        CStringArray files;
        ListFolderFiles(path, files, recursive);
        std::vector<std::string> names;
        for (int i = 0; i < files.GetSize(); ++i)
            names.push_back(files[i].Mid(base.GetLength() + 1).ToStdString());
        return names;
    };
    using Names = std::vector<std::string>;
    // Names without a dot are files too.
    EXPECT_EQ(list(base, FALSE), (Names{"b.txt", "readme", "z.txt"}));
    EXPECT_EQ(list(base, TRUE), (Names{"b.txt", "readme", "sub/c.txt", "sub/deeper/d", "z.txt"}));
    EXPECT_TRUE(list(base + "/zfolders", FALSE).empty());
    EXPECT_TRUE(list(base + "/missing", TRUE).empty());
}

TEST(ToolsTest, TempFilePathMakesAPrivateFileOfItsOwn)
{
    const CString first = GetTempFilePath("enf");
    const CString second = GetTempFilePath("enf");
    ASSERT_FALSE(first.IsEmpty());
    ASSERT_FALSE(second.IsEmpty());
    EXPECT_STRNE(first, second);
    const QFileInfo info(first.ToQString());
    EXPECT_TRUE(info.isFile()) << "the name is taken by the caller's own file";
    EXPECT_EQ(info.size(), 0);
    EXPECT_TRUE(info.fileName().startsWith("enf"));
    EXPECT_TRUE(info.fileName().endsWith(".enf"));
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);
    const QFileInfo folder(info.absolutePath());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther), 0);
    QFile::remove(first.ToQString());
    QFile::remove(second.ToQString());
}

TEST(ToolsTest, ClipboardTextRoundTrips)
{
    ASSERT_TRUE(SetClipboardText("Chorale \xE2\x99\xA9 1"));
    EXPECT_STREQ(GetClipboardText(), "Chorale \xE2\x99\xA9 1");
    ASSERT_TRUE(SetClipboardText(""));
    EXPECT_STREQ(GetClipboardText(), "");
}

TEST(ToolsTest, FontFamiliesAreSortedByteWise)
{
    std::list<CString> families = {"stale entry"};
    FillFontFamilyList(families);
    const QStringList expected = QFontDatabase().families(QFontDatabase::Latin);
    ASSERT_EQ(families.size(), static_cast<std::size_t>(expected.size()));
    EXPECT_EQ(std::find(families.begin(), families.end(), CString("stale entry")), families.end());
    for (auto it = families.begin(); it != families.end() && std::next(it) != families.end(); ++it)
        EXPECT_LE(std::strcmp(*it, *std::next(it)), 0) << *it << " before " << *std::next(it);
}

// The warnings of the helpers' category while it lives.
class ToolsWarnings {
public:
    ToolsWarnings() { s_lines.clear(), m_previous = qInstallMessageHandler(Record); }
    ~ToolsWarnings() { qInstallMessageHandler(m_previous); }
    const QStringList& Lines() const { return s_lines; }

private:
    static void Record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && context.category != nullptr && std::strcmp(context.category, "ov.ui.tools") == 0)
            s_lines.append(message);
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// The headless platform opens no documents, so the helper's warning shows
// the URL it asked for.
TEST(ToolsTest, OpenLocalFileKeepsEveryCharacterOfTheName)
{
    const QString path = QStringLiteral("/tmp/take #2?draft 100%.enf");
    ToolsWarnings warnings;
    OpenLocalFile(CString(path));
    ASSERT_EQ(warnings.Lines().size(), 1);
    const QString& line = warnings.Lines().front();
    ASSERT_TRUE(line.startsWith("Failed to open url ")) << line.toStdString();
    EXPECT_EQ(QUrl(line.mid(19)).toLocalFile(), path) << line.toStdString();
}

} // namespace
} // namespace ov
