// The events the synchronisation makes from the chunks of a measure and
// keeps in step with them: MIDI event chunks of every kind, controller
// messages made, updated, dropped and added as their count changes, lyric
// events of the first verse, tempo events of tempo marks (moved into their
// measure's order), the performed span of a stem, and nothing at all while
// the switch is off.

#include "MIDI/ScoreMirror/MidiEventSync.h"

#include "MIDI/Events/MidiChannelPressure.h"
#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiKeyPressure.h"
#include "MIDI/Events/MidiPitchBend.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Events/MidiSysExEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MetaEvents/MidiLyricText.h"
#include "MIDI/MetaEvents/MidiMetaEvent.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/MidiEvents/ChanPressureChunk.h"
#include "Score/Chunks/MidiEvents/ControlEvChunk.h"
#include "Score/Chunks/MidiEvents/KeyPressureChunk.h"
#include "Score/Chunks/MidiEvents/MetaEvChunk.h"
#include "Score/Chunks/MidiEvents/PitchBendChunk.h"
#include "Score/Chunks/MidiEvents/ProgramChangeChunk.h"
#include "Score/Chunks/MidiEvents/SysExEvChunk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;

using test::kQuarter;
using test::SyncSwitchGuard;

// The events of a kind in the column's MIDI measure.
std::vector<CMidiTrackEvent*> EventsOf(const MidiScoreGrid& score, int column, int status, int subType = -1)
{
    std::vector<CMidiTrackEvent*> found;
    for (CMidiTrackEvent* event : score.MidiMeasure(column)->GetEvents()) {
        // A negative subType accepts any sub type. Lyric, tempo and text events share the meta
        // status, so callers looking for one of them pass its sub type as well.
        if (event->GetStatus() == status && (subType < 0 || event->GetSubType() == subType))
            found.push_back(event);
    }
    return found;
}

// A controller chunk whose count of messages the test sets: message i
// plays value 10 (i + 1) of controller 7 on voice i mod 4, i quarters into
// the measure.
class CountedControlChunk : public CControlEvChunk {
public:
    using CControlEvChunk::CControlEvChunk;
    // Read afresh on each call, so a test can change the count on a live chunk and then ask the
    // model to bring the events in step.
    int GetMessageCount() const override { return count; }
    // Wraps after four voices: message 3 plays on voice 3, and a message 4 would be back on voice
    // 0.
    int GetMessageVoice(int index) const override { return index % 4; }
    int GetController(int /*index*/) const override { return CMidiControlEvent::kVolumeController; }
    // The value tells the message's index, so a list such as 10, 20, 30 shows at once which
    // messages have events and in which order.
    int GetValue(int index) const override { return 10 * (index + 1); }
    int GetTicks(int index) const override { return index * kQuarter; }

    int count = 3;
};

