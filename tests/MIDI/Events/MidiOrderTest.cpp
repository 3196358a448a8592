// The orders of the MIDI model's lists, read from plain values.

#include "MIDI/Events/MidiOrder.h"

#include "MIDI/Events/MidiTrackEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ov {
namespace {

// Feeds plain values to the comparison functions that order MIDI events, measures, note groups and
// instruments, so the orders are checked without building a model. The helper here fills the
// status, the sub type, the controller value and both times from one tick. A test then overwrites
// single fields, such as the second time, the system or the pitch, to show which one decides. The
// tie rule is checked as an order in itself; the other functions are checked pair by pair or
// through a sort.
SMidiEventOrderValues Event(int status, LONG time, int subType = 0, int value = 0)
{
    SMidiEventOrderValues values;
    values.status = status;
    values.time = time;
    values.secondTime = time;
    values.subType = subType;
    values.controllerValue = value;
    return values;
}

// Sorting with a comparison that is no strict weak order is undefined behaviour, so the laws are
// tried on every triple of the list. The repeated entries bring in events that are equal without
// being the same object.
TEST(MidiOrderTest, TheTieRuleIsAStrictWeakOrder)
{
    const std::vector<SMidiEventOrderValues> events = {
        Event(144, 0), Event(128, 0), Event(192, 0), Event(192, 0), Event(255, 0, 47), Event(255, 0, 47),
        Event(176, 0, 64, 0), Event(176, 0, 64, 127), Event(176, 0, 7, 5), Event(176, 0, 64, 30), Event(255, 0, 81),
    };
    for (const auto& a : events) {
        EXPECT_FALSE(SameTickRule(a, a));
        for (const auto& b : events) {
            EXPECT_FALSE(SameTickRule(a, b) && SameTickRule(b, a)) << a.status << " " << b.status;
            for (const auto& c : events) {
                if (SameTickRule(a, b) && SameTickRule(b, c)) {
                    EXPECT_TRUE(SameTickRule(a, c));
                }
                // Equal means that neither goes first. If pedal value 0 goes before 127,
                // controller 7 must not tie with both of them, or this check fails.
                const bool abEqual = !SameTickRule(a, b) && !SameTickRule(b, a);
                const bool bcEqual = !SameTickRule(b, c) && !SameTickRule(c, b);
                if (abEqual && bcEqual) {
                    EXPECT_TRUE(!SameTickRule(a, c) && !SameTickRule(c, a)) << "equivalence is transitive";
                }
            }
        }
    }
}

TEST(MidiOrderTest, TimesBeforeTies)
{
    EXPECT_TRUE(CompareMeasureEvents(Event(255, 5, 47), Event(192, 6)));
    EXPECT_FALSE(CompareMeasureEvents(Event(192, 6), Event(255, 5, 47)));
    SMidiEventOrderValues pedalDown = Event(176, 0, 64, 127);
    SMidiEventOrderValues pedalUp = Event(176, 0, 64, 0);
    EXPECT_TRUE(CompareMeasureEvents(pedalUp, pedalDown));
    EXPECT_FALSE(CompareMeasureEventsNotated(pedalUp, pedalDown)) << "no pedal rule when notated";
    EXPECT_FALSE(CompareMeasureEventsNotated(pedalDown, pedalUp));
    // Both pedals still have time 0; only the second time, -1 against 0, now puts the pedal-down
    // first.
    pedalDown.secondTime = -1;
    EXPECT_TRUE(CompareMeasureEventsNotated(pedalDown, pedalUp)) << "by second time";
}

TEST(MidiOrderTest, TimelineAndArpeggio)
{
    // The system outranks the time: tick 400 in system 0 goes before tick 10 in system 1.
    SMidiEventOrderValues early = Event(144, 400);
    early.systemIndex = 0;
    SMidiEventOrderValues late = Event(144, 10);
    late.systemIndex = 1;
    EXPECT_TRUE(CompareTimelineEvents(&early, &late));
    EXPECT_TRUE(CompareTimelineEvents(&late, nullptr)) << "a present event before a missing one";
    EXPECT_FALSE(CompareTimelineEvents(nullptr, &late));
    EXPECT_FALSE(CompareTimelineEvents(static_cast<const SMidiEventOrderValues*>(nullptr), nullptr));
    late.pitch = 40;
    early.pitch = 60;
    EXPECT_TRUE(CompareArpeggioNotes(late, early)) << "pitch first";
}

TEST(MidiOrderTest, MeasuresGroupsTimesAndInstruments)
{
    // Each pair is a system and a track: the lower system wins, and inside one system the higher
    // track does.
    EXPECT_TRUE(CompareMeasures(0, 1, 1, 5));
    EXPECT_TRUE(CompareMeasures(2, 5, 2, 1)) << "the last track first inside a system";
    EXPECT_FALSE(CompareMeasures(2, 1, 2, 5));
    // The first number decides, 3 before 8 in spite of 900 against 0; the second breaks a tie.
    EXPECT_TRUE(CompareNoteGroups(3, 900, 8, 0));
    EXPECT_TRUE(CompareNoteGroups(8, 0, 8, 10));
    EXPECT_TRUE(CompareIteratorTimes(4, 5));

    SMidiInstrumentOrderValues staffVoice;
    staffVoice.hasStaff = true;
    staffVoice.partIndex = 1;
    SMidiInstrumentOrderValues ownChannel;
    ownChannel.device = 0;
    ownChannel.channel = 2;
    SMidiInstrumentOrderValues lowerPart = staffVoice;
    lowerPart.partIndex = 0;
    lowerPart.staffIndex = 3;
    SMidiInstrumentOrderValues secondVoice = staffVoice;
    secondVoice.voice = 1;
    SMidiInstrumentOrderValues otherDevice = ownChannel;
    otherDevice.device = 1;
    otherDevice.channel = 0;
    // The input is the exact reverse of the expected order. Instruments with a staff come first,
    // by part before staff, then voice; the others go by device before channel, so device 0
    // channel 2 precedes device 1 channel 0.
    std::vector<SMidiInstrumentOrderValues> instruments = { otherDevice, ownChannel, secondVoice, staffVoice,
                                                            lowerPart };
    std::stable_sort(instruments.begin(), instruments.end(), CompareInstruments);
    EXPECT_EQ(instruments[0].partIndex, 0);
    EXPECT_EQ(instruments[1].voice, 0);
    EXPECT_EQ(instruments[2].voice, 1);
    EXPECT_EQ(instruments[3].channel, 2);
    EXPECT_EQ(instruments[4].device, 1u);
}

} // namespace
} // namespace ov
