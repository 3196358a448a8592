// Note heads in real stems: insertion and deletion with undo, the accidental
// box, tie and glissando partners across barlines, accidentals carried
// through a measure, re-pitching, the position handle, the palette answers,
// paste, the cached pitches of a column, the arpeggio range, the drawing of
// a head, the beam following a moved head, velocities scaled by the dynamic
// in force, and a score of heads saved, loaded and saved again.

#include "Score/Chunks/Notes/NoteChunk.h"

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Chunks/NoteTieTestSupport.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// A position joins staff bits and a step count in one integer. The low word is biased by 0x8000,
// which is the staff's bottom line, so a step below it, such as 0x8000 - 1 = 0x7FFF, leaves the
// staff bits alone. In these measures the steps 0, 1 and 2 sound as E4, F4 and G4, MIDI 64, 65 and
// 67, and step 4 is the middle line.
constexpr int kChordOwn = CNoteChunk::kOwnStaff;
constexpr int kChordE4 = kChordOwn | 0x8000;
constexpr int kChordF4 = kChordOwn | 0x8001;
constexpr int kChordG4 = kChordOwn | 0x8002;

using test::NoteTieStandIn;

// One staff of three measures (columns) with an undo history.
struct NoteChunkChordScore {
    // The grid's document must know its score, and the history its document, before a test inserts
    // anything. Both recorders already hold pointers to the document and its id counter, so they
    // draw new ids from the same sequence.
    NoteChunkChordScore()
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    // A stem of the code in the slot of a column at the measure's position
    // (made when missing), holding heads at the positions.
    CStemChunk* Chord(int column, int position, int slot, const std::vector<int>& heads, int code = 4)
    {
        // Everything made here goes through the direct recorder and so leaves no undo step: a
        // later Undo in a test takes back only what the test itself recorded. A failed insertion
        // of the stem or of a head answers nullptr, which the tests assert on, but what was
        // inserted before the failure stays in the score.
        CVerticalEventChunk* event = Column(column, position);
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, slot, code));
        for (const int head : heads) {
            if (stem == nullptr || CNoteChunk::Insert(direct, *stem, head) == nullptr)
                return nullptr;
        }
        return stem;
    }

    // An event that already stands at the position is reused, so two Chord calls with the same
    // column and position but different slots give two voices of one column. The velocity and
    // image tests depend on this.
    CVerticalEventChunk* Column(int column, int position)
    {
        CMeasure* measure = grid.At(0, column);
        for (CScoreObject* chunk : measure->GetChunks()) {
            auto* event = dynamic_cast<CVerticalEventChunk*>(chunk);
            if (event != nullptr && event->GetPosition() == position)
                return event;
        }
        auto* event = new CVerticalEventChunk(grid.NewId());
        // The position is set before the event joins the measure, so AddChunk already sees the
        // event at its final place.
        event->SetPositionDirect(position);
        EXPECT_TRUE(measure->AddChunk(*event));
        return event;
    }

    // Recomputes the pitch context of the three measures. Tests call it after setting accidentals
    // raw and before they read carried or cached pitches. The bound 3 must match the number of
    // columns given to the grid.
    void UpdatePitches()
    {
        for (int column = 0; column < 3; ++column)
            grid.At(0, column)->UpdatePitchContext();
    }

    // The saved bytes serve as a snapshot of the whole score. Comparing two of them shows that an
    // undo restored everything that is stored, not just the fields a test reads one by one.
    std::vector<BYTE> Save() { return test::SavedScoreBytes(grid.score); }

    // The pools outlive the chunks that hold their records.
    CChunkBoxPool boxes;
    CChunkHitAreaPool hitAreas;
    // Members are destroyed in reverse order: first the recorders, then the history, then the grid
    // with its chunks, and the pools last. Moving the grid above the pools or below the history
    // would break that order.
    test::MeasureGrid grid{ 1, 3 };
    COperationHistory history;
    // With no history, this recorder applies changes at once and they cannot be undone. The other
    // one writes to the history, and what runs between its Begin and End comes back with a single
    // Undo.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

TEST(NoteChunkTest, InsertionAndDeletionAreUndoable)
{
    NoteChunkChordScore score;
    CStemChunk* stem = score.Chord(0, 0x1000, 0, {});
    ASSERT_NE(stem, nullptr);
    // Taken with the stem in place but without heads. The stem came through the direct recorder,
    // so undoing the head's insertion must lead back to exactly this state.
    const std::vector<BYTE> empty = score.Save();
    score.recorder.Begin(44000);
    CNoteChunk* head = CNoteChunk::Insert(score.recorder, *stem, kChordG4);
    score.recorder.End();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetStem(), stem);
    EXPECT_EQ(head->GetPosition(), kChordG4);
    EXPECT_EQ(head->GetMidiPitch(false), 67);
    // Undo takes the head out of the stem, so the old pointer is not used after it. The id
    // survives undo and redo, and the head is looked up by it again.
    const DWORD id = head->GetId();
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(stem->GetNoteCount(), 0);
    EXPECT_EQ(score.Save(), empty);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    head = dynamic_cast<CNoteChunk*>(stem->FindChild(id));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetPosition(), kChordG4);

    // Raw setters bypass the history. The snapshot is therefore taken after them, and the one Undo
    // that follows reverts the deletion alone and must bring these three values back with the
    // head.
    head->SetAccidentalRaw(CNoteChunk::kSharp);
    head->SetVelocityRaw(101);
    head->SetParamRaw(CNoteChunk::kParamHeadShape, 2);
    const std::vector<BYTE> before = score.Save();
    ASSERT_TRUE(head->Delete(score.recorder));
    EXPECT_EQ(stem->GetNoteCount(), 0);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), before) << "the head comes back with its accidental, velocity and shape";

    // The accidental's box deletes the accidental alone.
    head = dynamic_cast<CNoteChunk*>(stem->FindChild(id));
    ASSERT_NE(head, nullptr);
    // The flag on the box, not its rectangle, tells Delete that the accidental was meant. The head
    // itself stays in the stem here, so its pointer remains good through the following Undo.
    CChunkBox& accidentalBox = score.boxes.GetRecord(score.boxes.Take());
    accidentalBox.Set(head, 0, 0, 10, 10, 0);
    accidentalBox.AddFlags(CNoteChunk::kAccidentalBox);
    EXPECT_TRUE(head->Delete(score.recorder, &accidentalBox));
    EXPECT_EQ(stem->GetNoteCount(), 1);
    EXPECT_EQ(head->GetAccidental(), 0);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(head->GetAccidental(), CNoteChunk::kSharp);

    // Without a history the head goes at once.
    EXPECT_TRUE(head->Delete(score.direct));
    EXPECT_EQ(stem->GetNoteCount(), 0);
}

