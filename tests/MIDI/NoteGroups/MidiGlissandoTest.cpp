// The glissando group on real MIDI notes: the start note cut short and
// every semitone strictly between the two pitches once, in equal slices up
// to the end note's onset, velocities stepping toward the end note's;
// slices over a barline, reuse of the generated notes, the score's
// glissando playing as it is made, deleted and undone, and a trill on the
// start note.

#include "MIDI/NoteGroups/MidiGlissando.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Spans/GlissChunkData.h"
#include "Score/Spans/TrillChunkData.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;

constexpr int kQuarter = CDurationChunk::kQuarterTicks;
// Staff positions under the treble clef (E4 = 64 at the bottom line).
constexpr int kF4 = MidiScoreGrid::kE4 + 1;
constexpr int kA4 = MidiScoreGrid::kE4 + 3;
constexpr int kE5 = MidiScoreGrid::kE4 + 7;
constexpr int kB5 = MidiScoreGrid::kE4 + 11;

struct Slice {
    LONG tick; // absolute
    LONG duration;
    int pitch;
    int velocity;
    bool operator==(const Slice& other) const
    {
        return tick == other.tick && duration == other.duration && pitch == other.pitch && velocity == other.velocity;
    }
};

std::ostream& operator<<(std::ostream& out, const Slice& slice)
{
    return out << "{" << slice.tick << ", " << slice.duration << ", " << slice.pitch << ", " << slice.velocity << "}";
}

// The note and the notes generated behind it.
std::vector<Slice> Slide(const CMidiNote& note)
{
    std::vector<Slice> played;
    for (const CMidiNote* piece = &note; piece != nullptr && played.size() < 64; piece = piece->GetNextPiece())
        played.push_back({ piece->GetAbsoluteTime(), piece->GetTiedDuration(0), piece->GetPitch(), piece->GetVelocity() });
    return played;
}

// A quarter head at the staff position, in the column at the offset (in
// score units), with the velocity.
CNoteChunk* Quarter(MidiScoreGrid& score, int column, int offset, int position, int velocity = 85)
{
    CStemChunk* stem = score.Chord(column, 0x1000 + offset / 16, { position });
    CNoteChunk* head = MidiScoreGrid::Head(stem);
    if (head == nullptr)
        return nullptr;
    stem->GetVerticalEvent()->SetTimeOffset(offset);
    head->SetVelocityRaw(velocity);
    score.model.RefreshMeasure(*score.Measure(column));
    return head;
}

CGlissChunkData* Glissando(MidiScoreGrid& score, CNoteChunk& start, CNoteChunk& end, COperationRecorder& recorder)
{
    return CreateGlissandoSpan(recorder, *score.Measure(0)->GetStaff(), score.NewId(), start, end);
}

