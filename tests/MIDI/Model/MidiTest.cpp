// The MIDI model root: parts and walks, hints, conversions between ticks,
// positions and milliseconds, the play range, snaps, the division and the
// range selection of everything beneath.

#include "MIDI/Model/Midi.h"

#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiModelTestSupport.h"
#include "Score/Operations/OperationRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;

// Puts questions of time to a model with systems, and questions of settings and parts mostly to a
// bare CMidi. Conversions walk through the systems, so their results depend on the signatures;
// numeric positions count from 0, position texts from 1. Flags set at the root reach the events
// beneath it, and a separate argument decides whether the root itself takes part. The fake
// document keeps the announced hints in order and supplies the counter for new ids.
TEST(MidiTest, ConversionsOverFourFourFourFourThreeFour)
{
    const MidiOnlyModel m({ { 4, 4 }, { 4, 4 }, { 3, 4 } });
    struct Case {
        LONG measure, beat, tick, result;
    };
    // Beats are not limited to their measure: measure 1, beat 5 is 480 + 5 x 120 = 1080. A
    // negative measure gives 0, and measure 3, just behind the last one, gives the end at 1320.
    const Case toTick[] = {
        { 2, 0, 40, 1000 }, { 0, 5, 0, 600 }, { 1, 5, 0, 1080 }, { 0, 0, 0, 0 }, { -1, 0, 0, 0 }, { 3, 0, 0, 1320 },
    };
    for (const Case& c : toTick)
        EXPECT_EQ(m.model.MeasureBeatTickToTick(c.measure, c.beat, c.tick), c.result) << c.measure << ":" << c.beat;

    LONG measure = -1;
    LONG beat = -1;
    LONG tick = -1;
    // Two measures of 480 leave 40 ticks, which is less than a beat.
    m.model.TickToMeasureBeat(1000, measure, beat, tick);
    EXPECT_EQ(measure, 2);
    EXPECT_EQ(beat, 0);
    EXPECT_EQ(tick, 40);
    // The values lie on both sides of the measure boundaries and of the end at 1320. Tick 2000
    // shows that both directions continue behind the end in the same way.
    for (LONG any : { 0, 1, 479, 480, 959, 1000, 1319, 1320, 2000 }) {
        m.model.TickToMeasureBeat(any, measure, beat, tick);
        EXPECT_EQ(m.model.MeasureBeatTickToTick(measure, beat, tick), any) << "round trip of " << any;
    }
    EXPECT_EQ(m.model.GetMeasureCount(), 3) << "the end lies on a measure boundary";
    EXPECT_EQ(m.model.GetLength(), 1320);
}

TEST(MidiTest, PositionTexts)
{
    const MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    EXPECT_EQ(m.model.FormatTick(0), CString("1:1:0000"));
    // Tick 1000 lies behind the end at 960. The count goes on in 4/4, so this is the third
    // measure, tick 40.
    EXPECT_EQ(m.model.FormatTick(1000), CString("3:1:0040"));
    struct Case {
        const char* text;
        LONG tick;
    };
    // The tick part may be left out, so 2:1 means the start of the second measure. Measure 0 is
    // refused because texts count from 1, and whatever cannot be read gives -1, which is no
    // possible tick.
    const Case cases[] = { { "2:1", 480 }, { "0:1:0", -1 }, { "1:2:5", 125 }, { "x", -1 }, { "", -1 } };
    for (const Case& c : cases)
        EXPECT_EQ(m.model.ParseTick(c.text), c.tick) << c.text;

    // Without parts there is nothing to convert with: formatting gives an empty text, but a
    // well-formed text is read as 0, not as the -1 of an error.
    const CMidi empty;
    EXPECT_EQ(empty.FormatTick(5), CString());
    EXPECT_EQ(empty.ParseTick("1:1:0"), 0) << "without parts";
}