TEST(NoteChunkTest, TiePartnersLieInTheNextChunkOfAVoiceAtMostTwoColumnsOn)
{
    struct Case {
        const char* name;
        int column;
        int position;
        bool found;
    };
    // The first head stands in column 0 at 0x1000. Two columns on, a partner counts up to that
    // same place: 0x0800 and 0x1000 are found, 0x1001 is one unit too far. In nearer columns a
    // later place does not matter, as 0x7000 in column 1 shows.
    const Case cases[] = {
        { "next column of the measure", 0, 0x6000, true },
        { "first column after the barline", 1, 0x7000, true },
        { "two columns on at an earlier place", 2, 0x0800, true },
        { "two columns on at the same place", 2, 0x1000, true },
        { "two columns on at a later place", 2, 0x1001, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets a score of its own, so a second chord left by an earlier case cannot
        // become the partner.
        NoteChunkChordScore score;
        CStemChunk* first = score.Chord(0, 0x1000, 0, { kChordE4, kChordG4 });
        CStemChunk* second = score.Chord(test.column, test.position, 0, { kChordE4 });
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        CNoteChunk* from = first->GetNoteHead(0);
        CNoteChunk* to = second->GetNoteHead(0);
        EXPECT_EQ(from->FindNextPartner(), test.found ? to : nullptr);
        EXPECT_EQ(from->CanTie(), test.found);
        EXPECT_EQ(first->GetNoteHead(1)->FindNextPartner(), nullptr) << "no head at G follows";
    }
}

TEST(NoteChunkTest, PartnersInOtherVoicesAndTiedHeads)
{
    NoteChunkChordScore score;
    // Three chords in time order: slot 0 at 0x1000 with E and G, slot 1 at 0x2000 with E and G,
    // slot 0 at 0x3000 with G only. The E can thus only continue in the other voice, while the G
    // has a candidate in both.
    CStemChunk* first = score.Chord(0, 0x1000, 0, { kChordE4, kChordG4 });
    CStemChunk* ownVoice = score.Chord(0, 0x3000, 0, { kChordG4 });
    CStemChunk* otherVoice = score.Chord(0, 0x2000, 1, { kChordE4, kChordG4 });
    ASSERT_NE(first, nullptr);
    ASSERT_NE(ownVoice, nullptr);
    ASSERT_NE(otherVoice, nullptr);
    CNoteChunk* e = first->GetNoteHead(0);
    CNoteChunk* g = first->GetNoteHead(1);
    EXPECT_EQ(e->FindNextPartner(), otherVoice->GetNoteHead(0)) << "the own voice has no E";
    EXPECT_EQ(g->FindNextPartner(), otherVoice->GetNoteHead(1)) << "the earlier column wins";
    EXPECT_EQ(otherVoice->GetNoteHead(1)->FindPreviousPartner(), g);
    // The search backwards follows the same rule: from 0x3000 the G at 0x2000 in the other voice
    // is nearer than the one at 0x1000 in its own.
    EXPECT_EQ(ownVoice->GetNoteHead(0)->FindPreviousPartner(), otherVoice->GetNoteHead(1));

    // Joining links both heads, so the first no longer offers itself for a tie onwards and the
    // second no longer finds a partner behind it. The tie is declared after the score and so is
    // destroyed first, while the heads it must let go of still exist.
    NoteTieStandIn tie(*g, *otherVoice->GetNoteHead(1));
    EXPECT_FALSE(g->CanTie()) << "tied onwards already";
    EXPECT_EQ(otherVoice->GetNoteHead(1)->FindPreviousPartner(), nullptr);
    EXPECT_TRUE(first->HasTies());
    EXPECT_FALSE(ownVoice->HasTies());

    // The glissando partner has the same index in the voice's next stem.
    EXPECT_EQ(e->FindGlissandoPartner(), ownVoice->GetNoteHead(0));
    EXPECT_EQ(g->FindGlissandoPartner(), nullptr) << "the next stem has one head";
}

TEST(NoteChunkTest, AccidentalsCarryThroughTheMeasure)
{
    struct Case {
        const char* name;
        int accidental;
        int laterPitch;
    };
    // A plain F4 is 65. A sharp on the first F makes the later one 66 and a flat makes it 64, but
    // a parenthesised sharp holds for its own head only and leaves the later F at 65.
    const Case cases[] = {
        { "sharp", CNoteChunk::kSharp, 66 },
        { "parenthesised sharp", CNoteChunk::kSharp | CNoteChunk::kParenthesis, 65 },
        { "flat", CNoteChunk::kFlat, 64 },
        { "none", 0, 65 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        NoteChunkChordScore score;
        CStemChunk* first = score.Chord(0, 0x1000, 0, { kChordF4 });
        CStemChunk* later = score.Chord(0, 0x3000, 0, { kChordF4 });
        CStemChunk* nextBar = score.Chord(1, 0x1000, 0, { kChordF4 });
        ASSERT_NE(nextBar, nullptr);
        first->GetNoteHead(0)->SetAccidentalRaw(test.accidental);
        // The accidental was set raw, so the cached pitches are brought up to date before they are
        // compared with the computed ones.
        score.UpdatePitches();
        EXPECT_EQ(later->GetNoteHead(0)->GetMidiPitch(true), test.laterPitch);
        EXPECT_EQ(later->GetNoteHead(0)->GetCachedMidiPitch(), test.laterPitch);
        EXPECT_EQ(nextBar->GetNoteHead(0)->GetMidiPitch(true), 65) << "the barline ends the accidental";
        EXPECT_EQ(later->CountNotes(), 1);
    }
}

TEST(StemChunkTest, AccidentalExtentAndNoteCountOfTheColumn)
{
    NoteChunkChordScore score;
    CStemChunk* stem = score.Chord(0, 0x1000, 0, { kChordE4, kChordG4 });
    ASSERT_NE(stem, nullptr);
    // The extent is the accidental's width less its offset, and the largest over the heads counts.
    // A natural of width 3 at offset 0 reaches 3; a sharp of width 4 at offset -4 reaches 4 + 4 =
    // 8, so the stem and its column both answer 8. Without accidentals it is 0.
    EXPECT_EQ(stem->GetAccidentalExtent(), 0);
    stem->GetNoteHead(0)->SetAccidentalRaw(CNoteChunk::kNatural);
    stem->GetNoteHead(0)->SetAccidentalOffset(0);
    EXPECT_EQ(stem->GetAccidentalExtent(), 3);
    stem->GetNoteHead(1)->SetAccidentalRaw(CNoteChunk::kSharp);
    stem->GetNoteHead(1)->SetAccidentalOffset(-4);
    EXPECT_EQ(stem->GetAccidentalExtent(), 8) << "width 4 less the offset -4";
    EXPECT_EQ(stem->GetVerticalEvent()->GetMaxAccidentalExtent(), 8);
    EXPECT_EQ(stem->GetVerticalEvent()->CountNotes(), 2);
}

TEST(NoteChunkTest, SetPitchRespellsTheHeadAndKeepsTheSoundOfLaterHeads)
{
    NoteChunkChordScore score;
    CStemChunk* first = score.Chord(0, 0x1000, 0, { kChordF4 });
    CStemChunk* later = score.Chord(0, 0x3000, 0, { kChordF4 });
    ASSERT_NE(later, nullptr);
    score.UpdatePitches();
    const std::vector<BYTE> before = score.Save();
    CNoteChunk* head = first->GetNoteHead(0);
    score.recorder.Begin(44000);
    // The pitch 66 is spelled as F sharp on the step the head already has. The sharp would carry
    // to the later F and raise it from 65 to 66, so that head is given a natural within the same
    // undo step.
    EXPECT_TRUE(head->SetPitch(66, score.recorder));
    score.recorder.End();
    EXPECT_EQ(head->GetAccidental(), CNoteChunk::kSharp);
    EXPECT_EQ(head->GetMidiPitch(false), 66);
    EXPECT_EQ(later->GetNoteHead(0)->GetAccidental(), CNoteChunk::kNatural) << "the later F keeps sounding F";
    EXPECT_EQ(later->GetNoteHead(0)->GetMidiPitch(false), 65);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), before);

    // A tied continuation takes the new accidental along the tie.
    NoteTieStandIn tie(*head, *later->GetNoteHead(0));
    EXPECT_TRUE(head->SetPitch(66, score.direct));
    EXPECT_EQ(later->GetNoteHead(0)->GetAccidental(), CNoteChunk::kSharp);
    EXPECT_EQ(later->GetNoteHead(0)->GetMidiPitch(true), 66);
}

