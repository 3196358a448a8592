// Choosing the slots of a column's voices: voices follow the previous
// column by height and direction, a chord tied onwards keeps the voice of
// the chord it is tied to, a permanent voice holds its slot, and a grace
// column follows the column after it, a later stem of a beam or the second
// chord of a two-note tremolo keeps the voice of the first. Costs of
// hand-made assignments.

#include "Score/Chunks/Events/VoicesStruct.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/NoteTieTestSupport.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ov {
namespace {

// The two heights lie eight steps apart. That gap matters to the cost test, where it enters
// squared, as 64.
constexpr int kVoicesLow = 0x88000;
constexpr int kVoicesHigh = 0x88008;
constexpr int kVoicesQuarter = 4;
// Chords built here differ in direction by the sign of the stem length alone: positive is up,
// negative is down.
constexpr int kVoicesUp = 1792;
constexpr int kVoicesDown = -1792;

using test::NoteTieStandIn;

// Builds columns of chords in one real measure, so the voice code meets chunks that are linked as
// in a score. The order of the members matters: C++ destroys them in reverse, so the grid and its
// heads go before the tie.
class VoicesStructMeasure {
public:
    // The position and the grace kind are set before the measure takes the column, so it is added
    // with its final values. The returned pointer is for filling the column; the tests don't
    // delete it.
    CVerticalEventChunk* Column(int position, int grace = CVerticalEventChunk::kNormal)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(position);
        event->SetGraceKindDirect(grace);
        EXPECT_TRUE(grid.At(0, 0)->AddChunk(*event));
        return event;
    }
    // Puts a chord of a single head into the given slot. The stem is returned so that a case can
    // tie, beam or pin it afterwards.
    CStemChunk* Chord(CVerticalEventChunk& event, int slot, int position, int length)
    {
        auto* stem = new CStemChunk(grid.NewId(), kVoicesQuarter);
        stem->SetStemLengthRaw(length);
        EXPECT_TRUE(stem->AddNote(*new CNoteChunk(grid.NewId(), position, 0)));
        EXPECT_TRUE(event.AddVoice(*stem, slot));
        return stem;
    }
    // The cast is unchecked. It relies on Chord() having added a CNoteChunk as note 0.
    static CNoteChunk& Head(CStemChunk& stem) { return *static_cast<CNoteChunk*>(stem.GetNote(0)); }
    // The fatal assertion leaves this helper but not the test that calls it, and it needs a
    // function returning void. The opening stem joins the beam before the later one.
    void Beam(CStemChunk& from, CStemChunk& to)
    {
        CBeamChunkData* beam = CBeamChunkData::Create(nullptr, *grid.grid->GetStaff(0));
        ASSERT_NE(beam, nullptr);
        EXPECT_TRUE(beam->AssociateWithSpan(from));
        EXPECT_TRUE(beam->AssociateWithSpan(to));
    }
    // The recorder gets a null history, so building the tremolo leaves no undo step behind.
    void Tremolo(CStemChunk& from, CStemChunk& to)
    {
        COperationRecorder direct(&grid.document, nullptr, &grid.document.idCounter);
        EXPECT_NE(CLongTremoloChunkData::CreateTremolo(direct, from, to), nullptr);
    }

    // Destroyed after the heads it joins.
    NoteTieStandIn tie;
    test::MeasureGrid grid{ 1, 1 };
};