TEST(MidiTest, SnapsAtDivision120)
{
    CMidi model;
    EXPECT_EQ(model.GetSnap(), CMidi::kSnapEighth);
    EXPECT_EQ(model.GetSnapTicks(), 1) << "inconsistent until a snap is chosen";
    // The listed commands give 1 tick, 480 halved step by step down to 15, or 40, 20 and 10, which
    // are thirds of 120, 60 and 30. An unlisted number such as 99 is stored as well and gives 3.
    const std::pair<int, LONG> cases[] = {
        { 22401, 1 },  { 22402, 480 }, { 22403, 240 }, { 22404, 60 }, { 22405, 40 }, { 22406, 120 },
        { 22407, 30 }, { 22408, 20 },  { 22409, 15 },  { 22410, 10 }, { 99, 3 },
    };
    for (const auto& [command, ticks] : cases) {
        model.SetSnap(command);
        EXPECT_EQ(model.GetSnap(), command);
        EXPECT_EQ(model.GetSnapTicks(), ticks) << command;
    }
}

TEST(MidiTest, MasterTranspositionIsClamped)
{
    CMidi model;
    // Values beyond 24 in either direction are cut to the limit, not refused; the limits
    // themselves pass unchanged.
    for (const auto& [asked, stored] : { std::pair{ 30, 24 }, { -30, -24 }, { 7, 7 }, { -24, -24 } }) {
        model.SetMasterTransposition(asked);
        EXPECT_EQ(model.GetMasterTransposition(), stored) << asked;
    }
}

TEST(MidiTest, MillisecondsInSixtyFourBits)
{
    // The arguments are division, microseconds per quarter and ticks: 480 / 120 = 4 quarters of
    // 500000 microseconds make 2000 milliseconds.
    EXPECT_EQ(CMidi::TicksToMillisecondsWith(120, 500000, 480), 2000) << "one 4/4 measure at 120 bpm";
    // 100000 x 500000 is 50000000000. Divided by 96 and by 1000 that is 520833.33, and the
    // fraction is cut off.
    EXPECT_EQ(CMidi::TicksToMillisecondsWith(96, 500000, 100000), 520833) << "ticks x tempo passes 32 bits";
    EXPECT_EQ(CMidi::TicksToMillisecondsWith(0, 500000, 100), 0);
    CMidi model;
    model.EnsureTempoEvent();
    ASSERT_NE(model.GetTempoEvent(), nullptr);
    // 60000000 microseconds per minute divided by 100 beats. At 120 ticks to the quarter, 120
    // ticks therefore last 600 milliseconds.
    EXPECT_EQ(model.GetTempo(), 600000) << "a quarter at 100 beats per minute";
    EXPECT_EQ(model.TicksToMilliseconds(120), 600);
}

TEST(MidiTest, NoteValues)
{
    const CMidi model;
    // Type 1 has 960 ticks and each further type half of that, cut to whole ticks: type 9 is 960 /
    // 256 = 3. Types outside 1 to 9 give 0.
    const std::pair<int, LONG> cases[] = { { 1, 960 }, { 2, 480 }, { 4, 120 }, { 9, 3 }, { 0, 0 }, { 10, 0 } };
    for (const auto& [type, ticks] : cases)
        EXPECT_EQ(model.GetNoteTicks(type), ticks) << type;
    // A factor of 1/1 on type 4 with one dot: 120 + 60 = 180.
    EXPECT_EQ(model.GetNoteTicksDotted(1, 1, 4, 1), 180);
    // Two dots make 60 + 30 + 15 = 105 ticks, and the factor 2/3 leaves 70.
    EXPECT_EQ(model.GetNoteTicksDotted(2, 3, 5, 2), 70) << "double-dotted eighth in a triplet";
}

TEST(MidiTest, PlayRanges)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 }, { 3, 4 } });
    EXPECT_EQ(m.model.GetPlayRangeStart(), 0);
    EXPECT_EQ(m.model.GetPlayRangeEnd(), 1321) << "the whole piece: length + 1";
    struct Case {
        int first, last, start, end;
    };
    // First and last are measures counted from 0, and the last one is included. A reversed pair is
    // put in order, and numbers outside the piece move to the nearest measure: 10 to 12 becomes
    // measure 2 alone, from 960 to 1320.
    const Case cases[] = {
        { 0, 0, 0, 480 }, { 2, 0, 0, 1320 }, { 1, 1, 480, 960 }, { 10, 12, 960, 1320 }, { -4, 1, 0, 960 },
    };
    for (const Case& c : cases) {
        m.model.SetPlayRange(c.first, c.last, false);
        EXPECT_EQ(m.model.GetPlayRangeStart(), c.start) << c.first << "-" << c.last;
        EXPECT_EQ(m.model.GetPlayRangeEnd(), c.end) << c.first << "-" << c.last;
    }
    // With no measures the end comes out below the start, which leaves an empty range.
    CMidi empty;
    empty.SetPlayRange(0, 1, false);
    EXPECT_EQ(empty.GetPlayRangeStart(), 0) << "no parts";
    EXPECT_EQ(empty.GetPlayRangeEnd(), -1) << "no measures";
}