TEST(NoteChunkTest, DraggingTheHandleAcrossTheMiddleLineFlipsTheStem)
{
    NoteChunkChordScore score;
    CStemChunk* stem = score.Chord(0, 0x1000, 2, { kChordG4 });
    ASSERT_NE(stem, nullptr);
    ASSERT_FALSE(stem->IsStemDown());
    std::vector<int> row;
    stem->RegisterBoxes(score.boxes, nullptr, 800, 0, row);
    ASSERT_EQ(row.size(), 2u);
    // The stem registers two boxes here and the head's is the second. The assertion on its chunk
    // guards this order, since the handle is built from that box.
    CChunkBox& headBox = score.boxes.GetRecord(row[1]);
    CNoteChunk* head = stem->GetNoteHead(0);
    ASSERT_EQ(headBox.GetChunk(), head);
    std::vector<int> areas;
    head->RegisterHitAreas(score.hitAreas, areas, &headBox);
    ASSERT_EQ(areas.size(), 1u);
    // The handle sits at the centre of the head's box horizontally, but its vertical coordinate is
    // the position times 256, staff bits included. MoveTo takes its target in the same unit, which
    // is why the moves below multiply a whole position by 256.
    CChunkHitArea& handle = score.hitAreas.GetRecord(areas[0]);
    EXPECT_EQ(handle.GetKind(), CNoteChunk::kHandlePosition);
    EXPECT_EQ(handle.GetSubKind(), CNoteChunk::kHitAreaKind);
    EXPECT_EQ(handle.GetY(), kChordG4 * 256);
    EXPECT_EQ(handle.GetX(), headBox.GetRect().CenterPoint().x);
    EXPECT_EQ(handle.GetFlags() & 1, 1);

    const std::vector<BYTE> before = score.Save();
    score.recorder.Begin(44000);
    // From step 2 to step 6 the head crosses the middle line at step 4, so the stem turns down.
    // The new position, the direction and the order key all belong to one undo step, as the byte
    // comparison after Undo confirms.
    head->MoveTo(&handle, 0, (kChordOwn | 0x8006) * 256, score.recorder);
    score.recorder.End();
    EXPECT_EQ(head->GetPosition(), kChordOwn | 0x8006);
    EXPECT_TRUE(stem->IsStemDown());
    EXPECT_EQ(stem->GetOrderKey(), 2) << "the voice, the head lying high";
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), before);

    // A move that stays below the middle line keeps the stem.
    head->MoveTo(&handle, 0, (kChordOwn | 0x8003) * 256, score.direct);
    EXPECT_EQ(head->GetPosition(), kChordOwn | 0x8003);
    EXPECT_FALSE(stem->IsStemDown());
}

