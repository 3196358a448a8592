// The string table's lookup: texts of the general and MIDI blocks, the four
// blocks' order and ranges, ids without an entry, the untranslated
// sound-font name and translation through a catalogue built with lrelease.

#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Resources/StringTableData.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ov {
namespace {

// Copies by the string's own length instead of stopping at the first null, so a wrong length or an
// embedded null shows up in comparisons.
std::string Text(UINT id)
{
    const CString text = LoadResString(id);
    return std::string(static_cast<const char*>(text), static_cast<std::size_t>(text.GetLength()));
}

struct TTextCase {
    UINT id;
    const char* text;
};

class StringTableLookup : public ::testing::TestWithParam<TTextCase> {};

TEST_P(StringTableLookup, GivesTheStoredText)
{
    EXPECT_EQ(Text(GetParam().id), GetParam().text);
}

// Includes both ends of the block, 0 and 16577, and texts that occur under several ids, such as
// 16443, 16446 and 16567.
INSTANTIATE_TEST_SUITE_P(
    GeneralBlock, StringTableLookup,
    ::testing::Values(
        TTextCase{ 0, "NULL" },
        TTextCase{ 11, "Software\\Kandrel" },
        TTextCase{ 23, "Settings\nAutoSaveFile\n%sAutoSave.ENF" },
        TTextCase{ 24, "\tApplication version:\t%s\r\n\tInstance version:\t%d\r\n\tTotal running time:\t%d:%02d:%02d"
                       "\r\n\tRecognitions cnt:\t%d\r\n\tMIDI Convs cnt:\t%d\r\n\tCompilation date:\t%s" },
        TTextCase{ 26, "Document %1 has been modified since last saving.\nReload ?" },
        TTextCase{ 48, "Belmor" },
        TTextCase{ 53, "Belmor" },
        TTextCase{ 93, "Settings\nDirSaveEMF\n" },
        TTextCase{ 129, "\nENF\nENF\nENF Files (*.enf)\n.enf\nenffile\nEnhanced Notation Format" },
        TTextCase{ 286, "Set Zoom 50%\nZoom 50%" },
        TTextCase{ 391, "Error during reading MIDI file:\n %s\nFile is missing or corrupted." },
        TTextCase{ 1158, "Item is derived from '%s'.\r\n" },
        TTextCase{ 1312, "Manual not found in # directory.\nReturn to Help > Orvella Manual (PDF) and select "
                         "'Download Using Orvella 64' and follow installation directions." },
        TTextCase{ 16443, "Tremolo\nTremolo" },
        TTextCase{ 16446, "Tremolo\nTremolo" },
        TTextCase{ 16544, "Rehearsal markRehearsal" },
        TTextCase{ 16567, "Tremolo\nTremolo" },
        TTextCase{ 16577, "Rehearsal marks\nRehearsal marks" }));

// Covers the block's first and last ids, 20481 and 25131, and texts whose leading or trailing
// spaces must survive, such as 20530 and 24692.
INSTANTIATE_TEST_SUITE_P(
    MidiBlock, StringTableLookup,
    ::testing::Values(
        TTextCase{ 20481, "Tune Request" },
        TTextCase{ 20530, "C " },
        TTextCase{ 20580, "@ Bank" },
        TTextCase{ 20587, "@ Volume" },
        TTextCase{ 20612, "@ Bank LSB" },
        TTextCase{ 20699, "@ Undefined" },
        TTextCase{ 20752, "\n Mid\nMid Document\nMIDI (*.mid;*.rmi)\n.mid;.rmi\nMid.Document\nMidi Document" },
        TTextCase{ 20753, "\n Mid\nMid Document\nMIDI (*.mid;*.rmi)\n.mid;.midi;.rmi\nMid.Document\nMidi Document" },
        TTextCase{ 22001, "Grand Piano" },
        TTextCase{ 22128, "Gun Shot" },
        TTextCase{ 22301, "Acou Bass Drum" },
        TTextCase{ 22347, "Open Triangle" },
        TTextCase{ 22506, "Split screen " },
        TTextCase{ 24692, " Minor" },
        TTextCase{ 24733, "Add instrument voice?\n(\\No\\ will add drum voice)" },
        TTextCase{ 24757, "Part %2u, Track %2u: %s" },
        TTextCase{ 25100, "It appears you are adding %s to groups of %i symbols containing %s.\n\n"
                          "Do you want to apply this tuplet to similar beamed groupings?" },
        TTextCase{ 25131, "Stop attempting to find and replace tuplets in this document." }));

// Ids with no entry: gaps inside a block, between blocks and past the end.
class StringTableMissing : public ::testing::TestWithParam<UINT> {};

// The second check also fails on a null pointer, so a missing id must give a usable empty C
// string.
TEST_P(StringTableMissing, GivesTheEmptyString)
{
    const CString text = LoadResString(GetParam());
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(static_cast<const char*>(text), "");
}

// 16578, 25132 and 64779 each lie one past the last id of a block, where an off-by-one in a range
// check would show. 0xFFFFFFFF tries an id far beyond the last block.
INSTANTIATE_TEST_SUITE_P(
    UnknownIds, StringTableMissing,
    ::testing::Values(1u, 2u, 12u, 27u, 128u, 500u, 502u, 507u, 1313u, 16391u, 16578u, 20483u, 24582u, 25132u,
                      30000u, 64779u, 65535u, 0xFFFFFFFFu));

// The lookup binary-searches each block: every block must hold its number
// of entries, be strictly ascending inside the id range the lookup assumes
// for it, and give each entry back, and nothing else, through the lookup.
struct TBlockCase {
    const char* name;
    const TStringTableBlock* block;
    UINT first;
    UINT last;
    std::size_t count;
};

// GoogleTest finds this function by argument-dependent lookup. Without it, a case would be printed
// as raw bytes, pointers included.
void PrintTo(const TBlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class StringTableBlocks : public ::testing::TestWithParam<TBlockCase> {};

// Checks the table directly first, then through the lookup in both directions: each entry is
// found, and no other id in the range gives a text.
TEST_P(StringTableBlocks, AreSortedWithinTheirRangesAndFoundByTheLookup)
{
    const TBlockCase& c = GetParam();
    const TStringTableBlock& block = *c.block;
    // Stops the test on a wrong count, before the count is used as an index. The expected counts
    // are above zero, so entries[0] and entries[count - 1] exist afterwards.
    ASSERT_EQ(block.count, c.count);
    EXPECT_EQ(block.entries[0].id, c.first);
    EXPECT_EQ(block.entries[block.count - 1].id, c.last);
    for (std::size_t i = 0; i < block.count; ++i) {
        const TStringEntry& entry = block.entries[i];
        // Has to end the test, because the comparison below would read through a null text.
        ASSERT_NE(entry.text, nullptr) << entry.id;
        if (i > 0) {
            // Strictly less, so a duplicate id fails as well as a wrong order.
            EXPECT_LT(block.entries[i - 1].id, entry.id) << "at index " << i;
        }
        EXPECT_EQ(Text(entry.id), entry.text) << entry.id;
    }
    // Counts the ids in the range that give a text. For the MIDI block that is 4651 ids tried and
    // 786 expected, so the other 3865 must come back empty. An entry with an empty text would make
    // the count fall short.
    std::size_t found = 0;
    for (UINT id = c.first; id <= c.last; ++id) {
        if (!LoadResString(id).IsEmpty())
            ++found;
    }
    EXPECT_EQ(found, c.count);
}

// The ranges do not overlap: 16577 is below 20481, 25131 below 32771 and 46036 below 50000. The
// names become test name suffixes, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AllBlocks, StringTableBlocks,
    ::testing::Values(
        TBlockCase{ "General", &g_stringTableGeneral, 0, 16577, 436 },
        TBlockCase{ "Midi", &g_stringTableMidi, 20481, 25131, 786 },
        TBlockCase{ "Commands", &g_stringTableCommands, 32771, 46036, 534 },
        TBlockCase{ "Preferences", &g_stringTablePreferences, 50000, 64778, 593 }),
    [](const ::testing::TestParamInfo<TBlockCase>& info) { return std::string(info.param.name); });

// Checks the form of these texts, not their wording, so most of them can change without breaking
// the test.
TEST(StringTableRoleEntries, HoldValuesOfTheirKind)
{
    const std::string manual = Text(1177);
    // Needs a text of at least four characters; with a shorter one the unsigned start position
    // wraps and substr throws.
    EXPECT_EQ(manual.substr(manual.size() - 4), ".pdf");
    EXPECT_EQ(Text(1202), manual);
    const std::string guide = Text(1192);
    EXPECT_EQ(guide.substr(guide.size() - 4), ".pdf");
    EXPECT_NE(guide, manual);
    // rfind with start position 0 can match only at the very beginning, which makes this a "starts
    // with" test.
    EXPECT_EQ(Text(1178).rfind("https://", 0), 0u);
    EXPECT_EQ(Text(1188).rfind("https://", 0), 0u);
    EXPECT_NE(Text(388).find("DirectX 8.0"), std::string::npos);
    EXPECT_NE(Text(1176).find('@'), std::string::npos);
    for (UINT id = 1300; id <= 1303; ++id)
        EXPECT_NE(Text(id).find("\r\n"), std::string::npos) << id;
}

TEST(StringTableEdgeCases, SoundFontNameAndLastEntry)
{
    EXPECT_EQ(Text(64752), "GeneralUser GS");
    EXPECT_EQ(Text(64778), "MP3 Export");
}

// A catalogue built at test time from a small .ts source: entries of the
// "QObject" context keyed by the English texts.
class StringTableTranslation : public ::testing::Test {
protected:
    // Writes the source, compiles it with lrelease, then loads and installs the result. A failed
    // assertion here makes GoogleTest skip the test body, while TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString source = m_dir.filePath(QStringLiteral("test_de.ts"));
        const QString catalogue = m_dir.filePath(QStringLiteral("test_de.qm"));
        QFile ts(source);
        ASSERT_TRUE(ts.open(QIODevice::WriteOnly));
        // The source texts are the lookup keys and must equal the English texts exactly. The raw
        // string therefore keeps the real line break before "Reload ?", and "&amp;" stands for "&"
        // in XML.
        ts.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QObject</name>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Mini Console</source>
        <translation>Mini-Konsole</translation>
    </message>
    <message>
        <source>Part %2u, Track %2u: %s</source>
        <translation>Teil %2u, Spur %2u: %s</translation>
    </message>
    <message>
        <source>Document %1 has been modified since last saving.
Reload ?</source>
        <translation>Dokument %1 wurde seit dem letzten Speichern geändert.
Neu laden?</translation>
    </message>
    <message>
        <source>Voice %d</source>
        <translation>Stimme %s</translation>
    </message>
    <message>
        <source>Part %d</source>
        <translation>Teil %ld</translation>
    </message>
    <message>
        <source>%s - Part %d</source>
        <translation>%s - Teil Nr. %-3d (100%%)</translation>
    </message>
    <message>
        <source>Please enter an integer between %1 and %2.</source>
        <translation>Bitte eine ganze Zahl von %2 bis %1 eingeben.</translation>
    </message>
    <message>
        <source>GeneralUser GS</source>
        <translation>Allgemeiner Benutzer GS</translation>
    </message>
</context>
</TS>
)");
        // Flushes the buffered text to disk; lrelease could otherwise read an incomplete file.
        ts.close();
        QProcess lrelease;
        lrelease.start(QStringLiteral(OV_LRELEASE), { QStringLiteral("-silent"), source, QStringLiteral("-qm"), catalogue });
        // Waits up to 60 seconds. It also returns false if the program could not be started, and
        // errorString then tells why.
        ASSERT_TRUE(lrelease.waitForFinished(60000)) << qPrintable(lrelease.errorString());
        // Checked before the exit code, which means something only after a normal exit.
        ASSERT_EQ(lrelease.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(lrelease.exitCode(), 0) << lrelease.readAllStandardError().constData();
        ASSERT_TRUE(m_translator.load(catalogue));
        ASSERT_TRUE(QCoreApplication::installTranslator(&m_translator));
    }