TEST(MidiTest, PartsAreNumberedWalkedAndAnnounced)
{
    // Declared before the model, which keeps a pointer to it, so that it is destroyed after the
    // model.
    test::FakeMidiDocument document;
    CMidi model(&document);
    CMidiPart* first = model.InsertNewPart(0);
    first->AppendTrack(std::make_unique<CMidiTrack>(model.NewId(), first, false));
    first->AppendTrack(std::make_unique<CMidiTrack>(model.NewId(), first, false));
    // Index 5 lies beyond the end, so the part is simply appended.
    CMidiPart* second = model.InsertNewPart(5);
    // Inserting in front renumbers the parts behind: first goes from index 0 to 1 and second from
    // 1 to 2.
    CMidiPart* inFront = model.InsertNewPart(0);
    EXPECT_EQ(model.GetPartCount(), 3);
    EXPECT_EQ(inFront->GetIndex(), 0);
    EXPECT_EQ(first->GetIndex(), 1);
    EXPECT_EQ(second->GetIndex(), 2);
    // Track numbers run from 0 through all parts and count the fixed tracks. The part in front has
    // one track, so this part starts at 1; its own three tracks bring the next part to 4.
    EXPECT_EQ(first->GetFirstTrackNumber(), 1);
    EXPECT_EQ(second->GetFirstTrackNumber(), 4) << "the tracks of the parts before it";
    EXPECT_EQ(model.FindPartById(second->GetId()), second);
    EXPECT_EQ(model.FindPartById(-7), nullptr);
    // The sort index is the first track number of the part plus the index within it, 1 + 1.
    EXPECT_EQ(first->GetTrack(1)->GetSortIndex(), 2);

    std::vector<CMidiTrack*> forward;
    // Null starts the walk at the first track and is returned after the last. At the end of a part
    // the walk goes on in the next one.
    for (CMidiTrack* track = model.GetNextTrack(nullptr); track != nullptr; track = model.GetNextTrack(track))
        forward.push_back(track);
    std::vector<CMidiTrack*> backward;
    for (CMidiTrack* track = model.GetPrevTrack(nullptr); track != nullptr; track = model.GetPrevTrack(track))
        backward.insert(backward.begin(), track);
    ASSERT_EQ(forward.size(), 5u);
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(forward[1], first->GetTrack(0));
    EXPECT_EQ(model.GetFirstTrack(), inFront->GetTrack(0));
    EXPECT_EQ(model.GetNextPart(nullptr), inFront);
    EXPECT_EQ(model.GetPrevPart(nullptr), second);
    EXPECT_EQ(model.GetNextPart(second), nullptr);

    document.hints.clear();
    model.RemovePart(*first, true);
    EXPECT_EQ(document.hints, (std::vector<int>{ 7, 8 }));
    // The three tracks of the removed part no longer count, so only the fixed track in front
    // remains before this part.
    EXPECT_EQ(second->GetIndex(), 1);
    EXPECT_EQ(second->GetFirstTrackNumber(), 1);

    // The part belongs to another model, although its index 0 is valid in this one too. Removal
    // must go by the part itself, not by its index.
    CMidi other;
    CMidiPart* foreign = other.InsertNewPart(0);
    EXPECT_EQ(model.RemovePart(*foreign, true), nullptr) << "a part of another model stays";
    EXPECT_EQ(other.GetPartCount(), 1);
}