// Each row inserts one kind of chunk and runs the same course: the event is there and linked, a
// changed time moves it, deleting the chunk removes it. Only the insertion and the way the value
// is read differ by kind.
TEST(MidiEventSyncTest, EveryMidiEventChunkGetsItsEventAtItsTimeOnItsVoice)
{
    struct Case {
        const char* kind;
        std::function<CMidiChunk*(MidiScoreGrid&, CMeasure&, int time)> insert;
        int status;
        // Reads the kind's own value out of the event. The rows cast to a reference, so an event
        // of the wrong class throws std::bad_cast instead of giving a null pointer to read
        // through.
        std::function<int(const CMidiTrackEvent&)> value;
        int expected;
        // The voice whose instrument the event must carry, or -1 for the meta and system exclusive
        // rows, whose events must have no instrument.
        int voice;
    };
    const Case cases[] = {
        { "bend", [](MidiScoreGrid& s, CMeasure& m, int time) { return CPitchBendChunk::Insert(s.direct, m, s.NewId(), time, 1, 1000); },
          CMidiTrackEvent::kPitchBend,
          [](const CMidiTrackEvent& e) { return dynamic_cast<const CMidiPitchBend&>(e).GetValue(); }, 1000, 1 },
        { "chpr", [](MidiScoreGrid& s, CMeasure& m, int time) { return CChanPressureChunk::Insert(s.direct, m, s.NewId(), time, 2, 50); },
          CMidiTrackEvent::kChannelPressure,
          [](const CMidiTrackEvent& e) { return dynamic_cast<const CMidiChannelPressure&>(e).GetValue(); }, 50, 2 },
        { "kepr", [](MidiScoreGrid& s, CMeasure& m, int time) { return CKeyPressureChunk::Insert(s.direct, m, s.NewId(), time, 0, 40, 61); },
          CMidiTrackEvent::kKeyPressure,
          [](const CMidiTrackEvent& e) {
              const auto& key = dynamic_cast<const CMidiKeyPressure&>(e);
              // Folds both numbers into the one int the table compares: key 61 with value 40 gives
              // 61 * 1000 + 40 = 61040, so mixing up the two would show.
              return key.GetKey() * 1000 + key.GetValue();
          },
          61040, 0 },
        { "pchg", [](MidiScoreGrid& s, CMeasure& m, int time) { return CProgramChangeChunk::Insert(s.direct, m, s.NewId(), time, 3, 12); },
          CMidiTrackEvent::kProgramChange,
          [](const CMidiTrackEvent& e) { return dynamic_cast<const CMidiProgramChange&>(e).GetOwnProgram(); }, 12, 3 },
        { "meta", [](MidiScoreGrid& s, CMeasure& m, int time) { return CMetaEvChunk::InsertText(s.direct, m, s.NewId(), 6, time, "cue"); },
          CMidiTrackEvent::kMeta,
          [](const CMidiTrackEvent& e) { return static_cast<int>(dynamic_cast<const CMidiMetaEvent&>(e).GetData().size()); }, 3, -1 },
        { "sysx", [](MidiScoreGrid& s, CMeasure& m, int time) {
              // The expected size of 4 counts the opening 0xF0 and the closing 0xF7 along with the
              // two bytes between them.
              return CSysExEvChunk::Insert(s.direct, m, s.NewId(), CSysExEvChunk::kSysEx, time, { 0xF0, 0x7E, 0x09, 0xF7 });
          },
          CMidiTrackEvent::kSystemExclusive,
          [](const CMidiTrackEvent& e) { return static_cast<int>(dynamic_cast<const CMidiSysExEvent&>(e).GetBytes().size()); }, 4, -1 },
    };
    for (const Case& c : cases) {
        // Two columns with the chunk in the second: the expected time of 120 therefore also shows
        // that event times count from the start of their own measure, not from the start of the
        // score.
        MidiScoreGrid score(2);
        CMidiChunk* chunk = c.insert(score, *score.Measure(1), kQuarter);
        // A failing ASSERT leaves the whole test, so the rows after this one would not run; the
        // EXPECT checks below let the loop go on.
        ASSERT_NE(chunk, nullptr) << c.kind;
        auto* event = dynamic_cast<CMidiTrackEvent*>(chunk->GetMidiEvent());
        ASSERT_NE(event, nullptr) << c.kind;
        EXPECT_EQ(event->GetStatus(), c.status) << c.kind;
        EXPECT_EQ(event->GetMeasure(), score.MidiMeasure(1)) << c.kind;
        EXPECT_EQ(event->GetScoreObject(), chunk) << c.kind << ": linked both ways";
        // One quarter of the score is 120 ticks, and an event made from a chunk has its second
        // time equal to its first.
        EXPECT_EQ(event->GetTime(), 120) << c.kind;
        EXPECT_EQ(event->GetSecondTime(), 120) << c.kind;
        EXPECT_EQ(c.value(*event), c.expected) << c.kind;
        EXPECT_EQ(event->GetInstrument(), c.voice >= 0 ? score.grid->GetStaff(0)->GetVoiceInstrument(c.voice) : nullptr)
            << c.kind;

        // A new time moves the event and puts it in order again.
        SMidiChunkParams params = chunk->GetParams();
        // Only the time changes and the other parameters go back as they were read. Three quarters
        // make 3 * 120 = 360 ticks.
        params.time = 3 * kQuarter;
        ASSERT_TRUE(chunk->ApplyParams(score.direct, params)) << c.kind;
        EXPECT_EQ(chunk->GetMidiEvent(), event) << c.kind << ": the same event";
        EXPECT_EQ(event->GetTime(), 360) << c.kind;

        // The chunk's deletion takes its event.
        ASSERT_TRUE(chunk->Delete(score.direct)) << c.kind;
        // For the meta row the search is narrowed to sub type 6, the type given to InsertText, so
        // that meta events of other types in the measure do not count.
        EXPECT_TRUE(EventsOf(score, 1, c.status, c.status == CMidiTrackEvent::kMeta ? 6 : -1).empty()) << c.kind;
    }
}

