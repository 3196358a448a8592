/*
 * Checks the helpers for slash-separated paths: splitting the last component into title and
 * extension, comparing two paths, and making a path full. One parameterized test runs a table of
 * paths through both splitting functions, and separate tests cover small buffers, null arguments
 * and relative paths. Several tests fill the output buffer beforehand, so that a missing
 * terminator or an unwanted write shows.
 */
#include "Mac/MacMFC/App/AfxPath.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <cstring>
#include <string>

namespace ov {
namespace {

struct PathCase {
    const char* path;
    const char* title;
    const char* extension;
};

class PathComponentTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathComponentTest, TitleAndExtensionComeFromTheLastComponent)
{
    const PathCase& c = GetParam();
    char title[64];
    // The fill leaves no zero byte, so the title compares equal only if the call writes its own
    // terminator.
    std::memset(title, 'z', sizeof title);
    EXPECT_EQ(AfxGetFileTitle(c.path, title, sizeof title), 0u);
    EXPECT_STREQ(title, c.title);
    EXPECT_STREQ(AfxFindExtension(c.path), c.extension);
}

// A dot in a folder name does not count, so "a/b.c/d" has no extension. Of several dots the last
// one splits, and a trailing slash leaves an empty last component.
INSTANTIATE_TEST_SUITE_P(Cases, PathComponentTest,
                         testing::Values(PathCase{"/x/y/name.ext", "name", ".ext"},
                                         PathCase{"/x.y/name", "name", ""},
                                         PathCase{"a/b.c/d", "d", ""},
                                         PathCase{"abc", "abc", ""},
                                         PathCase{"song.tar.enf", "song.tar", ".enf"},
                                         PathCase{"dir/", "", ""},
                                         PathCase{"/x/Score.ENF", "Score", ".ENF"},
                                         PathCase{"", "", ""}));

TEST(AfxPathTest, FileTitleIsCutToTheBuffer)
{
    char title[5];
    std::memset(title, 'z', sizeof title);
    // The result is the size needed: "longname" has 8 characters and its zero makes 9. The 5-byte
    // buffer gets 4 characters and the zero.
    EXPECT_EQ(AfxGetFileTitle("/a/longname.enf", title, sizeof title), 9u);
    EXPECT_STREQ(title, "long");
    EXPECT_EQ(AfxGetFileTitle("/a/longname.enf", nullptr, 0), 9u);
}

TEST(AfxPathTest, ExtensionPointsIntoThePath)
{
    const char* path = "/tmp/a.b";
    // The dot is at index 6 of "/tmp/a.b", so the result is a pointer into the argument and no
    // copy.
    EXPECT_EQ(AfxFindExtension(path), path + 6);
    EXPECT_STREQ(AfxFindExtension(nullptr), "");
}

TEST(AfxPathTest, PathsCompareCaseSensitively)
{
    struct Case {
        const char* a;
        const char* b;
        BOOL equal;
    };
    const Case cases[] = {
        {"/a/Song.enf", "/a/Song.enf", TRUE},
        {"/a/Song.enf", "/a/song.enf", FALSE},
        {"/a/b", "/a/b/", FALSE},
        {nullptr, "", TRUE},
        {nullptr, "/a", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxComparePath(c.a, c.b), c.equal) << (c.a ? c.a : "null") << " vs " << c.b;
}

TEST(AfxPathTest, FullPathTakesRelativePathsAgainstTheCurrentFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    char full[MAX_PATH];
    const BOOL made = AfxFullPath(full, "sub/name.enf");
    // The current folder belongs to the whole process, so it is put back before an assertion can
    // leave the test.
    QDir::setCurrent(previous);
    ASSERT_TRUE(made);
    EXPECT_EQ(std::string(full), QDir(folder.path()).absolutePath().toStdString() + "/sub/name.enf");

    ASSERT_TRUE(AfxFullPath(full, "/already/absolute"));
    EXPECT_STREQ(full, "/already/absolute");
}

TEST(AfxPathTest, FullPathThatDoesNotFitFailsAndLeavesTheBuffer)
{
    char full[MAX_PATH];
    std::strcpy(full, "unchanged");
    // The slash and MAX_PATH letters need MAX_PATH + 2 bytes with the zero, two more than the
    // buffer has.
    const std::string longPath = "/" + std::string(MAX_PATH, 'a');
    EXPECT_FALSE(AfxFullPath(full, longPath.c_str()));
    EXPECT_STREQ(full, "unchanged");
    EXPECT_FALSE(AfxFullPath(full, nullptr));
    EXPECT_STREQ(full, "unchanged");

    // The longest path that fits: 1 + (MAX_PATH - 2) characters, and the zero takes the last byte.
    const std::string fits = "/" + std::string(MAX_PATH - 2, 'b');
    EXPECT_TRUE(AfxFullPath(full, fits.c_str()));
    EXPECT_EQ(std::strlen(full), static_cast<std::size_t>(MAX_PATH - 1));
}

} // namespace
} // namespace ov
