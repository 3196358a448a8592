/*
 * Pins down the exact bytes COVXmlWriter collects in its buffer and what SaveToFile does with
 * them. Each table case runs a short series of calls on a fresh writer and compares the whole
 * buffer. The expected strings fix the layout: a start tag begins on a new CRLF line with one tab
 * for each open element, and reals get four decimals in attributes but two in element text.
 * Separate tests cover the locale, a long document and saving, including a save that fails part of
 * the way through.
 */
#include "IO/Xml/OVXmlWriter.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace ov {
namespace {

// One row of the table. The calls are held as a function because the cases differ in which methods
// they use and in what order.
struct TWriterCase
{
    const char* name;
    std::function<void(COVXmlWriter&)> write;
    QByteArray expected;
};

class OVXmlWriterBytesTest : public ::testing::TestWithParam<TWriterCase>
{
};

TEST_P(OVXmlWriterBytesTest, WritesExactly)
{
    COVXmlWriter writer;
    GetParam().write(writer);
    EXPECT_EQ(writer.GetBuffer(), GetParam().expected);
}

const TWriterCase kWriterCases[] = {
    {"FiveEntities", [](COVXmlWriter& w) { w.WriteText(CString("<a & \"b\" 'c'>")); },
     "&lt;a &amp; &quot;b&quot; &apos;c&apos;&gt;"},
    // A line feed comes back as a line feed when the file is read again.
    {"LineFeedAsItsReference", [](COVXmlWriter& w) { w.WriteText(CString("one\ntwo")); },
     "one&#xa;two"},
    {"TabAndCarriageReturnAsThemselves", [](COVXmlWriter& w) { w.WriteText(CString("a\tb\rc")); },
     "a\tb\rc"},
    {"TwoByteCharacter", [](COVXmlWriter& w) { w.WriteText(CString("caf\xC3\xA9")); },
     "caf\xC3\xA9"},
    {"CharacterBeyondTheBasicPlane", [](COVXmlWriter& w) { w.WriteText(CString("\xF0\x9D\x84\x9E")); },
     "\xF0\x9D\x84\x9E"},
    {"MalformedUtf8BecomesTheReplacementCharacter",
     [](COVXmlWriter& w) { w.WriteText(CString("a\xFF")); }, "a\xEF\xBF\xBD"},
    {"Integers", [](COVXmlWriter& w) { w.WriteText(-42); }, "-42"},
    {"EmptyElementClosesItself", [](COVXmlWriter& w) { w.StartElement("rest", true); },
     "\r\n<rest/>"},
    {"KeptOpenEmptyElementTakesAttributes",
     [](COVXmlWriter& w) {
         // The first flag makes the element empty, the second holds its start tag open for
         // attributes. CloseStartTag then ends it with "/>", and no EndElement follows.
         w.StartElement("note", true, true);
         w.AddAttribute("default-x", 1.5);
         w.AddAttribute("number", 3);
         w.AddAttribute("type", CString("a<b"));
         // Red is the lowest byte of the number, so 0x0080FF, read from the low end as FF, 80, 00,
         // is written as #FF8000.
         w.AddColorAttribute("color", 0x0080FF);
         w.CloseStartTag();
     },
     "\r\n<note default-x=\"1.5000\" number=\"3\" type=\"a&lt;b\" color=\"#FF8000\"/>"},
    {"ContentlessElementIsNotSelfClosing",
     [](COVXmlWriter& w) {
         // With no child element inside, the end tag stays on the same line; in the next case
         // children push it onto a line of its own.
         w.StartElement("chord");
         w.EndElement();
     },
     "\r\n<chord></chord>"},
    {"KeptOpenElementWithChildren",
     [](COVXmlWriter& w) {
         w.StartElement("part", false, true);
         w.AddAttribute("id", CString("P1"));
         w.CloseStartTag();
         w.WriteTextElement("alter", -1);
         w.WriteTextElement("tempo", 1.5);
         w.EndElement();
     },
     "\r\n<part id=\"P1\">\r\n\t<alter>-1</alter>\r\n\t<tempo>1.50</tempo>\r\n</part>"},
    {"DocumentFrame",
     [](COVXmlWriter& w) {
         // The declaration and the document type each end with a line break and the root's start
         // tag begins with one, which gives the blank line in the expected text.
         w.WriteDeclaration(false);
         w.WriteDocType(CString("score-partwise PUBLIC \"x\""));
         w.StartElement("score-partwise");
         w.StartElement("work");
         w.WriteTextElement("work-title", CString("Air"));
         w.EndElement();
         w.EndElement();
     },
     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
     "<!DOCTYPE score-partwise PUBLIC \"x\">\r\n"
     "\r\n<score-partwise>\r\n\t<work>\r\n\t\t<work-title>Air</work-title>\r\n\t</work>\r\n"
     "</score-partwise>"},
    {"StandaloneDeclaration", [](COVXmlWriter& w) { w.WriteDeclaration(true); },
     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"},
    {"SeparatorComment", [](COVXmlWriter& w) { w.WriteSeparatorComment(); },
     "<!--\r\n" + QByteArray(59, '=') + "\r\n-->\r\n"},
    {"EmptyText", [](COVXmlWriter& w) { w.WriteTextElement("words", CString()); },
     "\r\n<words></words>"},
};

INSTANTIATE_TEST_SUITE_P(Cases, OVXmlWriterBytesTest, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The sum is 4 for "<!--", 2 for the line break, 59 equals signs, 2 for the next break, 3 for
// "-->" and 2 for the last break.
TEST(OVXmlWriterTest, SeparatorCommentIsSeventyTwoBytes)
{
    COVXmlWriter writer;
    writer.WriteSeparatorComment();
    EXPECT_EQ(writer.GetBuffer().size(), 72);
}

TEST(OVXmlWriterTest, RealsUseAPointUnderACommaLocale)
{
    // A default-constructed QLocale holds the current default, so this saves it. The default is
    // global to the process and has to be put back for the tests that follow. German writes 1.5
    // with a comma, which would spoil both number formats.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    COVXmlWriter writer;
    writer.StartElement("a", true, true);
    writer.AddAttribute("x", 1.5);
    writer.CloseStartTag();
    writer.WriteTextElement("b", 1.5);
    QLocale::setDefault(previous);
    EXPECT_EQ(writer.GetBuffer(), "\r\n<a x=\"1.5000\"/>\r\n<b>1.50</b>");
}

TEST(OVXmlWriterTest, LongDocumentKeepsEveryByte)
{
    COVXmlWriter writer;
    QByteArray expected;
    for (int i = 0; i < 3000; ++i) {
        // Each call adds 9 bytes of markup and the digits, 37,890 bytes over the loop.
        // WriteTextElement closes what it opens, so the depth ends at 0.
        writer.WriteTextElement("n", i);
        expected += "\r\n<n>" + QByteArray::number(i) + "</n>";
    }
    ASSERT_GT(expected.size(), 30000);
    EXPECT_EQ(writer.GetBuffer(), expected);
    EXPECT_EQ(writer.GetDepth(), 0);
}

class OVXmlWriterSaveTest : public ::testing::Test
{
protected:
    // A file that cannot be opened gives "<missing>", so that it is not mistaken for an empty one.
    QByteArray ReadBack(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void WriteOld(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old contents");
    }

    QTemporaryDir m_folder;
};

TEST_F(OVXmlWriterSaveTest, SavesTheBufferAndKeepsIt)
{
    COVXmlWriter writer;
    writer.WriteTextElement("a", CString("x"));
    const QString first = m_folder.filePath("first.xml");
    const QString second = m_folder.filePath("second.xml");
    ASSERT_TRUE(writer.SaveToFile(CString(first)));
    // The second save shows that the first did not empty the buffer.
    ASSERT_TRUE(writer.SaveToFile(CString(second)));
    EXPECT_EQ(ReadBack(first), writer.GetBuffer());
    EXPECT_EQ(ReadBack(second), writer.GetBuffer());
}

TEST_F(OVXmlWriterSaveTest, SaveIntoAMissingFolderFails)
{
    COVXmlWriter writer;
    writer.WriteTextElement("a", 1);
    EXPECT_FALSE(writer.SaveToFile(CString(m_folder.filePath("no/such/folder/a.xml"))));
}

// A write that stops half way (here at the process's file-size limit, which
// also holds for root) leaves the file that was there untouched.
TEST_F(OVXmlWriterSaveTest, FailedWriteKeepsTheOldFile)
{
    const QString path = m_folder.filePath("song.xml");
    WriteOld(path);
    COVXmlWriter writer;
    // Produces 37,890 bytes, far beyond the 4096 allowed below, so the save cannot complete.
    for (int i = 0; i < 3000; ++i)
        writer.WriteTextElement("n", i);

    rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error that SaveToFile can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Lowers just the soft limit. The hard one stays as it was, so the process may raise the soft
    // limit again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = writer.SaveToFile(CString(path));
    // Limit and handler apply to the whole process, so both are restored before anything else
    // writes a file. The limit goes first: with the old handler back and the small limit still in
    // force, a long write could end the program.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBack(path), "old contents");
}

} // namespace
} // namespace ov
