// Notes, rests and chords: durations, chords, grace notes, voices, beams,
// ties, tuplets, percussion and accidentals.

#include "IO/MusicXML_Import/MusicXmlImporter.h"

#include "IO/MusicXML_Import/MusicXmlTestSupport.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/TupletChunkData.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ov::test {
namespace {

// Imports one-part scores of a measure or two and checks the stems, rests and spans they turn
// into. ImportNotes adds the usual attributes and Chunks flattens a measure into a list of its
// duration chunks, which the tests then compare with tables of expected codes, dots, pitches or
// tuplet members. Table-driven tests call Reset before each import, and SCOPED_TRACE names the
// case when one fails. Tests needing another time signature, clef or number of divisions build
// their attributes themselves and call Import directly.
class MusicXmlImporterNotesTest : public MusicXmlImportFixture {
protected:
    // Divisions 2 in 4/4 under a treble clef, then the given measures.
    bool ImportNotes(const std::string& first, const std::string& second = "", const std::string& key = "0")
    {
        // The attributes belong to the first measure only; a second measure carries on under the
        // same divisions, key and time.
        std::vector<std::string> measures = { "<attributes><divisions>2</divisions><key><fifths>" + key
                                              + "</fifths></key><time><beats>4</beats><beat-type>4</beat-type>"
                                                "</time><clef><sign>G</sign><line>2</line></clef></attributes>"
                                              + first };
        // An empty second text means a score of one measure, not an empty second measure.
        if (!second.empty())
            measures.push_back(second);
        return Import(OnePartScore(measures));
    }

    // Every duration chunk of the measure, column by column, voice by voice.
    std::vector<CDurationChunk*> Chunks(int column, int staff = 0) const
    {
        // Stems and rests both count, one entry per filled voice slot. Empty slots give null and
        // are passed over, so an index into this list is not a column number once a column holds
        // two voices.
        std::vector<CDurationChunk*> chunks;
        for (CVerticalEventChunk* event : Events(*MeasureAt(staff, column))) {
            for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
                if (auto* chunk = dynamic_cast<CDurationChunk*>(event->GetVoiceChunk(voice)))
                    chunks.push_back(chunk);
            }
        }
        return chunks;
    }
};

// Under two divisions per quarter the default duration is a quarter. Leaving alter null omits the
// element, which is not the same text as passing "0"; the tie tests use both. Whatever is passed
// as extra follows the duration, including the chord and grace elements.
std::string Pitch(const char* step, int octave, const std::string& extra = "", int duration = 2,
                  const char* alter = nullptr)
{
    const std::string alterElement = alter != nullptr ? std::string("<alter>") + alter + "</alter>" : "";
    return std::string("<note><pitch><step>") + step + "</step>" + alterElement + "<octave>" + std::to_string(octave)
           + "</octave></pitch><duration>" + std::to_string(duration) + "</duration>" + extra + "</note>";
}

// A written type decides over the duration: the 16th has a duration of 1, an eighth's worth here,
// yet gives code 6. Without a type the length is worked out: 3 divisions are 1.5 quarters, a
// dotted quarter (4, 1), and 7 are 3.5 quarters, a half with two dots (3, 2).
TEST_F(MusicXmlImporterNotesTest, DurationsGiveCodesAndDots)
{
    struct Case {
        std::string note;
        int code, dots;
    };
    // Codes grow as values shrink: breve 1, whole 2, half 3, quarter 4, eighth 5 and 16th 6. The
    // 256th comes out as 9.
    const Case cases[] = {
        { Pitch("C", 5, "<type>eighth</type><dot/>", 1), 5, 1 },
        // 1.5 quarters without a type: a dotted quarter.
        { Pitch("C", 5, "", 3), 4, 1 },
        { "<note><rest/><duration>8</duration></note>", 2, 0 },
        { "<note><rest measure=\"yes\"/><duration>8</duration><type>whole</type></note>", 2, 0 },
        { Pitch("C", 5, "<type>16th</type>", 1), 6, 0 },
        { Pitch("C", 5, "<type>breve</type>", 16), 1, 0 },
        { Pitch("C", 5, "<type>256th</type>", 1), 9, 0 },
        { Pitch("C", 5, "", 7), 3, 2 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.note);
        Reset();
        ASSERT_TRUE(ImportNotes(each.note)) << m_error.ToStdString();
        const std::vector<CDurationChunk*> chunks = Chunks(0);
        ASSERT_EQ(chunks.size(), 1U);
        EXPECT_EQ(chunks[0]->GetDurationCode(), each.code);
        EXPECT_EQ(chunks[0]->GetDots(), each.dots);
    }
}