    // The translator acts on the whole application, so leaving it installed would affect later
    // tests that expect English. Removing it a second time, as after the last test below, does
    // nothing.
    void TearDown() override { QCoreApplication::removeTranslator(&m_translator); }

    // Declared before the translator and so destroyed after it: the catalogue file stays in place
    // for as long as the translator may use it.
    QTemporaryDir m_dir;
    QTranslator m_translator;
};

TEST_F(StringTableTranslation, TranslatedIdsComeBackTranslatedAsUtf8)
{
    // The literal is split because a hex escape takes every hex digit that follows, and the "e" of
    // "en" would become part of \x9f. The "n" after \xa4 below is no hex digit and needs no split.
    EXPECT_EQ(Text(120), "&Schlie\xc3\x9f" "en");
    EXPECT_EQ(Text(24757), "Teil %2u, Spur %2u: %s");
    EXPECT_EQ(Text(26), "Dokument %1 wurde seit dem letzten Speichern ge\xc3\xa4ndert.\nNeu laden?");
    // Equal texts under two ids translate equally.
    EXPECT_EQ(Text(110), "Mini-Konsole");
    EXPECT_EQ(Text(1170), "Mini-Konsole");
    // Texts the catalogue does not hold stay English.
    EXPECT_EQ(Text(0), "NULL");
    EXPECT_EQ(Text(22506), "Split screen ");
}