TEST(MidiEventSyncTest, ControllerEventsFollowTheCountOfTheChunksMessages)
{
    struct Case {
        int count;
        std::vector<int> values; // of the chunk's events in order
    };
    // The steps run in this order on one chunk, so each row tests the change from the row before:
    // 3 to 2 drops the last event, 2 to 4 adds two, 4 to 0 removes them all. Reordering the rows
    // changes what is tested.
    const Case steps[] = {
        { 3, { 10, 20, 30 } },
        { 2, { 10, 20 } },
        { 4, { 10, 20, 30, 40 } },
        { 0, {} },
    };
    MidiScoreGrid score(1);
    auto* chunk = new CountedControlChunk(score.NewId());
    ASSERT_TRUE(score.Measure(0)->AddChunk(*chunk));
    for (const Case& step : steps) {
        chunk->count = step.count;
        // Setting the count is a plain assignment that tells the model nothing; this call is what
        // makes, updates or drops the events.
        score.model.UpdateChunkEvent(*score.Measure(0), *chunk);
        std::vector<int> values;
        for (const CMidiControlEvent* event : chunk->GetEvents()) {
            values.push_back(event->GetValue());
            EXPECT_EQ(event->GetMeasure(), score.MidiMeasure(0)) << step.count;
            // The event's index is that of its message, from which time and voice follow: index 2
            // must lie at 2 * 120 = 240 ticks with the instrument of voice 2.
            EXPECT_EQ(event->GetTime(), event->GetIndex() * 120) << step.count;
            EXPECT_EQ(event->GetController(), CMidiControlEvent::kVolumeController) << step.count;
            EXPECT_EQ(event->GetInstrument(), score.grid->GetStaff(0)->GetVoiceInstrument(event->GetIndex() % 4))
                << step.count;
        }
        EXPECT_EQ(values, step.values) << step.count;
        // The chunk's list and the measure's are checked separately, so an event dropped by the
        // chunk but left behind in the measure is noticed.
        EXPECT_EQ(EventsOf(score, 0, CMidiTrackEvent::kControlChange).size(), step.values.size()) << step.count;
    }
    // Leaving the measure takes the events out; deleting the chunk deletes
    // them.
    chunk->count = 2;
    score.model.UpdateChunkEvent(*score.Measure(0), *chunk);
    // With false the events leave the measure but stay with the chunk, so adding the chunk again
    // below brings back two events and not four.
    chunk->DetachFromMeasure(*score.Measure(0), false, nullptr);
    EXPECT_TRUE(EventsOf(score, 0, CMidiTrackEvent::kControlChange).empty());
    EXPECT_EQ(chunk->GetEvents().size(), 2u) << "kept by the chunk";
    ASSERT_TRUE(score.Measure(0)->AddChunk(*chunk));
    EXPECT_EQ(EventsOf(score, 0, CMidiTrackEvent::kControlChange).size(), 2u) << "back in the measure";
    chunk->DetachFromMeasure(*score.Measure(0), true, nullptr);
    EXPECT_TRUE(EventsOf(score, 0, CMidiTrackEvent::kControlChange).empty());
}

