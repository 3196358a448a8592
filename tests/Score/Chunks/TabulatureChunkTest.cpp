// Tablature stems and notes: strings and frets, fret typing, re-pitching
// across the strings, dragging with the swap, voice changes, merging (also
// of columns moved together), note stems pasted into tablature, the
// records and their version gates, and a tablature staff saved, loaded and
// saved again.

#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"

#include "Mac/MacMFC/Rect.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ov {
namespace {

// The default tuning of a six-line staff, lowest string first.
constexpr int kTabOpen[] = { 52, 57, 62, 67, 71, 76 };
// Flag bit that string positions carry besides their step. String s lies at kTabOwn | (Bottom() +
// 2 * s), so string 5 of a six-line staff is ten steps above the bottom line.
constexpr int kTabOwn = 0x80000;

// One six-line tablature staff of one measure (columns at 0x1000 steps),
// or the first row of a grid of normal staves.
struct TabulatureScore {
    // Only the measures of row 0 get six lines here, and only the first of them gets its own start
    // clef. With two rows, row 1 stays as the grid built it and serves as the normal staff.
    explicit TabulatureScore(int rows = 1, int columns = 1) : grid{ rows, columns }
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        measure = grid.At(0, 0);
        for (int column = 0; column < columns; ++column)
            grid.At(0, column)->SetStaffLines(6);
        // The clef is a local that ends with the constructor and serves as a pattern. The
        // measure's start clef gets a fresh id, and tests that tune strings reach it through
        // GetStartClef().
        CClefChunk tablature(0);
        tablature.SetKindDirect(CClefChunk::kTablature);
        measure->CreateStartClef(tablature, grid.NewId());
    }

    // Adds an empty column without a recorder, so no undo step covers it. A position the measure
    // refuses fails the test here, but the pointer still comes back.
    CVerticalEventChunk* Event(int position)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(position);
        EXPECT_TRUE(measure->AddChunk(*event));
        return event;
    }

    // A stem of the code in the slot with a note per (string, fret).
    CTabulatureStemChunk* Chord(CVerticalEventChunk& event, int code, int slot,
                                const std::vector<std::pair<int, int>>& notes)
    {
        // The cast yields null both when the insert is refused and when the event takes another
        // kind of stem. With an empty note list the stem comes back without notes, which the
        // old-file test relies on.
        auto* stem = dynamic_cast<CTabulatureStemChunk*>(CTabulatureStemChunk::Insert(&direct, event, slot, code));
        for (const auto& [string, fret] : notes) {
            CTabulatureNoteChunk* note = stem != nullptr ? CTabulatureNoteChunk::Insert(direct, *stem, string) : nullptr;
            if (note == nullptr)
                return nullptr;
            // The fret is written past the recorders, so an undo in a test goes back to this fret
            // and never to the state before it. A note that could not be inserted makes the whole
            // call return null, though notes placed earlier stay on the stem.
            note->SetParamRaw(CTabulatureNoteChunk::kParamFret, fret);
        }
        return stem;
    }

    // The measure's parameter holds more than the step, so only its low 16 bits are used. Callers
    // add kTabOwn themselves when they compare it with a string position.
    int Bottom() const { return measure->GetParam(CMeasure::kBottomLine) & 0xFFFF; }

    // The order of these members matters: both recorders take addresses inside grid, and one takes
    // that of history, so those two must be built first and destroyed last.
    test::MeasureGrid grid;
    CMeasure* measure = nullptr;
    COperationHistory history;
    // Without a history this recorder changes the score but leaves nothing to undo, which suits
    // setup. It draws ids from the same counter as the other one, so objects made through either
    // never share an id.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

// Open strings 0 and 5 sound 52 and 76, so frets 3 and 12 give 55 and 88.
TEST(TabulatureNoteChunkTest, PitchIsTheOpenStringPlusTheFret)
{
    TabulatureScore score;
    CTabulatureStemChunk* stem = score.Chord(*score.Event(0x1000), 4, 0, { { 0, 3 }, { 5, 12 } });
    ASSERT_NE(stem, nullptr);
    EXPECT_EQ(stem->GetNote(0)->GetMidiPitch(), 55);
    EXPECT_EQ(stem->GetNote(1)->GetMidiPitch(), 88);
    EXPECT_EQ(stem->GetNote(1)->GetCachedMidiPitch(), 88);
    EXPECT_EQ(stem->GetNote(1)->GetStringPosition(), kTabOwn | (score.Bottom() + 10));

    // A tuned string sounds its own pitch; the others keep the default.
    score.measure->GetStartClef()->SetStringPitchDirect(0, 50);
    // Only the clef changed, not the note: 50 + 3 = 53. The pitch therefore has to follow the
    // tuning in force when it is asked for, not the one at the time the note was made.
    EXPECT_EQ(stem->GetNote(0)->GetMidiPitch(), 53);
    EXPECT_EQ(score.measure->GetTabPitch(4, 0), kTabOpen[4]);
}

// Follows the editing state as well as the fret: the first digit after focusing replaces the old
// fret, later digits extend it.
TEST(TabulatureNoteChunkTest, TypingAndDeletingFretDigits)
{
    TabulatureScore score;
    CTabulatureStemChunk* stem = score.Chord(*score.Event(0x1000), 4, 0, { { 2, 7 } });
    ASSERT_NE(stem, nullptr);
    CTabulatureNoteChunk* note = stem->GetNote(0);
    note->SetEditing(CTabulatureNoteChunk::kJustFocused);
    struct Step {
        int digit; // -1 deletes a digit
        int fret;
    };
    // From fret 7 the 1 replaces it, then 2 makes 12. A 5 would make 125, so the leading digit
    // drops out and 25 stays. Deleting takes the last digit, 25 to 2 and 2 to 0, and a 9 typed
    // after the 0 gives 9.
    const Step steps[] = { { 1, 1 }, { 2, 12 }, { 5, 25 }, { -1, 2 }, { -1, 0 }, { 9, 9 } };
    for (const Step& step : steps) {
        if (step.digit < 0)
            note->DeleteFretDigit(score.recorder);
        else
            note->TypeFretDigit(score.recorder, step.digit);
        EXPECT_EQ(note->GetFret(), step.fret) << step.digit;
        EXPECT_EQ(note->GetEditing(), CTabulatureNoteChunk::kTyping);
        // The cached pitch must keep up with each digit, not only with the finished number: at
        // fret 12 string 2 already holds 62 + 12 = 74.
        EXPECT_EQ(note->GetCachedMidiPitch(), kTabOpen[2] + step.fret);
    }
    // No Begin and End surround the digits, so each call is its own undo step. One undo takes back
    // the 9 alone and leaves the 0 from the deletion before it.
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(note->GetFret(), 0) << "each digit is one step";
    note->TypeFretDigit(score.recorder, 10);
    EXPECT_EQ(note->GetFret(), 0) << "not a digit";
    // Typing on a note that is not being edited must not switch editing on; only the state is
    // checked here, not the fret.
    note->SetEditing(CTabulatureNoteChunk::kNotEditing);
    note->TypeFretDigit(score.direct, 4);
    EXPECT_EQ(note->GetEditing(), CTabulatureNoteChunk::kNotEditing);
}

