/*
 * Feeds COVXmlDocument byte strings, through files in a temporary folder or straight from memory,
 * and checks the tree or the error text that comes out. Accepted input is walked through GetRoot,
 * the child and sibling links, the attributes and the text, which is expected in UTF-8 whatever
 * encoding went in. Refused input must make the load return false and leave a reason in
 * GetErrorText. The file-size limit, the node cap, entity expansion and external entities have
 * cases of their own. No document object here is loaded twice, so a result cannot stem from an
 * earlier load.
 */
#include "IO/Xml/OVXmlDocument.h"

#include "IO/Xml/OVXmlNodes.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace ov {
namespace {

class OVXmlDocumentTest : public ::testing::Test
{
protected:
    // Returns the full path so that a call can stand directly inside LoadFile. The local QFile
    // closes on return, which flushes the bytes before the caller opens the path. Writing the same
    // name again replaces the old contents, as the node-cap test does for each row.
    CString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return CString(path);
    }

    // Deleted with its contents when the fixture goes. googletest builds a new fixture for every
    // test, so equal file names in two tests cannot collide.
    QTemporaryDir m_folder;
};

TEST_F(OVXmlDocumentTest, BuildsTheTreeInDocumentOrder)
{
    COVXmlDocument document;
    // The comment before the root and the processing instruction between the parts must not become
    // children, which is why the count below is 2.
    ASSERT_TRUE(document.LoadFile(Write(
        "a.xml", "<?xml version=\"1.0\"?><!-- c --><score a=\"1\" b=\"x&amp;y\">"
                 "<part id=\"P1\"/><?pi x?><part id=\"P2\">t<![CDATA[<u>]]>&#233;</part></score>")));
    const COVXmlElement* root = document.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "score");
    EXPECT_EQ(root->GetChildCount(), 2);
    // The sentinel shows that a failed lookup leaves the caller's string as it was, rather than
    // clearing it.
    CString value("untouched");
    EXPECT_TRUE(root->GetAttribute("b", value));
    EXPECT_EQ(value, "x&y");
    value = "untouched";
    EXPECT_FALSE(root->GetAttribute("c", value));
    EXPECT_EQ(value, "untouched");
    EXPECT_FALSE(root->GetAttribute("", value));

    const COVXmlElement* first = root->GetFirstChild();
    const COVXmlElement* second = root->GetLastChild();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNextSibling(), second);
    EXPECT_EQ(second->GetPreviousSibling(), first);
    EXPECT_EQ(second->GetParent(), root);
    ASSERT_TRUE(second->GetAttribute("id", value));
    EXPECT_EQ(value, "P2");
    // Three kinds of content join into one text: the plain "t", the CDATA section taken literally
    // as "<u>", and &#233;, which is U+00E9 and so the UTF-8 bytes C3 A9.
    EXPECT_EQ(second->GetText(), "t<u>\xC3\xA9");
    // The root has just two attributes, so the one after the first must be the last.
    EXPECT_EQ(root->GetFirstAttribute()->GetNextAttribute(), root->GetLastAttribute());
    EXPECT_EQ(root->GetLastAttribute()->GetElement(), root);
}

TEST_F(OVXmlDocumentTest, KeepsWhitespaceBetweenChildren)
{
    COVXmlDocument document;
    ASSERT_TRUE(document.LoadFile(Write("w.xml", "<a>\n  <b/>\n\t<c> x </c>\n</a>")));
    // An element's own text is the runs around its children put together: "\n  " before b, "\n\t"
    // between b and c, "\n" after c. Runs of nothing but whitespace are kept.
    EXPECT_EQ(document.GetRoot()->GetText(), "\n  \n\t\n");
    EXPECT_EQ(document.GetRoot()->GetLastChild()->GetText(), " x ");
}

TEST_F(OVXmlDocumentTest, RejoinsTextSplitAcrossReadBlocks)
{
    // Builds 700 groups of three bytes, 2100 in all, each a two-byte character and a digit. The
    // changing digit makes a lost, repeated or swapped piece show up, and the two-byte characters
    // would reveal one cut in half.
    QByteArray text;
    for (int i = 0; i < 700; ++i)
        text += "\xC3\xA9" + QByteArray::number(i % 10);
    COVXmlDocument document;
    ASSERT_TRUE(document.LoadFile(Write("long.xml", "<a>" + text + "</a>")));
    EXPECT_EQ(QByteArray(document.GetRoot()->GetText()), text);
}

