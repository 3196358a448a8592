// The part list: score-parts, their instruments and the staves of parts.

#include "IO/MusicXML_Import/MusicXmlImporter.h"

#include "IO/MusicXML_Import/MusicXmlTestSupport.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "Score/Measures/Measure.h"

#include <string>

namespace ov::test {
namespace {

// These tests import small MusicXML documents, built mostly from string pieces, and check the
// staves, voices and instruments that appear in the score. The two table tests call ImportMusicXml
// themselves, with a new score and document for every row, while the other two go through the
// fixture's Import and read the result from Grid(). Expected numbers are in the score's own terms,
// where voices, channels and programs count from 0, although the file counts them from 1.
class MusicXmlImporterPartsTest : public MusicXmlImportFixture {};

// The id and name go into the markup unescaped, so callers must pass text without XML special
// characters. An empty name still yields a score-instrument element, which one of the cases relies
// on.
std::string Instrument(const char* id, const char* name)
{
    return std::string("<score-instrument id=\"") + id + "\"><instrument-name>" + name
           + "</instrument-name></score-instrument>";
}

// The values are ready-made child elements, not plain text. The id has to match that of a
// score-instrument for the settings to reach an instrument, as the I9 case shows.
std::string Midi(const char* id, const std::string& values)
{
    return std::string("<midi-instrument id=\"") + id + "\">" + values + "</midi-instrument>";
}

TEST_F(MusicXmlImporterPartsTest, InstrumentsGiveTheVoicesTheirSound)
{
    struct Case {
        const char* name;
        std::string partList;
        const char* instrument; // name of voice 0's instrument, "" for none made
        int channel, program, volume, pan;
    };
    // The expected values fit volume * 127 / 100 and (pan + 90) * 127 / 180 with the fraction
    // dropped: volume 80 gives 101.6, so 101, and pan -45 gives 31.75, so 31. Out-of-range input
    // ends at the nearest limit, as channel 99 does at 15 and program 300 at 127. Without a
    // midi-instrument the volume is 100 and the pan 64.
    const Case cases[] = {
        { "one instrument", Instrument("I1", "Flute") + Midi("I1", "<midi-channel>3</midi-channel><midi-program>74</midi-program><volume>80</volume><pan>-45</pan>"), "Flute", 2, 73, 101, 31 },
        { "pan 45, volume 100", Instrument("I1", "Oboe") + Midi("I1", "<pan>45</pan><volume>100</volume>"), "Oboe", 0, 0, 127, 95 },
        { "pan -90 and 90 ends", Instrument("I1", "Horn") + Midi("I1", "<pan>-90</pan>"), "Horn", 0, 0, 100, 0 },
        { "a fraction of volume", Instrument("I1", "Horn") + Midi("I1", "<volume>0.9</volume><pan>90</pan>"), "Horn", 0, 0, 1, 127 },
        { "out of range, clamped", Instrument("I1", "Tuba") + Midi("I1", "<midi-channel>99</midi-channel><midi-program>0</midi-program><volume>500</volume><pan>180</pan>"), "Tuba", 15, 0, 127, 127 },
        { "channel 0 and program 300", Instrument("I1", "Tuba") + Midi("I1", "<midi-channel>0</midi-channel><midi-program>300</midi-program><volume>-5</volume><pan>-180</pan>"), "Tuba", 0, 127, 0, 0 },
        { "duplicate ids: the first wins", Instrument("I1", "First") + Instrument("I1", "Second"), "First", 0, 0, 100, 64 },
        { "default by id, not by order", Instrument("I2", "Listed first") + Instrument("I1", "Sorts first"), "Sorts first", 0, 0, 100, 64 },
        { "midi-instrument without a score-instrument", Midi("I9", "<midi-program>5</midi-program>"), "", 0, 0, 0, 0 },
        { "all unpitched", Instrument("I1", "Snare") + Midi("I1", "<midi-unpitched>39</midi-unpitched>"), "", 0, 0, 0, 0 },
        { "empty name", Instrument("I1", ""), "", 0, 0, 0, 0 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // A new score and document for each row keep one import's instruments from showing up in
        // the next.
        CScore score;
        CHeadlessScoreDocument document;
        CString error;
        // The single measure is empty, so the voices must get their instrument from the part list
        // alone, without any note.
        ASSERT_TRUE(ImportMusicXml(score, document, Write(OnePartScore({ "" }, each.partList)), &error))
            << error.ToStdString();
        const CStaff* staff = score.GetPart(0)->GetSystemManager()->GetStaff(0);
        const CMidiInstrument* instrument = staff->GetOwnVoiceInstrument(0);
        // Either no instrument or an unnamed one counts as none made. The row ends here, so its
        // zeros for channel, program, volume and pan are never compared.
        if (each.instrument[0] == '\0') {
            EXPECT_TRUE(instrument == nullptr || instrument->GetOwnName().IsEmpty());
            continue;
        }
        // A failed ASSERT leaves the whole test and skips the remaining rows, but it keeps the
        // lines below from using a null pointer.
        ASSERT_NE(instrument, nullptr);
        EXPECT_EQ(instrument->GetOwnName(), each.instrument);
        EXPECT_EQ(instrument->GetChannel(), each.channel);
        EXPECT_EQ(instrument->GetOwnProgram(), each.program);
        EXPECT_EQ(instrument->GetVolume(), each.volume);
        EXPECT_EQ(instrument->GetPan(), each.pan);
        // Every voice of the staff plays the part's default instrument.
        ASSERT_NE(staff->GetOwnVoiceInstrument(3), nullptr);
        EXPECT_EQ(staff->GetOwnVoiceInstrument(3)->GetOwnName(), each.instrument);
    }
}

TEST_F(MusicXmlImporterPartsTest, ANoteNamingAnInstrumentGivesItToItsVoice)
{
    // Piano is the default by id, so Celesta can reach a voice only through the note that names
    // I2.
    const std::string partList = Instrument("I1", "Piano") + Instrument("I2", "Celesta")
                                 + Midi("I2", "<midi-program>9</midi-program>");
    ASSERT_TRUE(Import(OnePartScore({ "<attributes><clef><sign>G</sign></clef></attributes>"
                                      "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration>"
                                      "<instrument id=\"I2\"/><voice>2</voice></note>" },
                                    partList)))
        << m_error.ToStdString();
    const CStaff* staff = Grid()->GetStaff(0);
    ASSERT_NE(staff->GetOwnVoiceInstrument(1), nullptr);
    // Voice 2 in the file is index 1 here, and program 9 is stored as 8.
    EXPECT_EQ(staff->GetOwnVoiceInstrument(1)->GetOwnName(), "Celesta");
    EXPECT_EQ(staff->GetOwnVoiceInstrument(1)->GetOwnProgram(), 8);
    // Voice 0 keeps the default, which shows that the note changed its own voice and not the
    // staff.
    EXPECT_EQ(staff->GetOwnVoiceInstrument(0)->GetOwnName(), "Piano");
}

TEST_F(MusicXmlImporterPartsTest, TranspositionCountsOctavesAndKeepsWithinFourOctaves)
{
    struct Case {
        const char* transpose;
        int semitones;
    };
    // The result is chromatic + 12 * octave-change, held within -48 to 48; diatonic adds nothing.
    // So -2 and -1 give -14, while -7 and -9 give -115, which ends at -48.
    const Case cases[] = {
        { "<diatonic>-1</diatonic><chromatic>-2</chromatic>", -2 },
        { "<chromatic>0</chromatic><octave-change>-1</octave-change>", -12 },
        { "<chromatic>-2</chromatic><octave-change>-1</octave-change>", -14 },
        { "<chromatic>100</chromatic>", 48 },
        { "<chromatic>-7</chromatic><octave-change>-9</octave-change>", -48 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.transpose);
        CScore score;
        CHeadlessScoreDocument document;
        ASSERT_TRUE(ImportMusicXml(score, document,
                                   Write(OnePartScore({ std::string("<attributes><transpose>") + each.transpose
                                                        + "</transpose></attributes>" })),
                                   nullptr));
        // No note uses voice index 2, so the transposition must reach voices that are silent in
        // the file.
        const CMidiInstrument* instrument = score.GetPart(0)->GetSystemManager()->GetStaff(0)->GetOwnVoiceInstrument(2);
        ASSERT_NE(instrument, nullptr);
        EXPECT_EQ(instrument->GetTransposition(), each.semitones);
    }
}

TEST_F(MusicXmlImporterPartsTest, AGrandStaffIsGroupedAndNamedAfterItsFirstStaff)
{
    // The part elements come in a different order from the part list, and PX has the most measures
    // but no score-part. Staff order must therefore follow the list, and the column count the
    // longest listed part, P0 with two.
    const QByteArray xml = "<score-partwise><part-list>"
                           "<score-part id=\"P0\"><part-name>Voice</part-name></score-part>"
                           "<score-part id=\"P1\"><part-name>Piano</part-name>"
                           "<part-abbreviation>Pno.</part-abbreviation></score-part></part-list>"
                           "<part id=\"PX\"><measure/><measure/><measure/></part>"
                           "<part id=\"P1\"><measure><attributes><staves>2</staves></attributes></measure></part>"
                           "<part id=\"P0\"><measure/><measure/></part>"
                           "</score-partwise>";
    ASSERT_TRUE(Import(xml)) << m_error.ToStdString();
    ASSERT_EQ(Grid()->GetStaffCount(), 3);
    // The part without a score-part adds no columns.
    EXPECT_EQ(Grid()->GetSystemCount(), 2);
    const CStaff* upper = Grid()->GetStaff(1);
    const CStaff* lower = Grid()->GetStaff(2);
    EXPECT_EQ(Grid()->GetStaff(0)->GetName(), "Voice");
    // Within the mask 0x700 both piano staves carry 0x100; the upper adds 0x200 and the lower
    // 0x400. A staff that stands alone has none of these bits.
    EXPECT_EQ(upper->GetGroupingFlags() & 0x700, 0x300U);
    EXPECT_EQ(lower->GetGroupingFlags() & 0x700, 0x500U);
    EXPECT_EQ(Grid()->GetStaff(0)->GetGroupingFlags() & 0x700, 0U);
    EXPECT_EQ(lower->GetName(), "Piano");
    EXPECT_EQ(lower->GetAbbreviation(), "Pno.");
    // The second part's second column gave the piano staves measures too,
    // shown empty.
    ASSERT_NE(lower->GetMeasure(1), nullptr);
    EXPECT_TRUE(lower->GetMeasure(1)->IsVisible());
    EXPECT_TRUE(upper->GetMeasure(1)->IsVisible());
}

} // namespace
} // namespace ov::test