TEST(TabulatureNoteChunkTest, RepitchingMovesAcrossStringsWithin24Frets)
{
    struct Case {
        int string;
        int fret;
        int pitch;
        int newString;
        int newFret;
    };
    // A string reaches a pitch when the fret lies from 0 to 24. For 77, string 0 would need fret
    // 25, so string 1 takes it at 77 - 57 = 20. For 60, strings 3 and 2 open at 67 and 62, both
    // too high, and string 1 gives fret 3. If no string in that direction fits, the note stays as
    // it was.
    const Case cases[] = {
        { 2, 0, 70, 2, 8 },                   // on its own string
        { 0, 0, kTabOpen[0] + 25, 1, 20 },    // 25 above: the next string up
        { 5, 0, kTabOpen[5] + 25, 5, 0 },     // nothing above the top string
        { 3, 4, 60, 1, 3 },                   // below: down until a string reaches it
        { 1, 2, 40, 1, 2 },                   // below the lowest string
        { 0, 5, kTabOpen[0] + 24, 0, 24 },
    };
    for (const Case& test : cases) {
        // A new score per case keeps the history down to this one change, so the undo below can
        // only take back this case.
        TabulatureScore score;
        CTabulatureStemChunk* stem = score.Chord(*score.Event(0x1000), 4, 0, { { test.string, test.fret } });
        ASSERT_NE(stem, nullptr);
        CTabulatureNoteChunk* note = stem->GetNote(0);
        score.recorder.Begin(44000);
        note->SetPitch(test.pitch, score.recorder);
        score.recorder.End();
        EXPECT_EQ(note->GetString(), test.newString) << test.pitch;
        EXPECT_EQ(note->GetFret(), test.newFret) << test.pitch;
        // The two cases that find no string are left out, since their notes keep the old pitch and
        // there is no change to take back.
        if (test.newString != test.string || test.newFret != test.fret) {
            EXPECT_EQ(note->GetMidiPitch(), test.pitch);
            ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
            EXPECT_EQ(note->GetString(), test.string);
            EXPECT_EQ(note->GetFret(), test.fret);
        }
    }
}

// A swap has to keep what each note sounds, so both frets are worked out again for the new
// strings. It starts with 52 + 5 = 57 on string 0 and 57 + 2 = 59 on string 1.
TEST(TabulatureNoteChunkTest, DraggingOntoAnOccupiedStringSwapsKeepingBothPitches)
{
    // The pools outlive the chunks that hold boxes in them.
    CChunkBoxPool boxes;
    CChunkHitAreaPool areas;
    TabulatureScore score;
    CTabulatureStemChunk* stem = score.Chord(*score.Event(0x1000), 4, 0, { { 0, 5 }, { 1, 2 } });
    ASSERT_NE(stem, nullptr);
    CTabulatureNoteChunk* low = stem->GetNote(0);
    CTabulatureNoteChunk* high = stem->GetNote(1);
    const std::vector<BYTE> before = test::SavedScoreBytes(score.grid.score);

    std::vector<int> row;
    // The row gets the stem's box first and then one per note in stem order, so row[1] belongs to
    // the low note and row[2] to the high one.
    stem->RegisterBoxes(boxes, nullptr, 800, 0, row);
    ASSERT_EQ(row.size(), 3u);
    std::vector<int> handles;
    low->RegisterHitAreas(areas, handles, &boxes.GetRecord(row[1]));
    ASSERT_EQ(handles.size(), 1u);
    CChunkHitArea& handle = areas.GetRecord(handles[0]);
    EXPECT_EQ(handle.GetKind(), CTabulatureNoteChunk::kHandleString);
    // Handle positions are in 256ths of a staff step, the same unit MoveTo takes.
    EXPECT_EQ(handle.GetY(), low->GetStringPosition() * 256);

    // MoveTo takes an absolute height, not a distance, so each drag below is measured from this
    // starting line. Strings are two steps apart, or 512 units, and 256 units is only halfway to
    // the next one.
    const int lowLine = low->GetStringPosition() * 256;
    score.recorder.Begin(44000);
    low->MoveTo(&handle, 0, lowLine + 256, score.recorder);
    low->MoveTo(&handle, 0, lowLine - 256, score.recorder);
    score.recorder.End();
    EXPECT_FALSE(score.history.CanUndo()) << "one step either way moves nothing";

    score.recorder.Begin(44000);
    // Two steps up is string 1, where the high note sits. The low note needs 57 - 57 = fret 0
    // there, and the high one goes to string 0 at 59 - 52 = fret 7.
    low->MoveTo(&handle, 0, lowLine + 2 * 256, score.recorder);
    score.recorder.End();
    EXPECT_EQ(low->GetString(), 1);
    EXPECT_EQ(low->GetFret(), 0);
    EXPECT_EQ(low->GetMidiPitch(), 57);
    EXPECT_EQ(high->GetString(), 0);
    EXPECT_EQ(high->GetFret(), 7);
    EXPECT_EQ(high->GetMidiPitch(), 59);
    // One undo must put back both notes, as the swap changes the string and fret of each.
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(score.grid.score), before);

    // Refused: a fret below 0 on the string above, and no string below 0.
    high->SetParamRaw(CTabulatureNoteChunk::kParamFret, 0);
    high->SetParamRaw(CTabulatureNoteChunk::kParamString, 2);
    low->SetParamRaw(CTabulatureNoteChunk::kParamFret, 0);
    const int highLine = high->GetStringPosition() * 256;
    // String 3 is empty, so the refusal comes from the fret alone: 62 - 67 = -5.
    high->MoveTo(&handle, 0, highLine + 3 * 256, score.direct);
    EXPECT_EQ(high->GetString(), 2) << "62 is below string 3's open 67";
    // The old line height still holds, because the undo put the low note back on string 0.
    low->MoveTo(&handle, 0, lowLine - 3 * 256, score.direct);
    EXPECT_EQ(low->GetString(), 0);
    CChunkHitArea other;
    other.Set(0, 0, 1, low, 5);
    low->MoveTo(&other, 0, lowLine + 3 * 256, score.direct);
    EXPECT_EQ(low->GetString(), 0) << "another handle";
}