TEST(NoteChunkTest, PaletteAnswersOfTheHeadAndItsAccidental)
{
    NoteChunkChordScore score;
    // The duration code 5 is an eighth. It settles the command that the head answers with when no
    // accidental box is given, whatever accidental it carries.
    CStemChunk* stem = score.Chord(0, 0x1000, 0, { kChordE4 }, 5);
    ASSERT_NE(stem, nullptr);
    CNoteChunk* head = stem->GetNoteHead(0);
    CChunkBox& accidentalBox = score.boxes.GetRecord(score.boxes.Take());
    accidentalBox.AddFlags(CNoteChunk::kAccidentalBox);
    struct Case {
        int accidental;
        UINT command;
        UINT beamCommand;
    };
    // With the accidental's box the accidental decides the command. Parentheses do not change it,
    // so a flat in parentheses still answers 16418, but they add a second command, 16421. The
    // value 0x10 alone falls back to the command of the duration, 16404.
    const Case cases[] = {
        { CNoteChunk::kSharp, 16416, 0 },       { CNoteChunk::kDoubleSharp, 16417, 0 },
        { CNoteChunk::kFlat, 16418, 0 },        { CNoteChunk::kDoubleFlat, 16419, 0 },
        { CNoteChunk::kNatural, 16420, 0 },     { CNoteChunk::kFlat | CNoteChunk::kParenthesis, 16418, 16421 },
        { 0x10, 16404, 0 },
    };
    for (const Case& test : cases) {
        head->SetAccidentalRaw(test.accidental);
        EXPECT_EQ(head->GetCommandId(&accidentalBox), test.command) << test.accidental;
        EXPECT_EQ(head->GetBeamCommandId(&accidentalBox), test.beamCommand) << test.accidental;
        EXPECT_EQ(head->GetCommandId(nullptr), 16404u) << "the eighth's command";
    }
    // The head shape has a command of its own, answered for the head but not for its accidental
    // box, where the result is 0.
    head->SetParamRaw(CNoteChunk::kParamHeadShape, 3);
    EXPECT_EQ(head->GetHeadCommandId(nullptr), 16571u);
    EXPECT_EQ(head->GetHeadCommandId(&accidentalBox), 0u);
    EXPECT_EQ(stem->GetHeadCommandId(), 16571u) << "a single head answers for its stem";

    struct ToolCase {
        const char* name;
        bool onAccidental;
        DWORD tools;
        UINT command;
        int mode;
        bool matches;
    };
    // Without a box the head itself is meant. The same tool can then give opposite answers: with
    // command 0, a deletion matches on the accidental and not on the head. Ties and glissandos
    // match an insertion only where a partner exists, and this score has a single head, so both
    // fail. The head still carries 0x10 from the last palette case while these rows run.
    const ToolCase tools[] = {
        { "hit test on the accidental", true, 0, 0, 1, true },
        { "hit test on the head", false, 0, 0, 1, false },
        { "insert a sharp", false, 0x10, 16416, 0, true },
        { "insert a tie without a partner", false, 0x10, 16414, 0, false },
        { "insert an arpeggio", false, 0x10, 16556, 0, true },
        { "insert a glissando without a partner", false, 0x10, 16557, 0, false },
        { "delete on the accidental", true, 0x40, 0, 0, true },
        { "delete on the head", false, 0x40, 0, 0, false },
        { "delete a cluster", false, 0x40, 16409, 0, true },
        { "delete a tie that is not there", false, 0x40, 16414, 0, false },
        { "select", false, 0x100000, 0, 0, true },
        { "hidden symbols", false, 0x10010, 0, 0, true },
    };
    for (const ToolCase& test : tools)
        EXPECT_EQ(head->MatchesTool(test.onAccidental ? &accidentalBox : nullptr, test.tools, test.command, test.mode),
                  test.matches)
            << test.name;
}

TEST(StemChunkTest, HeadsMoveVerticallyAndTakeHeadShapes)
{
    NoteChunkChordScore score;
    // The third head lies in the staff above at step 0, so it is the highest head although its
    // step is lower than that of the G.
    CStemChunk* stem = score.Chord(0, 0x1000, 0, { kChordE4, kChordG4, CNoteChunk::kStaffAbove | 0x8000 });
    ASSERT_NE(stem, nullptr);
    score.recorder.Begin(44000);
    // Each head moves three steps within its own staff: 0 to 3, 2 to 5, and 0 to 3 in the staff
    // above. The staff bits stay as they are.
    stem->MoveVertically(score.recorder, 3);
    score.recorder.End();
    EXPECT_EQ(stem->GetNoteHead(0)->GetPosition(), kChordOwn | 0x8003);
    EXPECT_EQ(stem->GetNoteHead(1)->GetPosition(), kChordOwn | 0x8005);
    EXPECT_EQ(stem->GetNoteHead(2)->GetPosition(), CNoteChunk::kStaffAbove | 0x8003) << "in its own staff";
    EXPECT_FALSE(stem->IsStemDown()) << "the highest head stays in the staff above";
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(stem->GetNoteHead(0)->GetPosition(), kChordE4);

    CStemChunk* chord = score.Chord(0, 0x3000, 0, { kChordE4, kChordG4 });
    ASSERT_NE(chord, nullptr);
    // The G goes from step 2 to step 5, over the middle line at step 4, and turns the stem down;
    // moving back by -3 turns it up again. The order key follows the direction: for slot 0 it is 0
    // with the stem down and 4 with the stem up.
    chord->MoveVertically(score.direct, 3);
    EXPECT_TRUE(chord->IsStemDown()) << "the highest head crossed the middle line";
    EXPECT_EQ(chord->GetOrderKey(), 0);
    chord->MoveVertically(score.direct, -3);
    EXPECT_FALSE(chord->IsStemDown());
    EXPECT_EQ(chord->GetOrderKey(), 4);

    chord->GetNoteHead(1)->SetAccidentalRaw(CNoteChunk::kFlat);
    // A reference head restricts the change to heads that match it in position and accidental. The
    // plain E matches and gets shape 4. The plain G does not match the flat G, so shape 5 is not
    // applied. With nullptr as reference every head of the stem takes the shape.
    stem->SetHeadShapeLike(score.direct, chord->GetNoteHead(0), 4);
    EXPECT_EQ(stem->GetNoteHead(0)->GetHeadShape(), 4) << "the same E";
    EXPECT_EQ(stem->GetNoteHead(1)->GetHeadShape(), 0);
    stem->SetHeadShapeLike(score.direct, chord->GetNoteHead(1), 5);
    EXPECT_EQ(stem->GetNoteHead(1)->GetHeadShape(), 0) << "the G of the chord is flat";
    stem->SetHeadShapeLike(score.direct, nullptr, 1);
    for (int index = 0; index < stem->GetNoteCount(); ++index)
        EXPECT_EQ(stem->GetNoteHead(index)->GetHeadShape(), 1);
}

