// The voice a duration chunk is given (slot exchange, permanent voices,
// tuplets it opens, its beam and the chunks tied to it, undo) and the tuplet
// markers that follow its column.

#include "Score/Chunks/Durations/DurationChunk.h"

#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/NoteTieTestSupport.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/ModelOperations/Chunks/DurationChunkOperations.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/TupletChunkData.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace ov {
namespace {

// A tuplet that builds no pieces and keeps its voice.
class DurationChunkVoicesTuplet : public CTupletChunkData {
public:
    explicit DurationChunkVoicesTuplet(DWORD id) : CTupletChunkData(id) {}
    void RebuildChunks() override {}
    void UpdateGeometry() override {}
    // The voice is kept in a plain member, so a test can see whether SetVoice reached the tuplet.
    // It stays -1 until somebody sets it.
    int GetVoice() const override { return m_voice; }
    void SetVoiceDirect(int voice) override { m_voice = voice; }

private:
    int m_voice = -1;
};

// One measure with a column at 0x4000 holding a rest in slot 1 and a stem
// in slot 2.
struct DurationChunkVoicesScore {
    DurationChunkVoicesScore()
    {
        grid.document.score = &grid.score;
        measure = grid.At(0, 0);
        event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(0x4000);
        EXPECT_TRUE(measure->AddChunk(*event));
        history.SetDocument(&grid.document);
        // Without a history the set-up leaves no undo step, so each test counts only its own
        // changes.
        COperationRecorder direct(&grid.document, nullptr, &grid.document.idCounter);
        rest = CRestChunk::Insert(direct, *event, 1, 4);
        // The slot goes in as a variable because the call may write to it.
        int slot = 2;
        stem = CreateDurationChunk(*event, slot, MakeKind("stem"), 4, grid.NewId());
    }

    // Slot and permanent voice of each slot's chunk (-9: empty slot).
    std::array<std::pair<int, int>, 4> Slots() const
    {
        std::array<std::pair<int, int>, 4> occupied{};
        for (int index = 0; index < 4; ++index) {
            // The entry for a slot holds the chunk's id and its permanent voice. An empty slot
            // gives a null pointer and the pair -9, -9, which cannot be confused with -1 for a
            // chunk without a permanent voice.
            const auto* voice = dynamic_cast<const CDurationChunk*>(event->GetVoiceChunk(index));
            occupied[static_cast<std::size_t>(index)] = voice == nullptr
                ? std::make_pair(-9, -9)
                : std::make_pair(static_cast<int>(voice->GetId()), voice->GetPermanentVoice());
        }
        return occupied;
    }