// Calls the conversion directly, without a file. What counts is the duration divided by the
// divisions, in quarters: 14/4 is 3.5, a half with two dots, and 24/4 is 6, a dotted whole.
TEST_F(MusicXmlImporterNotesTest, DurationToTypeFollowsTheQuarterBounds)
{
    struct Case {
        qint64 duration, divisions;
        int code, dots;
    };
    // The ends of the scale are held: 1/16 of a quarter is still code 8, while 1/17 and a duration
    // of zero both fall to 9, and a huge duration stops at the breve's code 1 without dots.
    const Case cases[] = {
        { 32, 4, 1, 0 }, { 24, 4, 2, 1 }, { 16, 4, 2, 0 }, { 14, 4, 3, 2 }, { 12, 4, 3, 1 }, { 8, 4, 3, 0 },
        { 6, 4, 4, 1 },  { 4, 4, 4, 0 },  { 2, 4, 5, 0 },  { 1, 4, 6, 0 },  { 1, 8, 7, 0 },  { 1, 16, 8, 0 },
        { 1, 17, 9, 0 }, { 0, 4, 9, 0 },  { 0x7FFFFFFF, 1, 1, 0 },
    };
    for (const Case& each : cases) {
        // Starting from -1, which is no valid result, makes an output that was never written show
        // up as a mismatch.
        int code = -1;
        int dots = -1;
        CMusicXmlImporter::DurationToType(each.duration, each.divisions, code, dots);
        EXPECT_EQ(code, each.code) << each.duration << "/" << each.divisions;
        EXPECT_EQ(dots, each.dots) << each.duration << "/" << each.divisions;
    }
}

TEST_F(MusicXmlImporterNotesTest, ChordNotesShareTheStemAndDoNotAdvance)
{
    // Each chord member repeats the full duration, but only the first note moves the place onward,
    // so the D comes one quarter in, straight after the chord.
    ASSERT_TRUE(ImportNotes(Pitch("C", 5, "<type>quarter</type>") + Pitch("E", 5, "<chord/><type>quarter</type>")
                            + Pitch("G", 5, "<chord/><type>quarter</type>") + Pitch("C", 6, "<chord/><type>quarter</type>")
                            + Pitch("D", 5, "<type>quarter</type>")))
        << m_error.ToStdString();
    // Five notes give two chunks: one stem with the heads C, E, G and high C, and one with the D.
    const std::vector<CDurationChunk*> chunks = Chunks(0);
    ASSERT_EQ(chunks.size(), 2U);
    ASSERT_EQ(dynamic_cast<CStemChunk*>(chunks[0])->GetNoteCount(), 4);
    EXPECT_EQ(dynamic_cast<CStemChunk*>(chunks[1])->GetNoteCount(), 1);
}

// Distances are counted from the middle line, B4. A chord of G4 and F5 reaches 2 steps down and 4
// up, so its stem points down; E4 with C5 reaches 4 down and 1 up, so it points up.
TEST_F(MusicXmlImporterNotesTest, StemsTheFileLeavesOpenPointAwayFromTheFurthestHead)
{
    struct Case {
        const char* name;
        std::string notes;
        std::vector<bool> down; // per stem, column by column
    };
    const auto quarter = [](const char* step, int octave, const std::string& extra = "") {
        return Pitch(step, octave, extra + "<type>quarter</type>");
    };
    // Eighths under a beam, each lasting one division. The beam text says whether the note begins
    // or ends the group.
    const auto eighth = [](const char* step, int octave, const char* beam) {
        return Pitch(step, octave, std::string("<type>eighth</type><beam number=\"1\">") + beam + "</beam>", 1);
    };
    // Beamed stems take one direction from the whole group. E4 and D5 lie 4 below and 2 above, so
    // both point up; G4 and D5 lie 2 each way, and the tie goes down, as for a single head on the
    // middle line. With two voices in a column the first points up and the second down, even where
    // each head alone would ask for the opposite.
    const Case cases[] = {
        { "on the middle line", quarter("B", 4), { true } },
        { "below it", quarter("A", 4), { false } },
        { "above it", quarter("C", 5), { true } },
        { "a chord reaching further up", quarter("G", 4) + quarter("F", 5, "<chord/>"), { true } },
        { "a chord reaching further down", quarter("E", 4) + quarter("C", 5, "<chord/>"), { false } },
        { "the file's direction", quarter("A", 5, "<stem>up</stem>") + quarter("E", 4, "<stem>down</stem>"),
          { false, true } },
        { "a beam by its lowest head", eighth("E", 4, "begin") + eighth("D", 5, "end"), { false, false } },
        { "a beam reaching as far both ways", eighth("G", 4, "begin") + eighth("D", 5, "end"), { true, true } },
        { "voices before pitch",
          quarter("A", 5, "<voice>1</voice>") + "<backup><duration>2</duration></backup>"
              + quarter("E", 4, "<voice>2</voice>"),
          { false, true } },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Reset();
        ASSERT_TRUE(ImportNotes(each.notes)) << m_error.ToStdString();
        std::vector<bool> down;
        std::vector<CDurationChunk*> chunks = Chunks(0);
        // Two voices of one column: the one with the higher head first.
        const auto key = [](const CDurationChunk* chunk) {
            // Within a column the top position is negated, so the higher head sorts first. The
            // expected list then doesn't depend on which slot each voice was given.
            return std::make_pair(chunk->GetVerticalEvent()->GetPosition(),
                                  -dynamic_cast<const CStemChunk*>(chunk)->GetTopPosition());
        };
        std::stable_sort(chunks.begin(), chunks.end(),
                         [&key](const CDurationChunk* a, const CDurationChunk* b) { return key(a) < key(b); });
        for (const CDurationChunk* chunk : chunks)
            down.push_back(dynamic_cast<const CStemChunk*>(chunk)->IsStemDown());
        EXPECT_EQ(down, each.down);
    }
}