TEST(StemChunkTest, FindNoteNearAnswersTheNearestHead)
{
    NoteChunkChordScore score;
    CStemChunk* stem = score.Chord(0, 0x1000, 0, { kChordE4, kChordG4 });
    ASSERT_NE(stem, nullptr);
    stem->GetNoteHead(0)->SetRecogRect(CRecogRect(100, 210, 130, 220, 0));
    stem->GetNoteHead(1)->SetRecogRect(CRecogRect(100, 190, 130, 200, 0));
    CNoteChunk::SLocatedPoints located;
    // The lower head's centre is (115, 215), which gives 25² + (2 x 1)² = 629. The upper one's is
    // (115, 195), which gives 25² + (2 x 19)² = 2069. Vertical distance is doubled before
    // squaring, so the lower head wins.
    located.points[0] = CPoint(140, 214);
    int distance = -1;
    EXPECT_EQ(stem->FindNoteNear(located, 0, distance), stem->GetNoteHead(0));
    EXPECT_EQ(distance, 25 * 25 + 2 * 2) << "dx 25, dy 1 above the centre, doubled";
    // A nearest head always exists in a chord, but one this far away is not accepted and the
    // answer is nullptr.
    located.points[0] = CPoint(900, 900);
    EXPECT_EQ(stem->FindNoteNear(located, 0, distance), nullptr);
}

TEST(StemChunkTest, PasteCopiesTheChordIntoAnotherColumn)
{
    NoteChunkChordScore score;
    CStemChunk* stem = score.Chord(0, 0x1000, 0, { kChordE4, CNoteChunk::kStaffAbove | 0x8003 }, 6);
    ASSERT_NE(stem, nullptr);
    // The source gets values that differ from those of a fresh chord, so that a field the paste
    // fails to copy would show up in the comparisons below.
    stem->GetNoteHead(0)->SetAccidentalRaw(CNoteChunk::kFlat);
    stem->GetNoteHead(0)->SetVelocityRaw(70);
    stem->GetNoteHead(0)->SetParamRaw(CNoteChunk::kParamHeadShape, 2);
    stem->SetParamRaw(CDurationChunk::kParamDots, 1);
    stem->SetStemLengthRaw(-1500);
    CVerticalEventChunk* target = score.Column(1, 0x2000);
    CPasteAssociationsMap map;
    score.recorder.Begin(44000);
    // The chord goes from slot 0 to slot 2 of another column. The map records the copy of the stem
    // and of each head under the id of its source, which lets a caller find the new object for an
    // old one.
    stem->PasteInto(*target, 2, score.recorder, map);
    score.recorder.End();
    auto* copy = dynamic_cast<CStemChunk*>(target->GetVoiceChunk(2));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(map.FindObject(stem->GetId()), copy);
    EXPECT_EQ(copy->GetDurationCode(), 6);
    EXPECT_EQ(copy->GetDots(), 1);
    EXPECT_EQ(copy->GetStoredStemLength(), -1500);
    ASSERT_EQ(copy->GetNoteCount(), 2);
    const CNoteChunk* pasted = copy->GetNoteHead(0);
    EXPECT_EQ(map.FindObject(stem->GetNoteHead(0)->GetId()), pasted);
    EXPECT_EQ(pasted->GetPosition(), kChordE4);
    EXPECT_EQ(pasted->GetAccidental(), CNoteChunk::kFlat);
    EXPECT_EQ(pasted->GetVelocity(), 70);
    EXPECT_EQ(pasted->GetHeadShape(), 2);
    // The only staff has none above it, so the staff bits are replaced while the step, 0x8003, is
    // kept.
    EXPECT_EQ(copy->GetNoteHead(1)->GetPosition(), kChordOwn | 0x8003) << "no staff above: the own staff";
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(target->GetVoiceChunk(2), nullptr);
}

TEST(VerticalEventChunkTest, VoicesTakeTheSoundingPitchesOfTheirHeads)
{
    NoteChunkChordScore score;
    CStemChunk* stem = score.Chord(0, 0x1000, 0, { kChordE4, kChordG4 });
    ASSERT_NE(stem, nullptr);
    // The cached pitches are wiped so that the values read after SyncVoicePitches can only come
    // from that call.
    for (int index = 0; index < 2; ++index)
        stem->GetNoteHead(index)->SetCachedMidiPitch(0);
    std::vector<int> values;
    stem->CollectNoteValues(values);
    EXPECT_EQ(values, (std::vector<int>{ 0, 0 }));
    stem->GetVerticalEvent()->SyncVoicePitches();
    values.clear();
    stem->CollectNoteValues(values);
    EXPECT_EQ(values, (std::vector<int>{ stem->GetNoteHead(0)->GetMidiPitch(false),
                                         stem->GetNoteHead(1)->GetMidiPitch(false) }));
    // Guards against a comparison that passes because both the cached and the computed pitch are
    // 0.
    EXPECT_NE(values[0], 0);
}

