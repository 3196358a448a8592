// The note group base: which ornament plays a note (AppliesTo over join
// orders), members and measures kept two-way, the added notes a group owns
// (reuse runs, trim, prune, forget), and groups, notes and measures
// destroyed in either order leaving nothing that points at the dead one.

#include "MIDI/NoteGroups/MidiNoteGroup.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/NoteGroups/MidiNormalEventAddingGroup.h"
#include "MIDI/NoteGroups/MidiNormalNoteAddingGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

// Carries nothing but its kind, and its Apply does nothing, so the tests using it see only the
// base class's membership and precedence handling.
class KindGroup : public CMidiNoteGroup {
public:
    explicit KindGroup(int kind) : CMidiNoteGroup(kind, -1) {}
    void Apply(CMidiMeasure& /*measure*/) override {}
};

// Makes a copy of each member, one per call, at the member's time + 10.
class CopyingGroup : public CMidiNormalNoteAddingGroup {
public:
    // The loop in Apply can run many times on the same measure; notes from the last run are used
    // up in order before new ones are made, so ids stay stable.
    CopyingGroup() : CMidiNormalNoteAddingGroup(kTrill, -1) {}
    void Apply(CMidiMeasure& measure) override
    {
        CMidiAddedNotes& added = GetAddedNotes();
        // Both ends of the run are taken before the loop. New notes go in just before the end,
        // which must therefore stay usable across the insertions.
        auto reused = added.FirstReusable(measure);
        const auto end = added.RunEnd(measure);
        for (CMidiTrackEvent* member : GetMembers()) {
            auto* note = dynamic_cast<CMidiNote*>(member);
            // Members in other measures are skipped because Apply plays one measure per call;
            // members that are not notes have nothing to copy.
            if (note == nullptr || note->GetMeasure() != &measure || copies <= 0)
                continue;
            for (int copy = 0; copy < copies; ++copy) {
                CMidiNote* made = nullptr;
                if (reused != end)
                    made = *reused++;
                else {
                    made = new CMidiNote(measure.GetTrack()->GetPart()->GetModel().NewId(), *note);
                    added.Insert(end, *made);
                }
                // Done for reused notes as well, since a reused note may now stand for another
                // member with a different pitch or velocity. Time and length are set afterwards by
                // MoveNoteTo: copy 0 starts 10 ticks after the member, copy 1 starts 20 after.
                made->CopyFrom(*note);
                made->SetGeneratingGroup(this);
                measure.GetTrack()->MoveNoteTo(*made, note->GetAbsoluteTime() + 10 * (copy + 1), length);
            }
        }
        // Whatever the loop did not reach is surplus: after a run with three copies, a run with
        // one leaves two to destroy. If new notes had to be made, the reusable range is already
        // used up and nothing is trimmed. Prune then handles copies in measures the group no
        // longer covers.
        added.Trim(reused, end, true);
        added.Prune(GetMeasures(), true);
    }
    int copies = 1;
    // Ticks per copy. A large value pushes a copy over the barline, which gives it a tied piece in
    // the next measure.
    LONG length = 10;
};

// The time counts from the start of the measure, and the note is always 120 ticks long. The
// measure takes the note over, so callers only borrow the returned pointer.
CMidiNote* AddNote(test::MidiOnlyModel& model, CMidiMeasure& measure, LONG time, int pitch = 60)
{
    auto* note = new CMidiNote(model.model.NewId(), pitch, 100, time, 120);
    measure.AddEvent(*note);
    return note;
}

TEST(MidiNoteGroupTest, OnlyTheFirstOrnamentOfANotePlaysIt)
{
    struct Case {
        const char* name;
        std::vector<int> joined;
        std::vector<bool> applies;
    };
    // Each entry in applies belongs to the kind at the same index in joined. Kinds up to 11 in
    // these cases neither block nor get blocked. Kind 12 still plays behind 13 or 16 but not
    // behind 20, and 21 plays behind 18.
    const Case cases[] = {
        { "trill, then mordent", { 13, 14 }, { true, false } },
        { "glissando, then trill", { 12, 13 }, { true, false } },
        { "trill, then glissando", { 13, 12 }, { true, true } },
        { "tremolo, glissando, turn", { 16, 12, 18 }, { true, true, false } },
        { "accent, slur, arpeggio pass", { 7, 10, 11, 13 }, { true, true, true, true } },
        { "velocity, accelerando, crescendo pass", { 0, 1, 3, 17 }, { true, true, true, true } },
        { "a style blocks every ornament", { 20, 13, 12 }, { true, false, false } },
        { "two-note tremolo, then styles list", { 17, 19 }, { true, false } },
        { "random after a turn", { 18, 21 }, { true, true } },
    };
    for (const Case& test : cases) {
        test::MidiOnlyModel model({ { 4, 4 } });
        CMidiNote* note = AddNote(model, *model.Measure(0, 1), 0);
        // The note keeps plain pointers to its groups, so each group is allocated separately: the
        // vector may grow without moving them.
        std::vector<std::unique_ptr<KindGroup>> groups;
        for (int kind : test.joined) {
            groups.push_back(std::make_unique<KindGroup>(kind));
            groups.back()->AddEvent(*note);
        }
        // Asked only after every group has joined, so this also shows that a later group does not
        // take the note from an earlier one.
        for (std::size_t index = 0; index < groups.size(); ++index)
            EXPECT_EQ(groups[index]->AppliesTo(*note), test.applies[index]) << test.name << " " << index;
    }
    // A group the note does not list: an ornament does not play it.
    test::MidiOnlyModel model({ { 4, 4 } });
    CMidiNote* note = AddNote(model, *model.Measure(0, 1), 0);
    EXPECT_FALSE(KindGroup(13).AppliesTo(*note));
    EXPECT_TRUE(KindGroup(10).AppliesTo(*note));
}