// A tablature staff has voice slots 0 and 1 only. What a voice change does depends on whether the
// note is alone on its stem and on what the target slot holds: nothing, a stem or a rest.
TEST(TabulatureNoteChunkTest, VoiceChangesOfTablatureNotes)
{
    TabulatureScore score;
    CVerticalEventChunk* event = score.Event(0x1000);
    CTabulatureStemChunk* stem = score.Chord(*event, 5, 0, { { 0, 1 }, { 3, 2 } });
    ASSERT_NE(stem, nullptr);
    // A dot is set so that the stem made for the moved note can be seen to take over the dots as
    // well as the duration code.
    stem->SetParamRaw(CDurationChunk::kParamDots, 1);
    CTabulatureNoteChunk* moved = stem->GetNote(1);
    const std::vector<BYTE> before = test::SavedScoreBytes(score.grid.score);

    // The stem has a second note and slot 1 is free, so a new stem is made there. The note object
    // itself moves to it rather than a copy, so pointers to the note stay good.
    moved->SetVoice(score.recorder, 3);
    auto* lower = dynamic_cast<CTabulatureStemChunk*>(event->GetVoiceChunk(1));
    ASSERT_NE(lower, nullptr) << "voice 3 is voice 1";
    EXPECT_EQ(lower->GetNoteCount(), 1);
    EXPECT_EQ(lower->GetNote(0), moved);
    EXPECT_EQ(lower->GetDurationCode(), 5);
    EXPECT_EQ(lower->GetDots(), 1);
    EXPECT_TRUE(lower->IsStemDown());
    EXPECT_EQ(stem->GetNoteCount(), 1);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(score.grid.score), before);

    // A negative voice lands in voice 1 as well, never outside the slots.
    moved->SetVoice(score.recorder, -1);
    EXPECT_EQ(moved->GetVoice(), 1);
    // The last note of a stem moving to a taken voice takes the stem along.
    CTabulatureNoteChunk* last = stem->GetNote(0);
    // Slot 1 holds the stem made by the call before, so the note joins that one. The column then
    // has two notes in a single voice, and the old stem pointer must not be used any more.
    last->SetVoice(score.recorder, 1);
    EXPECT_EQ(event->GetVoiceChunk(0), nullptr) << "the emptied stem is gone";
    EXPECT_EQ(last->GetVoice(), 1);
    EXPECT_EQ(event->CountVoices(false), 1);
    EXPECT_EQ(event->CountNotes(), 2);
    // The only note of a stem and a free voice: the stem itself moves.
    CTabulatureStemChunk* alone = score.Chord(*score.Event(0x2000), 4, 1, { { 4, 4 } });
    ASSERT_NE(alone, nullptr);
    // The stem object is kept when it moves, so this pointer still answers for its voice
    // afterwards.
    alone->GetNote(0)->SetVoice(score.recorder, 0);
    EXPECT_EQ(alone->GetVoice(), 0);
    // A rest in the target voice refuses the note.
    COperationRecorder& direct = score.direct;
    // Unlike a stem, a rest has no notes to join, so an occupied slot is not handled the same way
    // for both. The refused note stays in voice 0.
    ASSERT_NE(CRestChunk::Insert(direct, *alone->GetVerticalEvent(), 1, 4), nullptr);
    alone->GetNote(0)->SetVoice(score.recorder, 1);
    EXPECT_EQ(alone->GetVoice(), 0);
}