TEST(NoteChunkTest, TheArpeggioRangeOfAHead)
{
    NoteChunkChordScore score;
    // The heads stand at steps 0, 4 and 8. The extents set below, upper end first, are chosen to
    // cut between them or to end exactly on them.
    CStemChunk* stem = score.Chord(0, 0x1000, 0, { kChordE4, kChordOwn | 0x8004, kChordOwn | 0x8008 });
    ASSERT_NE(stem, nullptr);
    const auto inRange = [stem] {
        std::vector<bool> result;
        for (int index = 0; index < stem->GetNoteCount(); ++index)
            result.push_back(stem->GetNoteHead(index)->IsInArpeggioRange());
        return result;
    };
    EXPECT_EQ(inRange(), (std::vector<bool>{ false, false, false })) << "no arpeggio";
    CArpeggioChunk* arpeggio = CArpeggioChunk::InsertArpeggio(score.direct, *score.Column(0, 0x1000), 0);
    ASSERT_NE(arpeggio, nullptr);
    // The range from step 6 down to step 2 holds only the head at step 4. The next extent, 8 down
    // to 4, holds the two heads that lie on its ends.
    arpeggio->SetExtent(kChordOwn | 0x8006, kChordOwn | 0x8002);
    EXPECT_EQ(inRange(), (std::vector<bool>{ false, true, false }));
    arpeggio->SetExtent(kChordOwn | 0x8008, kChordOwn | 0x8004);
    EXPECT_EQ(inRange(), (std::vector<bool>{ false, true, true })) << "both ends count";

    // Where the chain goes on below, the range is open downwards.
    CArpeggioChunk* below = CArpeggioChunk::InsertArpeggio(score.direct, *score.Column(1, 0x1000), 0);
    ASSERT_NE(below, nullptr);
    // The lower end of the extent is still step 4, yet the head at step 0 now counts too, because
    // a link downwards lifts that limit.
    ASSERT_TRUE(arpeggio->Link(below, true));
    EXPECT_EQ(inRange(), (std::vector<bool>{ true, true, true }));
}

TEST(NoteChunkTest, DrawingOfAHeadAndItsAccidental)
{
    NoteChunkChordScore score;
    CStemChunk* stem = score.Chord(0, 0x2000, 0, { kChordF4, kChordG4 });
    ASSERT_NE(stem, nullptr);
    CNoteChunk* lower = stem->GetNoteHead(0);
    CNoteChunk* upper = stem->GetNoteHead(1);
    // Accidental and shape are set before the boxes are registered, because the accidental gets a
    // box of its own in the row. Both boxes name the same head and differ in the kAccidentalBox
    // flag, which the two helpers below use to tell them apart.
    upper->SetAccidentalRaw(CNoteChunk::kSharp);
    upper->SetParamRaw(CNoteChunk::kParamHeadShape, 2);
    std::vector<int> row;
    stem->RegisterBoxes(score.boxes, nullptr, 800, 0, row);
    const auto headBox = [&](const CNoteChunk* head) -> const CChunkBox* {
        for (const int index : row) {
            const CChunkBox& box = score.boxes.GetRecord(index);
            if (box.GetChunk() == head && (box.GetFlags() & CNoteChunk::kAccidentalBox) == 0)
                return &box;
        }
        return nullptr;
    };
    const auto accidentalRight = [&](const CNoteChunk* head) {
        for (const int index : row) {
            const CChunkBox& box = score.boxes.GetRecord(index);
            if (box.GetChunk() == head && (box.GetFlags() & CNoteChunk::kAccidentalBox) != 0)
                return box.GetRect().right;
        }
        return -1;
    };
    ASSERT_NE(headBox(upper), nullptr);
    ASSERT_NE(headBox(lower), nullptr);
    CNoteChunk::SDrawing drawing = upper->GetDrawing(*headBox(upper), CScoreDrawContext::kStateActiveRow);
    EXPECT_EQ(drawing.stateFlags, static_cast<DWORD>(CScoreDrawContext::kStateActiveRow));
    EXPECT_EQ(drawing.voice, 0);
    EXPECT_FALSE(drawing.grace);
    // The 800 must be the value given to RegisterBoxes above; otherwise the drawing's place and
    // the stem's would not be comparable.
    EXPECT_EQ(drawing.x, stem->GetX(800));
    EXPECT_EQ(drawing.durationCode, 4);
    EXPECT_EQ(drawing.position, kChordG4);
    EXPECT_EQ(drawing.leftOfStem, upper->IsLeftOfStem());
    EXPECT_EQ(drawing.headShape, 2);
    EXPECT_EQ(drawing.accidental, CNoteChunk::kSharp);
    EXPECT_EQ(drawing.accidentalX, accidentalRight(upper));
    // Without an accidental the head alone; selected and with its stem
    // hidden in the selected and hidden colours; a grace column's heads.
    lower->Select();
    stem->SetHiddenState(true);
    stem->GetVerticalEvent()->SetGraceKindDirect(CVerticalEventChunk::kAcciaccatura);
    // The state passed in is 0, so both flags must come from the selection of the head and the
    // hidden state of its stem. The box was registered before these changes and is used again as
    // it was.
    drawing = lower->GetDrawing(*headBox(lower), 0);
    EXPECT_EQ(drawing.stateFlags,
              static_cast<DWORD>(CScoreDrawContext::kStateSelected | CScoreDrawContext::kStateHidden));
    EXPECT_TRUE(drawing.grace);
    EXPECT_EQ(drawing.accidental, 0);
    EXPECT_EQ(drawing.leftOfStem, lower->IsLeftOfStem());
}

TEST(NoteChunkTest, TheBeamFollowsTheHeadOnItsSide)
{
    NoteChunkChordScore score;
    CStemChunk* first = score.Chord(0, 0x2000, 0, { kChordE4, kChordG4 }, 5);
    CStemChunk* second = score.Chord(0, 0x5000, 0, { kChordF4 }, 5);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CBeamChunkData* beam = CBeamChunkData::Create(&score.direct, *score.grid.grid->GetStaff(0));
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(beam->AssociateWithSpan(*first));
    ASSERT_TRUE(beam->AssociateWithSpan(*second));
    // The heights are read once both stems have joined the beam, and every later comparison is
    // relative to them.
    const int start = beam->GetStartHeight();
    const int end = beam->GetEndHeight();
    // The head away from the beam moves: the beam stays.
    const bool down = first->IsStemDown();
    // Heads are indexed from the lowest up. The beam lies at the stems' far end, so with stems
    // down the lowest head is on its side, and with stems up the highest.
    CNoteChunk* beamSide = down ? first->GetNoteHead(0) : first->GetNoteHead(1);
    CNoteChunk* otherSide = down ? first->GetNoteHead(1) : first->GetNoteHead(0);
    score.recorder.Begin(0);
    // The head moves outwards, up for a stem pointing down and down for one pointing up, so it
    // cannot pass the beam-side head and take over its role.
    ASSERT_TRUE(otherSide->SetPosition(score.recorder, otherSide->GetPosition() + (down ? 1 : -1), true));
    score.recorder.End();
    EXPECT_EQ(beam->GetStartHeight(), start);
    // The head on the beam's side moves two steps away from the chord: the
    // beam's start moves with it, its end stays.
    const int steps = down ? -2 : 2;
    score.recorder.Begin(0);
    ASSERT_TRUE(beamSide->SetPosition(score.recorder, beamSide->GetPosition() + steps, true));
    score.recorder.End();
    // Height and position grow in the same direction: two steps up raise the beam's start by 2 x
    // kStepUnit, two steps down lower it by as much. Only the start follows, since this is the
    // first stem.
    EXPECT_EQ(beam->GetStartHeight(), start + steps * CStemChunk::kStepUnit);
    EXPECT_EQ(beam->GetEndHeight(), end);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(beam->GetStartHeight(), start);
    // The last stem's head moves the beam's end.
    CNoteChunk* last = second->GetNoteHead(0);
    score.recorder.Begin(0);
    ASSERT_TRUE(last->SetPosition(score.recorder, last->GetPosition() + 1, true));
    score.recorder.End();
    EXPECT_EQ(beam->GetStartHeight(), start);
    EXPECT_EQ(beam->GetEndHeight(), end + CStemChunk::kStepUnit);
}