// By pitch alone A5 would take a downward stem, as the quarter after it does; the grace note
// points up regardless.
TEST_F(MusicXmlImporterNotesTest, AGraceStemTheFileLeavesOpenPointsUpAtHalfLength)
{
    ASSERT_TRUE(ImportNotes(Pitch("A", 5, "<grace/><type>eighth</type>", 0) + Pitch("A", 5, "<type>quarter</type>")))
        << m_error.ToStdString();
    const std::vector<CDurationChunk*> chunks = Chunks(0);
    ASSERT_EQ(chunks.size(), 2U);
    // Stem length carries the direction in its sign: positive is up, negative is down.
    EXPECT_EQ(dynamic_cast<CStemChunk*>(chunks[0])->GetStemLength(), CStemChunk::kDefaultLength / 2);
    EXPECT_EQ(dynamic_cast<CStemChunk*>(chunks[1])->GetStemLength(), -CStemChunk::kDefaultLength);
}

TEST_F(MusicXmlImporterNotesTest, ARestFillingItsMeasureIsTheMeasureRest)
{
    // The rest list packs code and dots into one number, so 20 is a whole rest without dots, 21 a
    // dotted whole and 41 a dotted quarter.
    struct Case {
        const char* time;
        std::string rest;
        std::vector<int> values; // code x 10 + dots of the rests, in order
    };
    // With two divisions per quarter a 6/8 or 3/4 measure is 6 long. A rest of 5 is 2.5 quarters,
    // which no single value covers, so it splits into a half and an eighth. A 3/2 measure is 12,
    // or six quarters: a dotted whole. In the last case the first rest has the full measure's
    // duration but a written type, and the type is kept.
    const Case cases[] = {
        // A full 6/8 or 3/4 measure without a type, or marked as a measure
        // rest: one whole rest.
        { "<beats>6</beats><beat-type>8</beat-type>", "<note><rest/><duration>6</duration></note>", { 20 } },
        { "<beats>3</beats><beat-type>4</beat-type>",
          "<note><rest measure=\"yes\"/><duration>6</duration></note>", { 20 } },
        // A measure shorter than its signature keeps the rests of its length.
        { "<beats>6</beats><beat-type>8</beat-type>", "<note><rest/><duration>5</duration></note>", { 30, 50 } },
        // A signature longer than a whole note, which a whole rest would
        // count as four quarters: the value of the rest's length.
        { "<beats>3</beats><beat-type>2</beat-type>", "<note><rest/><duration>12</duration></note>", { 21 } },
        { "<beats>6</beats><beat-type>8</beat-type>",
          "<note><rest/><duration>6</duration><type>quarter</type><dot/></note>"
          "<note><rest/><duration>3</duration><type>quarter</type><dot/></note>",
          { 41, 41 } },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.rest);
        Reset();
        // ImportNotes fixes the time at 4/4, so the attributes are put together here with the
        // signature of the case.
        const std::string attributes = std::string("<attributes><divisions>2</divisions><time>") + each.time
                                       + "</time><clef><sign>G</sign><line>2</line></clef></attributes>";
        ASSERT_TRUE(Import(OnePartScore({ attributes + each.rest }))) << m_error.ToStdString();
        std::vector<int> values;
        for (const CDurationChunk* chunk : Chunks(0))
            values.push_back(chunk->GetDurationCode() * 10 + chunk->GetDots());
        EXPECT_EQ(values, each.values);
    }
}

TEST_F(MusicXmlImporterNotesTest, GraceNotesStandInTheirOwnColumnsBeforeTheMainNote)
{
    // Grace notes have a duration of 0, so all three notes share one moment in time and only the
    // order in the file sets their columns apart.
    ASSERT_TRUE(ImportNotes(Pitch("C", 5, "<grace slash=\"yes\"/><type>eighth</type>", 0)
                            + Pitch("D", 5, "<grace/><type>eighth</type>", 0) + Pitch("E", 5, "<type>quarter</type>")))
        << m_error.ToStdString();
    const std::vector<CVerticalEventChunk*> events = Events(*MeasureAt(0, 0));
    ASSERT_EQ(events.size(), 3U);
    // The slashed grace note is kind 1, the one without a slash kind 2, and 0 marks an ordinary
    // column.
    EXPECT_EQ(events[0]->GetGraceKind(), 1);
    EXPECT_EQ(events[1]->GetGraceKind(), 2);
    EXPECT_EQ(events[2]->GetGraceKind(), 0);
}

TEST_F(MusicXmlImporterNotesTest, VoicesShareColumnsAndTakeFreeSlots)
{
    // Each backup of 2 goes back over the quarter just written, so all three voices start
    // together.
    ASSERT_TRUE(ImportNotes(Pitch("E", 5, "<voice>1</voice><type>quarter</type>")
                            + "<backup><duration>2</duration></backup>"
                            + Pitch("C", 5, "<voice>2</voice><type>quarter</type>")
                            + "<backup><duration>2</duration></backup>"
                            + Pitch("G", 4, "<voice>5</voice><type>quarter</type>")))
        << m_error.ToStdString();
    // One column for the three notes: notes of different voices at the same moment don't open
    // columns of their own.
    const std::vector<CVerticalEventChunk*> events = Events(*MeasureAt(0, 0));
    ASSERT_EQ(events.size(), 1U);
    // The filled slots are counted, not named: voice 5 only has to find some free slot, whatever
    // its number in the file.
    int voices = 0;
    for (int slot = 0; slot < CStaff::kVoiceCount; ++slot)
        voices += events[0]->GetVoiceChunk(slot) != nullptr ? 1 : 0;
    EXPECT_EQ(voices, 3);
}

