/*
 * Checks wildcard matching and the directory search behind the Windows find calls. A table drives
 * MatchWildcard on plain strings; the fixture then lists a temporary folder. FindFirstFileA yields
 * a context and the first record, FindNextFileA fills the same record until it returns FALSE, and
 * FindClose ends a successful search. The hidden file stays out of the search, but
 * ReadFindFileData reads it by path.
 */
#include "Mac/MacMFC/WinApi/WinApiFind.h"

#include "Mac/MacMFC/IO/FileTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace ov {
namespace {

struct WildcardCase {
    const char* name;
    const char* pattern;
    bool matches;
};

// GoogleTest finds this by argument lookup and names the case by it in failure output.
void PrintTo(const WildcardCase& c, std::ostream* os)
{
    *os << '"' << c.name << "\" ~ \"" << c.pattern << '"';
}

class MatchWildcardTest : public testing::TestWithParam<WildcardCase> {};

TEST_P(MatchWildcardTest, MatchesByteForByte)
{
    const WildcardCase& c = GetParam();
    EXPECT_EQ(MatchWildcard(c.name, c.pattern), c.matches ? TRUE : FALSE) << c.name << " ~ " << c.pattern;
}

// Matching is case-sensitive, and "*.*" needs a real dot, so "abc" fails it. The name ".." does
// not match even itself. In "a.enf.enf" against "*.enf" the first ".enf" leaves text over, so the
// star has to take "a.enf" before the match succeeds.
INSTANTIATE_TEST_SUITE_P(
    Table, MatchWildcardTest,
    testing::Values(WildcardCase{"a.b", "*.*", true}, WildcardCase{"abc", "*.*", false},
                    WildcardCase{"abc", "*", true}, WildcardCase{".", "*", false}, WildcardCase{"..", "*", false},
                    WildcardCase{"..", "..", false}, WildcardCase{".x", "*", true},
                    WildcardCase{"abc", "a?c", true}, WildcardCase{"ABC", "a?c", false},
                    WildcardCase{"ac", "a?c", false}, WildcardCase{"abc", "abc*", true},
                    WildcardCase{"abc", "abc***", true}, WildcardCase{"abcd", "abc", false},
                    WildcardCase{"abc", "abcd", false}, WildcardCase{"score.enf", "*.enf", true},
                    WildcardCase{"score.enf.bak", "*.enf", false}, WildcardCase{"a.enf.enf", "*.enf", true},
                    WildcardCase{"xaybzc", "*a*b*c", true}, WildcardCase{"xaybz", "*a*b*c", false},
                    // The character after a star is taken literally, also a '?'.
                    WildcardCase{"ab", "*?", false}, WildcardCase{"a?", "*?", true},
                    WildcardCase{"", "*", true}, WildcardCase{"", "", true}, WildcardCase{"a", "", false}));

TEST(MatchWildcardNullTest, NullNeverMatches)
{
    EXPECT_FALSE(MatchWildcard(nullptr, "*"));
    EXPECT_FALSE(MatchWildcard("a", nullptr));
}

class FindFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder also ends in .txt so that "*.txt" picks it up, and the hidden file ends in
        // .txt to show that the search leaves it out.
        for (const char* name : {"one.txt", "two.txt", ".secret.txt"})
            test::WriteAll(m_dir.filePath(name), "12345");
        QDir(m_dir.path()).mkdir("folder.txt");
    }

    QByteArray Pattern(const char* name) const { return (m_dir.path() + "/" + name).toUtf8(); }

    QTemporaryDir m_dir;
};

TEST_F(FindFileTest, ReportsEachEntryWithItsRecord)
{
    FindFileData data;
    FindContext* context = FindFirstFileA(Pattern("*.txt"), &data);
    ASSERT_NE(context, INVALID_HANDLE_VALUE);
    // The expected order is by name: folder.txt, one.txt, two.txt.
    EXPECT_STREQ(data.cFileName, "folder.txt");
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_NORMAL, 0u);
    ASSERT_TRUE(FindNextFileA(context, &data));
    EXPECT_STREQ(data.cFileName, "one.txt");
    // The read-only bit is masked out, so the result does not depend on it.
    EXPECT_EQ(data.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data.nFileSize, 5u);
    EXPECT_EQ(data.ftLastWriteTime.timeSpec(), Qt::UTC);
    EXPECT_STREQ(data.cAlternateFileName, "");
    ASSERT_TRUE(FindNextFileA(context, &data));
    EXPECT_STREQ(data.cFileName, "two.txt");
    EXPECT_FALSE(FindNextFileA(context, &data));
    EXPECT_TRUE(FindClose(context));
}

TEST_F(FindFileTest, RefusesPatternsWithoutASlashAndEmptyResults)
{
    FindFileData data;
    EXPECT_EQ(FindFirstFileA("C:\\dir\\*.txt", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_HANDLE_VALUE);
    // No match gives the invalid handle, not an empty context, so there is nothing to close.
    EXPECT_EQ(FindFirstFileA(Pattern("*.none"), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA(Pattern(".secret.txt"), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA(Pattern("*.txt"), nullptr), INVALID_HANDLE_VALUE);
    auto* invalid = static_cast<FindContext*>(INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindNextFileA(invalid, &data));
    EXPECT_FALSE(FindClose(invalid));
    EXPECT_FALSE(FindClose(nullptr));
}

TEST_F(FindFileTest, AnEntryRemovedAfterTheListingEndsTheSearch)
{
    FindFileData data;
    FindContext* context = FindFirstFileA(Pattern("*.txt"), &data);
    ASSERT_NE(context, INVALID_HANDLE_VALUE);
    // folder.txt was already reported, so one.txt is next. Its record can no longer be read, and
    // the search ends there without going on to two.txt; a repeated call does not resume it.
    ASSERT_TRUE(QFile::remove(m_dir.filePath("one.txt")));
    EXPECT_FALSE(FindNextFileA(context, &data));
    EXPECT_FALSE(FindNextFileA(context, &data));
    FindClose(context);
}

TEST_F(FindFileTest, ReadsTheRecordOfOnePathHiddenOrNot)
{
    FindFileData data;
    ASSERT_TRUE(ReadFindFileData(Pattern(".secret.txt"), &data));
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN);
    EXPECT_STREQ(data.cFileName, ".secret.txt");
    EXPECT_FALSE(ReadFindFileData(Pattern("missing"), &data));
    EXPECT_FALSE(ReadFindFileData(nullptr, &data));
}

} // namespace
} // namespace ov