TEST(TabulatureStemChunkTest, NotesStringsAndMerging)
{
    TabulatureScore score;
    CVerticalEventChunk* event = score.Event(0x1000);
    CTabulatureStemChunk* stem = score.Chord(*event, 4, 0, { { 1, 0 }, { 3, 5 }, { 0, 2 } });
    ASSERT_NE(stem, nullptr);
    // The fret 0 on string 1 does not count, so the lowest is the smaller of 5 and 2.
    EXPECT_EQ(stem->GetLowestFret(), 2);
    EXPECT_TRUE(stem->HasNoteOnString(3));
    EXPECT_FALSE(stem->HasNoteOnString(2));
    std::vector<CChunk*> notes;
    stem->CollectNotes(notes);
    EXPECT_EQ(notes, (std::vector<CChunk*>{ stem->GetNote(0), stem->GetNote(1), stem->GetNote(2) }))
        << "insertion order";
    // Stepping follows the order of insertion, not the order of the strings: from string 3 the
    // next note is the one on string 0. After the last note comes null.
    EXPECT_EQ(stem->NextNote(stem->GetNote(1)), stem->GetNote(2));
    EXPECT_EQ(stem->NextNote(stem->LastNote()), nullptr);
    // A stem without notes, and just as well one outside any event, answers with the kNoFret
    // marker instead of a fret.
    CTabulatureStemChunk empty(1, 4);
    EXPECT_EQ(empty.GetLowestFret(), CTabulatureStemChunk::kNoFret);

    // InsertAtPosition counts strings from the bottom line, two steps each.
    CTabulatureNoteChunk* placed =
        CTabulatureNoteChunk::InsertAtPosition(score.direct, *stem, kTabOwn | (score.Bottom() + 4));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetString(), 2);

    // Merging: the notes on free strings come over, the shorter value too.
    CTabulatureStemChunk* other = score.Chord(*score.Event(0x2000), 6, 0, { { 2, 9 }, { 5, 1 } });
    ASSERT_NE(other, nullptr);
    CTabulatureNoteChunk* free = other->GetNote(1);
    score.recorder.Begin(44000);
    // String 2 is taken, so that note stays behind on the other stem, while string 5 is free and
    // its note is appended last. A larger code means a shorter value, so codes 4 and 6 merge to 6.
    stem->MergeFrom(score.recorder, *other);
    score.recorder.End();
    EXPECT_EQ(stem->GetNoteCount(), 5);
    EXPECT_EQ(stem->LastNote(), free);
    EXPECT_EQ(other->GetNoteCount(), 1) << "string 2 was taken";
    EXPECT_EQ(stem->GetDurationCode(), 6);
    // The undo returns the note and the duration code together, as both were changed between Begin
    // and End.
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(stem->GetNoteCount(), 4);
    EXPECT_EQ(stem->GetDurationCode(), 4);

    // Geometry: voice 0 draws its rhythm above the staff, voice 1 below.
    const int top = (kTabOwn | (score.Bottom() + 10)) * 256;
    const int bottom = (kTabOwn | score.Bottom()) * 256;
    EXPECT_EQ(stem->GetTop(), top);
    EXPECT_EQ(stem->GetBottom(), bottom);
    int upper = 0;
    int lower = 0;
    stem->GetRhythmRange(upper, lower);
    EXPECT_EQ(upper, top + 5 * 256);
    EXPECT_EQ(lower, top + 256);
    EXPECT_FALSE(stem->IsStemDown());
    // Voice 0 is shifted right by half the spacing, 800 / 2 = 400, while voice 1 further down
    // stays at the column.
    EXPECT_EQ(stem->GetX(800), stem->GetX() + 400);
    CTabulatureStemChunk* down = score.Chord(*event, 4, 1, { { 0, 0 } });
    ASSERT_NE(down, nullptr);
    down->GetRhythmRange(upper, lower);
    EXPECT_EQ(upper, bottom - 256);
    EXPECT_EQ(lower, bottom - 5 * 256);
    EXPECT_TRUE(down->IsStemDown());
    EXPECT_EQ(down->GetX(800), down->GetX());
    // The box reaches one step above and below its string, so boxes of neighbouring strings meet
    // without overlapping. The smaller height goes in as the rectangle's top, since heights grow
    // upwards.
    EXPECT_EQ(down->GetNote(0)->GetBoxRect(1000, 800), CRect(1000 - 675, bottom - 256, 1000 + 675, bottom + 256));
}

// Each voice of the source column is handled by itself: where the target has a stem the notes
// merge, where it has none the whole stem moves over.
TEST(TabulatureStemChunkTest, AColumnMovedIntoAnotherMergesTheNotesOfOneVoice)
{
    TabulatureScore score;
    CVerticalEventChunk* target = score.Event(0x1000);
    CTabulatureStemChunk* resident = score.Chord(*target, 4, 0, { { 1, 0 } });
    CVerticalEventChunk* source = score.Event(0x1100);
    CTabulatureStemChunk* incoming = score.Chord(*source, 4, 0, { { 1, 3 }, { 3, 5 } });
    CTabulatureStemChunk* lower = score.Chord(*source, 4, 1, { { 0, 2 } });
    ASSERT_NE(resident, nullptr);
    ASSERT_NE(incoming, nullptr);
    ASSERT_NE(lower, nullptr);
    // Kept before the move, because the note leaves this stem and the index would no longer find
    // it.
    CTabulatureNoteChunk* onFreeString = incoming->GetNote(1);

    score.recorder.Begin(44000);
    // In voice 0 the resident stem has string 1, so only the note on string 3 comes over. The
    // other one keeps its stem, and with it the source column, in place.
    source->MoveVoicesInto(score.recorder, *target);
    score.recorder.End();
    EXPECT_EQ(target->GetVoiceChunk(0), resident) << "voice 0 keeps its stem";
    EXPECT_EQ(resident->GetNoteCount(), 2);
    EXPECT_EQ(resident->LastNote(), onFreeString);
    EXPECT_EQ(incoming->GetVerticalEvent(), source) << "string 1 was taken: its note stays";
    EXPECT_EQ(incoming->GetNoteCount(), 1);
    EXPECT_EQ(target->GetVoiceChunk(1), lower) << "voice 1 had no stem there: it moves";

    // Merged notes and moved stems belong to one operation, so a single undo has to return both
    // kinds.
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(resident->GetNoteCount(), 1);
    EXPECT_EQ(incoming->GetNoteCount(), 2);
    EXPECT_EQ(lower->GetVerticalEvent(), source);
    EXPECT_EQ(target->GetVoiceChunk(1), nullptr);
}