// The grace beam opens and closes between the two ends of the main one, in the same voice and with
// the same beam number. If both shared a single open beam, the grace note's begin would break up
// the outer group.
TEST_F(MusicXmlImporterNotesTest, BeamsAreKeptPerVoiceAndForGraceNotes)
{
    const auto eighth = [](const char* step, int voice, const char* beam, const char* extra = "") {
        return Pitch(step, 5, std::string(extra) + "<voice>" + std::to_string(voice) + "</voice><type>eighth</type>"
                                  + "<beam number=\"1\">" + beam + "</beam>",
                     1);
    };
    ASSERT_TRUE(ImportNotes(eighth("C", 1, "begin") + eighth("D", 1, "begin", "<grace/>")
                            + eighth("E", 1, "end", "<grace/>") + eighth("F", 1, "end")
                            + "<backup><duration>2</duration></backup>" + eighth("A", 2, "begin")
                            + eighth("B", 2, "end")))
        << m_error.ToStdString();
    const CMeasure& measure = *MeasureAt(0, 0);
    std::vector<const CBeamChunkData*> beams;
    // Gathers the different beams by identity. A stem without a beam ends the test at once, so
    // grace notes too must have theirs.
    for (const CDurationChunk* chunk : Chunks(0)) {
        ASSERT_NE(chunk->GetBeam(), nullptr);
        if (std::find(beams.begin(), beams.end(), chunk->GetBeam()) == beams.end())
            beams.push_back(chunk->GetBeam());
    }
    (void)measure;
    // Three pairs: C with F, the grace notes D with E, and A with B in the second voice.
    ASSERT_EQ(beams.size(), 3U);
    for (const CBeamChunkData* beam : beams)
        EXPECT_EQ(beam->GetStemCount(), 2);
}

TEST_F(MusicXmlImporterNotesTest, TiesJoinHeadsAcrossTheBarline)
{
    // The first note is a stop with no start before it; the second starts a tie that ends in the
    // next measure. All three are C5, so pitch alone would allow a wrong pairing.
    ASSERT_TRUE(ImportNotes(Pitch("C", 5, "<tie type=\"stop\"/><type>quarter</type>")
                                + Pitch("C", 5, "<tie type=\"start\"/><type>whole</type>", 6),
                            Pitch("C", 5, "<tie type=\"stop\"/><type>quarter</type>")))
        << m_error.ToStdString();
    const std::vector<CDurationChunk*> first = Chunks(0);
    const std::vector<CDurationChunk*> second = Chunks(1);
    ASSERT_EQ(first.size(), 2U);
    ASSERT_EQ(second.size(), 1U);
    const CNoteChunk* from = dynamic_cast<CStemChunk*>(first[1])->GetNoteHead(0);
    const CNoteChunk* to = dynamic_cast<CStemChunk*>(second[0])->GetNoteHead(0);
    // The tie links the two head objects themselves, across the barline.
    EXPECT_EQ(from->GetTiedTo(), to);
    // A stop that finds no open start stays an ordinary note; it isn't joined to the start that
    // comes after it.
    EXPECT_EQ(dynamic_cast<CStemChunk*>(first[0])->GetNoteHead(0)->GetTiedFrom(), nullptr);
}

// A start the file never closes (the Weber concertino has them) is passed
// over: the stop ties to the latest open start of its pitch, the one just
// before it, not to the one measures back.
TEST_F(MusicXmlImporterNotesTest, ATieStopsAtTheLatestOpenStartOfItsPitch)
{
    // Four C5 halves: an unclosed start, a plain note, then a start and its stop in the second
    // measure. Both starts are open when the stop arrives.
    ASSERT_TRUE(ImportNotes(Pitch("C", 5, "<tie type=\"start\"/><type>half</type>", 4)
                                + Pitch("C", 5, "<type>half</type>", 4),
                            Pitch("C", 5, "<tie type=\"start\"/><type>half</type>", 4)
                                + Pitch("C", 5, "<tie type=\"stop\"/><type>half</type>", 4)))
        << m_error.ToStdString();
    const std::vector<CDurationChunk*> first = Chunks(0);
    const std::vector<CDurationChunk*> second = Chunks(1);
    ASSERT_EQ(first.size(), 2U);
    ASSERT_EQ(second.size(), 2U);
    const CNoteChunk* unclosed = dynamic_cast<CStemChunk*>(first[0])->GetNoteHead(0);
    const CNoteChunk* from = dynamic_cast<CStemChunk*>(second[0])->GetNoteHead(0);
    const CNoteChunk* to = dynamic_cast<CStemChunk*>(second[1])->GetNoteHead(0);
    EXPECT_EQ(from->GetTiedTo(), to);
    // The earlier start keeps no link at all, so it sounds and is drawn as an untied note.
    EXPECT_EQ(unclosed->GetTiedTo(), nullptr);
}

