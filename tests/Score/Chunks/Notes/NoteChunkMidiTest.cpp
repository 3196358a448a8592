// Note heads and their MIDI notes in a real MIDI model: a head inserted in a
// measure that has its MIDI measure gets its MIDI note, which follows the
// head's pitch and velocity and goes with the head (undo and redo too) and,
// tied, sounds the chain's first head; the cached pitch taken from the MIDI
// note; the dragged head re-pitching its MIDI note and sounding the
// preview; a tablature note's MIDI note.

#include "Score/Chunks/Notes/NoteChunk.h"

#include "MIDI/MidiModelPlayback.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/MidiGridTestSupport.h"
#include "Score/Chunks/NoteTieTestSupport.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/ScoreTestSupport.h"

#include "NotImplementedMode.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ov {
namespace {

// Selector part of a head position, meaning the staff the head stands on. The low 16 bits of a
// position hold the step, so a full position is the two ORed together.
constexpr int kMidiOwn = CNoteChunk::kOwnStaff;
// Step 0x8000 is the bottom line, which is E4 under a treble clef, and one unit is one diatonic
// step: 0x8002 is G4 and 0x8003 is A4. Accidentals are kept apart from the position.
constexpr int kMidiE4 = kMidiOwn | 0x8000;
constexpr int kMidiG4 = kMidiOwn | 0x8002;
constexpr int kMidiA4 = kMidiOwn | 0x8003;

using test::NoteTieStandIn;

// Columns and stems in the two-measure staff with MIDI measures.
struct NoteChunkMidiScore : test::MidiMeasureGrid {
    // Here column is the index of the measure in the first staff, and position is the place inside
    // that measure. The event gets its position before the measure takes it. EXPECT is used
    // because the ASSERT macros do not compile in a function that returns a value.
    CVerticalEventChunk* Column(int column, int position)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(position);
        EXPECT_TRUE(grid.At(0, column)->AddChunk(*event));
        return event;
    }
    CStemChunk* Stem(CVerticalEventChunk& event)
    {
        // The cast gives null both when Insert returns null and when it returns another kind of
        // chunk, so callers test the result before they use it.
        return dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, event, -1, 4));
    }
};

// The program's playback while a test runs: it only notes the pitch of
// every preview it is asked to sound.
class PreviewRecorder final : public IMidiModelPlayback {
public:
    // Registers the object through the reference that GetMidiModelPlayback returns, so preview
    // calls made through it arrive here for the whole lifetime of the recorder.
    PreviewRecorder() { GetMidiModelPlayback() = this; }
    // Leaves no playback registered instead of restoring an earlier one, so two recorders must not
    // be nested.
    ~PreviewRecorder() { GetMidiModelPlayback() = nullptr; }
    // A copy would clear the registration in its destructor while the first object was still in
    // use.
    PreviewRecorder(const PreviewRecorder&) = delete;
    PreviewRecorder& operator=(const PreviewRecorder&) = delete;

    void Play(CMidi& /*model*/, bool /*scrub*/) override {}
    void ActivateTransport(CMidi& /*model*/) override {}
    void Stop(CMidi& /*model*/) override {}
    void StopPlayback(CMidi& /*model*/) override {}
    void Rewind(CMidi& /*model*/) override {}
    void DetachTransport(CMidi& /*model*/) override {}
    bool IsPlaying(const CMidi& /*model*/) const override { return false; }
    bool IsPaused(const CMidi& /*model*/) const override { return false; }
    bool IsScrubbing(const CMidi& /*model*/) const override { return false; }
    bool HasTransport(const CMidi& /*model*/) const override { return false; }
    int GetTransportPosition(const CMidi& /*model*/) const override { return 0; }
    void Locate(CMidi& /*model*/, int /*tick*/) override {}
    void ScrubTo(CMidi& /*model*/, int /*tick*/) override {}
    void TrackInserted(CMidi& /*model*/, CMidiTrack& /*track*/) override {}
    void TrackRemoved(CMidi& /*model*/, CMidiTrack& /*track*/) override {}
    void ForgetEvent(CMidi& /*model*/, CMidiTrackEvent& /*event*/) override {}
    // Keeps the pitch alone; the duration and the instrument are dropped, so tests can say nothing
    // about them.
    void PlayPreview(CMidi& /*model*/, int pitch, LONG /*duration*/, CMidiInstrument* /*instrument*/) override
    {
        pitches.push_back(pitch);
    }

    // Pitches in the order they were asked for. A test that checks one action at a time has to
    // clear the list before it.
    std::vector<int> pitches;
};

