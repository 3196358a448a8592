// The conversion of MIDI models built in code into new scores: columns and
// their time signatures, the final barline, clefs chosen by the mean pitch,
// percussion staves, key signatures, notes, ties and tuplets, the default
// tempo and metronome marks, equal widths with a measures-per-line count,
// and a cancelled conversion that leaves its source as it was.

#include "MIDI/Conversion/MidiToScoreConverter.h"

#include "MIDI/Conversion/ConversionTestSupport.h"
#include "MIDI/MidiFileTestSupport.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiModelDump.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Parts/DrumMap.h"
#include "Score/Spans/TupletChunkData.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::ConversionModel;

// A source model and the empty score it is converted into.
struct ConversionScene {
    // The source runs at 120 ticks a quarter, so a 4/4 measure is 480 ticks long and a 3/4 measure
    // 360. The note times in the tests count on that.
    explicit ConversionScene(std::initializer_list<std::pair<int, int>> signatures, int tracks = 1)
        : source(120, signatures, tracks)
    {
        // Score and document point at each other before a conversion starts. The score is declared
        // after the document, so it is destroyed first, while its document still exists.
        document.score = &score;
        score.SetDocument(&document);
    }

    // With -1 the conversion runs to its end, as the tests that succeed with it show. The
    // converter lives just for this call, so the tests look at what remains in the score and the
    // source once it is gone.
    bool Convert(int measuresPerLine = 0, int cancelAfterSteps = -1)
    {
        CMidiToScoreConverter converter(source.m.model);
        converter.SetMeasuresPerLine(measuresPerLine);
        test::FakeProgress progress(cancelAfterSteps);
        const bool converted = converter.ConvertModel(score, &document, progress);
        // Compared before the result is returned, so a cancelled run is checked for unclosed
        // ranges as well as a completed one.
        balanced = static_cast<int>(progress.ranges.size()) == progress.pops;
        return converted;
    }

    // Part 0 is taken without a check, which is why the tests assert that Convert succeeded before
    // they ask for the grid.
    CSystemManager* Grid() const { return score.GetPart(0)->GetSystemManager(); }
    // Takes the staff first and the column second, the reverse of the lookup itself: At(1, 0) is
    // the second staff's first measure.
    CMeasure* At(int row, int column) const { return Grid()->GetSystem(column)->GetMeasure(row); }

    // Instruments outlive the model whose notes use them.
    CMidiInstrument drums;
    ConversionModel source;
    test::FakeScoreDocument document;
    CScore score;
    bool balanced = false;
};

// A measure without an end clef gives 0, so a test can compare the result without a null check of
// its own.
int EndClefOf(const CMeasure& measure)
{
    return measure.GetEndClef() != nullptr ? measure.GetEndClef()->GetClefKind() : 0;
}

int StartClefOf(const CMeasure& measure)
{
    return measure.GetStartClef() != nullptr ? measure.GetStartClef()->GetClefKind() : 0;
}

// The note stems of voice 0 as "code@time" with "~" for a head tied on and
// "[n]" for a tuplet member.
std::vector<std::string> Stems(const CMeasure& measure)
{
    std::vector<CVerticalEventChunk*> events;
    measure.CollectVerticalEvents(events);
    std::vector<std::string> stems;
    for (const CVerticalEventChunk* event : events) {
        const auto* stem = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(0));
        // A rest or an empty voice 0 fails the cast and is passed over, so the size of the result
        // counts stems alone.
        if (stem == nullptr)
            continue;
        // The code is the note value without its dots: 3 for a half, 4 for a quarter, 5 for an
        // eighth. Times are in score units of 43008 a quarter, so a quarter on the fourth beat of
        // 4/4 reads "4@129024".
        std::string text = std::to_string(stem->GetDurationCode()) + "@" + std::to_string(event->GetTimeOffset());
        const auto* head = dynamic_cast<const CNoteChunk*>(stem->GetNote(0));
        // Just the first head of a chord is looked at. The mark goes on the piece that is tied
        // onward, so the last piece of a tie chain carries none.
        if (head != nullptr && head->GetTiedTo() != nullptr)
            text += "~";
        if (stem->GetTupletCount() != 0)
            text += "[" + std::string(static_cast<const char*>(stem->GetTuplet(0)->GetText())) + "]";
        stems.push_back(text);
    }
    return stems;
}

