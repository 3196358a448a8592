// The MIDI system: its lengths and conversions, time signatures running to
// the next signature event, key signatures that only mark changes, measure
// counts and picked events.

#include "MIDI/Model/MidiSystem.h"

#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/MidiModelTestSupport.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::MidiOnlyModel;

// Derives the length of a system in ticks from its time signature, or from the notes of a linked
// score column when the system has no timing of its own. Signatures and keys are looked up by what
// is in force: a system without an event of its own takes the value from an earlier one. A change
// in one system therefore reaches the systems behind it, in value and in start tick. The expected
// numbers rest on 120 ticks to the quarter, 480 to the whole note.
TEST(MidiSystemTest, LengthsOfSignatures)
{
    struct Case {
        int numerator, denominator;
        LONG measure, beat;
    };
    // A beat is 480 / denominator and a measure numerator x 480 / denominator, both cut to whole
    // ticks. For 3/256 the measure is 1440 / 256 = 5 while the beat is 1, so the measure is not
    // built from rounded beats, which would give 3.
    const Case cases[] = {
        { 4, 4, 480, 120 }, { 6, 8, 360, 60 }, { 3, 4, 360, 120 },
        // Values below 1 count as 1; the others stay as read.
        { 0, 4, 120, 120 }, { 4, 0, 1920, 480 }, { 3, 256, 5, 1 }, { 33, 4, 3960, 120 },
    };
    for (const Case& c : cases) {
        MidiOnlyModel m({ { c.numerator, c.denominator } });
        const CMidiSystem* system = m.part->GetFirstSystem();
        EXPECT_EQ(system->GetMeasureLength(), c.measure) << c.numerator << "/" << c.denominator;
        EXPECT_EQ(system->GetBeatTicks(), c.beat) << c.numerator << "/" << c.denominator;
        // The getters report the raised values as well, so 0/4 reads as 1/4 and no caller divides
        // by 0.
        EXPECT_GE(system->GetNumerator(), 1);
        EXPECT_GE(system->GetDenominator(), 1);
    }
}

TEST(MidiSystemTest, ANewSystem)
{
    // The model starts without systems, so the appended one is the first and nothing before it can
    // lend it a signature.
    MidiOnlyModel m({});
    const CMidiSystem* system = m.part->AppendSystem(true);
    EXPECT_EQ(system->GetNumerator(), 4);
    EXPECT_EQ(system->GetDenominator(), 4);
    EXPECT_EQ(system->GetTimeSignatureRecord().third, 120);
    EXPECT_EQ(system->GetTimeSignatureRecord().fourth, 8);
    EXPECT_EQ(system->GetMeasureCount(), 1);
    EXPECT_EQ(system->GetLength(), 480);
    EXPECT_EQ(system->GetStartTick(), 0);
    EXPECT_EQ(system->GetIndex(), 0);
}

TEST(MidiSystemTest, ATimeSignatureRunsToTheNextSignatureEvent)
{
    // The two runs differ only in whether system 3 has a signature event of its own, which has to
    // stop the change made in system 1.
    for (const bool fourthHasOne : { false, true }) {
        MidiOnlyModel m({ { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 } });
        if (fourthHasOne)
            m.part->GetSystemAt(3)->ApplyTimeSignature(5, 4, 24, 8);
        // The 4/4 values given to the model create no event in system 3, so by themselves they do
        // not stop a change that comes from before.
        ASSERT_EQ(m.part->GetSystemAt(3)->GetTimeSignatureEvent() != nullptr, fourthHasOne);
        m.part->GetSystemAt(1)->ApplyTimeSignature(3, 4, 24, 8);
        const int expected[] = { 4, 3, 3, fourthHasOne ? 5 : 3, fourthHasOne ? 5 : 3 };
        for (int index = 0; index < 5; ++index)
            EXPECT_EQ(m.part->GetSystemAt(index)->GetNumerator(), expected[index]) << index << " " << fourthHasOne;
        EXPECT_NE(m.part->GetSystemAt(1)->GetTimeSignatureEvent(), nullptr);
        // System 2 also starts earlier, since system 1 shrank from 480 to 360.
        EXPECT_EQ(m.part->GetSystemAt(2)->GetStartTick(), 480 + 360);
    }
}