TEST(MidiTest, NewPartsAnnounceThemselvesAndTheirFixedTrack)
{
    test::FakeMidiDocument document;
    CMidi model(&document);
    const LONG before = document.idCounter;
    CMidiPart* part = model.InsertNewPart(0);
    EXPECT_EQ(document.hints, (std::vector<int>{ 9, 6 })) << "the part, then its fixed track";
    // The counter is raised before it is used, and the part takes the first new id.
    EXPECT_EQ(part->GetId(), before + 1);
    ASSERT_EQ(part->GetTrackCount(), 1);
    EXPECT_TRUE(part->GetTrack(0)->IsFixed());
    // Without a document there is no counter, so ids are 0 and do not tell objects apart.
    EXPECT_EQ(CMidi().NewId(), 0) << "without a document";
}

TEST(MidiTest, TheDrumTrackBelongsToOnePart)
{
    test::FakeMidiDocument document;
    CMidi model(&document);
    CMidiPart* first = model.InsertNewPart(0);
    CMidiPart* second = model.InsertNewPart(1);
    // The systems exist before the drum track is made, so the track has to fill them in
    // afterwards.
    first->AppendSystem(true);
    first->AppendSystem(true);
    model.SetDrumPart(first);
    CMidiTrack* drums = first->GetDrumTrackIfAny();
    ASSERT_NE(drums, nullptr);
    EXPECT_FALSE(drums->IsEditable());
    EXPECT_EQ(drums->GetMeasureCount(), 2) << "a measure in every system";
    EXPECT_EQ(drums->GetName(), CString("Automatic drum track"));
    EXPECT_FALSE(first->CanRemoveTrack(*first->GetTrack(0)));
    // Choosing another part takes the drum track out of the first one, which is left with its
    // fixed track only.
    model.SetDrumPart(second);
    EXPECT_EQ(first->GetDrumTrackIfAny(), nullptr);
    EXPECT_EQ(first->GetTrackCount(), 1);
    EXPECT_NE(second->GetDrumTrackIfAny(), nullptr);
    // Null means that no part has a drum track.
    model.SetDrumPart(nullptr);
    EXPECT_EQ(second->GetDrumTrackIfAny(), nullptr);
}

TEST(MidiTest, MarkAllThenPickMarkedPicksEverything)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    // The events differ in kind, system and track, the conductor track included, so that no branch
    // of the walk is left out.
    std::vector<CMidiTrackEvent*> events;
    events.push_back(m.Add(*m.Measure(0, 1), 0, CMidiTrackEvent::kNoteOn));
    events.push_back(m.Add(*m.Measure(1, 1), 100, CMidiTrackEvent::kControlChange, 7, 100));
    events.push_back(m.Add(*m.Measure(1, 0), 0, CMidiTrackEvent::kMeta, 1));

    m.model.MarkAll(true);
    EXPECT_TRUE(m.model.IsMarked());
    // Picking goes by the marks, so the MarkAll before it is needed. False leaves out the root
    // even though it is marked.
    m.model.PickMarkedAll(false);
    for (const CMidiTrackEvent* event : events)
        EXPECT_TRUE(event->IsPicked());
    EXPECT_FALSE(m.model.IsPicked()) << "without self only what lies beneath";

    m.model.UnmarkAll(true);
    EXPECT_FALSE(m.model.IsMarked());
    for (const CMidiTrackEvent* event : events) {
        EXPECT_FALSE(event->IsMarked());
        EXPECT_TRUE(event->IsPicked()) << "unmarking keeps the picked flags";
    }
    // Picked flags have to be cleared by a call of their own, since unmarking does not touch them.
    m.model.SetPickedAll(false, true);
    for (const CMidiTrackEvent* event : events)
        EXPECT_FALSE(event->IsPicked());

    m.model.SelectAll(false);
    EXPECT_FALSE(m.model.IsSelected());
    EXPECT_TRUE(events[1]->IsSelected());
    m.model.DeselectAll(true);
    EXPECT_FALSE(events[1]->IsSelected());
}