TEST(MidiToScoreConverterTest, KeysBeyondSevenFoldModuloEight)
{
    // The expected values are those of a remainder by eight that keeps its sign: 9 gives 1, -9
    // gives -1 and 15 gives 7. Seven accidentals either way stay as they are, and 8 comes out as
    // none.
    const std::pair<int, int> cases[] = { { 9, 1 }, { -9, -1 }, { 8, 0 }, { 7, 7 }, { -7, -7 }, { 0, 0 }, { 15, 7 } };
    for (const auto& [given, folded] : cases)
        EXPECT_EQ(CMidiToScoreConverter::FoldKey(given), folded) << given;
}

TEST(MidiToScoreConverterTest, ClefsFollowTheMeanPitchWithADeadBand)
{
    struct Case {
        int current;
        int mean;
        int next;
    };
    // Means from 50 to 69 keep whichever clef is current: treble gives way at 49 and bass at 70,
    // so a line that hovers around middle C does not flip in each measure. A mean of 0 stands for
    // no notes and keeps the clef too, although as a pitch it would lie far below the band.
    const Case cases[] = {
        { CClefChunk::kTreble, 50, CClefChunk::kTreble }, { CClefChunk::kTreble, 49, CClefChunk::kBass },
        { CClefChunk::kBass, 69, CClefChunk::kBass },     { CClefChunk::kBass, 70, CClefChunk::kTreble },
        { CClefChunk::kBass, 0, CClefChunk::kBass },      { CClefChunk::kTreble, 0, CClefChunk::kTreble },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMidiToScoreConverter::GetNextClef(c.current, c.mean), c.next) << c.current << " " << c.mean;
    // The first clef has no earlier one to hold on to, so it splits at 60 without a band. The
    // percussion flag comes before the pitch: a mean of 40 would otherwise give bass.
    EXPECT_EQ(CMidiToScoreConverter::GetFirstClef(0, false), CClefChunk::kTreble) << "no notes";
    EXPECT_EQ(CMidiToScoreConverter::GetFirstClef(59, false), CClefChunk::kBass);
    EXPECT_EQ(CMidiToScoreConverter::GetFirstClef(60, false), CClefChunk::kTreble);
    EXPECT_EQ(CMidiToScoreConverter::GetFirstClef(40, true), CClefChunk::kPercussion);
}

TEST(MidiToScoreConverterTest, MeansGiveTrebleBassBassTreble)
{
    ConversionScene conversion({ { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 } });
    // One note a measure makes its pitch the mean. 65 is at least 60 and opens in treble, 45 is
    // below 50 and turns to bass, the second 65 is still under 70 and stays in bass, and 72
    // returns to treble. The two equal pitches thus get different clefs.
    const int pitches[] = { 65, 45, 65, 72 };
    for (int system = 0; system < 4; ++system)
        conversion.source.Note(system, 0, 480, pitches[system]);
    ASSERT_TRUE(conversion.Convert());
    EXPECT_TRUE(conversion.balanced);
    ASSERT_EQ(conversion.Grid()->GetSystemCount(), 4);
    EXPECT_EQ(StartClefOf(*conversion.At(0, 0)), CClefChunk::kTreble);
    const int expected[] = { CClefChunk::kTreble, CClefChunk::kBass, CClefChunk::kBass, CClefChunk::kTreble };
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(EndClefOf(*conversion.At(0, column)), expected[column]) << column;
        EXPECT_TRUE(conversion.At(0, column)->IsVisible()) << column;
    }
}

TEST(MidiToScoreConverterTest, TrackWithoutNotesIsTrebleAndHidden)
{
    // The one note goes to track 2, so row 0 of the grid is the silent track 1 and row 1 the
    // playing one.
    ConversionScene conversion({ { 4, 4 }, { 4, 4 } }, 2);
    conversion.source.Note(0, 0, 480, 40, 2);
    ASSERT_TRUE(conversion.Convert());
    ASSERT_EQ(conversion.Grid()->GetStaffCount(), 2) << "one staff per track, the fixed track left out";
    for (int column = 0; column < 2; ++column) {
        EXPECT_EQ(EndClefOf(*conversion.At(0, column)), CClefChunk::kTreble) << column;
        EXPECT_FALSE(conversion.At(0, column)->IsVisible()) << column;
        // Column 1 holds no note in either track, so the second staff shows it because of its note
        // in column 0: visibility is decided for the whole staff.
        EXPECT_TRUE(conversion.At(1, column)->IsVisible()) << "a staff with a note shows all its measures";
    }
    EXPECT_EQ(StartClefOf(*conversion.At(1, 0)), CClefChunk::kBass);
}