// A stop written on the step of its start with another alteration (the
// continuation's accidental misread, or a file that spells it apart) still
// ends that tie, and the continuation sounds as the note it is tied from;
// one on another step starts a note of its own.
TEST_F(MusicXmlImporterNotesTest, ATieStopOnTheStepOfItsStartEndsItWhateverItsAlteration)
{
    // The stop note as written, whether it should join the tie, and the MIDI key the note should
    // then sound at.
    struct Case {
        const char* name;
        std::string stop;
        bool tied;
        int pitch;
    };
    // The start is B natural, key 71. Read by themselves the stops would be 71, 70, 69 and 72; the
    // first three share the step B, so they are tied and sound at 71, while the C keeps its own
    // 72.
    const Case cases[] = {
        { "the same pitch", Pitch("B", 4, "<tie type=\"stop\"/><type>half</type>", 4), true, 71 },
        { "flat against natural", Pitch("B", 4, "<tie type=\"stop\"/><type>half</type>", 4, "-1"), true, 71 },
        { "double flat against natural",
          Pitch("B", 4, "<tie type=\"stop\"/><accidental>flat-flat</accidental><type>half</type>", 4, "-2"), true,
          71 },
        { "another step", Pitch("C", 5, "<tie type=\"stop\"/><type>half</type>", 4), false, 72 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Reset();
        // The key has one flat, so B is flat unless altered. The start note's natural overrides
        // it, and the last note, written flat without an accidental, shows what is in force after
        // the tie.
        ASSERT_TRUE(ImportNotes(Pitch("B", 4, "<type>half</type>", 4)
                                    + Pitch("B", 4, "<tie type=\"start\"/><accidental>natural</accidental>"
                                                    "<type>half</type>",
                                            4, "0"),
                                each.stop + Pitch("B", 4, "<type>half</type>", 4, "-1"), "-1"))
            << m_error.ToStdString();
        const std::vector<CDurationChunk*> first = Chunks(0);
        const std::vector<CDurationChunk*> second = Chunks(1);
        ASSERT_EQ(first.size(), 2U);
        ASSERT_EQ(second.size(), 2U);
        const CNoteChunk* from = dynamic_cast<CStemChunk*>(first[1])->GetNoteHead(0);
        const CNoteChunk* to = dynamic_cast<CStemChunk*>(second[0])->GetNoteHead(0);
        EXPECT_EQ(from->GetTiedTo() == to, each.tied);
        EXPECT_EQ(to->GetMidiPitch(false), each.pitch);
        // The natural carried over by the tie holds for the tied note only: the next B is back at
        // 70 in every case.
        EXPECT_EQ(dynamic_cast<CStemChunk*>(second[1])->GetNoteHead(0)->GetMidiPitch(false), 70)
            << "the key's flat again after the tied note";
    }
}

TEST_F(MusicXmlImporterNotesTest, TripletsMakeOneTuplet)
{
    const std::string modification = "<time-modification><actual-notes>3</actual-notes>"
                                      "<normal-notes>2</normal-notes></time-modification>";
    const auto note = [&](const char* tuplet) {
        return Pitch("C", 5, "<type>eighth</type>" + modification + "<notations>" + tuplet + "</notations>", 1);
    };
    // A complete triplet, a plain eighth, then a note that starts another tuplet which never gets
    // its stop.
    ASSERT_TRUE(ImportNotes(note("<tuplet type=\"start\"/>") + note("") + note("<tuplet type=\"stop\"/>")
                            + Pitch("C", 5, "<type>eighth</type>", 1) + note("<tuplet type=\"start\"/>")))
        << m_error.ToStdString();
    const std::vector<CDurationChunk*> chunks = Chunks(0);
    ASSERT_EQ(chunks.size(), 5U);
    ASSERT_EQ(chunks[0]->GetTupletCount(), 1);
    // The tuplet found on the first note is the reference for the others: the same object must be
    // on the third.
    const CTupletChunkData* tuplet = chunks[0]->GetTuplet(0);
    // The ratio 3:2 comes from the time modification, since the tuplet element gives no numbers
    // here, and the text shows the first of them alone.
    EXPECT_EQ(tuplet->GetText(), "3");
    EXPECT_EQ(tuplet->GetFirstNumber(), 3);
    EXPECT_EQ(tuplet->GetSecondNumber(), 2);
    ASSERT_EQ(chunks[2]->GetTupletCount(), 1);
    EXPECT_EQ(chunks[2]->GetTuplet(0), tuplet);
    EXPECT_EQ(chunks[3]->GetTupletCount(), 0);
    // A new start must not reopen the triplet that was already closed.
    EXPECT_NE(chunks[4]->GetTuplet(0), tuplet);
}

// A tuplet placed below draws its bracket under its notes, clear of the
// lowest; without a placement, or placed above, it stays above them.
TEST_F(MusicXmlImporterNotesTest, ATupletPlacedBelowHasItsBracketBelowTheNotes)
{
    const std::string modification = "<time-modification><actual-notes>3</actual-notes>"
                                      "<normal-notes>2</normal-notes></time-modification>";
    // The two cases placed below differ only in the middle note, G3 against C3, which is the
    // lowest of the group both times.
    const struct {
        const char* placement;
        const char* middle;
        bool below;
    } cases[] = { { " placement=\"below\"", "G", true },
                  { " placement=\"below\"", "C", true },
                  { " placement=\"above\"", "G", false },
                  { "", "G", false } };
    // Filled in case order, so entries 0 and 1 are the brackets placed below, over G3 and C3,
    // which the last check compares.
    std::vector<int> heights;
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.placement) + " " + entry.middle);
        Reset();
        const std::string start = "<notations><tuplet type=\"start\"" + std::string(entry.placement) + "/></notations>";
        const std::string stop = "<notations><tuplet type=\"stop\"/></notations>";
        // Three divisions a quarter: a triplet eighth is one.
        ASSERT_TRUE(Import(OnePartScore({ "<attributes><divisions>3</divisions><time><beats>4</beats>"
                                          "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line>"
                                          "</clef></attributes>"
                                          + Pitch("C", 5, "<type>eighth</type>" + modification + start, 1)
                                          + Pitch(entry.middle, 3, "<type>eighth</type>" + modification, 1)
                                          + Pitch("C", 5, "<type>eighth</type>" + modification + stop, 1)
                                          + Pitch("C", 5, "<type>half</type><dot/>", 9) })))
            << m_error.ToStdString();
        const std::vector<CDurationChunk*> chunks = Chunks(0);
        ASSERT_EQ(chunks.size(), 4U);
        ASSERT_EQ(chunks[0]->GetTupletCount(), 1);
        const CTupletChunkData* tuplet = chunks[0]->GetTuplet(0);
        ASSERT_EQ(tuplet->GetMembers().size(), 3U);
        EXPECT_EQ(tuplet->IsBelow(), entry.below);
        heights.push_back(tuplet->GetBracketHeight(0));
        if (entry.below) {
            // Ends 0 and 1 are the two ends of the bracket. Each must lie under the bottom of the
            // middle chunk, the lowest of the three; smaller heights are lower.
            for (const int end : { 0, 1 })
                EXPECT_LT(tuplet->GetBracketHeight(end), chunks[1]->GetBottom()) << end;
        }
    }
    // C3 lies under G3, so the second case's bracket has to be lower than the first's.
    EXPECT_LT(heights[1], heights[0]) << "the lower note pushes its bracket further down";
}