TEST(MidiGlissandoTest, SlidesThroughTheSemitonesBetween)
{
    struct Case {
        const char* name;
        int startPosition;
        int startVelocity;
        int endPosition;
        int endVelocity;
        int endOffset; // score units after the start note
        std::vector<Slice> played;
    };
    const Case cases[] = {
        { "a whole tone", MidiScoreGrid::kG4, 85, kA4, 85, kQuarter, { { 0, 60, 67, 85 }, { 60, 60, 68, 85 } } },
        { "adjacent semitones", MidiScoreGrid::kE4, 85, kF4, 85, kQuarter, { { 0, 120, 64, 85 } } },
        { "a minor third to a note on beat 2 and a half",
          MidiScoreGrid::kE4,
          85,
          MidiScoreGrid::kG4,
          85,
          kQuarter * 3 / 4,
          { { 0, 30, 64, 85 }, { 30, 30, 65, 85 }, { 60, 30, 66, 85 } } },
        { "an octave up, velocities stepping",
          MidiScoreGrid::kE4,
          40,
          kE5,
          100,
          kQuarter,
          { { 0, 10, 64, 40 },
            { 10, 10, 65, 40 },
            { 20, 10, 66, 45 },
            { 30, 10, 67, 50 },
            { 40, 10, 68, 55 },
            { 50, 10, 69, 60 },
            { 60, 10, 70, 65 },
            { 70, 10, 71, 70 },
            { 80, 10, 72, 75 },
            { 90, 10, 73, 80 },
            { 100, 10, 74, 85 },
            { 110, 10, 75, 90 } } },
        { "an octave down", kE5, 85, MidiScoreGrid::kE4, 85, kQuarter, {} },
        { "slices rounded: a fifth over a quarter",
          MidiScoreGrid::kE4,
          85,
          MidiScoreGrid::kB4,
          85,
          kQuarter,
          { { 0, 18, 64, 85 },
            { 18, 17, 65, 85 },
            { 35, 17, 66, 85 },
            { 52, 17, 67, 85 },
            { 69, 18, 68, 85 },
            { 87, 17, 69, 85 },
            { 104, 17, 70, 85 } } },
        // 19 semitones in 10 ticks: slices that round to nothing are left
        // out.
        { "more semitones than ticks",
          MidiScoreGrid::kE4,
          85,
          kB5,
          85,
          kQuarter / 12,
          { { 0, 1, 64, 85 },
            { 1, 1, 65, 85 },
            { 2, 1, 67, 85 },
            { 3, 1, 69, 85 },
            { 4, 1, 71, 85 },
            { 5, 1, 73, 85 },
            { 6, 1, 75, 85 },
            { 7, 1, 77, 85 },
            { 8, 1, 79, 85 },
            { 9, 1, 81, 85 } } },
    };
    for (const Case& test : cases) {
        MidiScoreGrid score(1);
        CNoteChunk* start = Quarter(score, 0, 0, test.startPosition, test.startVelocity);
        CNoteChunk* end = Quarter(score, 0, test.endOffset, test.endPosition, test.endVelocity);
        ASSERT_TRUE(start != nullptr && end != nullptr) << test.name;
        ASSERT_NE(Glissando(score, *start, *end, score.direct), nullptr) << test.name;
        const CMidiNote* first = MidiScoreGrid::MidiNoteOf(*start);
        const CMidiNote* last = MidiScoreGrid::MidiNoteOf(*end);
        ASSERT_TRUE(first != nullptr && last != nullptr) << test.name;
        std::vector<Slice> expected = test.played;
        if (expected.empty()) {
            // Down an octave: the same slices as up, pitches mirrored.
            for (int step = 0; step < 12; ++step)
                expected.push_back({ step * 10, 10, 76 - step, 85 });
        }
        EXPECT_EQ(Slide(*first), expected) << test.name;
        EXPECT_EQ(first->GetSecondDuration(), 120) << test.name << ": the notated length stays";
        EXPECT_EQ(last->GetDuration(), 120) << test.name << ": the end note plays as notated";
        EXPECT_EQ(score.NoteEventCount(0), 2 * (static_cast<int>(expected.size()) + 1)) << test.name;

        score.model.RefreshMeasure(*score.Measure(0));
        EXPECT_EQ(Slide(*first), expected) << test.name << ": performed again";
        EXPECT_EQ(score.NoteEventCount(0), 2 * (static_cast<int>(expected.size()) + 1)) << test.name;
    }
}

// The end note starts another glissando: the slide ends half the end note
// earlier. An end note that slides on by more than the time between leaves
// no time.
TEST(MidiGlissandoTest, AnEndNoteThatSlidesOnIsReachedEarlier)
{
    MidiScoreGrid score(1);
    CNoteChunk* start = Quarter(score, 0, 0, MidiScoreGrid::kE4);
    CNoteChunk* middle = Quarter(score, 0, kQuarter, MidiScoreGrid::kB4);
    CNoteChunk* end = Quarter(score, 0, 2 * kQuarter, MidiScoreGrid::kE4);
    ASSERT_TRUE(start != nullptr && middle != nullptr && end != nullptr);
    ASSERT_NE(Glissando(score, *start, *middle, score.direct), nullptr);
    ASSERT_NE(Glissando(score, *middle, *end, score.direct), nullptr);
    score.model.RefreshMeasure(*score.Measure(0));
    // 120 - 60 ticks over 7 semitones up; 120 ticks over 7 down from the
    // middle.
    const std::vector<Slice> up = Slide(*MidiScoreGrid::MidiNoteOf(*start));
    ASSERT_EQ(up.size(), 7u);
    EXPECT_EQ(up.front(), (Slice{ 0, 9, 64, 85 }));
    EXPECT_EQ(up.back(), (Slice{ 52, 8, 70, 85 }));
    const std::vector<Slice> down = Slide(*MidiScoreGrid::MidiNoteOf(*middle));
    ASSERT_EQ(down.size(), 7u);
    EXPECT_EQ(down.front(), (Slice{ 120, 18, 71, 85 }));
    EXPECT_EQ(down.back(), (Slice{ 224, 17, 65, 85 }));

    // A whole note after a quarter slides on to the next measure: half of
    // it reaches back before the quarter.
    MidiScoreGrid other(2);
    CNoteChunk* quarter = Quarter(other, 0, 0, MidiScoreGrid::kE4);
    CNoteChunk* whole = MidiScoreGrid::Head(other.Chord(0, 0x2000, { MidiScoreGrid::kB4 }, 2));
    CNoteChunk* next = Quarter(other, 1, 0, MidiScoreGrid::kE4);
    ASSERT_TRUE(quarter != nullptr && whole != nullptr && next != nullptr);
    ASSERT_NE(Glissando(other, *quarter, *whole, other.direct), nullptr);
    ASSERT_NE(Glissando(other, *whole, *next, other.direct), nullptr);
    other.model.RefreshMeasure(*other.Measure(0));
    EXPECT_EQ(Slide(*MidiScoreGrid::MidiNoteOf(*quarter)), (std::vector<Slice>{ { 0, 120, 64, 85 } }))
        << "no time left: the start note plays plain";
    EXPECT_EQ(Slide(*MidiScoreGrid::MidiNoteOf(*whole)).size(), 7u);
}