TEST(MidiToScoreConverterTest, ChannelTenTrackIsAPercussionStaff)
{
    ConversionScene conversion({ { 4, 4 }, { 4, 4 } });
    // Channels count from 0 here, so 9 is the percussion channel 10.
    conversion.drums.SetChannel(9);
    // The pitches average 37 in the first measure and 82 in the second. On a pitched staff that
    // would mean bass and then a change to treble, so percussion in both measures shows that the
    // means play no part.
    for (const auto& [system, pitch] : std::vector<std::pair<int, int>>{ { 0, 36 }, { 0, 38 }, { 1, 82 } }) {
        CMidiNote* note = conversion.source.Note(system, 0, 120, pitch);
        note->SetInstrument(&conversion.drums);
    }
    ASSERT_TRUE(conversion.Convert());
    EXPECT_EQ(StartClefOf(*conversion.At(0, 0)), CClefChunk::kPercussion);
    EXPECT_EQ(EndClefOf(*conversion.At(0, 1)), CClefChunk::kPercussion) << "no clef changes on drums";
    // The expected map is fitted from the keys of both measures together. The staff has one map,
    // so both columns must show the same number of lines, even though each uses just some of the
    // keys.
    DrumKeyTable keys{};
    keys[36] = keys[38] = keys[82] = 1;
    CDrumMap map;
    const int lines = map.FitKeys(keys);
    for (int column = 0; column < 2; ++column)
        EXPECT_EQ(conversion.At(0, column)->GetVisibleLineCount(), lines) << column;
    EXPECT_TRUE(conversion.Grid()->GetStaff(0)->GetDrumMap().Equals(map));
}

TEST(MidiToScoreConverterTest, KeySignatureEventBecomesTheMeasuresKey)
{
    ConversionScene conversion({ { 4, 4 }, { 4, 4 }, { 4, 4 } });
    // The sign picks the kind and the size gives the count: -3 becomes three flats and 2 two
    // sharps. The last measure returns to 0 after a key with accidentals.
    conversion.source.m.part->GetSystemAt(0)->SetKeySignature(1, -3, 0);
    conversion.source.m.part->GetSystemAt(1)->SetKeySignature(1, 2, 0);
    conversion.source.m.part->GetSystemAt(2)->SetKeySignature(1, 0, 0);
    ASSERT_TRUE(conversion.Convert());
    struct Expected {
        int count;
        int kind;
    };
    const Expected expected[] = { { 3, CKeySignatureChunk::kFlats }, { 2, CKeySignatureChunk::kSharps }, { 0, 0 } };
    for (int column = 0; column < 3; ++column) {
        const CKeySignatureChunk* key = conversion.At(0, column)->GetKeySignature();
        // A missing chunk counts as 0, so the last measure may have either no key signature or one
        // without accidentals. The kind is compared just where there are accidentals to have one.
        EXPECT_EQ(key != nullptr ? key->GetCount() : 0, expected[column].count) << column;
        if (expected[column].count != 0) {
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->GetAccidentalKind(), expected[column].kind) << column;
        }
    }
}

