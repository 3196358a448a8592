// The names of programs and drum notes under the custom name sets: the
// custom names file, and the General MIDI names when there is none.

#include "Score/Parts/InstrumentNames.h"

#include "Mac/MacMFC/Controls/ComboBox.h"

#include "Resources/Properties/PropertiesOwner.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <string>

namespace ov {
namespace {

// Key of the setting that holds the path. ReadCustomInstrumentNames stores it there, and
// LoadInstrumentNameTables looks there for the file to read.
constexpr UINT kSettingCustomNamesFile = 147;
constexpr int kCustomSet = 6;
// The custom set has one number for programs (6) and another for drum notes (12). Passing the
// wrong one to a getter asks for a different set.
constexpr int kCustomDrumSet = 12;

// The application's settings with the custom names file's path, for the
// life of a test.
class InstrumentNamesTest : public ::testing::Test {
protected:
    // Keeps the owner that was installed before, so the destructor can put it back. The destructor
    // body runs before the members are destroyed, so the global pointer has left m_settings by the
    // time that object goes.
    InstrumentNamesTest() : m_previous(GetAppPropertiesOwner())
    {
        m_settings.BeginValueDefinitions(false);
        m_settings.DefineString(kSettingCustomNamesFile, false, "", false);
        GetAppPropertiesOwner() = &m_settings;
    }
    ~InstrumentNamesTest() override { GetAppPropertiesOwner() = m_previous; }

    // Each call replaces the same names.cif, since opening with WriteOnly truncates, so a test can
    // change the text behind a path that is already remembered. The QFile closes on return, which
    // flushes the bytes before a reader opens the file.
    CString Write(const QByteArray& text)
    {
        const QString path = m_folder.filePath("names.cif");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return CString(path);
    }