TEST(MidiNoteGroupTest, PrecedenceClassesOfTheKinds)
{
    // Indexed by kind. Kinds 12 to 19 share class 4, which is why join order has to decide between
    // them.
    const int expected[] = { 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5 };
    for (int kind = 0; kind < static_cast<int>(std::size(expected)); ++kind)
        EXPECT_EQ(CMidiNoteGroup::GetPrecedenceClass(kind), expected[kind]) << kind;
}

TEST(MidiNoteGroupTest, MembersAndMeasuresStayTwoWay)
{
    test::MidiOnlyModel model({ { 4, 4 }, { 4, 4 } });
    CMidiMeasure& first = *model.Measure(0, 1);
    CMidiMeasure& second = *model.Measure(1, 1);
    CMidiNote* late = AddNote(model, second, 0);
    CMidiNote* early = AddNote(model, first, 240);
    CMidiNote* earlier = AddNote(model, first, 0);
    KindGroup group(CMidiNoteGroup::kSlur);
    // Joined out of time order and with one note given twice, so that sorting and the duplicate
    // check are both exercised.
    for (CMidiNote* note : { late, early, earlier, early })
        group.AddEvent(*note);
    EXPECT_EQ(group.GetMembers(), (std::vector<CMidiTrackEvent*>{ earlier, early, late })) << "event order, once";
    EXPECT_EQ(early->GetNoteGroups(), std::vector<CMidiNoteGroup*>{ &group });
    EXPECT_EQ(group.GetRegisteredMeasures(), (std::vector<CMidiMeasure*>{ &first, &second }));
    EXPECT_EQ(group.GetMeasures(), (std::vector<CMidiMeasure*>{ &first, &second }));
    EXPECT_EQ(group.GetStartTime(), 0);

    // This was the only member in the second measure, so that measure's link to the group must go
    // too. The next removal leaves a member in the first measure, whose link therefore stays.
    group.RemoveEvent(*late);
    EXPECT_EQ(group.GetRegisteredMeasures(), std::vector<CMidiMeasure*>{ &first }) << "its last member left";
    EXPECT_TRUE(second.GetNoteGroups().empty());
    group.RemoveEvent(*earlier);
    EXPECT_EQ(first.GetNoteGroups(), CMidiMeasure::NoteGroupList{ &group }) << "a member remains there";
    // Leaving from the note's side must undo the same links as RemoveEvent on the group.
    early->RemoveNoteGroup(group);
    EXPECT_TRUE(group.GetMembers().empty());
    EXPECT_TRUE(group.GetRegisteredMeasures().empty());
    EXPECT_TRUE(first.GetNoteGroups().empty());

    // A note that moves to another measure takes the registration along.
    group.AddEvent(*early);
    // Passing false takes the note out without destroying it, so it can be added to the second
    // measure while still a member of the group.
    first.RemoveEvent(*early, false);
    second.AddEvent(*early);
    EXPECT_EQ(group.GetRegisteredMeasures(), std::vector<CMidiMeasure*>{ &second });
    EXPECT_TRUE(first.GetNoteGroups().empty());
}

// Whichever side dies first, the survivors are used or destroyed afterwards, so a pointer left
// behind would be followed.
TEST(MidiNoteGroupTest, GroupsNotesAndMeasuresGoInEitherOrder)
{
    enum EFirst { kGroupFirst, kNoteFirst, kTrackFirst };
    for (const EFirst first : { kGroupFirst, kNoteFirst, kTrackFirst }) {
        test::MidiOnlyModel model({ { 4, 4 }, { 4, 4 } });
        CMidiMeasure& measure = *model.Measure(0, 1);
        CMidiNote* note = AddNote(model, measure, 360);
        CMidiNote* other = AddNote(model, measure, 0);
        auto group = std::make_unique<CopyingGroup>();
        group->AddEvent(*note);
        group->AddEvent(*other);
        // The copy of the note at 360 starts at 370 and ends at 570, past the barline at 480. It
        // is last in the list because members are kept in event order.
        group->length = 200;
        group->Apply(measure);
        ASSERT_EQ(group->GetAddedNotes().Get().size(), 2u);
        ASSERT_NE(group->GetAddedNotes().Get().back()->GetNextTie(), nullptr) << "a copy tied across the barline";

        if (first == kGroupFirst) {
            group.reset();
            EXPECT_TRUE(note->GetNoteGroups().empty());
            EXPECT_TRUE(measure.GetNoteGroups().empty());
            // The two original notes remain, each counted as a note-on and a note-off.
            EXPECT_EQ(measure.GetEventCount(), 4) << "the copies and their pieces went";
            EXPECT_EQ(model.Measure(1, 1)->GetEventCount(), 0);
        } else if (first == kNoteFirst) {
            measure.RemoveEvent(*note, true);
            measure.RemoveEvent(*other, true);
            EXPECT_TRUE(group->GetMembers().empty());
            EXPECT_TRUE(group->GetRegisteredMeasures().empty());
            // With no members left, the loop reuses nothing and the group has no measures, so
            // trimming and pruning together empty its list.
            group->Apply(measure);
            EXPECT_TRUE(group->GetAddedNotes().IsEmpty()) << "copies of a measure left are pruned";
        } else {
            CMidiTrack* track = model.part->GetTrack(1);
            // Destroys the measures with their notes and the copies while the group lives on. The
            // group is destroyed at the end of the pass, when its list must no longer hold those
            // copies.
            model.part->RemoveTrack(*track, true);
            EXPECT_TRUE(group->GetMembers().empty());
            EXPECT_TRUE(group->GetRegisteredMeasures().empty());
            EXPECT_TRUE(group->GetAddedNotes().IsEmpty()) << "destroyed copies are forgotten";
        }
    }
}

