/*
 * Checks CFileFind against a temporary folder that SetUp fills anew with the same files and
 * folders for each test. The finder looks one entry ahead: FindFile says whether there is a match
 * but makes none current, and FindNextFile makes one current and returns whether another follows.
 * The shared walk therefore steps first and reads the name afterwards, and the parameterized cases
 * compare the collected names with an expected list. Other tests pin what the finder reports
 * before the first step, past the last one, after a new search and after Close.
 */
#include "Mac/MacMFC/IO/FileFind.h"

#include "Mac/MacMFC/IO/FileTestSupport.h"
#include "Mac/MacMFC/WinApi/WinApiFind.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace ov {
namespace {

class FileFindTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The capital in B.txt serves two checks: "b.*" must miss it, and a.txt must still come
        // before it, although plain byte order would put 'B' (66) ahead of 'a' (97).
        for (const char* name : {"a.txt", "B.txt", "c.enf", "noext", ".hidden.txt"})
            test::WriteAll(m_dir.filePath(name), "x");
        QDir(m_dir.path()).mkdir("sub.d");
        QDir(m_dir.path()).mkdir("plain");
    }

    QByteArray Pattern(const char* namePattern) const { return (m_dir.path() + "/" + namePattern).toUtf8(); }

    // The names a walk reports, folders marked with a trailing '/'.
    QStringList Walk(CFileFind& finder, const QByteArray& pattern)
    {
        QStringList names;
        BOOL more = finder.FindFile(pattern);
        while (more) {
            // The result speaks of the entry after this one. For "*.enf" FindFile returns TRUE and
            // this call FALSE, yet c.enf is now current and is collected before the loop ends.
            more = finder.FindNextFile();
            names << finder.GetFileName().ToQString() + (finder.IsDirectory() ? "/" : "");
            EXPECT_FALSE(finder.IsDots());
        }
        return names;
    }

    QTemporaryDir m_dir;
};

struct WalkCase {
    const char* name;
    const char* pattern;
    QStringList found;
};

void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.pattern;
}

class FileFindWalkTest : public FileFindTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(FileFindWalkTest, ListsMatchingEntriesInNameOrder)
{
    CFileFind finder;
    EXPECT_EQ(Walk(finder, Pattern(GetParam().pattern)), GetParam().found);
}

// "*.*" asks for a real dot in the name, so noext and plain drop out, while "*" takes them. The
// dot file is in no list, not even when the pattern spells out its whole name.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FileFindWalkTest,
    testing::Values(WalkCase{"StarDotStar", "*.*", {"a.txt", "B.txt", "c.enf", "sub.d/"}},
                    WalkCase{"Star", "*", {"a.txt", "B.txt", "c.enf", "noext", "plain/", "sub.d/"}},
                    WalkCase{"Extension", "*.txt", {"a.txt", "B.txt"}},
                    WalkCase{"QuestionMark", "?.txt", {"a.txt", "B.txt"}},
                    WalkCase{"CaseMatters", "b.*", {}},
                    WalkCase{"Single", "*.enf", {"c.enf"}},
                    WalkCase{"HiddenNamedExactly", ".hidden.txt", {}},
                    WalkCase{"Prefix", "no*", {"noext"}}),
    [](const testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

TEST_F(FileFindTest, ASingleMatchIsCurrentAfterTheFirstStep)
{
    CFileFind finder;
    EXPECT_EQ(finder.GetFileName(), CString());
    ASSERT_TRUE(finder.FindFile(Pattern("*.enf")));
    EXPECT_EQ(finder.GetFileName(), CString());
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(finder.GetFileName(), CString("c.enf"));
    // A step past the end returns FALSE and leaves the last entry current instead of clearing it.
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(finder.GetFileName(), CString("c.enf"));
}

TEST_F(FileFindTest, PathsJoinTheRootAndTheName)
{
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(Pattern("a.*")));
    finder.FindNextFile();
    const CString root(m_dir.path().toUtf8().constData());
    EXPECT_EQ(finder.GetRoot(), root);
    EXPECT_EQ(finder.GetFilePath(), root + "/a.txt");
    EXPECT_EQ(finder.GetFileURL(), "file://" + root + "/a.txt");
    EXPECT_EQ(finder.GetFileTitle(), CString());

    // Pattern adds a slash of its own, so two stand in a row here. The root keeps one of them, and
    // the joined path must still have a single slash before the name.
    ASSERT_TRUE(finder.FindFile(Pattern("/a.*")));
    finder.FindNextFile();
    EXPECT_EQ(finder.GetRoot(), root + "/");
    EXPECT_EQ(finder.GetFilePath(), root + "/a.txt");
}

TEST_F(FileFindTest, PatternsWithoutAFolderOrTooLongFindNothing)
{
    CFileFind finder;
    EXPECT_FALSE(finder.FindFile());
    EXPECT_FALSE(finder.FindFile("*.txt"));
    EXPECT_FALSE(finder.FindFile((m_dir.path() + "\\*.txt").toUtf8()));
    // Stars alone would match several entries, so it is the length that makes this search fail.
    EXPECT_FALSE(finder.FindFile(Pattern(QByteArray(MAX_PATH, '*').constData())));
    EXPECT_FALSE(finder.FindFile(Pattern("none/*")));
    EXPECT_FALSE(finder.FindNextFile());
}

TEST_F(FileFindTest, ANewSearchEndsTheOldOne)
{
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(Pattern("*.txt")));
    EXPECT_TRUE(finder.FindNextFile());
    ASSERT_TRUE(finder.FindFile(Pattern("*.enf")));
    // The old entry is gone as soon as the new search starts, before its first step.
    EXPECT_EQ(finder.GetFileName(), CString());
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(finder.GetFileName(), CString("c.enf"));
    finder.Close();
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(finder.GetFileName(), CString());
}

TEST_F(FileFindTest, TheCurrentEntryCarriesTimesAndAttributes)
{
    CFileFind finder;
    QDateTime written;
    CTime time;
    EXPECT_FALSE(finder.GetLastWriteTime(&written));
    EXPECT_FALSE(finder.GetCreationTime(time));
    // A mask with all bits set would match whatever attribute an entry has, so FALSE means that
    // there is no current entry.
    EXPECT_FALSE(finder.MatchesMask(0xFFFFFFFF));

    ASSERT_TRUE(finder.FindFile(Pattern("sub.*")));
    finder.FindNextFile();
    EXPECT_TRUE(finder.IsDirectory());
    EXPECT_TRUE(finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(finder.MatchesMask(FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(finder.GetLastWriteTime(&written));
    EXPECT_TRUE(written.isValid());
    EXPECT_EQ(written.timeSpec(), Qt::UTC);
    EXPECT_LE(written.secsTo(QDateTime::currentDateTimeUtc()), 600);
    EXPECT_FALSE(finder.GetLastAccessTime(nullptr));
    ASSERT_TRUE(finder.GetLastWriteTime(time));
    // CTime counts whole seconds, so the finer Qt time is compared by its seconds since the epoch.
    EXPECT_EQ(time.GetTime(), written.toSecsSinceEpoch());
    EXPECT_TRUE(finder.GetCreationTime(time));
    EXPECT_NE(time.GetTime(), 0);
    EXPECT_TRUE(finder.GetLastAccessTime(time));
    EXPECT_EQ(finder.GetRuntimeClass(), RUNTIME_CLASS(CFileFind));
}

} // namespace
} // namespace ov