TEST(MidiTest, MarkRangeByTicksAndChannels)
{
    // System 1 starts at 480, so the times 0, 20, 40 and 41 in its measure are the ticks 480, 500,
    // 520 and 521.
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } });
    test::TestMidiEvent* early = m.Add(*m.Measure(0, 1), 100, CMidiTrackEvent::kNoteOn);
    test::TestMidiEvent* channelTwo = m.Add(*m.Measure(1, 1), 0, CMidiTrackEvent::kNoteOn);
    channelTwo->SetChannel(2);
    test::TestMidiEvent* meta = m.Add(*m.Measure(1, 1), 20, CMidiTrackEvent::kMeta, 1);
    test::TestMidiEvent* atEnd = m.Add(*m.Measure(1, 1), 40, CMidiTrackEvent::kNoteOn);
    test::TestMidiEvent* late = m.Add(*m.Measure(1, 1), 41, CMidiTrackEvent::kNoteOn);

    // Bit 2 of the mask stands for channel 2, the other notes have channel 0. Meta events have no
    // channel and are chosen by tick alone.
    m.model.MarkRange(480, 520, 0x4);
    EXPECT_FALSE(early->IsMarked());
    EXPECT_TRUE(channelTwo->IsMarked());
    EXPECT_TRUE(meta->IsMarked());
    EXPECT_FALSE(atEnd->IsMarked()) << "channel 0 is not in the mask";
    EXPECT_FALSE(late->IsMarked());
    EXPECT_EQ(m.Measure(1, 1)->GetRangeStart(), 0) << "relative to the system";
    // 520 - 480 = 40: each measure keeps the range in its own ticks.
    EXPECT_EQ(m.Measure(1, 1)->GetRangeEnd(), 40);

    m.model.UnmarkAll(true);
    m.model.MarkRange(0, 600, 0);
    EXPECT_TRUE(meta->IsMarked()) << "a mask of 0 still marks meta events";
    EXPECT_FALSE(channelTwo->IsMarked());

    m.model.UnmarkAll(true);
    // The piece ends at 960, so a start at 5000 lies outside. The range is then dropped and
    // everything is marked instead of nothing.
    m.model.MarkRange(5000, 6000, 0xFFFFFFFF);
    EXPECT_EQ(m.model.GetRangeStart(), -1) << "a start past the end opens the range";
    for (const CMidiTrackEvent* event : { early, channelTwo, meta, atEnd, late })
        EXPECT_TRUE(event->IsMarked());
}

TEST(MidiTest, ADivisionChangeKeepsEventsAtTheirTicks)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 }, { 4, 4 } });
    // System 2 starts at 960, so time 40 there is tick 1000.
    CMidiTrackEvent* event = m.Add(*m.Measure(2, 1), 40, CMidiTrackEvent::kControlChange, 7, 90);
    ASSERT_EQ(event->GetAbsoluteTime(), 1000);
    // There is neither a document nor a history, so the change is made without a step to undo. The
    // counter still supplies ids for new objects.
    COperationRecorder direct(nullptr, nullptr, &m.document.idCounter);
    // At 240 ticks to the quarter a 4/4 measure lasts 960. Tick 1000 therefore falls into measure
    // 1 at time 40, and the event has to change its measure to keep its tick.
    m.model.ChangeDivision(direct, 240);
    EXPECT_EQ(m.model.GetDivision(), 240);
    EXPECT_EQ(m.part->GetSystemAt(0)->GetLength(), 960);
    EXPECT_EQ(event->GetAbsoluteTime(), 1000);
    EXPECT_EQ(event->GetMeasure(), m.Measure(1, 1)) << "now in the second, longer measure";
    EXPECT_GE(m.part->GetEndTick(), 1440) << "the part still covers its former end";
}

TEST(MidiTest, TheTempoEventIsTheModelsUntilAMeasureHoldsIt)
{
    // Held by pointer so that the end of the model falls inside the test.
    auto model = std::make_unique<CMidi>();
    model->EnsureTempoEvent();
    CMidiTempo* tempo = model->GetTempoEvent();
    ASSERT_NE(tempo, nullptr);
    EXPECT_EQ(tempo->GetMeasure(), nullptr) << "without a score it stays outside the measures";
    EXPECT_EQ(tempo->GetBpm(), 100);
    // The tempo is stored in microseconds per quarter: 60000000 / 120 = 500000.
    model->SetQuarterTempo(120);
    EXPECT_EQ(model->GetTempo(), 500000);
    // No measure holds the tempo event, so the model has to release it itself.
    model.reset();
}

} // namespace
} // namespace ov