TEST_F(MusicXmlImporterNotesTest, AnEnclosingTupletsBracketStandsBeyondTheNestedOne)
{
    // An eighth of a triplet, then a triplet of three eighths in the time
    // of its other two eighths (9:4 in all), closing both.
    const auto note = [](const char* step, int octave, int duration, const char* ratio, const std::string& tuplets) {
        // The ratio text is the actual count, 3 or 9, and the normal count follows from its first
        // character: 3 goes with 2, anything else with 4.
        return Pitch(step, octave,
                     std::string("<type>eighth</type><time-modification><actual-notes>") + ratio
                         + "</actual-notes><normal-notes>" + (ratio[0] == '3' ? "2" : "4")
                         + "</normal-notes></time-modification><notations>" + tuplets + "</notations>",
                     duration);
    };
    // Eighteen divisions keep every length whole: an eighth is 9, a triplet eighth 9 x 2/3 = 6,
    // and a nested one 9 x 4/9 = 4. The group adds up to 6 + 3 x 4 = 18, one quarter.
    const std::string attributes = "<attributes><divisions>18</divisions><time><beats>4</beats>"
                                   "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef>"
                                   "</attributes>";
    // The nested notes carry the combined 9:4, so the inner tuplet's start states its own 3:2
    // explicitly. The last note closes both tuplets, the outer one first.
    ASSERT_TRUE(Import(OnePartScore({ attributes + note("E", 5, 6, "3", "<tuplet number=\"1\" type=\"start\"/>")
                                      + note("D", 5, 4, "9",
                                             "<tuplet number=\"2\" type=\"start\"><tuplet-actual><tuplet-number>3"
                                             "</tuplet-number></tuplet-actual><tuplet-normal><tuplet-number>2"
                                             "</tuplet-number></tuplet-normal></tuplet>")
                                      + note("C", 5, 4, "9", "")
                                      + note("B", 4, 4, "9",
                                             "<tuplet number=\"1\" type=\"stop\"/><tuplet number=\"2\" "
                                             "type=\"stop\"/>") })))
        << m_error.ToStdString();
    const std::vector<CDurationChunk*> chunks = Chunks(0);
    ASSERT_EQ(chunks.size(), 4U);
    ASSERT_EQ(chunks[1]->GetTupletCount(), 2);
    // The first note belongs to the outer tuplet alone, which identifies it; the inner one is then
    // whichever of the second note's two tuplets is left, so their order on the chunk doesn't
    // matter.
    const CTupletChunkData* outer = chunks[0]->GetTuplet(0);
    const CTupletChunkData* inner = chunks[1]->GetTuplet(0) == outer ? chunks[1]->GetTuplet(1) : chunks[1]->GetTuplet(0);
    // The outer tuplet counts the nested notes among its members, four in all, and the inner one
    // holds just its three.
    ASSERT_EQ(outer->GetMembers().size(), 4U);
    ASSERT_EQ(inner->GetMembers().size(), 3U);
    for (const int end : { 0, 1 })
        EXPECT_EQ(outer->GetBracketHeight(end), inner->GetBracketHeight(end) + 1024) << end;
}