TEST(TabulatureStemChunkTest, ANoteStemPastedIntoATablatureStaffBecomesTablatureNotes)
{
    TabulatureScore score;
    CVerticalEventChunk* event = score.Event(0x1000);
    // This stem stands in no event. It has a real id all the same, because the paste map finds
    // copies by the id of their source.
    CStemChunk source(score.grid.NewId(), 5);
    source.SetParamRaw(CDurationChunk::kParamDots, 1);
    struct Head {
        int pitch;
        int velocity;
        int string;
        int fret;
    };
    // 83 lies beyond the 24 frets of string 0 and of string 1.
    const Head heads[] = { { 55, 70, 0, 3 }, { 83, 90, 2, 21 } };
    for (const Head& head : heads) {
        auto* note = new CNoteChunk(score.grid.NewId(), 0x88000, 0);
        // The pitch is set by hand, since the stem stands in no staff that could supply one, and
        // the string and fret have to be found from it.
        note->SetCachedMidiPitch(head.pitch);
        note->SetVelocityRaw(head.velocity);
        ASSERT_TRUE(source.AddNote(*note));
    }

    CPasteAssociationsMap map;
    score.recorder.Begin(44000);
    source.PasteInto(*event, 1, score.recorder, map);
    // Slot 2 does not exist on a tablature staff and is refused, not moved to slot 1 as SetVoice
    // would do. The map must go on pointing to the copy of the first paste.
    source.PasteInto(*event, 2, score.recorder, map);
    score.recorder.End();
    EXPECT_EQ(event->GetVoiceChunk(2), nullptr) << "a tablature staff has two voices";
    auto* copy = dynamic_cast<CTabulatureStemChunk*>(event->GetVoiceChunk(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(map.FindObject(source.GetId()), copy);
    EXPECT_EQ(copy->GetDurationCode(), 5);
    EXPECT_EQ(copy->GetDots(), 1);
    ASSERT_EQ(copy->GetNoteCount(), 2);
    for (int index = 0; index < 2; ++index) {
        const CTabulatureNoteChunk* note = copy->GetNote(index);
        // Each note has its own entry in the map besides that of the stem, so links to single
        // notes can follow the copy.
        EXPECT_EQ(map.FindObject(source.GetNote(index)->GetId()), note);
        EXPECT_EQ(note->GetString(), heads[index].string) << index;
        EXPECT_EQ(note->GetFret(), heads[index].fret) << index;
        EXPECT_EQ(note->GetMidiPitch(), heads[index].pitch) << index;
        EXPECT_EQ(note->GetVelocity(), heads[index].velocity) << index;
    }
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(event->GetVoiceChunk(1), nullptr);
}

TEST(TabulatureStemChunkTest, TheLowestFretOfAColumn)
{
    TabulatureScore score;
    CVerticalEventChunk* event = score.Event(0x1000);
    EXPECT_EQ(event->GetLowestFret(), CTabulatureStemChunk::kNoFret);
    ASSERT_NE(score.Chord(*event, 4, 0, { { 1, 0 }, { 3, 7 } }), nullptr);
    // The minimum covers fretted notes only; counting the open string 1 would give 0. With the
    // voice 1 note added, the smaller of 7 and 5 counts.
    EXPECT_EQ(event->GetLowestFret(), 7) << "an open string has no fret";
    ASSERT_NE(score.Chord(*event, 4, 1, { { 0, 5 } }), nullptr);
    EXPECT_EQ(event->GetLowestFret(), 5);
}

// Deletion climbs upwards: a stem goes with its last note and a column with its last stem, so no
// empty container is left behind.
TEST(TabulatureStemChunkTest, DeletingNotesStemsAndColumns)
{
    TabulatureScore score;
    CVerticalEventChunk* event = score.Event(0x1000);
    CTabulatureStemChunk* stem = score.Chord(*event, 4, 0, { { 1, 3 }, { 2, 4 } });
    CTabulatureStemChunk* lower = score.Chord(*event, 4, 1, { { 0, 1 } });
    ASSERT_NE(stem, nullptr);
    ASSERT_NE(lower, nullptr);
    const std::vector<BYTE> before = test::SavedScoreBytes(score.grid.score);

    ASSERT_TRUE(stem->GetNote(1)->Delete(score.recorder));
    EXPECT_EQ(stem->GetNoteCount(), 1);
    ASSERT_TRUE(stem->GetNote(0)->Delete(score.recorder));
    EXPECT_EQ(event->GetVoiceChunk(0), nullptr) << "the only note takes its stem";
    ASSERT_TRUE(lower->GetNote(0)->Delete(score.recorder));
    EXPECT_EQ(score.measure->CountVerticalEvents(), 0) << "and the last one its column";
    // The three deletions were separate steps, so it takes three undos. The bytes can only match
    // if the stems and the column come back with their ids and values.
    for (int step = 0; step < 3; ++step)
        ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(score.grid.score), before) << "strings and frets come back";

    // Undo made the column again.
    event = score.measure->FindNextVerticalEvent(nullptr);
    ASSERT_NE(event, nullptr);
    // The stems are looked up again as well, because the earlier pointers belong to the column
    // that was deleted.
    auto* restored = dynamic_cast<CTabulatureStemChunk*>(event->GetVoiceChunk(0));
    ASSERT_NE(restored, nullptr);
    // Without a box only this stem goes. The column stays because voice 1 still has its note.
    ASSERT_TRUE(restored->Delete(score.direct));
    EXPECT_EQ(event->GetVoiceChunk(0), nullptr);
    EXPECT_EQ(event->CountNotes(), 1);
    // The stem box of the column's only note deletes the column.
    auto* single = dynamic_cast<CTabulatureStemChunk*>(event->GetVoiceChunk(1));
    ASSERT_NE(single, nullptr);
    CChunkBox box;
    box.Set(single, 0, 0, 1, 1, 0);
    ASSERT_TRUE(single->Delete(score.direct, &box));
    EXPECT_EQ(score.measure->CountVerticalEvents(), 0);
}

// The stem and its note answer separately, so a tool may fit the one and not the other: the stem
// accepts 0x100, the note refuses it.
TEST(TabulatureStemChunkTest, PaletteAnswers)
{
    TabulatureScore score;
    CTabulatureStemChunk* stem = score.Chord(*score.Event(0x1000), 5, 0, { { 0, 0 } });
    ASSERT_NE(stem, nullptr);
    CTabulatureNoteChunk* note = stem->GetNote(0);
    EXPECT_EQ(stem->GetCommandId(), 16404u);
    EXPECT_EQ(stem->GetBeamCommandId(), 0u);
    for (const UINT command : { 16400u, 16408u, 16409u, 16432u, 16436u, 16498u, 16507u, 16561u })
        EXPECT_TRUE(stem->MatchesTool(0x10, command, 0)) << command;
    EXPECT_FALSE(stem->MatchesTool(0x10, 16434, 0));
    EXPECT_TRUE(stem->MatchesTool(0, 1, 1));
    EXPECT_TRUE(stem->MatchesTool(0x100, 1, 0));
    EXPECT_FALSE(stem->MatchesTool(0x40, 16432, 0)) << "no dots";
    // With the dots full, tool 0x10 no longer accepts 16432, which it took in the loop above,
    // while 16405 still fits and tool 0x40 now accepts 16433.
    stem->SetParamRaw(CDurationChunk::kParamDots, CDurationChunk::kMaxDots);
    EXPECT_FALSE(stem->MatchesTool(0x10, 16432, 0));
    EXPECT_TRUE(stem->MatchesTool(0x10, 16405, 0));
    EXPECT_TRUE(stem->MatchesTool(0x40, 16433, 0));

    EXPECT_TRUE(note->MatchesTool(0x10, 16409, 0));
    EXPECT_FALSE(note->MatchesTool(0x10, 0, 0));
    // Command 0 is refused for tool 0x10 alone; the extra flag 0x10000 makes the note accept it.
    EXPECT_TRUE(note->MatchesTool(0x10 | 0x10000, 0, 0));
    EXPECT_TRUE(note->MatchesTool(0x40, 0, 0));
    EXPECT_TRUE(note->MatchesTool(0x400, 5, 0));
    EXPECT_FALSE(note->MatchesTool(0x100, 5, 0));
}

TEST(TabulatureStemChunkTest, DrawingNumbersOfFretsFramesAndRhythm)
{
    CChunkBoxPool boxes;
    TabulatureScore score;
    CVerticalEventChunk* event = score.Event(0x1000);
    CTabulatureStemChunk* upper = score.Chord(*event, 5, 0, { { 2, 7 } });
    CTabulatureStemChunk* lower = score.Chord(*event, 4, 1, { { 0, 12 } });
    ASSERT_TRUE(upper && lower);
    upper->SetParamRaw(CDurationChunk::kParamDots, 1);
    const int spacing = 800;
    std::vector<int> row;
    upper->RegisterBoxes(boxes, nullptr, spacing, 0, row);
    lower->RegisterBoxes(boxes, nullptr, spacing, 0, row);
    ASSERT_EQ(row.size(), 4u);
    // Each stem registers its own box before its notes, so the row reads upper stem, upper note,
    // lower stem, lower note.
    const CChunkBox& upperBox = boxes.GetRecord(row[0]);
    const CChunkBox& noteBox = boxes.GetRecord(row[1]);
    const CChunkBox& lowerBox = boxes.GetRecord(row[2]);
    const int columnX = event->GetX();

    // The fret number stands at the middle of its box on its string's line.
    CTabulatureNoteChunk* note = upper->GetNote(0);
    // The active row flag is handed in and comes back unchanged; the note adds only what follows
    // from its own state.
    CTabulatureNoteChunk::SDrawing fret = note->GetDrawing(noteBox, CScoreDrawContext::kStateActiveRow);
    EXPECT_EQ(fret.x, columnX);
    EXPECT_EQ(fret.step, kTabOwn | (score.Bottom() + 4));
    EXPECT_EQ(fret.fret, 7);
    EXPECT_EQ(fret.voice, 0);
    EXPECT_FALSE(fret.frame);
    EXPECT_EQ(fret.stateFlags, CScoreDrawContext::kStateActiveRow);
    // While the fret is typed the frame reaches 170 beyond the box.
    note->SetEditing(CTabulatureNoteChunk::kJustFocused);
    // Hiding applies to the stem, yet the note must report it: no flags are passed in, and
    // kStateHidden still comes out.
    upper->Hide(score.direct, true);
    fret = note->GetDrawing(noteBox, 0);
    EXPECT_TRUE(fret.frame);
    // Heights grow upwards, so the rectangle's bottom member is the upper edge and the frame is
    // widened away from it. The left edge stays that of the box.
    EXPECT_EQ(fret.frameTop, noteBox.GetRect().bottom + 170);
    EXPECT_EQ(fret.frameBottom, noteBox.GetRect().top - 170);
    EXPECT_EQ(fret.frameLeft, noteBox.GetRect().left);
    EXPECT_EQ(fret.stateFlags, CScoreDrawContext::kStateHidden) << "a hidden stem's notes";
    upper->Hide(score.direct, false);
    // Drawn through the column's box, a note stands at that box's anchor.
    const CChunkBox& lowerNoteBox = boxes.GetRecord(row[3]);
    // The drawing takes its x from the box it is given, not from the note's own column position.
    // Here the lower note lands on the shifted anchor of voice 0, while its string line stays its
    // own.
    EXPECT_EQ(lower->GetNote(0)->GetDrawing(upperBox, 0).x, upperBox.GetAnchor());
    EXPECT_FALSE(lower->GetNote(0)->GetDrawing(upperBox, 0).frame);
    EXPECT_EQ(lower->GetNote(0)->GetDrawing(lowerNoteBox, 0).step, kTabOwn | score.Bottom());

    // The rhythm: voice 0 above, voice 1 below, only on screen on the active
    // row, always in the hidden colour.
    const struct {
        const CTabulatureStemChunk* stem;
        const CChunkBox* box;
        DWORD flags;
        bool printing;
        bool drawn;
        bool above;
        int code;
        int dots;
    } cases[] = {
        { upper, &upperBox, CScoreDrawContext::kStateActiveRow, false, true, true, 5, 1 },
        { lower, &lowerBox, CScoreDrawContext::kStateActiveRow, false, true, false, 4, 0 },
        { upper, &upperBox, CScoreDrawContext::kStateActiveRow, true, false, true, 5, 1 },
        { upper, &upperBox, 0, false, false, true, 5, 1 },
    };
    for (const auto& c : cases) {
        // Only the drawn flag depends on printing and the active row. Side, code, dots and x are
        // filled in for the undrawn cases too.
        const CTabulatureStemChunk::SRhythmDrawing rhythm = c.stem->GetRhythmDrawing(*c.box, c.flags, c.printing);
        EXPECT_EQ(rhythm.drawn, c.drawn) << c.printing << c.flags;
        EXPECT_EQ(rhythm.above, c.above);
        EXPECT_EQ(rhythm.code, c.code);
        EXPECT_EQ(rhythm.dots, c.dots);
        EXPECT_EQ(rhythm.x, c.box->GetAnchor());
        EXPECT_NE(rhythm.stateFlags & CScoreDrawContext::kStateHidden, 0u);
    }
    EXPECT_EQ(upperBox.GetAnchor(), columnX + spacing / 2) << "voice 0 stands half a space right";
    EXPECT_EQ(lowerBox.GetAnchor(), columnX);
}

// The same stem goes to both kinds of staff: tablature keeps string and fret, a normal staff keeps
// only the sounding pitches, here 52 + 3 = 55 and 62 + 5 = 67.
TEST(TabulatureStemChunkTest, PasteIntoTablatureKeepsStringsAndIntoANormalStaffThePitches)
{
    TabulatureScore score(2, 2);
    CTabulatureStemChunk* stem = score.Chord(*score.Event(0x1000), 5, 0, { { 0, 3 }, { 2, 5 } });
    ASSERT_NE(stem, nullptr);
    stem->SetParamRaw(CDurationChunk::kParamDots, 1);
    // Dots and order key differ from a fresh stem's, so a paste that left them out would show.
    stem->SetParamRaw(CDurationChunk::kParamOrderKey, 2);

    auto* tabColumn = new CVerticalEventChunk(score.grid.NewId());
    tabColumn->SetPositionDirect(0x2000);
    ASSERT_TRUE(score.grid.At(0, 1)->AddChunk(*tabColumn));
    CPasteAssociationsMap map;
    score.recorder.Begin(44093);
    stem->PasteInto(*tabColumn, 0, score.recorder, map);
    score.recorder.End();
    auto* copy = dynamic_cast<CTabulatureStemChunk*>(tabColumn->GetVoiceChunk(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(map.FindObject(stem->GetId()), copy);
    EXPECT_EQ(copy->GetDurationCode(), 5);
    EXPECT_EQ(copy->GetDots(), 1);
    EXPECT_EQ(copy->GetOrderKey(), 2);
    ASSERT_EQ(copy->GetNoteCount(), 2);
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(copy->GetNote(index)->GetString(), stem->GetNote(index)->GetString());
        EXPECT_EQ(copy->GetNote(index)->GetFret(), stem->GetNote(index)->GetFret());
        EXPECT_EQ(copy->GetNote(index)->GetMidiPitch(), stem->GetNote(index)->GetMidiPitch());
        EXPECT_EQ(map.FindObject(stem->GetNote(index)->GetId()), copy->GetNote(index));
    }
    // The column was added outside the recorder, so the undo removes the pasted stem and leaves
    // the column standing empty.
    EXPECT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(tabColumn->GetVoiceChunk(0), nullptr);

    // Into a normal staff the notes become heads sounding their pitches.
    auto* column = new CVerticalEventChunk(score.grid.NewId());
    column->SetPositionDirect(0x1000);
    ASSERT_TRUE(score.grid.At(1, 0)->AddChunk(*column));
    // Every paste starts with an empty map.
    map.Clear();
    // Slot 2 is accepted here, though a tablature staff refuses it, because the target staff
    // decides how many voices there are.
    stem->PasteInto(*column, 2, score.direct, map);
    auto* notes = dynamic_cast<CStemChunk*>(column->GetVoiceChunk(2));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->GetDurationCode(), 5);
    EXPECT_EQ(notes->GetDots(), 1);
    std::vector<int> pitches;
    for (int index = 0; index < notes->GetNoteCount(); ++index)
        pitches.push_back(notes->GetNoteHead(index)->GetMidiPitch(true));
    // Sorted first, so the test does not depend on the order in which the normal stem keeps its
    // heads.
    std::sort(pitches.begin(), pitches.end());
    EXPECT_EQ(pitches, (std::vector<int>{ kTabOpen[0] + 3, kTabOpen[2] + 5 }));
    // The map was cleared, so the source id must now lead to the new stem and not to the earlier
    // tablature copy.
    EXPECT_EQ(map.FindObject(stem->GetId()), notes);
}

// Builds the 15 bytes that open a 'tstm' body, the id of the event first. The list of note ids
// follows them.
std::vector<BYTE> TabulatureDurationBody(DWORD event)
{
    test::ByteBuilder bytes;
    bytes.U32(event).U8(0).U8(0xFF).U16(4).U8(0).U8(1).U8(0).U8(50).U8(0).U16(0xFFFF);
    return bytes.Get();
}

TEST(TabulatureStemChunkTest, RecordsAndTheirVersionGates)
{
    // 'tnot': before 579 no velocity and pitch.
    for (const WORD version : { WORD(578), WORD(579) }) {
        CTabulatureNoteChunk note(5);
        test::ByteBuilder body;
        // Stem id, string and fret are in both versions; velocity and pitch follow from 579 on.
        body.U32(4).U8(3).U8(7);
        if (version >= 579)
            body.U8(90).U8(69);
        bool atEnd = false;
        ASSERT_TRUE(test::ReadRecordBody(note, MakeKind("tnot"), 5, version, body.Get(), &atEnd)) << version;
        // Reaching the end exactly shows that the gate picked the right length: a wrong gate would
        // leave bytes over or ask for too many.
        EXPECT_TRUE(atEnd);
        EXPECT_EQ(note.GetString(), 3);
        EXPECT_EQ(note.GetFret(), 7);
        EXPECT_EQ(note.GetStoredStemId(), 4u);
        EXPECT_EQ(note.GetVelocity(), version >= 579 ? 90 : CNoteBaseChunk::kNormalVelocity);
        // -1 marks a pitch not known yet, so an old record can be told from one that stores a real
        // value.
        EXPECT_EQ(note.GetCachedMidiPitch(), version >= 579 ? 69 : -1);
    }
    // A fret beyond 99 is corrupt.
    CTabulatureNoteChunk bad(5);
    EXPECT_FALSE(test::ReadRecordBody(bad, MakeKind("tnot"), 5, 586,
                                      test::ByteBuilder().U32(4).U8(0).U8(100).U8(85).U8(52).Get()));

    // 'tstm': before 579 no beam list.
    for (const WORD version : { WORD(578), WORD(579) }) {
        CTabulatureStemChunk stem(4, 4);
        test::ByteBuilder body;
        for (const BYTE byte : TabulatureDurationBody(3))
            body.U8(byte);
        // Each list is a 16-bit count followed by 32-bit ids: two notes, 5 and 6, then from 579 on
        // one beam entry, 9.
        body.U16(2).U32(5).U32(6);
        if (version >= 579)
            body.U16(1).U32(9);
        bool atEnd = false;
        ASSERT_TRUE(test::ReadRecordBody(stem, MakeKind("tstm"), 4, version, body.Get(), &atEnd)) << version;
        EXPECT_TRUE(atEnd);
        // The ids are kept as read, since the notes themselves are other records and cannot be
        // linked from this body alone.
        EXPECT_EQ(stem.GetPendingIds()[1], (std::vector<DWORD>{ 5, 6 }));
        EXPECT_EQ(stem.KeepsStoredIds(), version >= 579);
    }
}

// An old record has no pitch, so it has to come from the staff once the note is on its stem:
// string 4 at fret 3 gives 71 + 3 = 74.
TEST(TabulatureStemChunkTest, ANoteFromAnOldFileComputesItsPitch)
{
    TabulatureScore score;
    CTabulatureStemChunk* stem = score.Chord(*score.Event(0x1000), 4, 0, {});
    ASSERT_NE(stem, nullptr);
    auto* note = new CTabulatureNoteChunk(score.grid.NewId());
    ASSERT_TRUE(test::ReadRecordBody(*note, MakeKind("tnot"), note->GetId(), 578,
                                     test::ByteBuilder().U32(stem->GetId()).U8(4).U8(3).Get()));
    ASSERT_TRUE(stem->AddNote(*note));
    EXPECT_EQ(note->GetVelocity(), CNoteBaseChunk::kNormalVelocity);
    EXPECT_EQ(note->GetMidiPitch(), kTabOpen[4] + 3);
    CENFWriter writer;
    note->WriteBody(writer, false);
    const std::vector<BYTE> written = test::WrittenBytes(writer);
    // The note is written in the newer layout although it was read from the old one: four bytes of
    // stem id, then string, fret, velocity and pitch make eight.
    ASSERT_EQ(written.size(), 8u);
    EXPECT_EQ(written[6], CNoteBaseChunk::kNormalVelocity);
    EXPECT_EQ(written[7], kTabOpen[4] + 3);
}

TEST(TabulatureStemChunkTest, ATablatureStaffSavesLoadsAndSavesAgainByteForByte)
{
    TabulatureScore score;
    CVerticalEventChunk* first = score.Event(0x1000);
    ASSERT_NE(score.Chord(*first, 4, 0, { { 0, 3 }, { 4, 12 } }), nullptr);
    ASSERT_NE(score.Chord(*first, 3, 1, { { 1, 0 } }), nullptr);
    CTabulatureStemChunk* beamed = score.Chord(*score.Event(0x2000), 5, 0, { { 2, 7 } });
    CTabulatureStemChunk* next = score.Chord(*score.Event(0x3000), 5, 0, { { 5, 1 } });
    ASSERT_NE(beamed, nullptr);
    ASSERT_NE(next, nullptr);
    next->GetNote(0)->SetParamRaw(CTabulatureNoteChunk::kParamVelocity, 100);
    // Strings 0 to 4 are set to the very pitches they have by default, and only string 5 differs
    // with 74. Fret 1 on it therefore sounds 75, where the default tuning would give 77.
    for (int string = 0; string < 5; ++string)
        score.measure->GetStartClef()->SetStringPitchDirect(string, kTabOpen[string]);
    score.measure->GetStartClef()->SetStringPitchDirect(5, 74);
    // A normal staff below with a stem carrying articulations.
    COperationRecorder& direct = score.direct;
    score.grid.grid->AddStaff(direct, CStaff::kNormal, 1);
    auto* event = new CVerticalEventChunk(score.grid.NewId());
    event->SetPositionDirect(0x1000);
    ASSERT_TRUE(score.grid.At(1, 0)->AddChunk(*event));
    auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, 0, 4));
    ASSERT_NE(stem, nullptr);
    stem->AddNewNote(score.grid.NewId())->SetPositionRaw(kTabOwn | 0x8004);
    stem->SetArticulation(direct, CArticulationSet::kSetTurn, true);
    stem->SetArticulation(direct, CArticulationSet::kSetStaccato, false);
    score.grid.part->Relayout();
    const std::vector<BYTE> saved = test::SavedScoreBytes(score.grid.score);

    test::FakeScoreDocument document;
    CScore loaded;
    CENFReader reader(saved.data(), static_cast<int>(saved.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader));
    const CMeasure* measure = loaded.GetPart(0)->GetSystemManager()->GetSystem(0)->GetMeasure(0);
    // Collected by column and then by slot, so the indexes are fixed: 0 and 1 are the two voices
    // of the first column, 2 is the stem at 0x2000 and 3 the one at 0x3000.
    std::vector<const CTabulatureStemChunk*> stems;
    for (CScoreObject* chunk : measure->GetChunks()) {
        if (auto* column = dynamic_cast<const CVerticalEventChunk*>(chunk)) {
            for (int slot = 0; slot < 2; ++slot) {
                if (auto* tab = dynamic_cast<const CTabulatureStemChunk*>(column->GetVoiceChunk(slot)))
                    stems.push_back(tab);
            }
        }
    }
    ASSERT_EQ(stems.size(), 4u);
    EXPECT_EQ(stems[0]->GetNoteCount(), 2);
    EXPECT_EQ(stems[0]->GetNote(1)->GetFret(), 12);
    EXPECT_EQ(stems[0]->GetNote(1)->GetMidiPitch(), kTabOpen[4] + 12);
    EXPECT_EQ(stems[1]->GetVoice(), 1);
    EXPECT_EQ(stems[3]->GetNote(0)->GetMidiPitch(), 75) << "the tuned string";
    EXPECT_EQ(stems[3]->GetNote(0)->GetVelocity(), 100);
    // Comparing the bytes also covers what is not checked one by one, such as the normal staff
    // with its articulations.
    EXPECT_EQ(test::SavedScoreBytes(loaded), saved);
}