// Most cases share one shape: a first column with the high chord in slot 0 and the low one in slot
// 1, then a second column whose chords may be stored the other way round. The expected order tells
// whether height and direction win, or a link between chords overrides them.
TEST(VoicesStructTest, ChooseOrderAsATable)
{
    struct Case {
        const char* name;
        // Builds the measure and answers the column to order.
        std::function<CVerticalEventChunk*(VoicesStructMeasure&)> build;
        CVoicesStruct::Order order;
    };
    const Case cases[] = {
        { "voices follow the previous column",
          [](VoicesStructMeasure& m) {
              CVerticalEventChunk* first = m.Column(0x1000);
              m.Chord(*first, 0, kVoicesHigh, kVoicesUp);
              m.Chord(*first, 1, kVoicesLow, kVoicesDown);
              // The same two chords, stored in swapped slots. To follow the first column, the high
              // chord must come from slot 1 into slot 0 and the low one must go the other way,
              // hence 1, 0.
              CVerticalEventChunk* second = m.Column(0x4000);
              m.Chord(*second, 0, kVoicesLow, kVoicesDown);
              m.Chord(*second, 1, kVoicesHigh, kVoicesUp);
              return second;
          },
          { 1, 0, 2, 3 } },
        { "a tie keeps the voice of the chord it leads to",
          [](VoicesStructMeasure& m) {
              CVerticalEventChunk* first = m.Column(0x1000);
              m.Chord(*first, 0, kVoicesHigh, kVoicesUp);
              m.Chord(*first, 1, kVoicesLow, kVoicesDown);
              CVerticalEventChunk* second = m.Column(0x4000);
              CStemChunk* tied = m.Chord(*second, 0, kVoicesLow, kVoicesDown);
              m.Chord(*second, 1, kVoicesHigh, kVoicesUp);
              CVerticalEventChunk* third = m.Column(0x6000);
              CStemChunk* target = m.Chord(*third, 0, kVoicesLow, kVoicesDown);
              // Without this tie the columns equal those of the case before and would swap. The
              // target sits in slot 0 of the third column, so the tied chord stays in slot 0 and
              // the high chord stays in slot 1.
              m.tie.Join(VoicesStructMeasure::Head(*tied), VoicesStructMeasure::Head(*target));
              return second;
          },
          { 0, 1, 2, 3 } },
        { "a later stem of a beam keeps the beam's voice",
          [](VoicesStructMeasure& m) {
              CVerticalEventChunk* first = m.Column(0x1000);
              CStemChunk* opening = m.Chord(*first, 0, kVoicesHigh, kVoicesUp);
              m.Chord(*first, 1, kVoicesLow, kVoicesDown);
              CVerticalEventChunk* second = m.Column(0x4000);
              CStemChunk* later = m.Chord(*second, 0, kVoicesLow, kVoicesDown);
              m.Chord(*second, 1, kVoicesHigh, kVoicesUp);
              // The beam opens in slot 0, so its later stem stays there too, although its height
              // and direction match the voice in slot 1.
              m.Beam(*opening, *later);
              return second;
          },
          { 0, 1, 2, 3 } },
        { "the second chord of a two-note tremolo keeps the tremolo's voice",
          [](VoicesStructMeasure& m) {
              CVerticalEventChunk* first = m.Column(0x1000);
              CStemChunk* opening = m.Chord(*first, 0, kVoicesHigh, kVoicesUp);
              m.Chord(*first, 1, kVoicesLow, kVoicesDown);
              CVerticalEventChunk* second = m.Column(0x4000);
              CStemChunk* later = m.Chord(*second, 0, kVoicesLow, kVoicesDown);
              m.Chord(*second, 1, kVoicesHigh, kVoicesUp);
              // The same conflict as with the beam: the low second chord is held in slot 0, where
              // the tremolo opens.
              m.Tremolo(*opening, *later);
              return second;
          },
          { 0, 1, 2, 3 } },
        { "a permanent voice 2 holds slot 2",
          [](VoicesStructMeasure& m) {
              CVerticalEventChunk* first = m.Column(0x1000);
              m.Chord(*first, 0, kVoicesHigh, kVoicesUp);
              m.Chord(*first, 1, kVoicesLow, kVoicesDown);
              CVerticalEventChunk* second = m.Column(0x4000);
              m.Chord(*second, 0, kVoicesHigh, kVoicesUp);
              // By height and direction this chord would stay in slot 1. The permanent voice
              // counts from zero like the slots, so 2 moves it to slot 2, and the empty slot 2
              // trades places with it.
              m.Chord(*second, 1, kVoicesLow, kVoicesDown)->SetPermanentVoiceRaw(2);
              return second;
          },
          { 0, 2, 1, 3 } },
        { "a grace column follows the column after it",
          [](VoicesStructMeasure& m) {
              CVerticalEventChunk* grace = m.Column(0x3000, CVerticalEventChunk::kAcciaccatura);
              m.Chord(*grace, 0, kVoicesLow, kVoicesDown);
              m.Chord(*grace, 1, kVoicesHigh, kVoicesUp);
              CVerticalEventChunk* next = m.Column(0x4000);
              m.Chord(*next, 0, kVoicesHigh, kVoicesUp);
              m.Chord(*next, 1, kVoicesLow, kVoicesDown);
              // The case answers the earlier column, which has no column before it; its chords are
              // matched with those at 0x4000.
              return grace;
          },
          { 1, 0, 2, 3 } },
        { "the first column takes the default order",
          [](VoicesStructMeasure& m) {
              CVerticalEventChunk* first = m.Column(0x1000);
              m.Chord(*first, 0, kVoicesLow, kVoicesDown);
              // This case shows how to read an order: entry i names the old slot that supplies
              // slot i. The high chord comes from slot 2 into slot 0, the low one from slot 0 into
              // slot 1, and the empty slots fill the rest.
              m.Chord(*first, 2, kVoicesHigh, kVoicesUp);
              return first;
          },
          { 2, 0, 1, 3 } },
    };
    for (const Case& c : cases) {
        // A fresh measure for each case, since columns and links left from an earlier one would
        // become neighbours of the next.
        VoicesStructMeasure measure;
        CVerticalEventChunk* event = c.build(measure);
        ASSERT_NE(event, nullptr) << c.name;
        CVoiceOrderChooser chooser;
        EXPECT_EQ(chooser.ChooseOrder(*event), c.order) << c.name;
    }
}