// The catalogue holds a translation for each of these texts. Whether it is used depends on its
// placeholders reading the same arguments as the English ones.
TEST_F(StringTableTranslation, TranslationsThatReadOtherArgumentsGiveTheEnglishText)
{
    // "%s" for "%d" would read a number as a pointer; "%ld" a wider number.
    EXPECT_EQ(Text(24696), "Voice %d");
    EXPECT_EQ(Text(24711), "Part %d");
    // Flags, widths and "%%" read nothing; numbered placeholders are filled
    // by position and may move.
    EXPECT_EQ(Text(24710), "%s - Teil Nr. %-3d (100%%)");
    // The translation names %2 before %1 and is still accepted, since the numbers tie each value
    // to its place.
    EXPECT_EQ(Text(61714), "Bitte eine ganze Zahl von %2 bis %1 eingeben.");
}

// The catalogue does translate this name, so getting the English text shows that the lookup passes
// it by for this id.
TEST_F(StringTableTranslation, SoundFontNameStaysUntranslated)
{
    EXPECT_EQ(Text(64752), "GeneralUser GS");
}

// The same id is read before and after the removal, so a translated text kept from the first call
// would fail the second check.
TEST_F(StringTableTranslation, RemovingTheTranslatorGivesEnglishAgain)
{
    EXPECT_EQ(Text(110), "Mini-Konsole");
    QCoreApplication::removeTranslator(&m_translator);
    EXPECT_EQ(Text(110), "Mini Console");
}

} // namespace
} // namespace ov