TEST(TabulatureStemChunkTest, AStringTheStaffDoesNotHaveMakesTheFileCorrupt)
{
    TabulatureScore score;
    CTabulatureStemChunk* stem = score.Chord(*score.Event(0x1000), 4, 0, { { 5, 0 } });
    ASSERT_NE(stem, nullptr);
    score.grid.part->Relayout();
    const std::vector<BYTE> saved = test::SavedScoreBytes(score.grid.score);
    {
        // The file with six lines has to load first, so that the failure below can only come from
        // the missing line.
        test::FakeScoreDocument document;
        CScore loaded;
        CENFReader reader(saved.data(), static_cast<int>(saved.size()), &document);
        EXPECT_TRUE(loaded.Load(&document, reader));
    }
    // Five lines leave strings 0 to 4. The note on string 5 is not removed by this call, so the
    // next save still contains it and the loader has to refuse it.
    score.measure->SetStaffLines(5);
    const std::vector<BYTE> fewer = test::SavedScoreBytes(score.grid.score);
    test::FakeScoreDocument document;
    CScore loaded;
    CENFReader reader(fewer.data(), static_cast<int>(fewer.size()), &document);
    EXPECT_FALSE(loaded.Load(&document, reader)) << "string 5 on a staff of five lines";
}

} // namespace
} // namespace ov