TEST(MidiToScoreConverterTest, TimeSignaturesPerColumnAndTheFinalBarline)
{
    // Both measures are 360 ticks long, three quarters or six eighths, so the columns can be told
    // apart by their signatures but not by their length.
    ConversionScene conversion({ { 3, 4 }, { 6, 8 } });
    conversion.source.Note(0, 0, 360, 67);
    conversion.source.Note(1, 0, 360, 67);
    ASSERT_TRUE(conversion.Convert());
    ASSERT_EQ(conversion.Grid()->GetSystemCount(), 2);
    const std::pair<int, int> signatures[] = { { 3, 4 }, { 6, 8 } };
    for (int column = 0; column < 2; ++column) {
        const auto* signature =
            dynamic_cast<const CTimeSignatureChunk*>(conversion.Grid()->GetSystem(column)->GetTimeSignature());
        ASSERT_NE(signature, nullptr) << column;
        EXPECT_EQ(signature->GetNumerator(), signatures[column].first) << column;
        EXPECT_EQ(signature->GetDenominator(), signatures[column].second) << column;
    }
    EXPECT_NE(conversion.Grid()->GetSystem(0)->GetRightBarline()->GetParam(0), 3);
    EXPECT_EQ(conversion.Grid()->GetSystem(1)->GetRightBarline()->GetParam(0), 3) << "the final barline";
    // The text leaves out dots, so code 3 alone stands for the dotted half.
    EXPECT_EQ(Stems(*conversion.At(0, 0)), std::vector<std::string>{ "3@0" }) << "a dotted half fills 3/4";
}

TEST(MidiToScoreConverterTest, NotesTiesAndTripletsAreWritten)
{
    ConversionScene conversion({ { 4, 4 }, { 4, 4 } });
    // Three notes of 40 ticks fill one quarter of 120, which makes them eighth triplets. The rest
    // that follows up to tick 360 does not appear among the stems.
    conversion.source.Note(0, 0, 40, 72);
    conversion.source.Note(0, 40, 40, 74);
    conversion.source.Note(0, 80, 40, 76);
    // From 360 to 600 the note passes the barline at 480, so it is written as two quarters of 120
    // ticks, one in each measure.
    conversion.source.Note(0, 360, 240, 79);
    ASSERT_TRUE(conversion.Convert());
    const int quarter = 43008;
    const std::vector<std::string> first = Stems(*conversion.At(0, 0));
    ASSERT_EQ(first.size(), 4U);
    EXPECT_EQ(first[0], "5@0[3]") << "eighth triplets";
    EXPECT_EQ(first[3], "4@" + std::to_string(3 * quarter) + "~") << "a quarter tied over the barline";
    // The second piece ends the chain, so it carries no tie mark.
    EXPECT_EQ(Stems(*conversion.At(0, 1)), std::vector<std::string>{ "4@0" });
}

TEST(MidiToScoreConverterTest, FirstTempoIsTheDefaultAndLaterOnesBecomeMarks)
{
    ConversionScene conversion({ { 4, 4 }, { 4, 4 } });
    CMidiMeasure& conductor = conversion.source.Measure(0, 0);
    // 600000 microseconds a quarter are 60000000 / 600000 = 100 quarters a minute, the default
    // tempo expected below.
    auto* first = new CMidiTempo(conversion.source.m.model.NewId(), 600000);
    conductor.AddEvent(*first);
    auto* broken = new CMidiTempo(conversion.source.m.model.NewId(), 0);
    // The later tempo stands at tick 240 of a 480 tick measure. Measure positions span 0x8000, so
    // its mark belongs at 0x4000.
    broken->SetTimes(240, 240);
    conversion.source.Measure(1, 0).AddEvent(*broken);
    conversion.source.Note(0, 0, 480, 67);
    conversion.source.Note(1, 0, 480, 67);
    ASSERT_TRUE(conversion.Convert());
    int unit = 0;
    int dots = 0;
    int bpm = 0;
    conversion.score.GetDefaultTempo(unit, dots, bpm);
    EXPECT_EQ(unit, 4);
    EXPECT_EQ(bpm, 100);

    std::vector<const CTempoMarkChunk*> marks;
    for (const CScoreObject* object : conversion.At(0, 1)->GetChunks()) {
        if (const auto* mark = dynamic_cast<const CTempoMarkChunk*>(object))
            marks.push_back(mark);
    }
    // Stops the test here if the mark is missing, since the lines below read the first entry.
    ASSERT_EQ(marks.size(), 1U);
    marks[0]->GetTempoMark(unit, dots, bpm);
    EXPECT_EQ(bpm, 120) << "a tempo of no length plays the default tempo";
    EXPECT_EQ(marks[0]->GetPosition(), 0x4000) << "half way through the measure";
    EXPECT_FALSE(marks[0]->IsVisible());
}

