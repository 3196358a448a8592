// The tuning templates: the sixteen built-in ones in name order, the
// user's file read after them (a user template shadows a built-in one of
// its name), the user's templates written a line each, and the reader's
// rules (white space of any kind, a zero byte ends the text, the first
// misfit token ends the read).

#include "Dialogs/Templates/TabTemplates.h"

#include "Dialogs/TemplateTestSupport.h"
#include "Dialogs/Templates/TabTemplateDialogs.h"

#include <QtCore/QByteArray>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::TemplateFilesFixture;

// Checks the template table from both ends: what loading puts into the map, and which bytes
// writing the map leaves in the user's file. LoadTabTemplates fills the map from the built-in
// resource and the user's file, WriteTabTemplates writes the user's part of it, and
// ReadTabTemplatesText is fed text directly for the parsing rules. TabTemplateNames reduces a map
// to its names in iteration order, so one comparison covers both content and order.
class TabTemplatesTest : public TemplateFilesFixture {};

std::vector<std::string> TabTemplateNames(const CTabTemplateMap& map)
{
    std::vector<std::string> names;
    for (const auto& entry : map)
        names.push_back(entry.first.ToStdString());
    return names;
}

TEST_F(TabTemplatesTest, TheBuiltInTemplatesInNameOrder)
{
    CTabTemplateMap map;
    LoadTabTemplates(map);
    EXPECT_EQ(TabTemplateNames(map),
              (std::vector<std::string>{ "C6 6-string lap", "C6 8-string lap", "C6/Am7 6-string lap",
                                         "C6/Am7 8-string lap", "DADGAD", "Dobro \"G\" 6-string",
                                         "Drop \"D\" 6-string", "Hawaiian \"A\" 6-string", "Open \"A\" 6-string",
                                         "Open \"D\" 6-string", "Open \"E\" 6-string", "Open \"G\" 6-string",
                                         "Pedal Steel C6", "Pedal Steel E9", "Standard 6-string",
                                         "Wahine \"F\" 6-string" }));
    const STabTemplate& steel = map.at("Pedal Steel E9");
    EXPECT_EQ(steel.fileName, CString("Pedal_Steel_E9"));
    EXPECT_EQ(steel.stringCount, 10);
    // Ten notes for the ten strings, kept in the order of the record and not sorted: 75 comes
    // before 80.
    EXPECT_EQ(steel.notes, (std::vector<int>{ 78, 75, 80, 76, 71, 68, 66, 64, 62, 59 }));
    EXPECT_TRUE(steel.builtIn);
    // The resource is kept byte for byte: single carriage returns between
    // the records, two at the end.
    QFile resource(kBuiltInTabTemplates);
    // Stops here if the resource cannot be opened, as the byte checks below need its content.
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray bytes = resource.readAll();
    EXPECT_TRUE(bytes.startsWith("C6_6-string_lap 6 76 72 67 64 60 57\rC6_8-string_lap 8 "));
    EXPECT_TRUE(bytes.endsWith("Wahine_\"F\"_6-string 6 76 72 67 60 53 48\r\r"));
    // Sixteen records need 15 separators, and the two at the end bring the count to 17.
    EXPECT_EQ(bytes.count('\r'), 17);
    EXPECT_EQ(bytes.count('\n'), 0);
}

TEST_F(TabTemplatesTest, SavingWritesUserTemplatesOnly)
{
    CTabTemplateMap map;
    LoadTabTemplates(map);
    map["My Tuning"] = MakeUserTabTemplate("My Tuning", { 67, 62, 57, 52 });
    // Replaces the built-in entry in the map by a user's one, which makes it one of the four
    // records written; the untouched built-in ones stay out of the file.
    map["Standard 6-string"] = MakeUserTabTemplate("Standard 6-string", { 76, 71, 67, 62, 57, 50 });
    map["A_B"] = MakeUserTabTemplate("A_B", { 60 });
    // White space separates the fields of a record, so a tab written as it is would end the name
    // after "Tab" and leave "Name" where the count belongs.
    map["Tab\tName"] = MakeUserTabTemplate("Tab\tName", { 61 });
    WriteTabTemplates(map);
    EXPECT_EQ(ReadUserFile(kTabTemplatesFileName), QByteArray("A_B 1 60\nMy_Tuning 4 67 62 57 52\n"
                                                             "Standard_6-string 6 76 71 67 62 57 50\n"
                                                             "Tab_Name 1 61\n"));
    // Loads into the map that was just written. The names "A_B" and "Tab\tName" must not survive
    // from before, or the count below would be 21.
    LoadTabTemplates(map);
    const std::vector<std::string> names = TabTemplateNames(map);
    // Sixteen built-in templates and four of the user's make 20, less one because "Standard
    // 6-string" is in both.
    ASSERT_EQ(names.size(), 19u);
    EXPECT_EQ(names[0], "A B") << "an underscore reads back as a space";
    // "A B" at the front moves the built-in names up by one: this one was at 7 and is now at 8,
    // with "My Tuning" sorted in behind it.
    EXPECT_EQ(names[8], "Hawaiian \"A\" 6-string");
    EXPECT_EQ(names[9], "My Tuning");
    EXPECT_EQ(names[10], "Open \"A\" 6-string");
    EXPECT_FALSE(map.at("Standard 6-string").builtIn) << "the user's template shadows the built-in one";
    EXPECT_EQ(map.at("Standard 6-string").notes.back(), 50);
    EXPECT_EQ(map.at("Tab Name").notes, std::vector<int>{ 61 }) << "a tab cannot split the record";
}

TEST_F(TabTemplatesTest, TheReaderRules)
{
    // Expected names are in map order, so "b" before "a" in the text still gives a, b. In the zero
    // byte case index 6 is the space after "50", so the text ends behind the first record. In the
    // misfit cases "b" is dropped whole and a valid "c" after it is not read either, while "a",
    // complete before the misfit, stays. A count of 1000 with three notes behind it drops its
    // record too.
    const struct {
        const char* name;
        QByteArray text;
        std::vector<std::string> names;
    } cases[] = {
        { "one line", QByteArray("b 2 60 61 a 1 50"), { "a", "b" } },
        { "any white space", QByteArray("\t b\f2\v60\r\n61 \r a 1\n50"), { "a", "b" } },
        { "a zero byte ends the text", QByteArray("a 1 50 b 1 51", 13).replace(6, 1, QByteArray(1, '\0')),
          { "a" } },
        { "a count of 1000 before the end", QByteArray("a 1 50 b 1000 1 2 3"), { "a" } },
        { "a count that is no number", QByteArray("a 1 50 b x 1 c 1 2"), { "a" } },
        { "a negative count", QByteArray("a 1 50 b -1 c 1 2"), { "a" } },
        { "a note that is no number", QByteArray("a 1 50 b 2 1 y c 1 2"), { "a" } },
        { "a later record of a name replaces it", QByteArray("a 1 50 a 2 51 52"), { "a" } },
        { "empty", QByteArray(), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTabTemplateMap map;
        ReadTabTemplatesText(map, c.text, false);
        EXPECT_EQ(TabTemplateNames(map), c.names);
    }
    // The names alone cannot tell which of two records of one name was kept, so the notes are
    // compared as well.
    CTabTemplateMap map;
    ReadTabTemplatesText(map, QByteArray("a 1 50 a 2 51 52"), false);
    EXPECT_EQ(map.at("a").notes, (std::vector<int>{ 51, 52 }));
}

} // namespace
} // namespace ov