TEST(NoteChunkTest, AScaledVelocityIsRelativeToTheDynamicInForce)
{
    NoteChunkChordScore score;
    CStemChunk* before = score.Chord(0, 0x0800, 0, { kChordF4 });
    CStemChunk* after = score.Chord(0, 0x2000, 0, { kChordF4 });
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    // The dynamic at 0x1000 stands between the two chords at 0x0800 and 0x2000, so it governs the
    // second one only.
    CDynaSymbolChunk* mf = CreateDynamicSymbol(score.direct, *score.grid.At(0, 0), 7, 0x1000);
    ASSERT_NE(mf, nullptr);
    ASSERT_EQ(mf->GetVelocity(), 80);
    ASSERT_EQ(after->GetVerticalEvent()->GetDynamicInForce(), mf);
    // With a dynamic of 80 in force, the wanted 80 is stored as 80 x 100 / 80 = 100. What sounds
    // is 100 x 80 / 85 = 94, rounded down. Without a dynamic the value is stored as given.
    EXPECT_TRUE(after->GetNoteHead(0)->SetVelocityScaled(score.direct, 80));
    EXPECT_EQ(after->GetNoteHead(0)->GetVelocity(), 100);
    EXPECT_EQ(after->GetNoteHead(0)->GetEffectiveVelocity(), 94);
    EXPECT_TRUE(before->GetNoteHead(0)->SetVelocityScaled(score.direct, 80));
    EXPECT_EQ(before->GetNoteHead(0)->GetVelocity(), 80) << "no dynamic in force";
}

TEST(VerticalEventChunkTest, VelocitiesOfTheHeadsOfAllVoices)
{
    NoteChunkChordScore score;
    CStemChunk* upper = score.Chord(0, 0x2000, 0, { kChordF4, kChordG4 });
    CStemChunk* lower = score.Chord(0, 0x2000, 1, { kChordE4 });
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    CVerticalEventChunk* event = upper->GetVerticalEvent();
    ASSERT_EQ(lower->GetVerticalEvent(), event);
    // The three values average (85 + 100 + 70) / 3 = 85 over the heads of both voices. One average
    // per voice would give other weights.
    upper->GetNoteHead(0)->SetVelocityRaw(85);
    upper->GetNoteHead(1)->SetVelocityRaw(100);
    lower->GetNoteHead(0)->SetVelocityRaw(70);
    EXPECT_EQ(event->GetAverageRawVelocity(), 85);
    EXPECT_EQ(event->GetAverageVelocity(), 85) << "no dynamic in force";
    ASSERT_NE(CreateDynamicSymbol(score.direct, *score.grid.At(0, 0), 7, 0x1000), nullptr);
    // 85 x 80 / 85, 100 x 80 / 85, 70 x 80 / 85.
    EXPECT_EQ(event->GetAverageVelocity(), (80 + 94 + 65) / 3);
    score.recorder.Begin(0);
    // The scaled value 40 becomes 40 x 100 / 80 = 50 for each head, whatever it had before.
    // SetVelocity below stores its 60 unscaled.
    event->SetScaledVelocity(score.recorder, 40);
    score.recorder.End();
    for (const CNoteChunk* head : { upper->GetNoteHead(0), upper->GetNoteHead(1), lower->GetNoteHead(0) })
        EXPECT_EQ(head->GetVelocity(), 50);
    score.recorder.Begin(0);
    event->SetVelocity(score.recorder, 60);
    score.recorder.End();
    EXPECT_EQ(event->GetAverageRawVelocity(), 60);
    // A recorded velocity keeps the velocity that sounded as its old value:
    // undo gives each head that (50 x 80 / 85, then 85, 100 and 70 each x
    // 80 / 85).
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    // All three heads held 50, so each returns to 50 x 80 / 85 = 47. The second Undo reaches the
    // state before the scaling, with 80, 94 and 65 and an average of 79.
    EXPECT_EQ(event->GetAverageRawVelocity(), 47);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(event->GetAverageRawVelocity(), (80 + 94 + 65) / 3);
    EXPECT_EQ(score.Column(1, 0x2000)->GetAverageVelocity(), 0) << "a column without heads";
}

