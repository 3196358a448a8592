// The notes, notations and directions the MusicXML export writes for small
// scores built in code, each compared with the fragment it must contain
// (line breaks and indentation taken out).

#include "IO/MusicXML_Export/MusicXmlExporter.h"

#include "IO/MusicXML_Export/MusicXmlExportTestSupport.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/JumpChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/ModelOperations/Chunks/JumpSymbolOperations.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/Spans/All8ChunkData.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Systems/System.h"

namespace ov::test {
namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own. Build lays
// out the staves and columns, Measure, Event, Stem and Note fill them through the fixture's
// recorder, and ExportCompact returns the written XML as one string.
class MusicXmlExporterNotesTest : public MusicXmlExportFixture {};

// An exact substring match: a fragment fixes the order of its elements and lets nothing stand
// between them. The text is named a second time for the failure message, so pass a stored string;
// a call to ExportCompact() here would export again when a check fails.
#define EXPECT_FRAGMENT(text, fragment) EXPECT_NE((text).find(fragment), std::string::npos) << (text)

TEST_F(MusicXmlExporterNotesTest, AChordRepeatsValueAndStemOnEveryHead)
{
    Build(1, 1);
    // One stem with three heads in a single voice, given from the lowest head up, which is also
    // the order they are written in.
    ASSERT_NE(Stem(Event(Measure(0, 0), 0), 0, kQuarter, { kE4, kG4, kB4 }), nullptr);
    const std::string xml = ExportCompact();
    // The chord element marks a head that sounds together with the note before it, so the first
    // head goes without. Each head still repeats the duration, voice, type and stem. The fragment
    // stops after the third pitch, whose remaining elements are therefore not compared.
    EXPECT_FRAGMENT(xml, "<note><pitch><step>E</step><octave>4</octave></pitch><duration>10</duration>"
                         "<voice>1</voice><type>quarter</type><stem>up</stem></note>"
                         "<note><chord/><pitch><step>G</step><octave>4</octave></pitch><duration>10</duration>"
                         "<voice>1</voice><type>quarter</type><stem>up</stem></note>"
                         "<note><chord/><pitch><step>B</step><octave>4</octave></pitch>");
    // The chord moves the time on once, not once a head: at 10 divisions a quarter the 4/4 bar
    // holds 40, the chord takes 10, and a forward of 30 fills the rest.
    EXPECT_FRAGMENT(xml, "</note><forward><duration>30</duration></forward></measure>");
}

TEST_F(MusicXmlExporterNotesTest, ASecondVoiceStartsAfterABackup)
{
    Build(1, 1);
    // Both voices hang on the same column, so they start together at time 0.
    CVerticalEventChunk& event = Event(Measure(0, 0), 0);
    ASSERT_NE(Stem(event, 0, kQuarter, { kB4 }), nullptr);
    ASSERT_NE(Stem(event, 1, kHalf, { kE4 }), nullptr);
    const std::string xml = ExportCompact();
    // The quarter leaves the time at 10 and the backup of 10 returns it to 0, where the half of 20
    // begins. From 20 the next fragment goes back to 10, the end of the shorter voice, and 10 + 30
    // fills the bar's 40. With two voices on the staff, each note also names the instrument of its
    // voice.
    EXPECT_FRAGMENT(xml, "<voice>1</voice><type>quarter</type><stem>up</stem></note>"
                         "<backup><duration>10</duration></backup>"
                         "<note><pitch><step>E</step><octave>4</octave></pitch><duration>20</duration>"
                         "<instrument id=\"P1-S0V1\"/><voice>2</voice><type>half</type>");
    // The walk goes back to where the shorter voice ended; the measure is
    // filled from there.
    EXPECT_FRAGMENT(xml, "<type>half</type><stem>up</stem></note><backup><duration>10</duration></backup>"
                         "<forward><duration>30</duration></forward></measure>");
}

// A column standing after another starts, in the score's timing, no
// earlier than the first end of that one's voices, also where its own voice
// has had nothing yet: the export writes it there, as the score plays it,
// not at the start of the measure.
TEST_F(MusicXmlExporterNotesTest, AColumnIsWrittenAtTheTimeTheScorePlaysIt)
{
    Build(1, 1);
    // The first column holds voice 2 alone and the second voice 1 alone, so the eighth has no
    // earlier note of its own voice to follow.
    ASSERT_NE(Stem(Event(Measure(0, 0), 0x1000), 1, kQuarter, { kE4 }), nullptr);
    ASSERT_NE(Stem(Event(Measure(0, 0), 0x3000), 0, kEighth, { kB4 }), nullptr);
    const std::string xml = ExportCompact();
    // An eighth in the part doubles the divisions to 20 a quarter, so the 10 here is the eighth's
    // full length and not a quarter's. It follows the other voice's quarter directly, at time 20.
    EXPECT_FRAGMENT(xml, "<voice>2</voice><type>quarter</type><stem>up</stem></note>"
                         "<note><pitch><step>B</step><octave>4</octave></pitch><duration>10</duration>");
    // The quarter ends exactly where the eighth begins, so the time never has to go back. A backup
    // here would mean that the eighth had been moved towards the start of the measure.
    EXPECT_EQ(xml.find("<backup>"), std::string::npos) << xml;
}

TEST_F(MusicXmlExporterNotesTest, TheSecondStaffOfAPartTakesVoicesFiveToEight)
{
    CSystemManager& grid = Build(2, 1);
    // These two groupings join the staves into one part. That is why the fragments below speak of
    // P1 for both rows and tell the rows apart by a staff element and by S0 and S1 in the
    // instrument id.
    grid.GetStaff(0)->SetGroupingFlagsDirect(0x300);
    grid.GetStaff(1)->SetGroupingFlagsDirect(0x500);
    // A quarter of the first staff written on the staff below, a beam of
    // the first staff whose second head lies on the staff below, and a
    // quarter of the second staff. The heads on the staff below keep the
    // voice of their own staff, so that the voice imports again into one
    // staff at the times it has.
    ASSERT_NE(Note(Measure(0, 0), 0, kQuarter, CNoteChunk::kStaffBelow | kG4), nullptr);
    CStemChunk* first = Note(Measure(0, 0), 0x2000, kEighth, kB4);
    CStemChunk* second = Note(Measure(0, 0), 0x3000, kEighth, CNoteChunk::kStaffBelow | kE4);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // The beam starts without stems and takes them one by one, in playing order, which makes the
    // second eighth the one that carries the beam's end. The check above leaves the test on a null
    // stem before either is dereferenced here.
    CBeamChunkData* beam = CBeamChunkData::Create(&recorder, *grid.GetStaff(0));
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(beam->Associate(recorder, *first));
    ASSERT_TRUE(beam->Associate(recorder, *second));
    ASSERT_NE(Note(Measure(1, 0), 0, kQuarter, kC4), nullptr);
    const std::string xml = ExportCompact();
    // The head lies on staff 2 while instrument S0V0 and voice 1 remain those of the first staff:
    // staff tells where a note is drawn, voice and instrument where it belongs.
    EXPECT_FRAGMENT(xml, "<instrument id=\"P1-S0V0\"/><voice>1</voice><type>quarter</type><stem>up</stem>"
                         "<staff>2</staff></note>");
    EXPECT_FRAGMENT(xml, "<step>E</step><octave>4</octave></pitch><duration>10</duration>"
                         "<instrument id=\"P1-S0V0\"/><voice>1</voice><type>eighth</type><stem>up</stem>"
                         "<staff>2</staff><beam number=\"1\">end</beam>");
    // Four voice numbers are set aside for each staff, so the first voice of the second staff is 4
    // + 1 = 5. The eighths of the beam raise the divisions to 20 a quarter, hence the duration of
    // 20.
    EXPECT_FRAGMENT(xml, "<step>C</step><octave>4</octave></pitch><duration>20</duration>"
                         "<instrument id=\"P1-S1V0\"/><voice>5</voice><type>quarter</type><stem>up</stem>"
                         "<staff>2</staff></note>");
}

TEST_F(MusicXmlExporterNotesTest, DurationsCountDotsTupletsAndTremolos)
{
    // Value by value: the divisions in units of 10 a quarter, as the
    // exporter computes them.
    struct TCase
    {
        int code;
        int dots;
        int divisions;
        int expected;
    };
    // Each dot adds half of what was added before, and a fraction is dropped: 10 + 5 = 15, and 10
    // + 5 + 2.5 gives 17. The length halves from one code to the next: code 1 lasts eight
    // quarters, 80 at 10 a quarter, and code 9, eight halvings later, a 32nd part of a quarter, 10
    // at 320.
    const TCase cases[] = {
        { kQuarter, 1, 10, 15 }, { kQuarter, 2, 10, 17 }, { kEighth, 0, 60, 30 }, { 1, 0, 10, 80 }, { 9, 0, 320, 10 },
    };
    for (const TCase& c : cases) {
        // This stem stands in no measure, so no tuplet or tremolo around it can change the length
        // that its code and dots give.
        CStemChunk stem(1, c.code);
        CDurationChunk& chunk = stem;
        chunk.SetParamRaw(CDurationChunk::kParamDots, c.dots);
        EXPECT_EQ(chunk.GetLengthInUnits(c.divisions), c.expected) << c.code << " " << c.dots;
    }

    Build(1, 1);
    std::vector<CStemChunk*> triplet;
    for (int index = 0; index < 3; ++index)
        triplet.push_back(Note(Measure(0, 0), 0x100 + 0x800 * index, kEighth, kE4));
    // The span from 0x80 to 0x1180 just encloses the three eighths at 0x100, 0x900 and 0x1100, and
    // it ends well before the halves at 0x4000 and 0x6000. Moving a note across either edge would
    // change which notes the ratio applies to.
    CTupletChunkData* tuplet = CTupletChunkData::Create(&recorder, Measure(0, 0), 0x80, Measure(0, 0), 0x1180);
    ASSERT_NE(tuplet, nullptr);
    ASSERT_TRUE(tuplet->RecordRatio(recorder, 3, 2, CTupletChunkData::DefaultText(3, 2)));
    CStemChunk* one = Note(Measure(0, 0), 0x4000, kHalf, kE4);
    CStemChunk* two = Note(Measure(0, 0), 0x6000, kHalf, kG4);
    // The two halves of the tremolo share the time of one half, so each is written as a half but
    // lasts a quarter.
    ASSERT_NE(CLongTremoloChunkData::CreateTremolo(recorder, *one, *two), nullptr);
    const std::string xml = ExportCompact();
    // 10 a quarter, times 2 for the eighths, times 3 for the triplet, gives 60.
    EXPECT_FRAGMENT(xml, "<divisions>60</divisions>");
    // A plain eighth takes 30 of the 60 divisions, and three in the time of two make it 30 x 2 / 3
    // = 20.
    EXPECT_FRAGMENT(xml, "<duration>20</duration><voice>1</voice><type>eighth</type>"
                         "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>"
                         "</time-modification>");
    // The bracket's start spells out the ratio and the value it counts in; the stop on the third
    // eighth repeats neither and refers back by number.
    EXPECT_FRAGMENT(xml, "<notations><tuplet type=\"start\" number=\"1\"><tuplet-actual><tuplet-number>3"
                         "</tuplet-number><tuplet-type>eighth</tuplet-type></tuplet-actual><tuplet-normal>"
                         "<tuplet-number>2</tuplet-number><tuplet-type>eighth</tuplet-type></tuplet-normal>"
                         "</tuplet></notations>");
    EXPECT_FRAGMENT(xml, "<notations><tuplet type=\"stop\" number=\"1\"></tuplet></notations>");
    // A half is 120 divisions, and the ratio of 2 to 1 brings it down to 60 for each of the
    // tremolo's notes.
    EXPECT_FRAGMENT(xml, "<duration>60</duration><voice>1</voice><type>half</type><time-modification>"
                         "<actual-notes>2</actual-notes><normal-notes>1</normal-notes></time-modification>");
    EXPECT_FRAGMENT(xml, "<ornaments><tremolo type=\"start\">");
    EXPECT_FRAGMENT(xml, "<ornaments><tremolo type=\"stop\">");
}

TEST_F(MusicXmlExporterNotesTest, GraceNotesTakeNoTimeAndSlashWhenAlone)
{
    Build(1, 1);
    CVerticalEventChunk& alone = Event(Measure(0, 0), 0x100);
    // The grace columns here share this one kind. Whether a slash is written therefore depends on
    // the beam: the unbeamed chord gets it and the two beamed notes do not.
    alone.SetGraceKindDirect(CVerticalEventChunk::kAcciaccatura);
    ASSERT_NE(Stem(alone, 0, kEighth, { kE4, kG4 }), nullptr);
    ASSERT_NE(Note(Measure(0, 0), 0x800, kQuarter, kB4), nullptr);
    CVerticalEventChunk& beamedOne = Event(Measure(0, 0), 0x2000);
    CVerticalEventChunk& beamedTwo = Event(Measure(0, 0), 0x2100);
    beamedOne.SetGraceKindDirect(CVerticalEventChunk::kAcciaccatura);
    beamedTwo.SetGraceKindDirect(CVerticalEventChunk::kAcciaccatura);
    CStemChunk* one = Stem(beamedOne, 0, kEighth, { kE4 });
    CStemChunk* two = Stem(beamedTwo, 0, kEighth, { kG4 });
    ASSERT_TRUE(one != nullptr && two != nullptr);
    CBeamChunkData* beam = CBeamChunkData::Create(&recorder, *Measure(0, 0).GetStaff());
    ASSERT_TRUE(beam->Associate(recorder, *one));
    ASSERT_TRUE(beam->Associate(recorder, *two));
    ASSERT_NE(Note(Measure(0, 0), 0x3000, kQuarter, kB4), nullptr);
    const std::string xml = ExportCompact();
    // The pitch is followed directly by the voice, with no duration between them: a grace note
    // takes no time from the bar.
    EXPECT_FRAGMENT(xml, "<note><grace slash=\"yes\"/><pitch><step>E</step><octave>4</octave></pitch>"
                         "<voice>1</voice><type>eighth</type>");
    // In a grace chord the later heads repeat the grace element with the same slash, and it has to
    // stand before the chord element.
    EXPECT_FRAGMENT(xml, "<note><grace slash=\"yes\"/><chord/><pitch><step>G</step>");
    EXPECT_FRAGMENT(xml, "<note><grace slash=\"no\"/><pitch><step>E</step>");
    EXPECT_FRAGMENT(xml, "<note><grace slash=\"no\"/><pitch><step>G</step>");
}

TEST_F(MusicXmlExporterNotesTest, TablatureNotesSpellTheirKeys)
{
    Build(1, 1);
    CMeasure& measure = Measure(0, 0);
    // The export counts strings from the other end than the model, so the line count matters: with
    // six lines, index 0 is written as string 6 and index 1 as string 5.
    measure.SetParamDirect(CMeasure::kLineCount, 6);
    measure.SetStartClefKind(recorder, CClefChunk::kTablature);
    // The lowest string (E3) at fret 12 sounds 64, the next (A3) at fret 4
    // sounds 61.
    auto* stem = dynamic_cast<CTabulatureStemChunk*>(
        CTabulatureStemChunk::Insert(&recorder, Event(measure, 0), 0, kQuarter));
    ASSERT_NE(stem, nullptr);
    // Despite its name, this note is on index 0, the lowest string.
    CTabulatureNoteChunk* top = CTabulatureNoteChunk::Insert(recorder, *stem, 0);
    CTabulatureNoteChunk* second = CTabulatureNoteChunk::Insert(recorder, *stem, 1);
    ASSERT_TRUE(top != nullptr && second != nullptr);
    top->SetParam(recorder, CTabulatureNoteChunk::kParamFret, 12);
    second->SetParam(recorder, CTabulatureNoteChunk::kParamFret, 4);
    // The sounding pitch is open string plus fret: 52 + 12 = 64 and 57 + 4 = 61. Checking the
    // model first keeps an error in the tuning from looking like one in the export.
    ASSERT_EQ(top->GetMidiPitch(), 64);
    ASSERT_EQ(second->GetMidiPitch(), 61);
    const std::string xml = ExportCompact();
    EXPECT_FRAGMENT(xml, "<pitch><step>E</step><octave>4</octave></pitch><duration>10</duration><voice>1</voice>"
                         "<type>quarter</type><stem>none</stem><notations><technical><fret>12</fret>"
                         "<string>6</string></technical></notations>");
    // 61 lies a semitone above C4 at 60 and is spelled as C sharp. The pitch written is the
    // sounding one; the fret and the string go into the technical notation.
    EXPECT_FRAGMENT(xml, "<chord/><pitch><step>C</step><alter>1</alter><octave>4</octave></pitch>");
    EXPECT_FRAGMENT(xml, "<technical><fret>4</fret><string>5</string></technical>");
}

TEST_F(MusicXmlExporterNotesTest, LyricsFollowTheWordsAndTheFirstVoice)
{
    Build(1, 2);
    // The separator tells whether the word goes on, and together with the one before it decides
    // the syllabic. Hal opens a word (begin), le has a hyphen on both sides (middle), lu ends the
    // word (end), and jah stands between spaces (single). The underscore is no syllable of its
    // own: it extends jah.
    const struct
    {
        const char* text;
        char separator;
    } syllables[] = { { "Hal", '-' }, { "le", '-' }, { "lu", ' ' }, { "jah", ' ' }, { "_", ' ' } };
    for (int index = 0; index < 5; ++index) {
        // The product is formed before the halving, so the columns stand 0xC00 apart: 0, 0xC00,
        // 0x1800, 0x2400 and 0x3000.
        CStemChunk* stem = Note(Measure(0, 0), 0x1800 * index / 2, kEighth, kE4);
        ASSERT_NE(stem, nullptr);
        // Lyrics belong to the column and not to a stem, so the export has to pick the voice that
        // carries them.
        stem->GetVerticalEvent()->SetLyric(CLyricSyllable(syllables[index].text, syllables[index].separator, 0), 0);
    }
    // Voice 1 rests while voice 2 sings: the lyric goes with the rest.
    CVerticalEventChunk& event = Event(Measure(0, 1), 0);
    ASSERT_NE(CRestChunk::Insert(recorder, event, 0, kQuarter), nullptr);
    ASSERT_NE(Stem(event, 1, kQuarter, { kE4 }), nullptr);
    event.SetLyric(CLyricSyllable("Ah", ' ', 0), 0);
    const std::string xml = ExportCompact();
    EXPECT_FRAGMENT(xml, "<lyric number=\"1\"><syllabic>begin</syllabic><text>Hal</text></lyric>");
    EXPECT_FRAGMENT(xml, "<lyric number=\"1\"><syllabic>middle</syllabic><text>le</text></lyric>");
    EXPECT_FRAGMENT(xml, "<lyric number=\"1\"><syllabic>end</syllabic><text>lu</text></lyric>");
    EXPECT_FRAGMENT(xml, "<lyric number=\"1\"><syllabic>single</syllabic><text>jah</text><extend/></lyric>");
    // The underscore appears in the file as the extend element of the note before it, never as
    // text to be sung.
    EXPECT_EQ(xml.find("<text>_</text>"), std::string::npos);
    EXPECT_FRAGMENT(xml, "<rest/><duration>20</duration><voice>1</voice><type>quarter</type>"
                         "<lyric number=\"1\"><syllabic>single</syllabic><text>Ah</text></lyric></note>");
}

TEST_F(MusicXmlExporterNotesTest, DirectionsCarryPlacementStaffAndSound)
{
    Build(1, 3);
    CDynaSymbolChunk* piano = CreateDynamicSymbol(recorder, Measure(0, 0), 5, 0x100);
    ASSERT_NE(piano, nullptr);
    // Placement follows this height: the symbol set lower here is written below the staff, and the
    // tempo mark, set higher, above it.
    piano->SetPitch(recorder, 0x87FF000);
    CTempoMarkChunk* mark = CreateTempoMark(recorder, Measure(0, 0), 0x200, recorder.NewId());
    ASSERT_NE(mark, nullptr);
    // A dotted quarter at 60 a minute. The sound element counts plain quarters, so its tempo is 60
    // x 1.5 = 90.
    mark->Change(recorder, kQuarter, 1, 60);
    mark->SetPitch(recorder, 0x8801000);
    ASSERT_NE(CreateOttavaSpan(recorder, Measure(0, 0), 0x300, Measure(0, 1), 0x300, CAll8ChunkData::kOttavaAlta),
              nullptr);
    // The hairpins start in the first measure and end in the third, so seven are open at once, one
    // more than the six numbers MusicXML has for telling them apart.
    for (int index = 0; index < 7; ++index)
        ASSERT_NE(CreateHairpinSpan(recorder, Measure(0, 0), 0x400 + index, Measure(0, 2), 0x400 + index, 1),
                  nullptr);
    const std::string xml = ExportCompact();
    EXPECT_FRAGMENT(xml, "<direction placement=\"below\"><direction-type><dynamics><p/></dynamics></direction-type>"
                         "<staff>1</staff><sound dynamics=\"66\"/></direction>");
    EXPECT_FRAGMENT(xml, "<direction placement=\"above\"><direction-type><metronome><beat-unit>quarter</beat-unit>"
                         "<beat-unit-dot/><per-minute>60</per-minute></metronome></direction-type><staff>1</staff>"
                         "<sound tempo=\"90\"/></direction>");
    // MusicXML names the shift by how the notes are written against their sound, so an ottava alta
    // is a shift down.
    EXPECT_FRAGMENT(xml, "<octave-shift type=\"down\" number=\"1\"/>");
    EXPECT_FRAGMENT(xml, "<octave-shift type=\"stop\" number=\"1\"/>");
    EXPECT_FRAGMENT(xml, "<wedge type=\"crescendo\" number=\"6\"/>");
    // This looks through the whole file, so no element of any kind may carry the number 7.
    EXPECT_EQ(xml.find("number=\"7\""), std::string::npos);
    EXPECT_FRAGMENT(xml, "<wedge type=\"stop\" number=\"6\"/>");
}

TEST_F(MusicXmlExporterNotesTest, NotationsNumberTiesAndTrillLines)
{
    Build(1, 1);
    std::vector<CStemChunk*> stems;
    for (int index = 0; index < 4; ++index)
        stems.push_back(Note(Measure(0, 0), 0x2000 * index, kQuarter, kE4));
    // The first two heads tied, then the last two: the number comes back.
    ASSERT_NE(stems[0]->GetNoteHead(0)->CreateTieTo(recorder, *stems[1]->GetNoteHead(0), false), nullptr);
    ASSERT_NE(stems[2]->GetNoteHead(0)->CreateTieTo(recorder, *stems[3]->GetNoteHead(0), false), nullptr);
    // The line takes in the heads at 0x2000, 0x4000 and 0x6000, which are written as start,
    // continue and stop. The end at 0x6001 lies just past the last head, and the first head, at 0,
    // stays outside.
    ASSERT_NE(CTrillChunkData::Create(recorder, Measure(0, 0), 0x1000, Measure(0, 0), 0x6001), nullptr);
    // The sign of a mark gives its side: the positive staccato comes out below and the negative
    // marks above. The same set is used again for the last stem, so its staccato is turned round
    // before it is applied there.
    CArticulationSet marks = stems[0]->GetArticulations();
    marks[CArticulationSet::kStaccato] = 1;
    stems[0]->ApplyArticulations(marks);
    marks[CArticulationSet::kStaccato] = -1;
    marks[CArticulationSet::kAccent] = -128;
    stems[3]->ApplyArticulations(marks);
    const std::string xml = ExportCompact();
    EXPECT_FRAGMENT(xml, "<tied type=\"start\" number=\"1\" orientation=\"under\"/>");
    EXPECT_FRAGMENT(xml, "<articulations><staccato placement=\"below\"/></articulations>");
    EXPECT_FRAGMENT(xml, "<ornaments><wavy-line type=\"continue\" number=\"1\"/></ornaments>");
    EXPECT_FRAGMENT(xml, "<ornaments><wavy-line type=\"stop\" number=\"1\"/></ornaments>");
    EXPECT_FRAGMENT(xml, "<ornaments><trill-mark/><wavy-line type=\"start\" number=\"1\"/></ornaments>");
    // The accent comes before the staccato although it was set after it: the order written does
    // not depend on the order of setting.
    EXPECT_FRAGMENT(xml, "<articulations><accent placement=\"above\"/><staccato placement=\"above\"/>"
                         "</articulations>");
    // Both ties took number 1: the second began after the first ended.
    EXPECT_EQ(xml.find("number=\"2\""), std::string::npos);
}

// A tie carries the natural over the barline into the key's flat: the
// continuation is written with the pitch it sounds, the one it is tied from,
// so a reader ties the two and plays one note.
TEST_F(MusicXmlExporterNotesTest, ATiedContinuationIsWrittenWithThePitchItIsTiedFrom)
{
    CSystemManager& grid = Build(1, 2);
    // One flat makes a plain B a B flat, and both measures need the key, since it is set measure
    // by measure.
    for (int column = 0; column < 2; ++column)
        grid.GetStaff(0)->GetMeasure(column)->SetKeySignature(recorder, 1, CKeySignatureChunk::kFlats, false);
    CStemChunk* from = Note(Measure(0, 0), 0x2000, kHalf, kB4);
    CStemChunk* to = Note(Measure(0, 1), 0x2000, kHalf, kB4);
    ASSERT_TRUE(from != nullptr && to != nullptr);
    ASSERT_TRUE(from->GetNoteHead(0)->SetAccidental(recorder, CNoteChunk::kNatural));
    ASSERT_NE(from->GetNoteHead(0)->CreateTieTo(recorder, *to->GetNoteHead(0), false), nullptr);
    const std::string xml = ExportCompact();
    // The stop tie singles out the second note. Its pitch has no alter, which means B natural.
    EXPECT_FRAGMENT(xml, "<note><pitch><step>B</step><octave>4</octave></pitch><duration>20</duration>"
                         "<tie type=\"stop\"/>");
    // Neither note may carry an alter: the first has its natural, and the second would get a flat
    // from the key if the tie were not followed.
    EXPECT_EQ(xml.find("<alter>"), std::string::npos);
}

TEST_F(MusicXmlExporterNotesTest, TextBlocksWriteTheirLinesAndStyle)
{
    Build(1, 1);
    CTextChunk* text = CreateText(recorder, Measure(0, 0), 0x100);
    ASSERT_NE(text, nullptr);
    // The two lines become one words element, joined by a character reference for the line break.
    // A plain line break would be lost when the export is compacted.
    CTextData block(U"Slowly", 0);
    block.AppendLine("with feeling");
    text->SetTextDirect(block);
    const std::string xml = ExportCompact();
    EXPECT_FRAGMENT(xml, "font-family=\"Times New Roman\" font-style=\"normal\" font-size=\"16\" font-weight=\"normal\" "
                         "color=\"#000000\">Slowly&#xa;with feeling</words></direction-type><staff>1</staff>"
                         "</direction>");
}

TEST_F(MusicXmlExporterNotesTest, JumpWordsAndSignsComeInTheirOwnOrder)
{
    CSystemManager& grid = Build(1, 2);
    // Attached in the reverse of the order they are written in.
    CBarlineChunk& right = *grid.GetSystem(0)->GetRightBarline();
    for (const int type : { CJumpChunk::kDalSegno, CJumpChunk::kDaCapo, CJumpChunk::kToCoda,
                            CJumpChunk::kDalSegnoAlFine, CJumpChunk::kFine, CJumpChunk::kDaCapoAlSegno,
                            CJumpChunk::kDaCapoAlFine, CJumpChunk::kDalSegnoAlCoda, CJumpChunk::kDaCapoAlCoda })
        ASSERT_NE(InsertJumpSymbol(right, recorder.NewId(), type), nullptr) << type;
    CBarlineChunk& left = *grid.GetSystem(1)->GetLeftBarline();
    ASSERT_NE(InsertJumpSymbol(left, recorder.NewId(), CJumpChunk::kSegno), nullptr);
    ASSERT_NE(InsertJumpSymbol(left, recorder.NewId(), CJumpChunk::kCoda), nullptr);
    const std::string xml = ExportCompact();
    // The nine directions are joined into one string, so they have to follow each other without a
    // gap, in exactly this order.
    std::string words;
    for (const char* text : { "D.C. al Coda", "D.S. al Coda", "D.C. al Fine", "D.C. al Segno", "Fine",
                              "D.S. al Fine", "To Coda", "D.C.", "D.S." })
        words += std::string("<direction placement=\"above\"><direction-type><words>") + text
                 + "</words></direction-type></direction>";
    // The words stand before the first column's right barline, the signs
    // after the second column's left one, with no staff element.
    const std::size_t firstEnd = xml.find("</measure>");
    // Both searches below are bounded by this position; without it they would not tell the first
    // measure from the second.
    ASSERT_NE(firstEnd, std::string::npos);
    // A match has to begin no later than the end of the first measure, and since the words contain
    // no measure end, it lies wholly inside that measure.
    EXPECT_NE(xml.rfind(words, firstEnd), std::string::npos) << xml;
    // The search starts at the first measure's end, so the signs must stand in the second. The
    // coda comes before the segno although the segno was attached first.
    EXPECT_NE(xml.find("<direction placement=\"above\"><direction-type><coda/></direction-type></direction>"
                       "<direction placement=\"above\"><direction-type><segno/></direction-type></direction>",
                       firstEnd),
              std::string::npos)
        << xml;
}

} // namespace
} // namespace ov::test
