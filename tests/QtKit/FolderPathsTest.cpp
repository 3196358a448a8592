/*
 * Checks the helpers that name, create and list folders and make temporary files. The path helpers
 * run through one table, in which a row holds a call, its sub-path and a function for the expected
 * path, compared with what Qt reports for the same place. The other tests work on real files:
 * folder trees in a temporary directory that removes itself, and two temporary files that the test
 * deletes.
 */
#include "QtKit/FolderPaths.h"

#include "Mac/MacMFC/Collections/StringArray.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

// One folder helper applied to one sub-path, and the path it must give.
struct FolderCase {
    // Used just for the failure message. The call itself is in apply.
    const char* helper;
    std::function<CString(const CString&)> apply;
    const char* input;
    // A function and not a ready value, because the table is built before main runs, when there is
    // no application object to ask for its folder yet.
    std::function<CString()> expected;
};

CString FirstLocation(QStandardPaths::StandardLocation location)
{
    // value(0) gives an empty string when Qt knows no such location, where indexing the list would
    // be invalid.
    return CString(QStandardPaths::standardLocations(location).value(0));
}

// An empty sub-path must give the folder itself without a slash at the end, while "Takes" is added
// after one slash. The rows whose helper takes no sub-path ignore the argument.
const std::vector<FolderCase> kFolderCases = {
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
};

class FolderPathsTextTest : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderPathsTextTest, GivesTheExpectedPath)
{
    const FolderCase& c = GetParam();
    EXPECT_STREQ(c.apply(c.input), c.expected()) << c.helper << "(\"" << c.input << "\")";
}

INSTANTIATE_TEST_SUITE_P(FolderPathsTest, FolderPathsTextTest, testing::ValuesIn(kFolderCases));

TEST(FolderPathsTest, CreateFolderPathMakesEveryLevelAndToleratesExistingOnes)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const CString path = CString(root.path()) + "/a/b/c";
    CreateFolderPath(path);
    EXPECT_TRUE(QFileInfo(root.filePath("a")).isDir());
    EXPECT_TRUE(QFileInfo(root.filePath("a/b")).isDir());
    EXPECT_TRUE(QFileInfo(root.filePath("a/b/c")).isDir());
    // The second call finds all three levels in place and must leave them as they are.
    CreateFolderPath(path);
    EXPECT_TRUE(QFileInfo(root.filePath("a/b/c")).isDir());
}

TEST(FolderPathsTest, ListFolderFilesWalksDepthFirst)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir folder(root.path());
    ASSERT_TRUE(folder.mkpath("sub/deeper"));
    // Two levels of folders without a file. They must add nothing to either listing, as folders
    // themselves are not listed.
    ASSERT_TRUE(folder.mkpath("zfolders/only"));
    // "sub" sorts between "readme" and "z.txt", so the recursive listing shows that a folder is
    // walked at its place by name, not before or after the files around it.
    for (const char* name : {"b.txt", "readme", "sub/c.txt", "sub/deeper/d", "z.txt"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const CString base(root.path());
    auto list = [&](const CString& path, BOOL recursive) {
        CStringArray files;
        ListFolderFiles(path, files, recursive);
        std::vector<std::string> names;
        // Cuts off the base folder and the slash after it, so that the expected names do not
        // depend on where the temporary directory lies.
        for (int i = 0; i < files.GetSize(); ++i)
            names.push_back(files[i].Mid(base.GetLength() + 1).ToStdString());
        return names;
    };
    using Names = std::vector<std::string>;
    // Names without a dot are files too.
    EXPECT_EQ(list(base, FALSE), (Names{"b.txt", "readme", "z.txt"}));
    EXPECT_EQ(list(base, TRUE), (Names{"b.txt", "readme", "sub/c.txt", "sub/deeper/d", "z.txt"}));
    EXPECT_TRUE(list(base + "/zfolders", FALSE).empty());
    // A missing folder gives an empty list and no error.
    EXPECT_TRUE(list(base + "/missing", TRUE).empty());
}

TEST(FolderPathsTest, TempFilePathMakesAPrivateFileOfItsOwn)
{
    // The text serves as both the start of the file name and its extension. The file is created by
    // the call itself, so the name is already taken when the second call looks for one.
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
    // Group and others may neither read nor write the file, and the check below wants a folder
    // that they can neither list nor enter.
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);
    const QFileInfo folder(info.absolutePath());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther), 0);
    // The helper leaves the files to its caller, so the test has to delete them.
    QFile::remove(first.ToQString());
    QFile::remove(second.ToQString());
}

} // namespace
} // namespace ov