TEST(VerticalEventChunkTest, ImageEdgesAndNoteWidthsOfTheVoices)
{
    NoteChunkChordScore score;
    CVerticalEventChunk* empty = score.Column(1, 0x2000);
    EXPECT_FALSE(empty->HasVoice());
    EXPECT_EQ(empty->GetImageLeft(), 0);
    EXPECT_EQ(empty->GetImageBottom(), 0);
    CStemChunk* upper = score.Chord(0, 0x2000, 0, { kChordF4, kChordG4 });
    CStemChunk* lower = score.Chord(0, 0x2000, 2, { kChordE4 });
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    CVerticalEventChunk* event = upper->GetVerticalEvent();
    EXPECT_TRUE(event->HasVoice());
    // The column's image is the smallest rectangle around both voices: left and top are the minima
    // of 120 and 100 and of 40 and 90, right and bottom the maxima of 160 and 150 and of 200 and
    // 260. A column without a voice answers 0.
    upper->SetRecogRect(CRecogRect(120, 40, 160, 200, 1));
    lower->SetRecogRect(CRecogRect(100, 90, 150, 260, 1));
    EXPECT_EQ(event->GetImageLeft(), 100);
    EXPECT_EQ(event->GetImageTop(), 40);
    EXPECT_EQ(event->GetImageRight(), 160);
    EXPECT_EQ(event->GetImageBottom(), 260);
    // Heads recognised on a page count, the first page (0) too; the one
    // without a page does not.
    upper->GetNoteHead(0)->SetRecogRect(CRecogRect(120, 150, 134, 160, 1));
    upper->GetNoteHead(1)->SetRecogRect(CRecogRect(121, 140, 137, 150, 0));
    lower->GetNoteHead(0)->SetRecogRect(CRecogRect(100, 240, 150, 250, CRecogRect::kNoPage));
    // Starting from 5 and 1 shows that the method adds to what the caller passes in. The widths
    // 134 - 120 = 14 and 137 - 121 = 16 count; the head of width 50 has no page and changes
    // neither the sum nor the count.
    int sum = 5;
    int count = 1;
    event->SumNoteImageWidths(sum, count);
    EXPECT_EQ(sum, 5 + 14 + 16);
    EXPECT_EQ(count, 3);
}

TEST(VerticalEventChunkTest, AChordWasRecognisedWhereItsStemAndItsHeadsStand)
{
    // A stem-down chord's stem stands left of its heads, a stem-up chord's
    // right of them: the column reaches over the heads of both.
    NoteChunkChordScore score;
    CStemChunk* down = score.Chord(0, 0x2000, 0, { kChordF4, kChordG4 });
    CStemChunk* up = score.Chord(0, 0x2000, 1, { kChordE4 });
    ASSERT_NE(down, nullptr);
    ASSERT_NE(up, nullptr);
    CVerticalEventChunk* event = down->GetVerticalEvent();
    // The stems alone would reach from 100 to 124. The first head of the stem-down chord extends
    // this to 126, so the heads have to be part of the union.
    down->SetRecogRect(CRecogRect(100, 140, 103, 230, 0));
    down->GetNoteHead(0)->SetRecogRect(CRecogRect(100, 150, 126, 160, 0));
    down->GetNoteHead(1)->SetRecogRect(CRecogRect(101, 140, 124, 150, 0));
    up->SetRecogRect(CRecogRect(121, 90, 124, 170, 0));
    EXPECT_EQ(event->GetImageLeft(), 100);
    EXPECT_EQ(event->GetImageRight(), 126) << "the heads of the stem-down chord";
    up->GetNoteHead(0)->SetRecogRect(CRecogRect(99, 160, 124, 170, 0));
    EXPECT_EQ(event->GetImageLeft(), 99) << "the head of the stem-up chord";
    EXPECT_EQ(event->GetImageTop(), 90);
    EXPECT_EQ(event->GetImageBottom(), 230);
    // A stem without a rectangle of its own stands where its heads do; a
    // head without a page adds nothing.
    up->SetRecogRect(CRecogRect());
    down->GetNoteHead(0)->SetRecogRect(CRecogRect(300, 150, 326, 160, CRecogRect::kNoPage));
    EXPECT_EQ(event->GetImageLeft(), 99);
    EXPECT_EQ(event->GetImageRight(), 124);
    EXPECT_EQ(event->GetImageTop(), 140);
    EXPECT_EQ(event->GetImageBottom(), 230);
}

TEST(NoteChunkTest, AScoreOfHeadsSavesLoadsAndSavesAgainByteForByte)
{
    NoteChunkChordScore score;
    CStemChunk* first = score.Chord(0, 0x1000, 0, { kChordE4, kChordG4 });
    CStemChunk* second = score.Chord(1, 0x1000, 1, { kChordF4 }, 3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->GetNoteHead(0)->SetAccidentalRaw(CNoteChunk::kSharp | CNoteChunk::kParenthesis);
    first->GetNoteHead(1)->SetAccidentalRaw(CNoteChunk::kDoubleFlat);
    first->GetNoteHead(1)->SetVelocityRaw(120);
    first->GetNoteHead(1)->SetAccidentalOffset(-5);
    second->GetNoteHead(0)->SetParamRaw(CNoteChunk::kParamHeadShape, 5);
    second->GetNoteHead(0)->SetRecogRect(CRecogRect(10, 30, 20, 40, 1));
    // Brings the cached pitches into line with the accidentals set raw above before the score is
    // written.
    score.UpdatePitches();
    const std::vector<BYTE> saved = score.Save();

    // The document is declared before the score loaded into it and so outlives it. The reader
    // works on the bytes in saved, which must stay unchanged until the load is done.
    test::FakeScoreDocument document;
    CScore loaded;
    CENFReader reader(saved.data(), static_cast<int>(saved.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader));
    const CMeasure* measure = loaded.GetPart(0)->GetSystemManager()->GetSystem(0)->GetMeasure(0);
    const CStemChunk* stem = nullptr;
    // The first measure holds a single column, so the stem found in voice slot 0 is the first
    // chord.
    for (CScoreObject* chunk : measure->GetChunks()) {
        if (auto* event = dynamic_cast<const CVerticalEventChunk*>(chunk))
            stem = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(0));
    }
    ASSERT_NE(stem, nullptr);
    ASSERT_EQ(stem->GetNoteCount(), 2);
    EXPECT_EQ(stem->GetNoteHead(1)->GetStem(), stem);
    EXPECT_EQ(stem->GetNoteHead(1)->GetAccidental(), CNoteChunk::kDoubleFlat);
    EXPECT_EQ(stem->GetNoteHead(1)->GetVelocity(), 120);
    // A G at 67 with a double flat sounds 65, so the pitch follows correctly from what was loaded.
    EXPECT_EQ(stem->GetNoteHead(1)->GetMidiPitch(false), 65);
    // The second comparison of bytes covers what is not read back singly, such as the head shape
    // and the recognised rectangle of the chord in the second measure.
    EXPECT_EQ(test::SavedScoreBytes(loaded), saved);
}

} // namespace
} // namespace ov