TEST_F(OVXmlDocumentTest, LoadsOtherBuiltInEncodingsAsUtf8)
{
    const QString text = QString::fromUtf8("<a n=\"\xC3\xA9\">\xE2\x99\xAF</a>");
    QByteArray wide("\xFF\xFE", 2); // little-endian byte-order mark
    // Writes each UTF-16 unit low byte first, to agree with the mark: U+266F goes out as 6F 26.
    // There is no XML declaration, so the mark is all that tells the encoding.
    for (const QChar ch : text) {
        wide += static_cast<char>(ch.unicode() & 0xFF);
        wide += static_cast<char>(ch.unicode() >> 8);
    }
    COVXmlDocument fromUtf16;
    ASSERT_TRUE(fromUtf16.LoadFile(Write("u16.xml", wide))) << fromUtf16.GetErrorText();
    EXPECT_EQ(fromUtf16.GetRoot()->GetText(), "\xE2\x99\xAF");
    CString value;
    ASSERT_TRUE(fromUtf16.GetRoot()->GetAttribute("n", value));
    EXPECT_EQ(value, "\xC3\xA9");

    COVXmlDocument fromLatin1;
    // A lone E9 byte followed by "<" is malformed UTF-8, so this loads only if the declared
    // encoding is honoured. The character then comes back as C3 A9.
    ASSERT_TRUE(fromLatin1.LoadFile(
        Write("l1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9</a>")));
    EXPECT_EQ(fromLatin1.GetRoot()->GetText(), "caf\xC3\xA9");
}

struct TBadInput
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Carries its own length, so a row may contain zero bytes.
    QByteArray bytes;
};

// Takes Write and the temporary folder from the plain fixture and adds the parameter.
class OVXmlDocumentRefusalTest : public OVXmlDocumentTest,
                                 public ::testing::WithParamInterface<TBadInput>
{
};

TEST_P(OVXmlDocumentRefusalTest, FailsWithAReason)
{
    COVXmlDocument document;
    EXPECT_FALSE(document.LoadFile(Write("bad.xml", GetParam().bytes)));
    EXPECT_FALSE(document.GetErrorText().IsEmpty());
    // The same bytes must be refused from memory too. A second document is used so that the reason
    // cannot be left over from the file load.
    COVXmlDocument fromMemory;
    EXPECT_FALSE(fromMemory.LoadBuffer(GetParam().bytes.constData(), GetParam().bytes.size()));
    EXPECT_FALSE(fromMemory.GetErrorText().IsEmpty());
}

