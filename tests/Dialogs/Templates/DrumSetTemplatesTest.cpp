// The drum-set templates file: the header, a template per line with raw
// map bytes, the display names (underscores shown as spaces, a later equal
// key winning), the "<default>" template of a missing file or another
// header, and the lookup of a map's template name.

#include "Dialogs/Templates/DrumSetTemplates.h"

#include "Dialogs/TemplateTestSupport.h"

#include <QtCore/QByteArray>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::TemplateFilesFixture;

class DrumSetTemplatesTest : public TemplateFilesFixture {};

std::vector<std::string> DrumSetKeys(const CDrumSetTemplateMap& table)
{
    std::vector<std::string> keys;
    for (const auto& entry : table)
        keys.push_back(entry.first.ToStdString());
    return keys;
}

// A template line: the name and 125 bytes, each after a space.
QByteArray DrumSetLine(const char* name, char fill, int count = CDrumMap::kRows * CDrumMap::kEntries)
{
    QByteArray line = QByteArray("\n") + name;
    for (int index = 0; index < count; ++index) {
        line += ' ';
        line += fill;
    }
    return line;
}

CDrumMap DrumMapWithKey(BYTE key, int row, int entry)
{
    CDrumMap map;
    map.SetKey(row, CDrumMap::kFirstPosition + entry, key);
    return map;
}

TEST_F(DrumSetTemplatesTest, HeadersAndMissingFiles)
{
    const struct {
        const char* name;
        const char* header;
        std::vector<std::string> keys;
    } cases[] = {
        { "the header alone", "0\n5\n25\n", {} },
        { "any unsigned first number", "4000000000 5 25", {} },
        { "rows other than 5", "0\n4\n25\n", { "<default>" } },
        { "positions other than 25", "0\n5\n24\n", { "<default>" } },
        { "no header", "", { "<default>" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteUserFile(kDrumSetTemplatesFileName, c.header);
        CDrumSetTemplateMap table;
        LoadDrumSetTemplates(table);
        EXPECT_EQ(DrumSetKeys(table), c.keys);
    }
    Remove();
    CDrumSetTemplateMap table;
    LoadDrumSetTemplates(table);
    ASSERT_EQ(DrumSetKeys(table), std::vector<std::string>{ "<default>" });
    EXPECT_TRUE(table.begin()->second.map.Equals(CDrumMap()));
}

TEST_F(DrumSetTemplatesTest, NamesBytesAndShortTemplatesRoundTrip)
{
    CDrumSetTemplateMap table;
    SDrumSetTemplate rock;
    rock.storedName = TemplateStoredName("My rock kit");
    rock.map = DrumMapWithKey(0, 5, 8); // a NUL among the bytes
    table["My rock kit"] = rock;
    SDrumSetTemplate spaced;
    spaced.storedName = "Spaced";
    spaced.map = DrumMapWithKey(32, 5, 10); // a key that is a space
    table["Spaced"] = spaced;
    WriteDrumSetTemplates(table);
    const QByteArray bytes = ReadUserFile(kDrumSetTemplatesFileName);
    EXPECT_TRUE(bytes.startsWith("0\n5\n25\nMy_rock_kit "));
    EXPECT_FALSE(bytes.endsWith('\n'));
    EXPECT_EQ(bytes.size(), 6 + (1 + 11 + 250) + (1 + 6 + 250));
    CDrumSetTemplateMap read;
    LoadDrumSetTemplates(read);
    EXPECT_EQ(DrumSetKeys(read), (std::vector<std::string>{ "My rock kit", "Spaced" }));
    EXPECT_TRUE(read.at("My rock kit").map.Equals(rock.map)) << "NUL bytes round-trip";
    EXPECT_EQ(read.at("Spaced").map.GetKey(5, CDrumMap::kFirstPosition + 10), 0) << "written as 0";
    EXPECT_EQ(read.at("Spaced").map.GetKey(5, CDrumMap::kFirstPosition + 11),
              spaced.map.GetKey(5, CDrumMap::kFirstPosition + 11));

    // Two names differing by "_" against " " are one key: the later wins.
    // A template cut short keeps 0 for the bytes it lacks.
    WriteUserFile(kDrumSetTemplatesFileName, QByteArray("0\n5\n25") + DrumSetLine("a_b", '#') + DrumSetLine("a_b", '$') +
                                                 DrumSetLine("short", '#', 3));
    LoadDrumSetTemplates(read);
    EXPECT_EQ(DrumSetKeys(read), (std::vector<std::string>{ "a b", "short" }));
    EXPECT_EQ(read.at("a b").map.GetKey(1, CDrumMap::kFirstPosition), '$');
    EXPECT_EQ(read.at("short").map.GetKey(1, CDrumMap::kFirstPosition + 2), '#');
    EXPECT_EQ(read.at("short").map.GetKey(1, CDrumMap::kFirstPosition + 3), 0);
    EXPECT_EQ(read.at("short").map.GetKey(5, CDrumMap::kFirstPosition + 8), 0);
}

TEST_F(DrumSetTemplatesTest, TheNameOfAMap)
{
    CDrumSetTemplateMap table;
    SDrumSetTemplate first;
    first.storedName = "b";
    first.map = DrumMapWithKey(40, 2, 3);
    table["b"] = first;
    table["a"] = first;
    SDrumSetTemplate other;
    other.storedName = "c";
    table["c"] = other;
    EXPECT_EQ(FindDrumSetTemplateName(table, first.map), CString("a")) << "the first in key order";
    EXPECT_EQ(FindDrumSetTemplateName(table, CDrumMap()), CString("c"));
    EXPECT_EQ(FindDrumSetTemplateName(table, DrumMapWithKey(41, 2, 3)), CString());
}

} // namespace
} // namespace ov
