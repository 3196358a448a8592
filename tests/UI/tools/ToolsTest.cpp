/*
 * Checks small helpers for paths, text, numbers, the clipboard and opening local files. The text
 * helpers share one table, whose rows pair a helper with an input and its expected result and run
 * as separate parameterized cases. The other helpers have tests of their own with local tables.
 * Opening a file is judged by the warning it logs, which a scoped message handler collects.
 */
#include "Mac/MacMFC/Collections/PathParts.h"
#include "Mac/MacMFC/Collections/TextHelpers.h"
#include "UI/tools/ClipboardText.h"
#include "UI/tools/LocalFile.h"

#include <gtest/gtest.h>

#include <QtCore/QUrl>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

// One helper applied to one text, and the text it must give.
struct TextCase {
    const char* helper;
    std::function<CString(const CString&)> apply;
    const char* input;
    // A function, so that the expected CString is made when the case runs and not while the static
    // table is being filled.
    std::function<CString()> expected;
};

// Keeps the pointer and not a copy, so the text must outlive the table, as the string literals
// here do.
std::function<CString()> Is(const char* text)
{
    return [text] { return CString(text); };
}

const auto kFolderPart = [](const CString& path) { return GetFolderPart(path, FALSE); };
const auto kFolderPartWithSeparator = [](const CString& path) { return GetFolderPart(path, TRUE); };

// The base name stops at the first dot and the extension starts at the last, so "a/b.tar.gz" gives
// "b" and ".gz", and ".tar" is in neither. A name like ".profile" is all extension, while "." and
// ".." have none. The folder of "/x" is empty without its separator and "/" with it. The literal
// "ber" stands apart because b and e are hex digits, which the escape before it would swallow.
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
    // Zero stands both for a zero operand and for a result that does not fit. 65537 and 65539 have
    // no common factor, so their multiple is 4295229443, above 2147483647. For 65536 * 3 and 65536
    // * 5 the product is 64424509440, but the multiple is only 983040. A negative operand still
    // gives a positive multiple.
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
    // A separator ends a piece as a newline ends a line: "a," is one piece, "," is one empty
    // piece, and the empty text has none.
    const Case splits[] = {
        {"a,,b", {"a", "", "b"}}, {"a,", {"a"}}, {",", {""}}, {"", {}}, {"abc", {"abc"}}, {",a", {"", "a"}},
    };
    for (const Case& c : splits)
        EXPECT_EQ(SplitString(c.text, ','), c.pieces) << c.text;
    // Joining is not the exact reverse. A leading empty piece leaves no separator, so {"", "a"}
    // gives "a", while {"a", ""} gives "a,", which would split into {"a"} again.
    const Case joins[] = {
        {"", {}}, {"a", {"", "a"}}, {"a,,b", {"a", "", "b"}}, {"a,b", {"a", "b"}}, {"a,", {"a", ""}},
    };
    for (const Case& c : joins)
        EXPECT_EQ(JoinStrings(c.pieces, ','), c.text) << c.text;
}

TEST(ToolsTest, ClipboardTextRoundTrips)
{
    ASSERT_TRUE(SetClipboardText("Chorale \xE2\x99\xA9 1"));
    EXPECT_STREQ(GetClipboardText(), "Chorale \xE2\x99\xA9 1");
    // An empty text must replace the former one and still count as success.
    ASSERT_TRUE(SetClipboardText(""));
    EXPECT_STREQ(GetClipboardText(), "");
}

// The warnings of the helpers' category while it lives.
class ToolsWarnings {
public:
    // Qt takes a plain function as handler, so the lines are static and shared: only one collector
    // may live at a time. While it does, messages of other kinds are dropped, not passed on.
    ToolsWarnings() { s_lines.clear(), m_previous = qInstallMessageHandler(Record); }
    ~ToolsWarnings() { qInstallMessageHandler(m_previous); }
    const QStringList& Lines() const { return s_lines; }

private:
    static void Record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // The category may be null, which strcmp must not be given.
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
    // Read as a URL, "#" would start a fragment, "?" a query and "%" an escape, so the name
    // survives only if they are encoded.
    const QString path = QStringLiteral("/tmp/take #2?draft 100%.enf");
    ToolsWarnings warnings;
    OpenLocalFile(CString(path));
    ASSERT_EQ(warnings.Lines().size(), 1);
    const QString& line = warnings.Lines().front();
    ASSERT_TRUE(line.startsWith("Failed to open url ")) << line.toStdString();
    // 19 is the length of "Failed to open url ", so the rest of the line is the URL alone.
    EXPECT_EQ(QUrl(line.mid(19)).toLocalFile(), path) << line.toStdString();
}

} // namespace
} // namespace ov
