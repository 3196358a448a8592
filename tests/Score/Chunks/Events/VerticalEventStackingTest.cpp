// The column edits over voices: the normalisation that moves voices into
// their chosen slots (undoable), order keys from the scanned image, the
// exchange of two selected voices' columns and the move of selected voices
// into another column; beams and slurs following the voices; the score
// restacking every column.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// Builds scores of one staff and one measure with real chords and checks how a column sorts its
// voices, ranks them by their scanned rectangles, trades their order keys and hands them to
// another column. The fixture supplies columns, chords, a recorder and a history on one document.
// Most tests build the columns, run one edit between Begin and End, compare slots or order keys
// and then undo the step. The chords go in before the step is opened, so Undo takes back the edit
// alone.
constexpr int kStackingLow = 0x88000;
// Eight staff steps above kStackingLow. One step is a second, so the two heads lie a ninth apart,
// well clear of the second that shifts a chord sideways in the restacking test.
constexpr int kStackingHigh = 0x88008;

class VerticalEventStackingMeasure {
public:
    VerticalEventStackingMeasure() : recorder(&grid.document, &history, &grid.document.idCounter)
    {
        // The links between document, score and history are set here, before a test can record its
        // first step.
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }
    // The position is set before the measure receives the event. The check is an EXPECT because an
    // ASSERT returns without a value, which a function returning a pointer does not allow.
    CVerticalEventChunk* Column(int position)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(position);
        EXPECT_TRUE(grid.At(0, 0)->AddChunk(*event));
        return event;
    }
    // The sign of the length is the stem's direction: the image test below gives 1792 to a stem at
    // the right of its head (up) and -1792 to one at the left (down). AddVoice takes the slot by
    // reference, so whatever it writes back ends in this function's own copy.
    CStemChunk* Chord(CVerticalEventChunk& event, int slot, int position, int length)
    {
        auto* stem = new CStemChunk(grid.NewId(), 4);
        stem->SetStemLengthRaw(length);
        EXPECT_TRUE(stem->AddNote(*new CNoteChunk(grid.NewId(), position, 0)));
        EXPECT_TRUE(event.AddVoice(*stem, slot));
        return stem;
    }

    // The order of these members matters: the recorder holds pointers to the document, its id
    // counter and the history, so it is built last and destroyed first.
    test::MeasureGrid grid{ 1, 1 };
    COperationHistory history;
    COperationRecorder recorder;
};

// The two columns hold the same pair of chords in opposite slots, so following the first column
// means a full exchange in the second: low goes from slot 0 to 1 and high from 1 to 0.
TEST(VerticalEventStackingTest, NormalizeVoicesFollowsThePreviousColumnAndUndoes)
{
    VerticalEventStackingMeasure m;
    CVerticalEventChunk* first = m.Column(0x1000);
    m.Chord(*first, 0, kStackingHigh, 1792);
    m.Chord(*first, 1, kStackingLow, -1792);
    CVerticalEventChunk* second = m.Column(0x4000);
    CStemChunk* low = m.Chord(*second, 0, kStackingLow, -1792);
    CStemChunk* high = m.Chord(*second, 1, kStackingHigh, 1792);
    m.recorder.Begin(0);
    second->NormalizeVoices(m.recorder, false);
    m.recorder.End();
    EXPECT_EQ(second->GetVoiceChunk(0), high);
    EXPECT_EQ(second->GetVoiceChunk(1), low);
    ASSERT_EQ(m.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(second->GetVoiceChunk(0), low);
    EXPECT_EQ(second->GetVoiceChunk(1), high);
    // The first column has no reference: its default order is its own.
    m.recorder.Begin(0);
    first->NormalizeVoices(m.recorder, false);
    m.recorder.End();
    // The Undo above already brought the count back to 0. It stays there because a step in which
    // nothing moved is not kept by the history.
    EXPECT_EQ(m.history.GetUndoCount(), 0);
}

TEST(VerticalEventStackingTest, OrderKeysFromTheImage)
{
    VerticalEventStackingMeasure m;
    CVerticalEventChunk* column = m.Column(0x1000);
    // Image edges in slot order. They cover an unsorted pair, a tie between slots 0 and 2, and in
    // slot 3 a value small enough to pass for a rank.
    const int lefts[] = { 300, 120, 300, 3 };
    std::vector<CStemChunk*> chords;
    for (int slot = 0; slot < 4; ++slot) {
        chords.push_back(m.Chord(*column, slot, kStackingLow + 2 * slot, 1792));
        chords.back()->SetRecogRect(CRecogRect(lefts[slot], 0, lefts[slot] + 20, 30, 0));
    }
    column->AssignOrderKeysByImage();
    // Left to right: 3, 120, then the two 300s in slot order; the edge of 3
    // is a rank already and keeps its value.
    const int keys[] = { 12, 11, 13, 12 };
    // The call replaces each edge by its rank counted from 1, and the key is that rank plus 9.
    // Slot 1 (120) is second in line: rank 2, key 11. The 300s are third and fourth: keys 12 and
    // 13. Slot 3 comes first but keeps its 3, so its key is 12 and equals that of slot 0.
    const int edges[] = { 3, 2, 4, 3 };
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(chords[static_cast<std::size_t>(slot)]->GetOrderKey(), keys[slot]) << slot;
        EXPECT_EQ(chords[static_cast<std::size_t>(slot)]->GetImageLeft(), edges[slot]) << slot;
    }
}

