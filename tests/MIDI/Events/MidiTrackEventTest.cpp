// Track events and channel events: status names, placing, editability of
// generated events, view rectangles, and the uses an instrument counts.

#include "MIDI/Events/MidiTrackEvent.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/MidiRect.h"

#include <gtest/gtest.h>

#include <memory>

namespace ov {
namespace {

using test::MidiOnlyModel;
using test::TestMidiEvent;

// Stands in for a generating group: two overrides do nothing, and the counter shows how often a
// dying event reported to its group.
class DestroyCountingGroup : public CMidiNoteGroup {
public:
    DestroyCountingGroup() : CMidiNoteGroup(kTrill, -1) {}
    LONG GetStartTime() const override { return 0; }
    void Apply(CMidiMeasure& /*measure*/) override {}
    void OnEventDestroyed(CMidiTrackEvent& /*event*/) override { ++destroyed; }

    int destroyed = 0;
};

TEST(MidiTrackEventTest, StatusNames)
{
    // The lookup wants a bare status. 0x91, a note-on with channel 1 in its low four bits, gives
    // an empty name just as 0 does, so a caller has to strip the channel first.
    const struct {
        int status;
        const char* name;
    } cases[] = { { 128, "Note Off" },       { 144, "Note On" },        { 176, "Control Change" },
                  { 224, "Pitch Bend Change" }, { 240, "System Exclusive" }, { 247, "System Exclusive" },
                  { 255, "Meta Event" },     { 0x91, "" },              { 0, "" } };
    for (const auto& c : cases)
        EXPECT_STREQ(static_cast<LPCSTR>(GetStatusName(c.status)), c.name) << c.status;
}

TEST(MidiTrackEventTest, AttachingTwiceAddsOnce)
{
    MidiOnlyModel m({ { 4, 4 } });
    CMidiMeasure& measure = *m.Measure(0, 1);
    auto* event = new TestMidiEvent(m.model.NewId(), CMidiTrackEvent::kMeta, 1);
    EXPECT_TRUE(event->AttachToMeasure(measure));
    // A repeated attach is refused by its return value and leaves the count at 1.
    EXPECT_FALSE(event->AttachToMeasure(measure));
    EXPECT_EQ(measure.GetEventCount(), 1);
    CMidiMeasure& other = *m.Measure(0, 0);
    EXPECT_FALSE(event->DetachFromMeasure(other, true)) << "another measure does not hold it";
    // The refused detach must leave the link to the real measure intact, as the next detach relies
    // on it.
    EXPECT_EQ(event->GetMeasure(), &measure);
    EXPECT_TRUE(event->DetachFromMeasure(measure, true));
    EXPECT_EQ(measure.GetEventCount(), 0);
}

TEST(MidiTrackEventTest, GeneratedEventsAreNotEditedWhenChecked)
{
    // Declared outside the inner block so that it outlives the note, whose destruction calls back
    // into it.
    DestroyCountingGroup group;
    {
        CMidiNote note(7, 60, 100, 0, 120);
        CMidiTrackEvent* clone = note.Clone();
        EXPECT_EQ(clone->GetId(), 7);
        EXPECT_EQ(clone->GetMeasure(), nullptr);
        EXPECT_FALSE(clone->IsGenerated());
        // The clone goes before the note gets its group, so the final count of 1 comes from the
        // note alone.
        delete clone;
        note.SetGeneratingGroup(&group);
        // A generated event refuses editing just when the argument asks for the check; with false
        // the group is ignored.
        EXPECT_FALSE(note.CanEdit(true));
        EXPECT_TRUE(note.CanEdit(false));
    }
    EXPECT_EQ(group.destroyed, 1) << "the group hears that its event went";
}

TEST(MidiTrackEventTest, RectanglesLoseTheirEvent)
{
    CMidiRect rect;
    // No view is built here: the rectangle's own address serves as a distinct key for one.
    const auto* view = reinterpret_cast<const CMidiViewBase*>(&rect);
    {
        TestMidiEvent event(1, CMidiTrackEvent::kMeta, 1);
        // The link has two sides, and both are set by hand. The rectangle outlives the event, so
        // its pointer would dangle if the dying event did not clear it.
        rect.SetEvent(&event);
        event.SetViewRect(view, &rect);
        EXPECT_EQ(event.GetViewRect(view), &rect);
        EXPECT_EQ(event.GetViewRect(nullptr), nullptr);
    }
    EXPECT_EQ(rect.GetEvent(), nullptr);
}

TEST(MidiEventTest, InstrumentsCountTheirEvents)
{
    MidiOnlyModel m({ { 4, 4 } });
    CMidiInstrument first;
    CMidiInstrument second;
    second.SetChannel(3);
    auto* change = new CMidiProgramChange(m.model.NewId());
    EXPECT_EQ(change->GetStatus(1), 192u) << "without instrument: the bare status";
    EXPECT_EQ(change->GetChannelOrVoice(), -1);
    change->SetInstrument(&first);
    m.Measure(0, 1)->AddEvent(*change);
    EXPECT_EQ(first.GetEventUses(), 1);
    // Cleared by hand, so that a later true must come from the change of instrument.
    first.SetAllocationNeeded(false);
    change->SetInstrument(&first);
    EXPECT_FALSE(first.IsAllocationNeeded()) << "the same instrument changes no counter";
    change->SetInstrument(&second);
    EXPECT_TRUE(first.IsAllocationNeeded());
    EXPECT_TRUE(second.IsAllocationNeeded());
    EXPECT_EQ(first.GetEventUses(), 0);
    // The program change status 0xC0 joined with the second instrument's channel 3 gives 0xC3.
    EXPECT_EQ(change->GetStatus(1), 0xC3u);
    EXPECT_EQ(m.part->GetTrack(1)->GetInstrumentUseCount(second), 1);
    m.Measure(0, 1)->RemoveEvent(*change, true);
    EXPECT_EQ(second.GetEventUses(), 0);
}

TEST(MidiEventTest, ANoteCountsItsWholeChain)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    CMidiInstrument instrument;
    auto* note = new CMidiNote(m.model.NewId(), 60, 100, 0, 0);
    m.Measure(0, 1)->AddEvent(*note);
    // 600 ticks run past the first bar, so the track splits the note into two tied pieces, one in
    // each measure. Each piece counts as a use.
    ASSERT_TRUE(m.part->GetTrack(1)->SetNoteDuration(*note, 600));
    note->GetNextTie()->SetInstrument(&instrument);
    EXPECT_EQ(note->GetInstrument(), &instrument) << "the instrument goes to every piece";
    EXPECT_EQ(instrument.GetNoteUses(), 2);
    EXPECT_EQ(instrument.GetEventUses(), 2);
    // The second piece is reached through the first, so it has to be removed while the first still
    // exists.
    m.Measure(1, 1)->RemoveEvent(*note->GetNextTie(), true);
    EXPECT_EQ(instrument.GetNoteUses(), 1);
    m.Measure(0, 1)->RemoveEvent(*note, true);
    EXPECT_EQ(instrument.GetNoteUses(), 0);
    EXPECT_EQ(instrument.GetEventUses(), 0);
}

TEST(MidiEventTest, AModelThatGoesLeavesItsInstrumentsAlone)
{
    auto instrument = std::make_unique<CMidiInstrument>();
    // Both objects sit in owning pointers so that the test can choose the order of destruction;
    // leaving the scope would destroy the model first.
    auto m = std::make_unique<MidiOnlyModel>(std::initializer_list<std::pair<int, int>>{ { 4, 4 }, { 4, 4 } });
    auto* note = new CMidiNote(m->model.NewId(), 60, 100, 0, 0);
    note->SetInstrument(instrument.get());
    m->Measure(0, 1)->AddEvent(*note);
    ASSERT_TRUE(m->part->GetTrack(1)->SetNoteDuration(*note, 600));
    auto* change = new CMidiProgramChange(m->model.NewId());
    change->SetInstrument(instrument.get());
    m->Measure(1, 1)->AddEvent(*change);
    // The instrument goes first, as a list destroyed before the model
    // would take it; the model's events must not reach it.
    instrument.reset();
    // Nothing is compared afterwards: the test is that the destructors run without using the
    // instrument that is gone.
    m.reset();
}

} // namespace
} // namespace ov