TEST(VoicesStructTest, CostWeighsDirectionRankDistanceAndEmptySlots)
{
    VoicesStructMeasure m;
    CVerticalEventChunk* first = m.Column(0x1000);
    m.Chord(*first, 0, kVoicesHigh, kVoicesUp);
    m.Chord(*first, 1, kVoicesLow, kVoicesDown);
    CVerticalEventChunk* second = m.Column(0x4000);
    m.Chord(*second, 0, kVoicesLow, kVoicesDown);
    m.Chord(*second, 1, kVoicesHigh, kVoicesUp);
    CVoicesStruct reference;
    // The reference describes the column before this one, so descriptor 0 is its high chord and
    // descriptor 1 its low chord.
    ASSERT_TRUE(reference.BuildReference(*second));
    // Both end together after two empty slots: rank 2 - 1.
    EXPECT_EQ(reference.GetDescriptor(0)->rank, 1);
    EXPECT_EQ(reference.GetDescriptor(1)->rank, 1);
    const CVoicesStruct::Order base = CVoicesStruct::DefaultOrder(*second);
    EXPECT_EQ(base, (CVoicesStruct::Order{ 1, 0, 2, 3 }));
    CVoicesStruct kept;
    // A null order leaves the chords in their stored slots, which here oppose the reference in
    // both voices.
    kept.Init(*second, nullptr);
    CVoicesStruct swapped;
    const CVoicesStruct::Order order{ 1, 0, 2, 3 };
    swapped.Init(*second, &order);
    // Opposite directions (2), rank 1 and eight steps apart (64), each slot
    // off the base order: 1 + 2 x ((2 + 10) x 1000 + 64) x 5; two empty
    // slots 10,000,000 each.
    EXPECT_EQ(CVoicesStruct::Cost(reference, kept, base), 2 * (1 + 120640) + 20000000LL);
    // With the swap, direction and height agree in both voices and the order equals the base. The
    // total is 20,200,000 against 20,241,282 for the kept slots, in line with the swap expected in
    // the first case of the table.
    EXPECT_EQ(CVoicesStruct::Cost(reference, swapped, base), 2 * 100000 + 20000000LL);
}

TEST(VoicesStructTest, DuplicateAssignmentsAreTriedOnce)
{
    VoicesStructMeasure m;
    CVerticalEventChunk* column = m.Column(0x1000);
    m.Chord(*column, 0, kVoicesHigh, kVoicesUp);
    CVoicesStruct reference;
    reference.Init(*column, nullptr);
    CVoicesStruct::List accepted;
    CVoicesStruct::List rejected;
    // Four slots give 4! = 24 orders. Each place of the one chord is reached by 3! = 6 of them, as
    // the three empty slots are interchangeable: one is accepted and five are rejected as repeats,
    // which makes 4 and 20.
    reference.TryAllOrders(*column, accepted, rejected);
    // One chunk can stand in four slots; the other orders repeat those.
    EXPECT_EQ(accepted.size(), 4u);
    EXPECT_EQ(rejected.size(), 20u);
}

} // namespace
} // namespace ov
