/*
 * Pins down three shell calls: the folder browser yields null, an item list is a plain path string
 * copied within MAX_PATH, and directory creation builds missing parents inside a temporary folder
 * and answers with error codes.
 */
#include "Mac/MacMFC/WinApi/WinApiShell.h"

#include "Mac/MacMFC/WinApi/WinApiFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace ov {
namespace {

TEST(WinApiShellTest, BrowsingChoosesNothing)
{
    BROWSEINFOA info{};
    EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
}

TEST(WinApiShellTest, PathsFromItemListsFitOrFail)
{
    char path[MAX_PATH];
    // The fill proves that the tail is written as well: after a 10-character path the last byte
    // must be zero, not 'x'.
    std::fill(std::begin(path), std::end(path), 'x');
    ASSERT_TRUE(SHGetPathFromIDListA("/home/user", path));
    EXPECT_STREQ(path, "/home/user");
    EXPECT_EQ(path[MAX_PATH - 1], '\0');

    // MAX_PATH - 1 characters and the terminator fill the buffer exactly; one character more fails
    // and leaves an empty string, not a cut path.
    const std::string longest(MAX_PATH - 1, 'a');
    EXPECT_TRUE(SHGetPathFromIDListA(longest.c_str(), path));
    EXPECT_EQ(std::string(path), longest);
    const std::string tooLong(MAX_PATH, 'a');
    EXPECT_FALSE(SHGetPathFromIDListA(tooLong.c_str(), path));
    EXPECT_STREQ(path, "");
    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
    EXPECT_FALSE(SHGetPathFromIDListA("/x", nullptr));
}

TEST(WinApiShellTest, CreatesFoldersWithTheirParents)
{
    QTemporaryDir dir;
    const std::wstring nested = (dir.path() + "/a/b/c").toStdWString();
    EXPECT_EQ(SHCreateDirectory(nullptr, nested.c_str()), static_cast<int>(ERROR_SUCCESS));
    EXPECT_TRUE(QDir(dir.path() + "/a/b/c").exists());
    EXPECT_EQ(SHCreateDirectory(nullptr, nested.c_str()), static_cast<int>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(SHCreateDirectory(nullptr, L"relative/folder"), static_cast<int>(ERROR_BAD_PATHNAME));
    EXPECT_EQ(SHCreateDirectory(nullptr, nullptr), static_cast<int>(ERROR_BAD_PATHNAME));
}

} // namespace
} // namespace ov