TEST(NoteChunkTest, TheMidiNoteFollowsTheHeadsPitchAndVelocity)
{
    NoteChunkMidiScore score;
    CStemChunk* stem = score.Stem(*score.Column(0, 0x1000));
    ASSERT_NE(stem, nullptr);
    CNoteChunk* head = CNoteChunk::Insert(score.direct, *stem, kMidiG4);
    ASSERT_NE(head, nullptr);
    // This pointer is held through all the steps below, so the test relies on edits changing this
    // MIDI note in place and not replacing it.
    CMidiNote* note = score.NoteOf(head);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetScoreObject(), head) << "linked both ways";
    EXPECT_EQ(note->GetMeasure(), score.MidiMeasure(0));

    // One edit with the pitch expected afterwards, on the MIDI note and in the head's cache.
    struct Step {
        const char* what;
        std::function<void()> edit;
        int pitch;
        int cached;
    };
    // The steps build on one another and must stay in this order. G4 is 67 and the sharp makes 68;
    // A4 is 69, which with the kept sharp gives 70, and the natural brings it to 69. Pitch 61
    // becomes a D with a flat, and that flat carried to E4 (64) gives 63.
    const Step steps[] = {
        { "inserted at G4", [] {}, 67, 67 },
        { "sharp", [&] { head->SetAccidental(score.direct, CNoteChunk::kSharp); }, 68, 68 },
        { "moved to A4 keeping the sharp", [&] { head->SetPosition(score.direct, kMidiA4, false); }, 70, 70 },
        { "natural", [&] { head->SetAccidental(score.direct, CNoteChunk::kNatural); }, 69, 69 },
        { "re-pitched to 61, spelled D flat", [&] { head->SetPitch(61, score.direct); }, 61, 61 },
        { "moved to E4 alone, keeping the flat", [&] { head->SetPosition(score.direct, kMidiE4, true); }, 63, 63 },
    };
    for (const Step& step : steps) {
        step.edit();
        EXPECT_EQ(note->GetPitch(), step.pitch) << step.what;
        EXPECT_EQ(head->GetCachedMidiPitch(), step.cached) << step.what;
    }

    // One velocity set on the head reaches both the velocity and the release velocity of the MIDI
    // note.
    head->SetVelocity(score.direct, 100);
    EXPECT_EQ(note->GetVelocity(), 100);
    EXPECT_EQ(note->GetReleaseVelocity(), 100);
    // 300 is above both limits: the head stops at 255 and the MIDI note at 127, the highest value
    // a MIDI data byte can hold.
    head->SetVelocity(score.direct, 300);
    EXPECT_EQ(note->GetVelocity(), 127) << "clamped by the model; the head keeps 255";
    EXPECT_EQ(head->GetVelocity(), 255);
}

TEST(NoteChunkTest, ATiedHeadsMidiNoteSoundsTheChainsFirstHead)
{
    NoteChunkMidiScore score;
    // The first stem is late in measure 0 and the second early in measure 1, so the tie made below
    // crosses a barline.
    CStemChunk* first = score.Stem(*score.Column(0, 0x6000));
    CStemChunk* second = score.Stem(*score.Column(1, 0x1000));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    CNoteChunk* from = CNoteChunk::Insert(score.direct, *first, kMidiG4);
    CNoteChunk* to = CNoteChunk::Insert(score.direct, *second, kMidiG4);
    ASSERT_TRUE(from != nullptr && to != nullptr);
    // The tie is made after both heads exist, and as the last local it is destroyed before the
    // score that holds them.
    NoteTieStandIn tie(*from, *to);
    // The continuation across the barline takes the sharp of the chain.
    from->SetAccidental(score.direct, CNoteChunk::kSharp);
    // The sharp was set on the first head alone. G4 is 67, so both MIDI notes must now be at 68.
    EXPECT_EQ(score.NoteOf(from)->GetPitch(), 68);
    EXPECT_EQ(score.NoteOf(to)->GetPitch(), 68);
    // The raw setter takes no recorder. It gives the second head a natural that contradicts the
    // chain, to show which of the two decides the sounding pitch.
    to->SetAccidentalRaw(CNoteChunk::kNatural);
    EXPECT_EQ(score.NoteOf(to)->GetPitch(), 68) << "whatever the continuation's own accidental";
    // With true the tie is left out and the head is read by itself: G with a natural is 67, while
    // its MIDI note stays at 68.
    EXPECT_EQ(to->GetMidiPitch(true), 67);
    // The whole chain moves; both MIDI notes follow.
    from->SetPosition(score.direct, kMidiA4, false);
    // Passing false to SetPosition takes the tied heads along. A4 is 69 and the first head still
    // has its sharp, so both MIDI notes end at 70.
    EXPECT_EQ(to->GetPosition(), kMidiA4);
    EXPECT_EQ(score.NoteOf(from)->GetPitch(), 70);
    EXPECT_EQ(score.NoteOf(to)->GetPitch(), 70);
}