    QTemporaryDir m_folder;
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous;
};

TEST_F(InstrumentNamesTest, TheCustomFileNamesItsSectionsNumbers)
{
    // Lines before any section count as instruments. A key is read by its leading digits, so
    // "5abc" is 5, yet "00" doesn't replace the name of 0. The last of two equal keys wins, and
    // only the first equals sign divides, so 2 is named "a=b". Section names are case-sensitive:
    // "[drumnames]" opens nothing, and 3 remains an instrument.
    const CString path = Write("  1 = Before any section  \n"
                               "[InstrumentNames]\n"
                               "0 = Zero\n"
                               "00 = Not exactly zero\n"
                               "5abc = Five\n"
                               "127=Last\n"
                               "128 = Past the end\n"
                               "no equals sign\n"
                               "= no key\n"
                               "9 = First nine\n"
                               "9 = Second nine\n"
                               "2 = a=b\n"
                               "[drumnames]\n"
                               "3 = Still an instrument\n"
                               "[DrumNames]\n"
                               "35 = Kick\n"
                               "0 = Drum zero\n");
    ASSERT_TRUE(ReadCustomInstrumentNames(path));
    // The empty names matter as much as the others: with a custom file loaded, a number it leaves
    // out has no name rather than the General MIDI one, and drum 35 doesn't appear among the
    // instruments.
    const struct {
        int number;
        bool drum;
        const char* name;
    } rows[] = {
        { 0, false, "Zero" },        { 1, false, "Before any section" }, { 2, false, "a=b" },
        { 3, false, "Still an instrument" }, { 5, false, "Five" }, { 9, false, "Second nine" },
        { 127, false, "Last" },      { 4, false, "" },                   { 35, false, "" },
        { 35, true, "Kick" },        { 0, true, "Drum zero" },           { 1, true, "" },
        { 127, true, "" },
    };
    for (const auto& row : rows) {
        const CString name = row.drum ? GetDrumName(row.number, kCustomDrumSet)
                                      : GetInstrumentName(row.number, kCustomSet);
        EXPECT_EQ(std::string(name), row.name) << row.number << (row.drum ? " drum" : "");
    }
    EXPECT_EQ(m_settings.GetString(kSettingCustomNamesFile), path) << "the file is remembered";
    EXPECT_EQ(std::string(GetDrumName(35, 8)), std::string(GetInstrumentName(35, 8))) << "other sets as programs";

    // Start-up reads the remembered file and applies no defaults.
    ASSERT_TRUE(QFile::remove(path.ToQString()));
    // Written to the remembered path, so the setting stays the same while the contents differ.
    Write("[DrumNames]\n36 = Snare\n");
    LoadInstrumentNameTables();
    EXPECT_EQ(std::string(GetDrumName(36, kCustomDrumSet)), "Snare");
    // Loading replaces both tables instead of merging into them: "Kick" and "Zero" from the first
    // file are gone.
    EXPECT_EQ(std::string(GetDrumName(35, kCustomDrumSet)), "");
    EXPECT_EQ(std::string(GetInstrumentName(0, kCustomSet)), "");
}

TEST_F(InstrumentNamesTest, WithoutAFileTheGeneralMidiNamesStandIn)
{
    ASSERT_TRUE(ReadCustomInstrumentNames(Write("0 = Mine\n")));
    EXPECT_FALSE(ReadCustomInstrumentNames(CString(m_folder.filePath("missing.cif"))));
    EXPECT_EQ(std::string(GetInstrumentName(0, kCustomSet)), "Mine") << "a missing file leaves the table";

    // Unlike the direct read above, which fails and keeps "Mine", loading from a remembered path
    // that doesn't exist overwrites the table with the General MIDI names.
    m_settings.SetString(kSettingCustomNamesFile, CString(m_folder.filePath("missing.cif")));
    LoadInstrumentNameTables();
    for (int number : { 0, 56, 127 })
        EXPECT_EQ(std::string(GetInstrumentName(number, kCustomSet)), std::string(GetInstrumentName(number, 0)));
    EXPECT_EQ(std::string(GetDrumName(35, kCustomDrumSet)), std::string(GetInstrumentName(35, 8)));
    // A drum number without a name gets a placeholder that counts from one, so 35 would give " -
    // 36 - ". This shows that the comparison above matched a real name and not two placeholders.
    EXPECT_NE(std::string(GetDrumName(35, kCustomDrumSet)), " - 36 - ");
    EXPECT_EQ(std::string(GetDrumName(0, kCustomDrumSet)), " - 1 - ");
    EXPECT_EQ(std::string(GetInstrumentName(128, kCustomSet)), "");
}

TEST_F(InstrumentNamesTest, ANameListHoldsTheNumbersFromTheTop)
{
    struct Case {
        bool withNames;
        int nameSet;
        const char* top;
        const char* at42;
    };
    // Without names the list shows pitches, where the number divided by 12 gives the octave and
    // the remainder the note: 127 is 10 * 12 + 7, "G-10", and 42 is 3 * 12 + 6, "F#-3".
    const Case cases[] = {
        { true, 8, " - 128 - ", "Closed Hi Hat" },
        { false, 8, "G-10", "F#-3" },
        { true, 0, "Gun Shot", "Cello" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at42);
        // Declared before the CWnd and the combo box, so it is destroyed after both.
        QWidget form;
        CWnd parent;
        ASSERT_TRUE(parent.Attach(&form));
        CComboBox list;
        ASSERT_TRUE(list.Create(0, CRect(0, 0, 100, 20), &parent, 300));
        FillNameComboBox(list, c.withNames, c.nameSet);
        ASSERT_EQ(list.GetCount(), 128);
        EXPECT_EQ(list.GetCurSel(), 0);
        CString text;
        list.GetLBText(0, text);
        EXPECT_EQ(text.ToStdString(), c.top);
        // Row r holds number 127 - r, so number 42 sits in row 85. The item data carries the
        // number itself, which lets a caller read a selection without knowing the order.
        EXPECT_EQ(list.GetItemData(0), 127u);
        list.GetLBText(127 - 42, text);
        EXPECT_EQ(text.ToStdString(), c.at42);
        EXPECT_EQ(list.GetItemData(127 - 42), 42u);
        EXPECT_EQ(list.GetItemData(127), 0u);
    }
}

} // namespace
} // namespace ov