TEST(MidiEventSyncTest, TheFirstVersesSyllableBecomesTheColumnsLyricEvent)
{
    struct Case {
        const char* text;
        char separator;
        bool event;
        const char* lyric;
    };
    // The separator decides the ending: a space is added to the text, as in "word ", while '-' and
    // '_' add nothing. A lone "_" still makes an event, with empty text, whereas an empty syllable
    // makes none.
    const Case cases[] = {
        { "_", ' ', true, "" },
        { "la", '-', true, "la" },
        { "word", ' ', true, "word " },
        { "held", '_', true, "held" },
        { "", ' ', false, "" },
    };
    for (const Case& c : cases) {
        MidiScoreGrid score(1);
        CStemChunk* stem = score.Chord(0, 0x2000, { MidiScoreGrid::kG4 });
        CVerticalEventChunk* column = stem->GetVerticalEvent();
        // Two quarters into the measure, hence the 240 ticks expected of the lyric event.
        column->SetTimeOffset(2 * kQuarter);
        // A syllable is set first so that every row replaces an existing one. The last row thus
        // shows that an empty text removes the event already made, and the others that a
        // replacement does not leave two.
        ASSERT_TRUE(column->SetLyric(CLyricSyllable("first", ' ', 0), 0)) << c.text;
        ASSERT_TRUE(column->SetLyric(CLyricSyllable(c.text, c.separator, 0), 0)) << c.text;
        auto* lyric = dynamic_cast<CMidiLyricText*>(column->GetMidiLyric());
        EXPECT_EQ(EventsOf(score, 0, CMidiTrackEvent::kMeta, CMidiLyricText::kType).size(), c.event ? 1u : 0u) << c.text;
        if (!c.event) {
            EXPECT_EQ(lyric, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(lyric, nullptr) << c.text;
        EXPECT_EQ(std::string(static_cast<LPCSTR>(lyric->GetString())), c.lyric) << c.text;
        EXPECT_EQ(lyric->GetTime(), 240) << c.text;
        EXPECT_EQ(lyric->GetVerticalEvent(), column) << c.text;
    }
}

TEST(MidiEventSyncTest, ATempoMarkKeepsItsTempoEventInTheMeasuresOrder)
{
    MidiScoreGrid score(1);
    auto* early = new CTempoMarkChunk(score.NewId());
    auto* late = new CTempoMarkChunk(score.NewId());
    // The third argument is the beats a minute, here of quarters, while the event holds
    // microseconds a quarter: 60000000 / 90 is 666666 in whole numbers, and the 120 set further
    // down gives 500000.
    early->SetTempo(4, 0, 90, true);
    late->SetTempo(4, 0, 60, true);
    early->SetPositionDirect(0x1000);
    late->SetPositionDirect(0x4000);
    ASSERT_TRUE(score.Measure(0)->AddChunk(*early));
    ASSERT_TRUE(score.Measure(0)->AddChunk(*late));
    auto* earlyTempo = dynamic_cast<CMidiTempo*>(GetMidiTempo(*early));
    auto* lateTempo = dynamic_cast<CMidiTempo*>(GetMidiTempo(*late));
    ASSERT_TRUE(earlyTempo != nullptr && lateTempo != nullptr);
    EXPECT_EQ(earlyTempo->GetTempo(), 60000000 / 90);
    EXPECT_EQ(earlyTempo->GetTempoChange(), early);
    EXPECT_EQ(earlyTempo->GetTime(), score.MidiMeasure(0)->UnitsToTicks(static_cast<LONG>(early->GetTicks())));

    late->SetTempo(4, 0, 120, true);
    EXPECT_EQ(lateTempo->GetTempo(), 500000) << "a new tempo reaches the same event";

    // The early mark moves behind the late one: its event follows in the
    // measure's order.
    early->SetPositionDirect(0x7000);
    // The position was set directly, so the event is brought in step by hand. The same event must
    // come back, now behind the late mark's because 0x7000 lies after 0x4000.
    EXPECT_EQ(&ResyncTempo(*earlyTempo), earlyTempo);
    EXPECT_GT(earlyTempo->GetTime(), lateTempo->GetTime());
    // The system's first measure (the conductor track's) holds them.
    ASSERT_EQ(earlyTempo->GetMeasure(), lateTempo->GetMeasure());
    std::vector<CMidiTrackEvent*> tempos;
    // Tempo events without a score object are passed over, since only the two made from the marks
    // are compared. The walk covers one measure, which is why both events must first be shown to
    // share it.
    for (CMidiTrackEvent* event : earlyTempo->GetMeasure()->GetEvents()) {
        if (event->GetStatus() == CMidiTrackEvent::kMeta && event->GetSubType() == CMidiTrackEvent::kMetaTempo
            && event->GetScoreObject() != nullptr)
            tempos.push_back(event);
    }
    ASSERT_EQ(tempos.size(), 2u);
    EXPECT_EQ(tempos[0], lateTempo);
    EXPECT_EQ(tempos[1], earlyTempo);
}

TEST(MidiEventSyncTest, TheSpanOfAStemIsCutAtTheMeasuresEnd)
{
    struct Case {
        int code;
        int offset;
        LONG start, length;
    };
    // The measure is 480 ticks long. The quarter at 120 fits whole; the half note at 360 would
    // last 240 but has only 120 left; a stem starting at 480, the very end, gets length 0 and
    // still reports its start.
    const Case cases[] = {
        { 4, kQuarter, 120, 120 },
        { 3, 3 * kQuarter, 360, 120 },
        { 4, 4 * kQuarter, 480, 0 },
    };
    for (const Case& c : cases) {
        MidiScoreGrid score(1);
        CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kG4 }, c.code);
        stem->GetVerticalEvent()->SetTimeOffset(c.offset);
        // No row expects -1, so a call that leaves the start unwritten fails the check.
        LONG start = -1;
        EXPECT_EQ(GetMidiSpan(*stem, *score.MidiMeasure(0), start), c.length) << c.offset;
        EXPECT_EQ(start, c.start) << c.offset;
    }
}