TEST(NoteChunkTest, TheMidiNoteGoesWithTheHeadAndComesBackWithUndo)
{
    NoteChunkMidiScore score;
    CStemChunk* stem = score.Stem(*score.Column(0, 0x1000));
    ASSERT_NE(stem, nullptr);
    // Begin and End make the insertion one undo step of its own. The deletion below is a second
    // one, so the first Undo brings the head back and the next takes it out again.
    score.recorder.Begin(44000);
    CNoteChunk* head = CNoteChunk::Insert(score.recorder, *stem, kMidiG4);
    score.recorder.End();
    ASSERT_NE(head, nullptr);
    // The id is kept because the head pointer must not be used after Delete; the head that Undo
    // makes is recognised by this id.
    const DWORD id = head->GetId();
    ASSERT_NE(score.NoteOf(head), nullptr);
    ASSERT_EQ(score.NoteCount(0), 1);

    ASSERT_TRUE(head->Delete(score.recorder));
    EXPECT_EQ(score.NoteCount(0), 0) << "the MIDI note went with its head";

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    // Undo builds a new head, so the pointer is fetched from the stem again and the MIDI note is
    // then looked up from that head.
    head = stem->GetNoteHead(0);
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(head->GetId(), id);
    const CMidiNote* note = score.NoteOf(head);
    ASSERT_NE(note, nullptr) << "the head made again has a MIDI note again";
    EXPECT_EQ(note->GetPitch(), 67);
    EXPECT_EQ(note->GetMeasure(), score.MidiMeasure(0));
    EXPECT_EQ(score.NoteCount(0), 1);

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(stem->GetNoteCount(), 0);
    EXPECT_EQ(score.NoteCount(0), 0) << "undoing the insertion deletes the MIDI note";
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    ASSERT_NE(stem->GetNoteHead(0), nullptr);
    // Redo makes the head once more, so neither the earlier head pointer nor the earlier note
    // pointer may be reused here.
    note = score.NoteOf(stem->GetNoteHead(0));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetPitch(), 67);
    EXPECT_EQ(score.NoteCount(0), 1);
}

TEST(NoteChunkTest, TheCachedPitchIsTheMidiNotesPitch)
{
    NoteChunkMidiScore score;
    CVerticalEventChunk* event = score.Column(0, 0x1000);
    CStemChunk* stem = score.Stem(*event);
    ASSERT_NE(stem, nullptr);
    CNoteChunk* head = CNoteChunk::Insert(score.direct, *stem, kMidiG4);
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head->GetMidiNote(), nullptr);
    // The MIDI note edited in the MIDI view: the head's cache takes its pitch.
    score.grid.model.SetMidiNotePitch(*head->GetMidiNote(), 50);
    // The edit above went to the model directly. Syncing through the column is the step after
    // which the head's cache is expected to show the new pitch.
    event->SyncVoicePitches();
    EXPECT_EQ(head->GetCachedMidiPitch(), 50);
    // Cache and spelling may differ: the cache holds 50 from the MIDI note, while position and
    // accidental still give G4, 67.
    EXPECT_EQ(head->GetMidiPitch(false), 67) << "the head's own pitch stays";

    // Without a MIDI note the cache takes the sounding pitch.
    test::MeasureGrid plain{ 1, 1 };
    // This recorder has no history, so the edits made through it cannot be undone; it still needs
    // the document's id counter to number new chunks.
    COperationRecorder plainRecorder{ &plain.document, nullptr, &plain.document.idCounter };
    auto* column = new CVerticalEventChunk(plain.NewId());
    ASSERT_TRUE(plain.At(0, 0)->AddChunk(*column));
    auto* plainStem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(plainRecorder, *column, -1, 4));
    ASSERT_NE(plainStem, nullptr);
    CNoteChunk* plainHead = CNoteChunk::Insert(plainRecorder, *plainStem, kMidiG4);
    ASSERT_NE(plainHead, nullptr);
    EXPECT_EQ(plainHead->GetMidiNote(), nullptr);
    // The cache is overwritten first, so the 67 checked below has to come from RefreshMidiPitch
    // and not from the insertion.
    plainHead->SetCachedMidiPitch(0);
    plainHead->RefreshMidiPitch();
    EXPECT_EQ(plainHead->GetCachedMidiPitch(), 67);
}