// Slices past the barline carry tied pieces that are the group's; playing
// again with fewer semitones destroys the surplus with its pieces, with
// more it reuses every old note first.
TEST(MidiGlissandoTest, SlicesOverTheBarlineAreReusedAndTrimmed)
{
    MidiScoreGrid score(2);
    CNoteChunk* start = Quarter(score, 0, 3 * kQuarter, MidiScoreGrid::kE4);
    CNoteChunk* end = Quarter(score, 1, kQuarter, MidiScoreGrid::kB4);
    ASSERT_TRUE(start != nullptr && end != nullptr);
    CGlissChunkData* glissando = Glissando(score, *start, *end, score.direct);
    ASSERT_NE(glissando, nullptr);
    const CMidiNote* first = MidiScoreGrid::MidiNoteOf(*start);
    const auto* group = dynamic_cast<const CMidiGlissando*>(first->GetNoteGroups().front());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetStartTime(), 360);

    // 240 ticks over 7 semitones from tick 360; the slice of 67 crosses the
    // barline at 480.
    const std::vector<Slice> fifth{ { 360, 35, 64, 85 }, { 395, 34, 65, 85 }, { 429, 35, 66, 85 },
                                    { 464, 34, 67, 85 }, { 498, 34, 68, 85 }, { 532, 34, 69, 85 },
                                    { 566, 35, 70, 85 } };
    EXPECT_EQ(Slide(*first), fifth);
    const CMidiNote* crossing = group->GetAddedNotes().Get().front()->GetNextPiece()->GetNextPiece();
    ASSERT_NE(crossing->GetNextTie(), nullptr);
    const CMidiNote* piece = crossing->GetNextTie();
    EXPECT_EQ(piece->GetMeasure(), score.MidiMeasure(1));
    EXPECT_EQ(piece->GetGeneratingGroup(), group);
    EXPECT_EQ(piece->GetPitch(), 67);
    EXPECT_EQ(score.NoteEventCount(1), 2 * 5) << "three slices, the tied piece and the end note";
    std::vector<LONG> ids;
    for (const CMidiNote* note : group->GetAddedNotes().Get())
        ids.push_back(note->GetId());
    ASSERT_EQ(ids.size(), 6u);

    // Played again from the end note's measure: the same notes.
    score.model.RefreshMeasure(*score.Measure(1));
    EXPECT_EQ(Slide(*first), fifth);
    EXPECT_EQ(score.NoteEventCount(0), 2 * 4 - 1) << "the crossing slice's note-off lies past the barline";
    EXPECT_EQ(score.NoteEventCount(1), 2 * 5);

    // A minor third: two slices, the rest go with the tied piece.
    end->SetPositionRaw(MidiScoreGrid::kG4);
    score.model.RefreshMeasure(*score.Measure(1));
    EXPECT_EQ(Slide(*first), (std::vector<Slice>{ { 360, 80, 64, 85 }, { 440, 80, 65, 85 }, { 520, 80, 66, 85 } }));
    ASSERT_EQ(group->GetAddedNotes().Get().size(), 2u);
    EXPECT_EQ(group->GetAddedNotes().Get().front()->GetId(), ids[0]);
    EXPECT_EQ(score.NoteEventCount(1), 2 * 3) << "the tied piece of 65 and the slice of 66, the end note";
    EXPECT_EQ(score.CountNoteOffs(), 4);

    // An octave: the two old notes first, then new ones.
    end->SetPositionRaw(kE5);
    score.model.RefreshMeasure(*score.Measure(1));
    ASSERT_EQ(group->GetAddedNotes().Get().size(), 11u);
    EXPECT_EQ(group->GetAddedNotes().Get().front()->GetId(), ids[0]);
    EXPECT_EQ((*std::next(group->GetAddedNotes().Get().begin()))->GetId(), ids[1]);
    EXPECT_EQ(Slide(*first).back(), (Slice{ 580, 20, 75, 85 }));
    EXPECT_EQ(score.CountNoteOffs(), 13);
}