// A voice chunk of a fixed note value: code 4 a quarter.
class PickupVoiceChunk : public CChunk {
public:
    explicit PickupVoiceChunk(int code) : CChunk(test::KindOf("stem"), 0), m_code(code) {}

    // Code 1 gives 0x54000 = 344064 score units and each higher code half of that, so code 4 gives
    // 344064 / 8 = 43008. The flag makes no difference here.
    int GetDurationTicks(bool /*full*/) const override { return 0x54000 >> (m_code - 1); }
    int GetDurationCode() const override { return m_code; }

private:
    int m_code;
};

TEST(MidiSystemTest, APickupWithoutOwnTimingLastsItsNotes)
{
    CStaff staff{ 1 };
    CSystem column{ 2 };
    auto* measure = new CMeasure(4);
    column.PutMeasure(0, measure);
    measure->SetStaff(&staff);
    auto* signature = new CTimeSignatureChunk(3);
    signature->SetSignatureDirect(3, 4, true);
    column.SetTimeSignature(signature, true);
    auto* event = new CVerticalEventChunk(5);
    ASSERT_TRUE(measure->AppendChunk(*event));
    int slot = 0;
    ASSERT_TRUE(event->AddVoice(*new PickupVoiceChunk(4), slot));

    MidiOnlyModel m({ { 3, 4 } });
    CMidiSystem* system = m.part->GetFirstSystem();
    // Linking alone does not change the length: as long as the system has its own timing, 3 x 120
    // = 360 still holds.
    system->LinkScoreObject(&column);
    EXPECT_EQ(system->GetMeasureLength(), 360) << "own timing: the signature";
    // From here the length follows the filled duration of the column, one quarter instead of the
    // three of the signature.
    system->SetOwnTiming(false);
    EXPECT_EQ(column.GetFilledDuration(), 43008) << "one quarter";
    EXPECT_EQ(system->GetMeasureLength(), 120);
    EXPECT_EQ(m.part->GetEndTick(), 120);
    // The model is declared last and is destroyed before the column, so the link is cut while both
    // still exist.
    column.UnlinkMidi();
}

TEST(MidiSystemTest, AKeyEqualToThePreviousOneIsRemoved)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 }, { 4, 4 } });
    CMidiSystem* first = m.part->GetSystemAt(0);
    CMidiSystem* second = m.part->GetSystemAt(1);
    first->SetKeySignature(1, 2, 0);
    second->SetKeySignature(1, -3, 1);
    ASSERT_NE(second->GetKeySignature(1), nullptr);
    EXPECT_EQ(second->GetKeySignature(1)->GetKey(), -3);
    // System 2 has no key of its own and returns the one set in system 1.
    EXPECT_EQ(m.part->GetSystemAt(2)->GetKeySignature(1)->GetKey(), -3) << "in force from before";

    // Key 2 with 0 already holds from system 0, so the event of system 1 is removed and the lookup
    // returns the very object of system 0.
    second->SetKeySignature(1, 2, 0);
    EXPECT_EQ(second->GetKeySignature(1), first->GetKeySignature(1)) << "no duplicate of the previous key";
    EXPECT_EQ(m.Measure(1, 1)->GetEventCount(), 0);

    // The key number is the same but the last argument differs, which is enough for an event of
    // its own.
    second->SetKeySignature(1, 2, 1);
    ASSERT_NE(second->GetKeySignature(1), first->GetKeySignature(1));
    second->RemoveKeySignature(1);
    EXPECT_EQ(second->GetKeySignature(1), first->GetKeySignature(1));
    EXPECT_EQ(second->GetAnyKeySignature(), first->GetKeySignature(1));
    // The model has only tracks 0 and 1; asking for track 5 gives null.
    EXPECT_EQ(first->GetKeySignature(5), nullptr);
}