// Groups of tuplet notes one after the other each make a tuplet of exactly
// their own notes, on import and after the score is saved and loaded back,
// also when the file's durations run past the measure's end.
TEST_F(MusicXmlImporterNotesTest, TupletsSideBySideHoldTheirOwnNotes)
{
    // A triplet or sextuplet note of the type, the tuplet element given.
    const auto tupletNote = [](const char* type, int duration, const char* actual, const char* normal,
                               const char* tuplet) {
        return Pitch("C", 5,
                     std::string("<type>") + type + "</type><time-modification><actual-notes>" + actual
                         + "</actual-notes><normal-notes>" + normal + "</normal-notes></time-modification>"
                         + "<notations>" + tuplet + "</notations>",
                     duration);
    };
    // A group of count notes, its first starting the tuplet and its last
    // stopping it.
    const auto group = [&](int count, const char* type, int duration, const char* actual, const char* normal) {
        std::string notes;
        for (int i = 0; i < count; ++i) {
            // The first note is tested before the last, so a group needs at least two notes to get
            // both its start and its stop.
            const char* tuplet = i == 0 ? "<tuplet type=\"start\"/>" : i == count - 1 ? "<tuplet type=\"stop\"/>" : "";
            notes += tupletNote(type, duration, actual, normal, tuplet);
        }
        return notes;
    };
    const auto repeat = [](const std::string& text, int times) {
        std::string all;
        for (int i = 0; i < times; ++i)
            all += text;
        return all;
    };
    struct Case {
        const char* name;
        int divisions;
        std::string notes;
        // Per duration chunk in order: the index of its tuplet among the
        // measure's tuplets, -1 for none.
        std::vector<int> tupletOf;
    };
    // In all cases but the overrunning one the durations fill the 4/4 measure exactly: twelve
    // triplet notes of 1 at three divisions make 12, and 24 sextuplet notes of 1 at six divisions
    // make 24. The overrunning case lasts 12 where the measure holds 8.
    const Case cases[] = {
        { "four triplets of eighths, three divisions", 3, repeat(group(3, "eighth", 1, "3", "2"), 4),
          { 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3 } },
        { "four triplets of eighths, six divisions", 6, repeat(group(3, "eighth", 2, "3", "2"), 4),
          { 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3 } },
        // Durations of plain eighths: the notes run half a measure past its
        // end, and each still keeps its own place and tuplet.
        { "four triplets of eighths, overrunning the measure", 2, repeat(group(3, "eighth", 1, "3", "2"), 4),
          { 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3 } },
        { "two triplets of quarters", 6, repeat(group(3, "quarter", 4, "3", "2"), 2), { 0, 0, 0, 1, 1, 1 } },
        { "triplets beside plain notes", 6,
          Pitch("C", 5, "<type>quarter</type>", 6) + group(3, "eighth", 2, "3", "2")
              + repeat(Pitch("C", 5, "<type>eighth</type>", 3), 2) + group(3, "eighth", 2, "3", "2"),
          { -1, 0, 0, 0, -1, -1, 1, 1, 1 } },
        { "sextuplets", 6, repeat(group(6, "16th", 1, "6", "4"), 4),
          { 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3 } },
    };
    // For each chunk the index of its one tuplet in order of first
    // appearance, -1 without one, -2 with more than one; and whether each
    // tuplet's member list is exactly the chunks that name it.
    const auto tupletIndices = [](const std::vector<CDurationChunk*>& chunks, bool& membersAgree) {
        // Tuplets are numbered as they first appear, so the result can be compared between the
        // imported and the loaded score, whose objects differ.
        std::vector<const CTupletChunkData*> seen;
        std::vector<int> indices;
        for (const CDurationChunk* chunk : chunks) {
            // More than one tuplet on a chunk gives -2, which no expected list contains, so a note
            // claimed by two neighbouring groups fails the comparison.
            if (chunk->GetTupletCount() != 1) {
                indices.push_back(chunk->GetTupletCount() == 0 ? -1 : -2);
                continue;
            }
            const CTupletChunkData* tuplet = chunk->GetTuplet(0);
            // A tuplet not seen before is added at the end; insert returns the new element's
            // place, which matters because growing the vector makes the earlier iterator invalid.
            auto at = std::find(seen.begin(), seen.end(), tuplet);
            if (at == seen.end())
                at = seen.insert(seen.end(), tuplet);
            indices.push_back(static_cast<int>(at - seen.begin()));
        }
        membersAgree = true;
        // The second check goes the other way, from tuplet to chunks. Membership is stored on both
        // sides, and the two must agree in content and in order.
        for (std::size_t index = 0; index < seen.size(); ++index) {
            std::vector<const CDurationChunk*> named;
            for (std::size_t i = 0; i < chunks.size(); ++i) {
                if (indices[i] == static_cast<int>(index))
                    named.push_back(chunks[i]);
            }
            const std::vector<CDurationChunk*>& members = seen[index]->GetMembers();
            membersAgree = membersAgree && std::vector<const CDurationChunk*>(members.begin(), members.end()) == named;
        }
        return indices;
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Reset();
        ASSERT_TRUE(Import(OnePartScore({ "<attributes><divisions>" + std::to_string(each.divisions)
                                          + "</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                                            "<clef><sign>G</sign><line>2</line></clef></attributes>"
                                          + each.notes })))
            << m_error.ToStdString();
        // Counted before the tuplets, because notes merged into one column would upset every index
        // that follows.
        EXPECT_EQ(Events(*MeasureAt(0, 0)).size(), each.tupletOf.size()) << "every note in a column of its own";
        bool agree = false;
        EXPECT_EQ(tupletIndices(Chunks(0), agree), each.tupletOf);
        EXPECT_TRUE(agree);
        // From here on the same expectations are put to the score after a save and a load, where
        // the tuplets have been rebuilt from the bytes.
        std::vector<BYTE> saved;
        ASSERT_TRUE(SaveScoreBytes(Score(), saved));
        CScore loaded;
        CENFReader reader(saved.data(), static_cast<int>(saved.size()), nullptr);
        ASSERT_TRUE(loaded.Load(nullptr, reader));
        std::vector<CDurationChunk*> loadedChunks;
        // The fixture's own helpers read the imported score, so the walk over columns and voices
        // is repeated here for the loaded one.
        for (CVerticalEventChunk* event : Events(*loaded.GetPart(0)->GetSystemManager()->GetStaff(0)->GetMeasure(0))) {
            for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
                if (auto* chunk = dynamic_cast<CDurationChunk*>(event->GetVoiceChunk(voice)))
                    loadedChunks.push_back(chunk);
            }
        }
        EXPECT_EQ(tupletIndices(loadedChunks, agree), each.tupletOf) << "loaded back";
        EXPECT_TRUE(agree) << "loaded back";
        // The byte comparison starts with the second save, not the first: the save made from the
        // loaded score must equal the one made after loading that again. Whether the very first
        // save has the same bytes isn't checked.
        std::vector<BYTE> again;
        ASSERT_TRUE(SaveScoreBytes(loaded, again));
        CScore reloaded;
        CENFReader second(again.data(), static_cast<int>(again.size()), nullptr);
        ASSERT_TRUE(reloaded.Load(nullptr, second));
        std::vector<BYTE> third;
        ASSERT_TRUE(SaveScoreBytes(reloaded, third));
        EXPECT_TRUE(again == third) << "saved again byte for byte";
    }
}