TEST(MidiNoteGroupTest, AddedNotesAreReusedAndTheSurplusTrimmed)
{
    test::MidiOnlyModel model({ { 4, 4 }, { 4, 4 } });
    CMidiMeasure& measure = *model.Measure(0, 1);
    CMidiNote* note = AddNote(model, measure, 0);
    CopyingGroup group;
    group.AddEvent(*note);
    group.copies = 3;
    group.Apply(measure);
    const std::vector<CMidiNote*> made(group.GetAddedNotes().Get().begin(), group.GetAddedNotes().Get().end());
    ASSERT_EQ(made.size(), 3u);
    // Ids are kept because the next Apply destroys two of these notes, after which their pointers
    // in made must not be followed.
    std::vector<LONG> ids;
    for (const CMidiNote* copy : made) {
        ids.push_back(copy->GetId());
        EXPECT_EQ(copy->GetGeneratingGroup(), &group);
    }

    group.copies = 1;
    group.Apply(measure);
    ASSERT_EQ(group.GetAddedNotes().Get().size(), 1u);
    EXPECT_EQ(group.GetAddedNotes().Get().front()->GetId(), ids[0]) << "the first is reused";
    EXPECT_EQ(measure.GetEventCount(), 4);

    // One old note is reused and three are created behind it, so the first id stays in front.
    group.copies = 4;
    group.Apply(measure);
    ASSERT_EQ(group.GetAddedNotes().Get().size(), 4u);
    EXPECT_EQ(group.GetAddedNotes().Get().front()->GetId(), ids[0]) << "old ones first";

    // A copy deleted from outside is forgotten.
    CMidiNote* outside = group.GetAddedNotes().Get().back();
    measure.RemoveEvent(*outside, true);
    EXPECT_EQ(group.GetAddedNotes().Get().size(), 3u);

    // The group has no copies in the second measure, so this call must leave the list alone.
    group.GetAddedNotes().DeleteInMeasure(*model.Measure(1, 1), true);
    EXPECT_EQ(group.GetAddedNotes().Get().size(), 3u);
    group.GetAddedNotes().DeleteInMeasure(measure, true);
    EXPECT_TRUE(group.GetAddedNotes().IsEmpty());
    // Only the member's own note-on and note-off are left.
    EXPECT_EQ(measure.GetEventCount(), 2);
}

TEST(MidiNoteGroupTest, AddedEventsGoWithTheirGroup)
{
    test::MidiOnlyModel model({ { 4, 4 } });
    CMidiMeasure& measure = *model.Measure(0, 1);
    struct EventGroup : CMidiNormalEventAddingGroup {
        EventGroup() : CMidiNormalEventAddingGroup(kAccelerando, -1) {}
        void Apply(CMidiMeasure& /*measure*/) override {}
    };
    auto group = std::make_unique<EventGroup>();
    for (LONG time : { 0, 120, 240 }) {
        test::TestMidiEvent* event = model.Add(measure, time, CMidiTrackEvent::kControlChange, 7, 100);
        // The event is linked to its group and the group lists the event; the removal below relies
        // on the list following when the event is destroyed elsewhere.
        event->SetGeneratingGroup(group.get());
        group->GetAddedEvents().Append(*event);
    }
    measure.RemoveEvent(*group->GetAddedEvents().Get().front(), true);
    EXPECT_EQ(group->GetAddedEvents().Get().size(), 2u);
    // Both remaining events lie in the measure passed in, so pruning keeps them.
    group->GetAddedEvents().Prune({ &measure }, false);
    EXPECT_EQ(group->GetAddedEvents().Get().size(), 2u);
    // The group destroys the two events it still lists. The one removed earlier must be off the
    // list by now, or it would be destroyed twice.
    group.reset();
    EXPECT_EQ(measure.GetEventCount(), 0);
}

} // namespace
} // namespace ov