TEST(MidiToScoreConverterTest, MeasuresPerLineGiveEqualWidths)
{
    ConversionScene conversion({ { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 } });
    // Pitches and lengths differ from column to column, the lengths running 120, 240, 360, 480,
    // 120, 240, so equal widths do not come from equal contents.
    const int pitches[] = { 60, 62, 64, 65, 67, 69 };
    for (int system = 0; system < 6; ++system)
        conversion.source.Note(system, 0, 120 * (system % 4 + 1), pitches[system]);
    ASSERT_TRUE(conversion.Convert(3));
    const CSystemManager* grid = conversion.Grid();
    ASSERT_EQ(grid->GetSystemCount(), 6);
    for (int line = 0; line < 2; ++line) {
        // Columns 0 to 2 and 3 to 5 form the two lines. Each is measured against its own first
        // column, and the lines are not compared with each other.
        const int width = grid->GetSystem(line * 3)->GetWidth();
        EXPECT_GT(width, 0);
        for (int column = line * 3 + 1; column < line * 3 + 3; ++column)
            EXPECT_EQ(grid->GetSystem(column)->GetWidth(), width) << column;
    }
}

TEST(MidiToScoreConverterTest, CancelledHalfwayLeavesTheSourceAsItWas)
{
    ConversionScene conversion({ { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 } }, 2);
    for (int system = 0; system < 4; ++system) {
        // The two notes overlap from tick 120 to 240, so this track needs more than one voice,
        // while track 2 holds a single long note.
        conversion.source.Note(system, 0, 240, 60 + system);
        conversion.source.Note(system, 120, 240, 64 + system);
        conversion.source.Note(system, 0, 480, 40, 2);
    }
    // Voices as the assignment gives them, so that only a change the
    // conversion must not make shows.
    CVoiceGroupTable groups;
    for (int track = 1; track <= 2; ++track)
        conversion.source.Track(track).AssignVoices(groups);
    // Taken after the voices are assigned, or the assignment itself would show up as a difference.
    const std::string before = test::DumpMidiModel(conversion.source.m.model, true);

    EXPECT_FALSE(conversion.Convert(0, 2));
    EXPECT_TRUE(conversion.balanced) << "every range opened is closed";
    EXPECT_EQ(test::DumpMidiModel(conversion.source.m.model, true), before);
    for (int system = 0; system < 4; ++system) {
        // The head pointers are checked on the notes themselves, apart from the text dump.
        for (const CMidiTrackEvent* event : conversion.source.Measure(system).GetEvents()) {
            if (const auto* note = dynamic_cast<const CMidiNote*>(event)) {
                EXPECT_EQ(note->GetFirstHead(), nullptr) << "no pointers into the unfinished score";
            }
        }
    }
}

// A format 1 file: a conductor track (tempo 100, 4/4, one sharp), a melody
// of eighth triplets and a note tied over the barline, and a bass.
std::vector<BYTE> TwoTrackFile()
{
    using test::ByteBuilder;
    ByteBuilder conductor;
    // The three data bytes 09 27 C0 read as 600000 microseconds a quarter, which is tempo 100.
    conductor.U8(0).U8(0xFF).U8(0x51).U8(3).U8(0x09).U8(0x27).U8(0xC0);
    conductor.U8(0).U8(0xFF).U8(0x58).U8(4).U8(4).U8(2).U8(24).U8(8);
    conductor.U8(0).U8(0xFF).U8(0x59).U8(2).U8(1).U8(0);
    // The end stands at 3840 ticks, two 4/4 measures of 1920 at 480 ticks a quarter.
    conductor.VarLen(3840).U8(0xFF).U8(0x2F).U8(0);
    ByteBuilder melody;
    melody.U8(0).U8(0xFF).U8(0x03).U8(6).Text("Melody");
    const int pitches[] = { 72, 74, 76 };
    // Each note lasts 160 ticks, a third of a quarter, and the next starts at once, so the three
    // end at tick 480.
    for (int pitch : pitches)
        melody.U8(0).U8(0x90).U8(static_cast<unsigned>(pitch)).U8(90).VarLen(160).U8(0x80).U8(static_cast<unsigned>(pitch)).U8(0);
    // The rest of 960 leads from 480 to 1440, the fourth quarter. The note then lasts to 2400,
    // with 480 ticks on either side of the barline at 1920, and the closing 1440 bring the track
    // to 3840 as well.
    melody.VarLen(960).U8(0x90).U8(79).U8(90).VarLen(960).U8(0x80).U8(79).U8(0);
    melody.VarLen(1440).U8(0xFF).U8(0x2F).U8(0);
    ByteBuilder bass;
    // Two whole notes on the second channel, each filling one measure.
    bass.U8(0).U8(0x91).U8(43).U8(80).VarLen(1920).U8(0x81).U8(43).U8(0);
    bass.U8(0).U8(0x91).U8(38).U8(80).VarLen(1920).U8(0x81).U8(38).U8(0);
    bass.U8(0).U8(0xFF).U8(0x2F).U8(0);
    return test::MidiFile(1, 480, { test::TrackChunk(conductor), test::TrackChunk(melody), test::TrackChunk(bass) });
}

