// Voice normalisation of a measure, along the staff and on its own, on a
// tablature staff, and over a long staff; the beam grouping copied from a
// model measure.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/MeasureEditTestSupport.h"
#include "Score/MidiSyncObject.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace ov {
namespace {

constexpr int kVoicesLow = 0x88000;
constexpr int kVoicesHigh = 0x88008;

// Measures whose columns hold two chords in slots 2 and 3, leaving gaps in
// the slots before them: the first column high over low, the second the
// other way round; normalising closes the gaps and puts the second column's
// chords in the first one's order.
class MeasureVoicesScore : public test::MeasureEditScore {
public:
    explicit MeasureVoicesScore(int columns) : MeasureEditScore(columns) {}

    CStemChunk* Chord(CVerticalEventChunk& event, int slot, int position, int code = 4)
    {
        auto* stem = new CStemChunk(grid.NewId(), code);
        stem->SetStemLengthRaw(position == kVoicesHigh ? 1792 : -1792);
        stem->AddNote(*new CNoteChunk(grid.NewId(), position, 0));
        event.AddVoice(*stem, slot);
        return stem;
    }

    CVerticalEventChunk* Column(int column, int position)
    {
        CVerticalEventChunk* event = test::MakeEvent(grid.NewId(), position);
        event->AttachToMeasure(*Measure(column));
        return event;
    }

    // Fills the measure; answers the second column's high chord.
    CStemChunk* FillCrossed(int column)
    {
        CVerticalEventChunk* first = Column(column, 0x1000);
        Chord(*first, 2, kVoicesHigh);
        Chord(*first, 3, kVoicesLow);
        CVerticalEventChunk* second = Column(column, 0x4000);
        Chord(*second, 2, kVoicesLow);
        return Chord(*second, 3, kVoicesHigh);
    }

    // Whether the measure's second column holds its high chord in the
    // first slot it fills.
    bool IsOrdered(int column) const
    {
        std::vector<CVerticalEventChunk*> events;
        Measure(column)->CollectVerticalEvents(events);
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            if (const auto* stem = dynamic_cast<const CStemChunk*>(events.at(1)->GetVoiceChunk(slot)))
                return stem->GetStemLength() > 0;
        }
        return false;
    }
};

TEST(MeasureVoicesTest, GapsInTheLowerVoicesAreOrderedThroughTheStaff)
{
    for (const bool noNeighbours : { false, true }) {
        MeasureVoicesScore s(3);
        for (int column = 0; column < 3; ++column)
            s.FillCrossed(column);
        s.recorded.Begin(0);
        const std::string before = s.Dump();
        s.Measure(0)->NormalizeVoices(s.recorded, false, noNeighbours);
        s.recorded.End();
        EXPECT_TRUE(s.IsOrdered(0));
        EXPECT_EQ(s.IsOrdered(1), !noNeighbours);
        EXPECT_EQ(s.IsOrdered(2), !noNeighbours) << "the pass runs to the end of the staff";
        EXPECT_TRUE(s.Measure(0)->IsVoiceUsed(0)) << "the voices close the gap";
        EXPECT_TRUE(s.Measure(0)->IsVoiceUsed(1));
        EXPECT_FALSE(s.Measure(0)->IsVoiceUsed(2));
        EXPECT_FALSE(s.Measure(0)->IsVoiceUsed(3));
        ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(s.Dump(), before);
        EXPECT_FALSE(s.IsOrdered(0));
    }
}

TEST(MeasureVoicesTest, OwnVoicesOnlyAndNothingOnATablatureStaff)
{
    MeasureVoicesScore s(2);
    s.FillCrossed(0);
    s.FillCrossed(1);
    s.Measure(1)->NormalizeOwnVoices(s.direct);
    EXPECT_FALSE(s.IsOrdered(0));
    EXPECT_TRUE(s.IsOrdered(1));

    MeasureVoicesScore tab(1);
    tab.Measure(0)->GetStartClef()->SetKindDirect(CClefChunk::kTablature);
    tab.FillCrossed(0);
    tab.Measure(0)->NormalizeVoices(tab.direct, false, false);
    EXPECT_FALSE(tab.IsOrdered(0));
}

// Notes how deep in the stack each measure's MIDI refresh is asked for:
// the frame address, not a local's, which the address sanitizer may move
// off the stack.
class MeasureVoicesStackProbe : public test::FakeMidiModel {
public:
    void RefreshMeasure(CMeasure& measure) override
    {
        FakeMidiModel::RefreshMeasure(measure);
        const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        lowest = std::min(lowest, frame);
        highest = std::max(highest, frame);
    }

    std::uintptr_t lowest = std::numeric_limits<std::uintptr_t>::max();
    std::uintptr_t highest = 0;
};

TEST(MeasureVoicesTest, AStaffOfFiveHundredMeasuresIsWalkedInALoop)
{
    constexpr int kLong = 500;
    MeasureVoicesScore s(kLong);
    for (int column = 0; column < kLong; ++column)
        s.FillCrossed(column);
    MeasureVoicesStackProbe probe;
    s.grid.score.LinkMidi(probe, true);
    std::vector<CMidiSyncObject> midiMeasures(kLong);
    for (int column = 0; column < kLong; ++column)
        s.Measure(column)->LinkMidiObject(&midiMeasures[static_cast<std::size_t>(column)]);
    s.Measure(0)->NormalizeVoices(s.direct, false, false);
    EXPECT_TRUE(s.IsOrdered(0));
    EXPECT_TRUE(s.IsOrdered(kLong / 2));
    EXPECT_TRUE(s.IsOrdered(kLong - 1));
    ASSERT_GE(probe.refreshedMeasures.size(), static_cast<std::size_t>(kLong));
    // One call per measure down the staff would leave hundreds of frames
    // between the first measure's refresh and the last one's; the timing
    // pass of a voice's move refreshes its measure a few frames deeper.
    EXPECT_LT(probe.highest - probe.lowest, 16384u) << "every measure is finished from the same depth";
}

TEST(MeasureVoicesTest, BeamGroupingFollowsTheModelByTime)
{
    MeasureVoicesScore s(2);
    // The model: four eighths in voice 0, the first three beamed.
    std::vector<CStemChunk*> model;
    std::vector<CStemChunk*> copied;
    for (int index = 0; index < 4; ++index) {
        model.push_back(s.Chord(*s.Column(0, 0x800 + index * 0x1800), 0, kVoicesHigh, 5));
        // The copy: eighths, a quarter at the third place.
        copied.push_back(s.Chord(*s.Column(1, 0x800 + index * 0x1800), 0, kVoicesHigh, index == 2 ? 4 : 5));
    }
    CBeamChunkData* beam = CBeamChunkData::Create(&s.direct, *s.grid.grid->GetStaff(0));
    ASSERT_NE(beam, nullptr);
    for (int index = 0; index < 3; ++index)
        beam->Associate(s.direct, *model[static_cast<std::size_t>(index)]);
    s.Measure(0)->UpdateTiming();
    s.Measure(1)->UpdateTiming();

    s.Measure(1)->CopyBeamGrouping(s.direct, *s.Measure(0));
    ASSERT_TRUE(copied[0]->IsBeamed());
    EXPECT_EQ(copied[0]->GetBeam(), copied[1]->GetBeam());
    EXPECT_EQ(copied[0]->GetBeam()->GetStemCount(), 2) << "the quarter ends the group";
    EXPECT_FALSE(copied[2]->IsBeamed());
    EXPECT_FALSE(copied[3]->IsBeamed()) << "outside the model beam's time";
}

} // namespace
} // namespace ov
