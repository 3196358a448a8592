// The built-in instrument templates: their rows, name sets and the German
// names under the German user interface.

#include "Score/Parts/InstrumentTemplateDefaults.h"

#include "Mac/MacMFC/App/StartupData.h"
#include "Score/Parts/InstrumentTemplateList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ov {
namespace {

// Gives the user interface a language code for its life.
class LanguageScope {
public:
    // The old code is copied into a CString before the body assigns the new one, so the destructor
    // restores the text itself.
    explicit LanguageScope(const char* code) : m_previous(AfxLanguageCode()) { AfxLanguageCode() = code; }
    ~LanguageScope() { AfxLanguageCode() = m_previous; }
    // A copy would restore the language a second time, at the end of its own life.
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    CString m_previous;
};

// One expected row for both languages: the tests share program, transposition and colour, and only
// the four name fields depend on the interface.
struct RowCase {
    int row;
    const char* name;
    const char* abbreviation;
    const char* germanName;
    const char* germanAbbreviation;
    int program;
    int transposition;
    COLORREF color;
};

// Colours are COLORREF values with red in the lowest byte: 24576 is 0x006000, a dark green, and
// 6291456 is 0x600000, a dark blue. Row 68 is called "Drum" but, like the others, has no drum
// flag.
const RowCase kRowCases[] = {
    {0, "PianoR", "PiaR", "PianoR", "PnoR", 0, 0, 0},
    {3, "Harpsichord", "Harpsi", "Cembalo", "Cemb", 6, 0, 6250335},
    {9, "Nylon Guitar", "GuitNyl", "Nylon-Gitarre", "GitNyl", 24, -12, 6291456},
    {21, "Flute", "Flu", "Flöte", "Fl", 73, 0, 24576},
    {26, "Sop. Clarinet (Eb)", "SopCla", "Sop.-Klarinette (Es)", "SopKl", 71, 15, 54528},
    {32, "Contrabassoon", "CntBsn", "Kontrofagott", "KFag", 70, -24, 8454016},
    {67, "Mens Voices", "Men", "Männerstimmen", "Män", 52, 0, 0},
    {68, "Drum", "Drum", "Drum", "Drum", 118, 0, 0},
};

TEST(InstrumentTemplateDefaultsTest, SixtyNineNumberedRowsWithoutDrums)
{
    // Must stand before the load, which picks the names by the language in force when it is
    // called.
    const LanguageScope english("eng");
    CInstrumentTemplateList list;
    // Eighty flagged rows are more than the defaults fill. Had the load written over them instead
    // of emptying the list, the drum flags would still be 1.
    TInstrumentTemplate stale{};
    std::strcpy(stale.name, "Stale");
    stale.drum = 1;
    for (int row = 0; row < 80; ++row)
        list.AppendTemplate(stale);

    LoadDefaultInstrumentTemplates(list);
    ASSERT_EQ(list.GetCount(), 69) << "the list was emptied first";
    EXPECT_EQ(list.GetInstrumentNameSet(), 0);
    EXPECT_EQ(list.GetDrumNameSet(), 7);
    for (int row = 0; row < list.GetCount(); ++row) {
        EXPECT_EQ(list.GetTemplate(row).number, row);
        EXPECT_EQ(list.GetTemplate(row).drum, 0) << row;
    }
    for (const RowCase& entry : kRowCases) {
        SCOPED_TRACE(entry.row);
        const TInstrumentTemplate& row = list.GetTemplate(entry.row);
        EXPECT_STREQ(row.name, entry.name);
        EXPECT_STREQ(row.abbreviation, entry.abbreviation);
        EXPECT_EQ(row.program, entry.program);
        EXPECT_EQ(row.transposition, entry.transposition);
        EXPECT_EQ(row.color, entry.color);
    }
}

// The German table must differ in its names alone, so a part set up under one language plays the
// same programs under the other. The umlauts are compared as the bytes of this source's string
// literals.
TEST(InstrumentTemplateDefaultsTest, GermanNamesUnderTheGermanInterface)
{
    const LanguageScope german("ger");
    CInstrumentTemplateList list;
    LoadDefaultInstrumentTemplates(list);
    ASSERT_EQ(list.GetCount(), 69);
    for (const RowCase& entry : kRowCases) {
        SCOPED_TRACE(entry.row);
        const TInstrumentTemplate& row = list.GetTemplate(entry.row);
        EXPECT_STREQ(row.name, entry.germanName);
        EXPECT_STREQ(row.abbreviation, entry.germanAbbreviation);
        EXPECT_EQ(row.program, entry.program) << "the same programs in both languages";
        EXPECT_EQ(row.transposition, entry.transposition);
        EXPECT_EQ(row.color, entry.color);
    }
}

} // namespace
} // namespace ov