TEST(MidiToScoreConverterTest, StandardMidiFileConvertsEndToEnd)
{
    test::ReadMidiModel read;
    ASSERT_TRUE(read.Read(TwoTrackFile())) << read.error;
    read.model.SplitTracksByChannel(true);
    test::FakeScoreDocument document;
    CScore score;
    document.score = &score;
    score.SetDocument(&document);
    {
        // The inner block ends the converter's life before the score is examined, saved and
        // loaded.
        CMidiToScoreConverter converter(read.model);
        test::FakeProgress progress(-1);
        ASSERT_TRUE(converter.ConvertModel(score, &document, progress));
    }
    ASSERT_EQ(score.GetPartCount(), 1);
    const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
    ASSERT_EQ(grid->GetStaffCount(), 2);
    // The tracks end at the second barline: no column of rests after it.
    ASSERT_EQ(grid->GetSystemCount(), 2);
    EXPECT_EQ(grid->GetStaff(0)->GetOwnName(), CString("Melody"));
    const CMeasure* melody = grid->GetSystem(0)->GetMeasure(0);
    const std::vector<std::string> first = Stems(*melody);
    ASSERT_EQ(first.size(), 4U);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(first[static_cast<std::size_t>(index)].substr(0, 2), "5@") << index;
    EXPECT_NE(first[0].find("[3]"), std::string::npos) << "eighth triplets";
    EXPECT_EQ(first[3], "4@" + std::to_string(3 * 43008) + "~") << "a quarter tied over the barline";
    const std::vector<std::string> second = Stems(*grid->GetSystem(1)->GetMeasure(0));
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second[0], "4@0");
    // The bass notes 43 and 38 lie well below 60, so the second staff opens in bass.
    EXPECT_EQ(StartClefOf(*grid->GetSystem(0)->GetMeasure(1)), CClefChunk::kBass);
    // The key was written in the conductor track, which has no staff of its own, and is read here
    // from the melody's measure.
    const CKeySignatureChunk* key = melody->GetKeySignature();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetCount(), 1);
    int unit = 0;
    int dots = 0;
    int bpm = 0;
    score.GetDefaultTempo(unit, dots, bpm);
    EXPECT_EQ(bpm, 100);
    test::ExpectScoreReloads(score, "converted file");
}

TEST(MidiToScoreConverterTest, OneConverterIsCurrentAtATime)
{
    test::MidiOnlyModel source({ { 4, 4 } });
    EXPECT_EQ(CMidiToScoreConverter::GetCurrent(), nullptr);
    {
        CMidiToScoreConverter first(source.model);
        EXPECT_EQ(CMidiToScoreConverter::GetCurrent(), &first);
        {
            CMidiToScoreConverter second(source.model);
            EXPECT_EQ(CMidiToScoreConverter::GetCurrent(), &second);
        }
        // The inner converter leaves null behind when it goes, not the outer one, although that is
        // still alive. Code that asks for the current converter must therefore cope with null.
        EXPECT_EQ(CMidiToScoreConverter::GetCurrent(), nullptr);
    }
    EXPECT_EQ(CMidiToScoreConverter::GetCurrent(), nullptr);
}

} // namespace
} // namespace ov