TEST(VerticalEventStackingTest, AChordRanksByItsHeadsAsWellAsItsStem)
{
    // The first chord's stem stands right of the second's, but its head
    // stands left of its stem and left of everything the second chord has.
    VerticalEventStackingMeasure m;
    CVerticalEventChunk* column = m.Column(0x1000);
    CStemChunk* headsLeft = m.Chord(*column, 0, kStackingLow, 1792);
    headsLeft->SetRecogRect(CRecogRect(320, 100, 322, 160, 0));
    // The head reaches left to 298, so the chord as a whole starts there and not at its stem's
    // 320. The other chord starts at 310, its stem. By stems alone the order would be reversed.
    headsLeft->GetNoteHead(0)->SetRecogRect(CRecogRect(298, 150, 320, 168, 0));
    CStemChunk* headsRight = m.Chord(*column, 1, kStackingHigh, -1792);
    headsRight->SetRecogRect(CRecogRect(310, 120, 312, 180, 0));
    headsRight->GetNoteHead(0)->SetRecogRect(CRecogRect(312, 112, 334, 130, 0));
    column->AssignOrderKeysByImage();
    // Ranks 1 and 2 plus the same 9 as in the test before.
    EXPECT_EQ(headsLeft->GetOrderKey(), 10);
    EXPECT_EQ(headsRight->GetOrderKey(), 11);
}

TEST(VerticalEventStackingTest, SwapColumnsOfTwoSelectedVoices)
{
    struct Case {
        const char* name;
        int firstKey;
        int secondKey;
        int firstAfter;
        int secondAfter;
    };
    // Trading equal keys would change nothing, so one chord gets a new key instead: the one in
    // slot 0 goes from 2 to 2 + 4 = 6, while the other keeps its 2.
    const Case cases[] = {
        { "different keys trade", 1, 5, 5, 1 },
        { "equal keys: the left one moves right", 2, 2, 6, 2 },
    };
    for (const Case& c : cases) {
        VerticalEventStackingMeasure m;
        CVerticalEventChunk* column = m.Column(0x1000);
        CStemChunk* first = m.Chord(*column, 0, kStackingLow + 1, 1792);
        CStemChunk* second = m.Chord(*column, 1, kStackingLow, -1792);
        // The keys are written after both chords are in the column, so each case starts from its
        // own numbers whatever adding the voices did to them.
        first->SetParamRaw(CDurationChunk::kParamOrderKey, c.firstKey);
        second->SetParamRaw(CDurationChunk::kParamOrderKey, c.secondKey);
        // SwapColumns is given no voices. It finds the pair by the selection, so both chords must
        // be selected first.
        first->Select();
        second->Select();
        m.recorder.Begin(0);
        column->SwapColumns(m.recorder);
        m.recorder.End();
        EXPECT_EQ(first->GetOrderKey(), c.firstAfter) << c.name;
        EXPECT_EQ(second->GetOrderKey(), c.secondAfter) << c.name;
        // Both keys belong to one recorded step, so a single Undo must restore the two of them.
        ASSERT_EQ(m.history.Undo(), COperationHistory::EStepResult::Done) << c.name;
        EXPECT_EQ(first->GetOrderKey(), c.firstKey) << c.name;
        EXPECT_EQ(second->GetOrderKey(), c.secondKey) << c.name;
    }
}