TEST(MidiSystemTest, MeasureCountsAndSpans)
{
    MidiOnlyModel m({ { 4, 4 }, { 3, 4 } });
    CMidiSystem* first = m.part->GetFirstSystem();
    // A count below 1 is raised to 1, so a system never loses its last measure this way.
    first->SetMeasureCount(0);
    EXPECT_EQ(first->GetMeasureCount(), 1);
    first->SetMeasureCount(3);
    EXPECT_EQ(first->GetLength(), 1440);
    EXPECT_EQ(m.part->GetSystemAt(1)->GetStartTick(), 1440);
    // Back to one measure, so that the cases below cross from 4/4 into 3/4 at tick 480.
    first->SetMeasureCount(1);

    struct Case {
        LONG ticks, measures, beats, rest;
    };
    // The split walks through the systems with their own lengths: 960 is 480 + 360 + one beat of
    // 120. Behind the last system its 3/4 goes on, so 1200 = 480 + 360 + 360 makes three measures.
    const Case cases[] = { { 600, 1, 1, 0 }, { 0, 0, 0, 0 }, { 479, 0, 3, 119 }, { 960, 2, 1, 0 }, { 1200, 3, 0, 0 } };
    for (const Case& c : cases) {
        LONG measures = -1;
        LONG beats = -1;
        LONG rest = -1;
        first->SplitTicks(c.ticks, measures, beats, rest);
        EXPECT_EQ(measures, c.measures) << c.ticks;
        EXPECT_EQ(beats, c.beats) << c.ticks;
        EXPECT_EQ(rest, c.rest) << c.ticks;
        // The way back has to use the same systems, otherwise it would not return the ticks that
        // went in.
        EXPECT_EQ(first->SpanToTicks(measures, beats, rest), c.ticks) << c.ticks;
    }
}

TEST(MidiSystemTest, ScoreUnitsAndTicks)
{
    MidiOnlyModel m({ { 4, 4 } });
    const CMidiSystem* system = m.part->GetFirstSystem();
    EXPECT_EQ(system->ScoreUnitsToTicks(43008), 120);
    EXPECT_EQ(system->TicksToScoreUnits(120), 43008);
    // 344064 score units match 960 ticks. 6242 x 344064 = 2147647488 is just above the largest
    // signed 32-bit value, so the product needs 64 bits; divided by 960 and cut it gives 2237132.
    EXPECT_EQ(system->TicksToScoreUnits(6242), 2237132) << "ticks x 344064 passes 32 bits";
}

TEST(MidiSystemTest, PickedEventsByTrack)
{
    MidiOnlyModel m({ { 4, 4 } }, 3);
    CMidiSystem* system = m.part->GetFirstSystem();
    int first = -1;
    int last = -1;
    EXPECT_FALSE(system->HasPickedEvents(&first, &last));
    m.Add(*m.Measure(0, 0), 0, CMidiTrackEvent::kMeta, 1)->SetPicked(true);
    EXPECT_TRUE(system->HasPickedEvents(&first, &last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0) << "only track 0";
    m.Add(*m.Measure(0, 1), 0, CMidiTrackEvent::kNoteOn)->SetPicked(true);
    m.Add(*m.Measure(0, 3), 0, CMidiTrackEvent::kNoteOn)->SetPicked(true);
    // Track 0 is still picked but no longer counts: it is reported only when no other track has
    // picked events. Tracks 1 and 3 thus give the span 1 to 3, although nothing is picked in track
    // 2.
    EXPECT_TRUE(system->HasPickedEvents(&first, &last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
}

TEST(MidiSystemTest, ConductorEventsMove)
{
    MidiOnlyModel m({ { 4, 4 }, { 3, 4 } });
    CMidiSystem* first = m.part->GetSystemAt(0);
    CMidiSystem* second = m.part->GetSystemAt(1);
    const int before = m.Measure(0, 0)->GetEventCount() + m.Measure(1, 0)->GetEventCount();
    second->MoveConductorEvents(*first);
    EXPECT_EQ(m.Measure(1, 0)->GetEventCount(), 0);
    EXPECT_EQ(m.Measure(0, 0)->GetEventCount(), before);
    // Source and target are the same system here, and the events must be neither lost nor doubled.
    first->MoveConductorEvents(*first);
    EXPECT_EQ(m.Measure(0, 0)->GetEventCount(), before);
}

} // namespace
} // namespace ov