TEST(MidiEventSyncTest, WithTheSwitchOffNothingChanges)
{
    // Declared before the score and so destroyed after it, also when a failing ASSERT returns
    // while the switch is off.
    SyncSwitchGuard guard;
    MidiScoreGrid score(1);
    CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kG4 });
    CNoteChunk* head = MidiScoreGrid::Head(stem);
    CMidiChunk* bend = CPitchBendChunk::Insert(score.direct, *score.Measure(0), score.NewId(), 0, 0, 500);
    ASSERT_TRUE(head != nullptr && bend != nullptr);
    auto* bendEvent = dynamic_cast<CMidiPitchBend*>(bend->GetMidiEvent());
    CMidiNote* note = MidiScoreGrid::MidiNoteOf(*head);
    ASSERT_TRUE(bendEvent != nullptr && note != nullptr);
    const LONG noteTime = note->GetTime();

    SetMidiSyncEnabled(false);
    // Moves the chord to 240 ticks in the score alone; the note has to keep the time saved above
    // until the switch is on again.
    stem->GetVerticalEvent()->SetTimeOffset(2 * kQuarter);
    EXPECT_EQ(SyncMidiNote(*head, *score.MidiMeasure(0), note), note);
    // With no note to begin with, none is made while the switch is off: null in, null out.
    EXPECT_EQ(SyncMidiNote(*head, *score.MidiMeasure(0), nullptr), nullptr);
    EXPECT_EQ(ResyncFromScore(*note), note);
    EXPECT_EQ(note->GetTime(), noteTime);
    SMidiChunkParams params = bend->GetParams();
    params.param1 = 900;
    params.time = kQuarter;
    // The score still accepts the edit with the switch off; only the event lags behind, keeping
    // value 500 and time 0.
    ASSERT_TRUE(bend->ApplyParams(score.direct, params));
    EXPECT_EQ(ResyncFromScore(*bendEvent), bendEvent);
    EXPECT_EQ(bendEvent->GetValue(), 500);
    EXPECT_EQ(bendEvent->GetTime(), 0);

    SetMidiSyncEnabled(true);
    // A resync reads the score as it is now, so the edits made meanwhile are caught up with: the
    // bend goes to 900 at 120 ticks and the note to 240, each in its old event.
    EXPECT_EQ(ResyncFromScore(*bendEvent), bendEvent);
    EXPECT_EQ(bendEvent->GetValue(), 900);
    EXPECT_EQ(bendEvent->GetTime(), 120);
    EXPECT_EQ(ResyncFromScore(*note), note);
    EXPECT_EQ(note->GetTime(), 240);
}

TEST(MidiEventSyncTest, AnErasedProgramChangeComesBackWithItsEventOnUndo)
{
    MidiScoreGrid score(1);
    CProgramChangeChunk* change = CProgramChangeChunk::Insert(score.direct, *score.Measure(0), score.NewId(), 0, 0, 30);
    ASSERT_NE(change, nullptr);
    // The id is kept because the chunk's pointer must not be relied on after the deletion; the
    // restored chunk is looked up by this id.
    const DWORD id = change->GetId();
    const std::vector<BYTE> before = score.Save();
    // The deletion is all that lies between Begin and End, so a single Undo takes it back.
    score.recorder.Begin(1);
    score.model.DeleteChunkEvent(score.recorder, *change);
    score.recorder.End();
    EXPECT_EQ(score.Measure(0)->FindChunk(id), nullptr);
    EXPECT_TRUE(EventsOf(score, 0, CMidiTrackEvent::kProgramChange).size() <= 1u)
        << "at most the staff's own program change stays";
    score.history.Undo();
    auto* back = dynamic_cast<CProgramChangeChunk*>(score.Measure(0)->FindChunk(id));
    ASSERT_NE(back, nullptr);
    auto* event = dynamic_cast<CMidiProgramChange*>(back->GetMidiEvent());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetOwnProgram(), 30);
    // Comparing the saved bytes covers the whole score, not just the chunk, so anything else the
    // deletion or its undo altered in them would show.
    EXPECT_EQ(score.Save(), before);
}

} // namespace
} // namespace ov