    test::MeasureGrid grid{ 1, 1 };
    CMeasure* measure = nullptr;
    CVerticalEventChunk* event = nullptr;
    CRestChunk* rest = nullptr;
    CDurationChunk* stem = nullptr;
    // Declared after the grid and so destroyed before it, while the score its steps refer to still
    // exists.
    COperationHistory history;
};

TEST(DurationChunkTest, SetVoiceExchangesSlotsAndFixesThePermanentVoice)
{
    // Moving the rest from voice 1 to voice 2 puts the stem into voice 1;
    // the rest keeps voice 2 as its permanent voice, a stem whose fixed
    // voice is no longer its slot loses it.
    for (const bool withHistory : { false, true }) {
        DurationChunkVoicesScore s;
        ASSERT_NE(s.rest, nullptr);
        ASSERT_NE(s.stem, nullptr);
        COperationRecorder direct(&s.grid.document, nullptr, &s.grid.document.idCounter);
        // Fixed through the recorder without history, so this preparation is neither counted nor
        // undone below.
        s.stem->SetPermanentVoice(direct, 2);
        const auto before = s.Slots();
        // A null history must change the score in just the same way; only the undo step is
        // missing.
        COperationRecorder recorder(&s.grid.document, withHistory ? &s.history : nullptr,
                                    &s.grid.document.idCounter);
        recorder.Begin(44000);
        s.rest->SetVoice(recorder, 2);
        recorder.End();
        EXPECT_EQ(s.rest->GetVoice(), 2) << withHistory;
        EXPECT_EQ(s.stem->GetVoice(), 1);
        EXPECT_EQ(s.rest->GetPermanentVoice(), 2);
        // The stem was fixed to voice 2 but now stands in slot 1. Keeping the 2 would contradict
        // its slot, so it is cleared to -1.
        EXPECT_EQ(s.stem->GetPermanentVoice(), -1);
        EXPECT_EQ(s.event->GetVoiceChunk(1), s.stem);
        const auto after = s.Slots();
        if (!withHistory) {
            EXPECT_FALSE(s.history.CanUndo());
            continue;
        }
        ASSERT_NE(s.history.GetCurrent(), nullptr);
        // One atom exchanges both chunks, since moving the rest to slot 2 has to send the stem to
        // slot 1 in the same stroke. The other two change the permanent voices, the rest's to 2
        // and the stem's to -1.
        EXPECT_EQ(s.history.GetCurrent()->GetCount(), 3) << "slot, permanent voice of each";
        ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(s.Slots(), before);
        EXPECT_EQ(s.rest->GetVoice(), 1);
        ASSERT_EQ(s.history.Redo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(s.Slots(), after);
    }
}

TEST(DurationChunkTest, SetVoiceIntoAFreeSlotAndTheCasesThatChangeNothing)
{
    DurationChunkVoicesScore s;
    COperationRecorder recorder(&s.grid.document, &s.history, &s.grid.document.idCounter);
    recorder.Begin(44000);
    // Slot 3 is empty, so nothing is exchanged and slot 1 is simply left free.
    s.rest->SetVoice(recorder, 3);
    recorder.End();
    EXPECT_EQ(s.rest->GetVoice(), 3);
    EXPECT_TRUE(s.event->IsVoiceFree(1));
    EXPECT_EQ(s.history.GetUndoCount(), 1);

    // The same slot with the same permanent voice, slots outside 0..3 and
    // an unplaced chunk record nothing.
    recorder.Begin(44000);
    s.rest->SetVoice(recorder, 3);
    s.rest->SetVoice(recorder, 4);
    s.rest->SetVoice(recorder, -1);
    // This rest stands in no event and so has no slot to leave; the call must return without
    // touching anything.
    CRestChunk loose(s.grid.NewId(), 4, 0);
    loose.SetVoice(recorder, 0);
    recorder.End();
    // The group between Begin and End stayed empty, and an empty group adds no undo step.
    EXPECT_EQ(s.history.GetUndoCount(), 1);

    // Only the permanent voice differs: it is fixed, the slot stays.
    COperationRecorder direct(&s.grid.document, nullptr, &s.grid.document.idCounter);
    // Clears the permanent voice behind the history's back, so the rest stands in slot 3 without
    // being fixed to it.
    s.rest->SetPermanentVoice(direct, -1);
    recorder.Begin(44000);
    s.rest->SetVoice(recorder, 3);
    recorder.End();
    EXPECT_EQ(s.rest->GetPermanentVoice(), 3);
    ASSERT_NE(s.history.GetCurrent(), nullptr);
    // The slot is already right, so the single atom is the one for the permanent voice.
    EXPECT_EQ(s.history.GetCurrent()->GetCount(), 1);
}

TEST(DurationChunkTest, TheVoiceAtomFailsWhenTheChunkLeftItsSlot)
{
    DurationChunkVoicesScore s;
    // The atom remembers the slot the rest has at this moment, 1, along with the target 0.
    // Applying it depends on the rest still being there.
    COpDurationChunkVoice atom(*s.rest, 0);
    // Moves the rest from slot 1 to slot 3 without the atom knowing.
    ASSERT_TRUE(s.event->SetVoiceSlot(*s.rest, 3, 1));
    // An atom works on the score it is given, so this has to come before Apply.
    atom.SetScore(&s.grid.score);
    EXPECT_FALSE(atom.Apply()) << "the rest is no longer in slot 1";
    // A refused atom must leave everything as it was, so the rest is still in slot 3 and not in 0.
    EXPECT_EQ(s.rest->GetVoice(), 3);

    COpDurationChunkVoice again(*s.rest, 0);
    again.SetScore(&s.grid.score);
    s.rest->DetachFromEvent(true);
    s.rest = nullptr;
    // The rest has just been destroyed, so the atom must give up the chunk it remembers before it
    // is applied. It then finds no chunk and fails instead of using a dead pointer.
    again.ForgetTargets();
    EXPECT_FALSE(again.Apply()) << "the chunk is gone";

    // Slots end at 3, so 4 is refused and the stem stays; slot 0 is free and accepted.
    EXPECT_FALSE(SetDurationChunkVoice(*s.stem, 4));
    EXPECT_TRUE(SetDurationChunkVoice(*s.stem, 0));
    EXPECT_EQ(s.stem->GetVoice(), 0);
}

TEST(DurationChunkTest, ATupletTheChunkOpensTakesItsVoice)
{
    DurationChunkVoicesScore s;
    DurationChunkVoicesTuplet opened(s.grid.NewId());
    DurationChunkVoicesTuplet joined(s.grid.NewId());
    s.rest->AddTuplet(opened);
    // The order of joining decides who opens a tuplet. The stem joins this one before the rest
    // does, so the rest is only a later member.
    s.stem->AddTuplet(joined);
    s.rest->AddTuplet(joined);
    COperationRecorder direct(&s.grid.document, nullptr, &s.grid.document.idCounter);
    s.rest->SetVoice(direct, 0);
    EXPECT_EQ(opened.GetVoice(), 0);
    EXPECT_EQ(joined.GetVoice(), -1) << "a tuplet opened by another chunk keeps its voice";
}

using test::NoteTieStandIn;

// Four eighth chords in voice 0 of one measure: the first two beamed, the
// second tied to the third; the fourth stands alone.
struct DurationChunkVoicesChords {
    DurationChunkVoicesChords()
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        for (int index = 0; index < 4; ++index) {
            auto* event = new CVerticalEventChunk(grid.NewId());
            // The columns stand at 0x1000, 0x2800, 0x4000 and 0x5800, far enough apart that each
            // chord has an event of its own.
            event->SetPositionDirect(0x1000 + 0x1800 * index);
            EXPECT_TRUE(grid.At(0, 0)->AddChunk(*event));
            auto* stem = new CStemChunk(grid.NewId(), 5);
            EXPECT_TRUE(stem->AddNote(*new CNoteChunk(grid.NewId(), 0x88004, 0)));
            int slot = 0;
            EXPECT_TRUE(event->AddVoice(*stem, slot));
            stems.push_back(stem);
        }
        beam = CBeamChunkData::Create(nullptr, *grid.grid->GetStaff(0));
        EXPECT_TRUE(beam->AssociateWithSpan(*stems[0]));
        EXPECT_TRUE(beam->AssociateWithSpan(*stems[1]));
        // Chord 1 is both beamed to chord 0 and tied to chord 2, which makes it the only bridge
        // between the two.
        tie.Join(Head(1), Head(2));
    }
    // The cast holds because the constructor gives each stem exactly one note and that note is a
    // CNoteChunk.
    CNoteChunk& Head(std::size_t index) { return *static_cast<CNoteChunk*>(stems[index]->GetNote(0)); }
    std::vector<int> Voices() const
    {
        std::vector<int> voices;
        for (const CStemChunk* stem : stems)
            voices.push_back(stem->GetVoice() * 10 + stem->GetPermanentVoice());
        return voices;
    }

    // Destroyed after the heads it joins.
    NoteTieStandIn tie;
    test::MeasureGrid grid{ 1, 1 };
    COperationHistory history;
    std::vector<CStemChunk*> stems;
    CBeamChunkData* beam = nullptr;
};

TEST(DurationChunkTest, TheBeamAndTheTiedChunksTakeTheVoice)
{
    // From each chord of the beam and the tie the voice reaches all three;
    // the chord outside stays.
    for (const std::size_t from : { 0u, 1u, 2u }) {
        for (const bool withHistory : { false, true }) {
            DurationChunkVoicesChords s;
            const std::vector<int> before = s.Voices();
            COperationRecorder recorder(&s.grid.document, withHistory ? &s.history : nullptr,
                                        &s.grid.document.idCounter);
            recorder.Begin(44000);
            s.stems[from]->SetVoice(recorder, 2);
            recorder.End();
            EXPECT_EQ(s.Voices(), (std::vector<int>{ 22, 22, 22, before[3] })) << from << withHistory;
            EXPECT_EQ(s.beam->GetVoice(), 2);
            if (!withHistory)
                continue;
            // The changes to all three chords and the beam belong to one step, so a single undo
            // must restore them together.
            ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
            EXPECT_EQ(s.Voices(), before) << from;
        }
    }
}

TEST(DurationChunkTest, APermanentVoiceReachesTheStemsOfTheBeam)
{
    DurationChunkVoicesChords s;
    COperationRecorder recorder(&s.grid.document, &s.history, &s.grid.document.idCounter);
    recorder.Begin(44000);
    // Chord 1 is chosen because it has both links: chord 0 shows that the beam passes the
    // permanent voice on, chord 2 that the tie does not.
    s.stems[1]->SetPermanentVoice(recorder, 3);
    recorder.End();
    EXPECT_EQ(s.stems[0]->GetPermanentVoice(), 3);
    EXPECT_EQ(s.stems[1]->GetPermanentVoice(), 3);
    EXPECT_EQ(s.stems[2]->GetPermanentVoice(), -1) << "a tie does not carry the permanent voice";
    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.stems[0]->GetPermanentVoice(), -1);
}