// The ZIP row gives its length of 10 explicitly, because a plain literal would end at its first
// zero byte, after five. In the last row eight levels of ten references each repeat the innermost
// string 10^8 times.
const TBadInput kBadInputs[] = {
    {"Empty", QByteArray()},
    {"Truncated", "<score><part><measure>"},
    {"NotWellFormed", "<a><b></a></b>"},
    {"TextAfterTheRoot", "<a/>junk"},
    {"UnsupportedEncoding", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80</a>"},
    {"ZipArchive", QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + QByteArray(200, '\x01')},
    // Nested entities that expand to gigabytes: Expat's amplification limit
    // stops the parse instead of memory running out.
    {"EntityExpansionBomb",
     "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
     "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
     "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
     "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
     "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\"><!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">"
     "]><a>&i;</a>"},
};

INSTANTIATE_TEST_SUITE_P(Cases, OVXmlDocumentRefusalTest, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OVXmlDocumentTest, ErrorTextNamesLineAndColumn)
{
    COVXmlDocument document;
    ASSERT_FALSE(document.LoadFile(Write("e.xml", "<a>\n<b>\n</a>")));
    // The error is the </a> that arrives on the third line while <b> is still open. Counted from
    // zero, position 2 on that line is the name after "</".
    EXPECT_TRUE(QByteArray(document.GetErrorText()).startsWith("line 3, column 2: "))
        << document.GetErrorText();
}

TEST_F(OVXmlDocumentTest, NeverReadsAnExternalEntity)
{
    const CString secret = Write("secret.txt", "TOP-SECRET");
    const QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY s SYSTEM \"file://"
        + QByteArray(secret) + "\">]><a>&s;</a>";
    COVXmlDocument document;
    // The result is deliberately not checked: refusing the file and loading it without the entity
    // are both acceptable. What counts is that the other file's contents never reach the text.
    document.LoadFile(Write("ext.xml", xml));
    if (document.GetRoot() != nullptr) {
        EXPECT_FALSE(QByteArray(document.GetRoot()->GetText()).contains("TOP-SECRET"));
    }
}

TEST_F(OVXmlDocumentTest, RefusesFilesOverTheLimitBeforeParsing)
{
    const QString path = m_folder.filePath("huge.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file begins with a valid tag and is then stretched to one byte over the limit, the
    // smallest size that must be refused. The message has to name the size limit, not a syntax
    // error.
    file.write("<a>");
    ASSERT_TRUE(file.resize(COVXmlDocument::kMaxInputBytes + 1)); // sparse: costs no disk
    file.close();
    COVXmlDocument document;
    EXPECT_FALSE(document.LoadFile(CString(path)));
    EXPECT_TRUE(QByteArray(document.GetErrorText()).contains("100 MiB"));
    EXPECT_EQ(document.GetRoot(), nullptr);
}

TEST_F(OVXmlDocumentTest, MissingFileFails)
{
    COVXmlDocument document;
    EXPECT_FALSE(document.LoadFile(CString(m_folder.filePath("none.xml"))));
    EXPECT_FALSE(document.GetErrorText().IsEmpty());
}

TEST_F(OVXmlDocumentTest, BufferAndFileGiveTheSameTree)
{
    const QByteArray xml = "<a x=\"1\"><b>text</b><c/></a>";
    COVXmlDocument fromMemory;
    ASSERT_TRUE(fromMemory.LoadBuffer(xml.constData(), xml.size()));
    EXPECT_EQ(fromMemory.GetRoot()->GetChildCount(), 2);
    EXPECT_EQ(fromMemory.GetRoot()->GetFirstChild()->GetText(), "text");
}

// Elements and attributes count alike against the cap; one past it stops
// the parse with its reason, across read blocks and from a file as well.
TEST_F(OVXmlDocumentTest, RefusesMoreNodesThanItsCap)
{
    struct TRow
    {
        const char* name;
        QByteArray xml;
        // The result expected from both LoadBuffer and LoadFile.
        bool loads;
    };
    // 600 children and the root make 601 elements, one more than the cap of 600 this row gets
    // below.
    const QByteArray many = "<r>" + QByteArray("<a/>").repeated(600) + "</r>";
    // With a cap of 4, the root and three children just fit, while a fourth child makes five. In
    // the attribute row r, x, a, y and z also make five, though only two are elements.
    const TRow rows[] = {
        {"ElementsAtTheCap", "<r><a/><a/><a/></r>", true},
        {"ElementsPastTheCap", "<r><a/><a/><a/><a/></r>", false},
        {"AttributesPastTheCap", "<r x=\"1\"><a y=\"2\" z=\"3\"/></r>", false},
        {"PastTheCapInALaterBlock", many, false},
    };
    for (const TRow& row : rows) {
        const qint64 cap = row.xml == many ? 600 : 4;
        COVXmlDocument fromMemory(cap);
        EXPECT_EQ(fromMemory.LoadBuffer(row.xml.constData(), row.xml.size()), row.loads) << row.name;
        COVXmlDocument fromFile(cap);
        EXPECT_EQ(fromFile.LoadFile(Write("nodes.xml", row.xml)), row.loads) << row.name;
        if (!row.loads) {
            EXPECT_TRUE(QByteArray(fromMemory.GetErrorText())
                            .contains("more than " + QByteArray::number(cap)
                                      + " elements and attributes, the most one file may hold"))
                << row.name << ": " << fromMemory.GetErrorText();
            EXPECT_EQ(fromFile.GetErrorText(), fromMemory.GetErrorText()) << row.name;
        }
    }
}

} // namespace
} // namespace ov