TEST_F(MusicXmlImporterNotesTest, AlterationsSoundAsTheFileWritesThem)
{
    // The notes, the key as a count of fifths (negative for flats), and the MIDI key expected from
    // each note in turn.
    struct Case {
        const char* name;
        std::string notes;
        const char* key;
        std::vector<int> pitches;
    };
    // F5 is 77 and F sharp 78. In the run of three, the second F is altered without a sign of its
    // own and the third has no alter at all, so it must sound natural although the sharp was in
    // force. The quarter tone of 0.5 falls back to the plain C at 72, and the natural-sharp G is
    // 79 + 1 = 80.
    const Case cases[] = {
        // F# without an accidental element in C major still sounds F#.
        { "F# in C", Pitch("F", 5, "<type>quarter</type>", 2, "1"), "0", { 78 } },
        // F natural in G major gets its natural.
        { "F in G", Pitch("F", 5, "<type>quarter</type>"), "1", { 77 } },
        { "Bb in F", Pitch("B", 4, "<type>quarter</type>", 2, "-1"), "-1", { 70 } },
        // The sharp of the first F stays in force for the second.
        { "accidental in force", Pitch("F", 5, "<accidental>sharp</accidental>", 2, "1")
                                     + Pitch("F", 5, "", 2, "1") + Pitch("F", 5, ""),
          "0", { 78, 78, 77 } },
        { "quarter tone", Pitch("C", 5, "<accidental>quarter-sharp</accidental>", 2, "0.5"), "0", { 72 } },
        { "natural-sharp shows a sharp", Pitch("G", 5, "<accidental>natural-sharp</accidental>", 2, "1"), "0", { 80 } },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Reset();
        ASSERT_TRUE(ImportNotes(each.notes, "", each.key)) << m_error.ToStdString();
        std::vector<int> pitches;
        // Each note here is a stem with a single head, so head 0 is the whole of it.
        for (CDurationChunk* chunk : Chunks(0))
            pitches.push_back(dynamic_cast<CStemChunk*>(chunk)->GetNoteHead(0)->GetMidiPitch(true));
        EXPECT_EQ(pitches, each.pitches);
    }
}

TEST_F(MusicXmlImporterNotesTest, PercussionNotesLieByDisplayStepAndFillTheDrumMap)
{
    // The note names its instrument by id, and the part list holds both the name and the MIDI
    // number under that id. The display step and octave only say where the head is drawn, not what
    // it sounds like.
    ASSERT_TRUE(Import(OnePartScore({ "<attributes><clef><sign>percussion</sign></clef></attributes>"
                                      "<note><unpitched><display-step>E</display-step><display-octave>4"
                                      "</display-octave></unpitched><duration>1</duration><instrument id=\"S\"/></note>" },
                                    "<score-instrument id=\"S\"><instrument-name>Snare</instrument-name>"
                                    "</score-instrument><midi-instrument id=\"S\"><midi-unpitched>39"
                                    "</midi-unpitched></midi-instrument>")))
        << m_error.ToStdString();
    const std::vector<CDurationChunk*> chunks = Chunks(0);
    ASSERT_EQ(chunks.size(), 1U);
    const CNoteChunk* head = dynamic_cast<CStemChunk*>(chunks[0])->GetNoteHead(0);
    // The head's position comes from the display step E4, and the drum map is asked with this same
    // value below; the two have to match for the drum to be found.
    EXPECT_EQ(head->GetPosition(), 0x80000 | 32768);
    // MusicXML numbers unpitched sounds from 1 while MIDI keys count from 0, so the 39 in the file
    // is key 38.
    EXPECT_EQ(Grid()->GetStaff(0)->GetDrumMap().GetKey(5, 0x80000 | 32768), 38);
}

} // namespace
} // namespace ov::test