// Made in the score, the glissando plays at once; deleting it takes its
// notes away, Undo brings them back, and no group is left behind.
TEST(MidiGlissandoTest, AGlissandoOfTheScorePlaysAndGoesWithItsDeletion)
{
    MidiScoreGrid score(1);
    CNoteChunk* start = Quarter(score, 0, 0, MidiScoreGrid::kE4);
    CNoteChunk* end = Quarter(score, 0, kQuarter, MidiScoreGrid::kG4);
    ASSERT_TRUE(start != nullptr && end != nullptr);
    score.recorder.Begin(CGlissChunkData::kInsertGlissandoStep);
    CGlissChunkData* glissando = Glissando(score, *start, *end, score.recorder);
    score.recorder.End();
    ASSERT_NE(glissando, nullptr);
    CMidiNote* first = MidiScoreGrid::MidiNoteOf(*start);
    EXPECT_EQ(Slide(*first).size(), 3u) << "made";
    EXPECT_EQ(score.NoteEventCount(0), 2 * 4);

    ASSERT_TRUE(glissando->Delete(score.recorder, 0));
    EXPECT_EQ(Slide(*first), (std::vector<Slice>{ { 0, 120, 64, 85 } })) << "deleted";
    EXPECT_EQ(score.NoteEventCount(0), 2 * 2);
    EXPECT_TRUE(first->GetNoteGroups().empty());
    EXPECT_TRUE(score.MidiMeasure(0)->GetNoteGroups().empty());
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Slide(*first).size(), 3u) << "undone";
    EXPECT_EQ(score.NoteEventCount(0), 2 * 4);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Slide(*first).size(), 1u) << "redone";
    EXPECT_EQ(score.NoteEventCount(0), 2 * 2);
    EXPECT_TRUE(score.MidiMeasure(0)->GetNoteGroups().empty());
}

// A glissando plays after another ornament joined its start note: a
// trill on the start note joined first, the glissando slides from the
// note's first slice and the trill plays in that slice. A glissando that
// joined first keeps the trill from the note.
TEST(MidiGlissandoTest, GlissandoThenTrillBothPlayWhenTheTrillJoinedFirst)
{
    for (const bool trillFirst : { true, false }) {
        MidiScoreGrid score(1);
        CNoteChunk* start = Quarter(score, 0, 0, MidiScoreGrid::kE4);
        CNoteChunk* end = Quarter(score, 0, kQuarter, MidiScoreGrid::kG4);
        ASSERT_TRUE(start != nullptr && end != nullptr);
        CTrillChunkData* trill = nullptr;
        const auto addTrill = [&] {
            trill = CTrillChunkData::Create(score.direct, *score.Measure(0), 0x0FFF, *score.Measure(0), 0x1001);
            ASSERT_NE(trill, nullptr);
            trill->SetTrillValue(8);
        };
        if (trillFirst)
            addTrill();
        ASSERT_NE(Glissando(score, *start, *end, score.direct), nullptr);
        if (!trillFirst)
            addTrill();
        score.model.RefreshMeasure(*score.Measure(0));
        const CMidiNote* first = MidiScoreGrid::MidiNoteOf(*start);
        ASSERT_EQ(first->GetNoteGroups().size(), 2u) << trillFirst;

        std::vector<Slice> notes;
        for (const CMidiTrackEvent* event : score.MidiMeasure(0)->GetEvents()) {
            const auto* note = dynamic_cast<const CMidiNote*>(event);
            if (note != nullptr && event->GetStatus() == CMidiTrackEvent::kNoteOn)
                notes.push_back({ note->GetAbsoluteTime(), note->GetDuration(), note->GetPitch(), note->GetVelocity() });
        }
        if (trillFirst) {
            // The first slice of 40 ticks trilled at speed 8 (4 notes of 10
            // with F4 above), then the slices of 65 and 66, then the end
            // note.
            EXPECT_EQ(notes, (std::vector<Slice>{ { 0, 10, 64, 85 },
                                                  { 10, 10, 65, 85 },
                                                  { 20, 10, 64, 85 },
                                                  { 30, 10, 65, 85 },
                                                  { 40, 40, 65, 85 },
                                                  { 80, 40, 66, 85 },
                                                  { 120, 120, 67, 85 } }));
        } else {
            EXPECT_EQ(notes, (std::vector<Slice>{
                                 { 0, 40, 64, 85 }, { 40, 40, 65, 85 }, { 80, 40, 66, 85 }, { 120, 120, 67, 85 } }));
        }
    }
}

} // namespace
} // namespace ov