TEST(DurationChunkTest, TupletMarkersFollowTheColumn)
{
    // (marker position, position asked, any measure, force, members,
    //  marker in the column's measure) -> where the marker ends.
    struct Case {
        // Selects the kind of marker and with it the call: MoveSpanStarts on the first member or
        // MoveSpanEnds on the last.
        bool start;
        int marker;
        int position;
        // With force the span may only grow. A start marker moves only to an earlier position, so
        // 0x3000 stays when 0x3FFF is asked and 0x5000 moves there; an end marker moves only to a
        // later one. Without force the marker takes the position asked.
        bool force;
        int members;
        bool markerInMeasure;
        // A marker in another measure is left alone unless this is set; then it is brought into
        // the column's measure as well.
        bool anyMeasure;
        int expected; // -1: stays in the other measure
    };
    // The column stands at 0x4000, so starts are sent to 0x3FFF, just before it, and ends to
    // 0x4001, just after it.
    const Case cases[] = {
        { true, 0x3000, 0x3FFF, false, 1, true, false, 0x3FFF },  // one member: follows too
        { true, 0x3000, 0x3FFF, true, 2, true, false, 0x3000 },   // forced: stays
        { true, 0x3000, 0x3FFF, false, 2, true, false, 0x3FFF },  // spans more: follows
        { true, 0x5000, 0x3FFF, true, 1, true, false, 0x3FFF },   // after the position: follows
        { true, 0x1000, 0x3FFF, false, 1, false, false, -1 },     // elsewhere, this measure only
        { true, 0x1000, 0x3FFF, false, 1, false, true, 0x3FFF },  // elsewhere, any measure
        { false, 0x5000, 0x4001, true, 2, true, false, 0x5000 },  // forced: stays
        { false, 0x5000, 0x4001, false, 1, true, false, 0x4001 }, // not forced: follows
        { false, 0x3000, 0x4001, true, 1, true, false, 0x4001 },  // before the position: follows
        { false, 0x1000, 0x4001, true, 1, false, true, 0x4001 },  // elsewhere, any measure
    };
    for (const Case& c : cases) {
        test::MeasureGrid grid(1, 2);
        CMeasure* measure = grid.At(0, 0);
        CMeasure* other = grid.At(0, 1);
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(0x4000);
        ASSERT_TRUE(measure->AddChunk(*event));
        COperationRecorder direct(&grid.document, nullptr, &grid.document.idCounter);
        // Slot -1 leaves the choice to the event. Both rests go into the same column, and the
        // check that the second is not null shows that it found a slot too.
        CRestChunk* first = CRestChunk::Insert(direct, *event, -1, 5);
        CRestChunk* second = CRestChunk::Insert(direct, *event, -1, 5);
        ASSERT_NE(second, nullptr);
        DurationChunkVoicesTuplet tuplet(grid.NewId());
        // Joining first makes this rest the opener of the tuplet. When the second rest joins it is
        // the last member, and the end marker is moved through it.
        first->AddTuplet(tuplet);
        if (c.members == 2)
            second->AddTuplet(tuplet);
        auto* marker = new CLongChunkEnd(MakeKind(c.start ? "tup[" : "tup]"), grid.NewId());
        // The tuplet has to know the marker before the move, since the rests reach their markers
        // through their tuplets.
        ASSERT_TRUE(tuplet.AttachMarker(*marker));
        marker->SetPositionDirect(c.marker);
        ASSERT_TRUE(marker->AttachToMeasure(c.markerInMeasure ? *measure : *other));
        if (c.start)
            first->MoveSpanStarts(direct, c.position, c.anyMeasure, c.force);
        else
            (c.members == 2 ? second : first)->MoveSpanEnds(direct, c.position, c.anyMeasure, c.force);
        // A marker that stays must keep its position as well as its measure, here 0x1000 in the
        // second measure.
        if (c.expected < 0) {
            EXPECT_EQ(marker->GetMeasure(), other);
            EXPECT_EQ(marker->GetPosition(), c.marker);
        } else {
            EXPECT_EQ(marker->GetMeasure(), measure) << c.start << " " << c.marker;
            EXPECT_EQ(marker->GetPosition(), c.expected) << c.start << " " << c.marker;
        }
    }
}

} // namespace
} // namespace ov