TEST(VerticalEventStackingTest, SelectedVoicesMoveIntoAnotherColumn)
{
    VerticalEventStackingMeasure m;
    CVerticalEventChunk* source = m.Column(0x1000);
    CVerticalEventChunk* target = m.Column(0x1400);
    CStemChunk* kept = m.Chord(*source, 0, kStackingHigh, 1792);
    CStemChunk* moved = m.Chord(*source, 1, kStackingLow, -1792);
    // Slot 0 of the target is taken, while slot 1, the slot the moved chord comes from, is free.
    m.Chord(*target, 0, kStackingHigh, 1792);
    moved->Select();
    const int key = moved->GetOrderKey();
    m.recorder.Begin(0);
    source->MoveSelectedVoicesInto(m.recorder, *target);
    m.recorder.End();
    EXPECT_EQ(moved->GetVerticalEvent(), target);
    EXPECT_EQ(moved->GetVoice(), 1);
    // The key grows by 4, as in the equal-key exchange above, which keeps the newcomer apart from
    // the voices already in the target. Its selection is dropped as well.
    EXPECT_EQ(moved->GetOrderKey(), key + 4);
    EXPECT_FALSE(moved->IsSelected());
    EXPECT_EQ(kept->GetVerticalEvent(), source);
    ASSERT_EQ(m.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(moved->GetVerticalEvent(), source);
    EXPECT_EQ(moved->GetOrderKey(), key);
}

TEST(VerticalEventStackingTest, NormalizeVoicesGivesTheBeamTheVoiceOfAStemThatKeepsItsSlot)
{
    VerticalEventStackingMeasure m;
    CVerticalEventChunk* first = m.Column(0x1000);
    CStemChunk* opening = m.Chord(*first, 0, kStackingHigh, 1792);
    CVerticalEventChunk* second = m.Column(0x4000);
    CStemChunk* later = m.Chord(*second, 1, kStackingLow, -1792);
    // The later stem's permanent voice holds it in slot 1 against the
    // beam's voice 0; the beam then takes voice 1.
    later->SetPermanentVoiceRaw(1);
    CBeamChunkData* beam = CBeamChunkData::Create(nullptr, *m.grid.grid->GetStaff(0));
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(beam->AssociateWithSpan(*opening));
    ASSERT_TRUE(beam->AssociateWithSpan(*later));
    m.recorder.Begin(0);
    // The call is made on the second column, yet its effect reaches back through the beam: once
    // the beam has voice 1, its opening chord in the first column must move from slot 0 to 1 too.
    // All of it is one step for Undo.
    second->NormalizeVoices(m.recorder, false);
    m.recorder.End();
    EXPECT_EQ(second->GetVoiceChunk(1), later);
    EXPECT_EQ(first->GetVoiceChunk(1), opening);
    EXPECT_EQ(beam->GetVoice(), 1);
    ASSERT_EQ(m.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(first->GetVoiceChunk(0), opening);
    EXPECT_EQ(beam->GetVoice(), 0);
}

TEST(VerticalEventStackingTest, NormalizeVoicesHandsTheNewVoiceToTheSlursAChordOpens)
{
    struct Case {
        const char* name;
        int slurVoice;
        bool followSpans;
        int voiceAfter;
    };
    const Case cases[] = {
        { "the slur follows", 0, true, 1 },
        { "a slur of every voice stays so", -1, true, -1 },
        { "without following the slur keeps its voice", 0, false, 0 },
    };
    for (const Case& c : cases) {
        VerticalEventStackingMeasure m;
        // This recorder has no history, so the changes are made at once and leave nothing to undo.
        // Only the state after the edit matters here.
        COperationRecorder direct(&m.grid.document, nullptr, &m.grid.document.idCounter);
        CVerticalEventChunk* first = m.Column(0x1000);
        m.Chord(*first, 0, kStackingHigh, 1792);
        m.Chord(*first, 1, kStackingLow, -1792);
        CVerticalEventChunk* second = m.Column(0x4000);
        CStemChunk* low = m.Chord(*second, 0, kStackingLow, -1792);
        m.Chord(*second, 1, kStackingHigh, 1792);
        auto* slur = new CSlurChunkData(m.grid.NewId());
        ASSERT_TRUE(slur->SetStaff(m.grid.grid->GetStaff(0)));
        slur->SetVoiceDirect(c.slurVoice);
        // The slur opens at the chord that will move from slot 0 to slot 1, so the voice it may
        // inherit is 1. The value -1 stands for every voice and must not be narrowed to one.
        low->AddSlur(*slur);
        second->NormalizeVoices(direct, c.followSpans);
        EXPECT_EQ(second->GetVoiceChunk(1), low) << c.name;
        EXPECT_EQ(slur->GetVoice(), c.voiceAfter) << c.name;
    }
}

TEST(VerticalEventStackingTest, TheScoreRestacksEveryColumn)
{
    VerticalEventStackingMeasure m;
    std::vector<CStemChunk*> lower;
    for (int position : { 0x1000, 0x4000 }) {
        CVerticalEventChunk* event = m.Column(position);
        m.Chord(*event, 0, kStackingLow + 1, 1792);
        lower.push_back(m.Chord(*event, 1, kStackingLow, -1792));
        ASSERT_EQ(lower.back()->GetColumnOffset(), 4) << "a second apart: the lower chord stands right";
        // The right offset, 4, was already found when the chords were added. Setting it to 0 by
        // hand makes sure that the 4 expected below can only come from RestackAll, and having two
        // columns shows that it does not stop at the first.
        lower.back()->SetColumnOffset(0);
    }
    m.grid.score.RestackAll();
    for (const CStemChunk* stem : lower)
        EXPECT_EQ(stem->GetColumnOffset(), 4);
}

} // namespace
} // namespace ov