TEST(NoteChunkTest, ADraggedHeadRepitchesItsMidiNoteAndSoundsThePreview)
{
    // Declared before the score, the recorder is destroyed after it and stays registered while the
    // score is torn down.
    PreviewRecorder playback;
    NoteChunkMidiScore score;
    CStemChunk* stem = score.Stem(*score.Column(0, 0x1000));
    ASSERT_NE(stem, nullptr);
    CNoteChunk* head = CNoteChunk::Insert(score.direct, *stem, kMidiG4);
    ASSERT_NE(head, nullptr);
    std::vector<int> row;
    stem->RegisterBoxes(score.boxes, nullptr, 800, 0, row);
    // A stem with one head yields two records, and the second is handed to the head as its own box
    // when it registers its hit area.
    ASSERT_EQ(row.size(), 2u);
    std::vector<int> areas;
    head->RegisterHitAreas(score.hitAreas, areas, &score.boxes.GetRecord(row[1]));
    ASSERT_EQ(areas.size(), 1u);
    CChunkHitArea& handle = score.hitAreas.GetRecord(areas[0]);

    struct Drag {
        const char* what;
        bool selected;
        int target;
        int position;
        int pitch;
        std::vector<int> previews;
    };
    // The drags run one after the other on the same head. The first takes it from G4 to A4 and
    // sounds 69; the second aims at the place it already has, so nothing is sounded; the third
    // moves it to E4, 64, without a preview.
    const Drag drags[] = {
        { "to A4", false, kMidiA4, kMidiA4, 69, { 69 } },
        { "to where it is", false, kMidiA4, kMidiA4, 69, {} },
        // The whole selection moves, its stem with it.
        { "while selected", true, kMidiE4, kMidiE4, 64, {} },
    };
    for (const Drag& drag : drags) {
        // Head and stem are both selected, so the drag acts on the selection. Nothing deselects
        // them afterwards, so unselected cases must come earlier in the table.
        if (drag.selected) {
            head->Select();
            head->GetStem()->Select();
        }
        playback.pitches.clear();
        // The vertical target is passed in 256ths of a position unit. The largest value, kMidiA4 *
        // 256, is 0x8800300 and fits in an int.
        head->MoveTo(&handle, 0, drag.target * 256, score.direct);
        EXPECT_EQ(head->GetPosition(), drag.position) << drag.what;
        EXPECT_EQ(score.NoteOf(head)->GetPitch(), drag.pitch) << drag.what;
        EXPECT_EQ(playback.pitches, drag.previews) << drag.what;
    }
}

TEST(NoteChunkTest, ATablatureNotesMidiNoteFollowsItsStringAndFret)
{
    NoteChunkMidiScore score;
    const CMeasure* measure = score.grid.At(0, 0);
    CVerticalEventChunk* event = score.Column(0, 0x1000);
    auto* stem = dynamic_cast<CTabulatureStemChunk*>(CTabulatureStemChunk::Insert(&score.direct, *event, -1, 4));
    ASSERT_NE(stem, nullptr);
    CTabulatureNoteChunk* note = CTabulatureNoteChunk::Insert(score.direct, *stem, 1);
    ASSERT_NE(note, nullptr);
    const CMidiNote* midiNote = score.NoteOf(note);
    ASSERT_NE(midiNote, nullptr);
    EXPECT_EQ(midiNote->GetMeasure(), score.MidiMeasure(0));
    // The expected pitch is asked from the measure for string 1 at fret 0, so the test does not
    // depend on a particular tuning.
    const int open = measure->GetTabPitch(1, 0);
    EXPECT_EQ(midiNote->GetPitch(), open);
    // A fret is one semitone, so fret 3 must lie three above the open string, in the MIDI note and
    // in the cache alike.
    note->SetParam(score.direct, CTabulatureNoteChunk::kParamFret, 3);
    EXPECT_EQ(midiNote->GetPitch(), open + 3);
    EXPECT_EQ(note->GetCachedMidiPitch(), open + 3);
    note->SetParam(score.direct, CTabulatureNoteChunk::kParamVelocity, 90);
    EXPECT_EQ(midiNote->GetVelocity(), 90);
    ASSERT_TRUE(note->Delete(score.direct));
    EXPECT_EQ(score.NoteCount(0), 0) << "the MIDI note went with the note";
}

} // namespace
} // namespace ov
