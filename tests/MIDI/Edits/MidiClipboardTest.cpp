// The MIDI clipboard: copy ranges of parts and tracks, paste them with
// counts, kinds, merged and new tracks, map instruments between models,
// and cut, delete and paste as single undoable steps.

#include "MIDI/Edits/MidiClipboard.h"

#include "MIDI/MidiChannelEventTestSupport.h"
#include "MIDI/MidiModelDump.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;
using test::MidiOnlyModel;

// A note as the tests compare it: absolute tick, track index, pitch and
// duration over its tie chain.
struct NoteAt {
    LONG tick;
    int track;
    int pitch;
    LONG duration;

    // Orders by tick first, then track, pitch and duration. Sorting expected and actual lists by
    // the same rule lets whole vectors be compared, whatever order the notes were written down or
    // found in.
    bool operator<(const NoteAt& other) const
    {
        return std::tie(tick, track, pitch, duration) < std::tie(other.tick, other.track, other.pitch, other.duration);
    }
    bool operator==(const NoteAt& other) const
    {
        return std::tie(tick, track, pitch, duration) == std::tie(other.tick, other.track, other.pitch, other.duration);
    }
};

// Lets a failed comparison print its notes as readable values. It has to stay in the namespace of
// NoteAt so that the test library finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const NoteAt& note)
{
    return out << "{" << note.tick << ", " << note.track << ", " << note.pitch << ", " << note.duration << "}";
}

// A MIDI-only document: one part of four tracks besides the fixed one and
// four 4/4 systems of 480 ticks, an instrument list and an undo history.
struct MidiWorld {
    // The wiring goes both ways: the document gets the instrument list, the model and the
    // recorder, and the recorder's document gets the model. The default instrument is made last,
    // when the list is already reachable from the document.
    MidiWorld() : m({ { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 } }, 4)
    {
        m.document.instruments = &list;
        m.document.model = &m.model;
        m.document.recorder = &recorder;
        operations.midi = &m.model;
        instrument = AddInstrument(0, 0);
    }

    // The channel matters to the tests that paste between two worlds, since a copied instrument is
    // matched to the target's by channel.
    CMidiInstrument* AddInstrument(int channel, int program)
    {
        CMidiInstrument* made = list.CreateInstrument();
        made->SetChannel(static_cast<BYTE>(channel));
        made->SetProgram(static_cast<BYTE>(program));
        made->SetLocked(true);
        return made;
    }

    CMidiPart& Part() const { return *m.part; }

    // A note at the absolute tick, its pieces split over the systems; the
    // first piece picked when asked.
    CMidiNote* AddNote(const NoteAt& at, bool picked, CMidiInstrument* on = nullptr)
    {
        CMidiTrack& track = *m.part->GetTrack(at.track);
        CMidiMeasure& measure = *track.GetMeasureAtTick(at.tick, false);
        // A note's start is relative to its system, so the system's start is taken off: tick 1000
        // lies in the system from 960 and gives 40. The duration begins at 0 and is set after the
        // note is in its measure, because the track needs the note's place to split it. A note at
        // 900 lasting 400 crosses 960 and becomes pieces of 60 and 340 ticks.
        auto* note = new CMidiNote(m.model.NewId(), at.pitch, 100, at.tick - measure.GetSystem()->GetStartTick(), 0);
        note->SetInstrument(on != nullptr ? on : instrument);
        measure.AddEvent(*note);
        track.SetNoteDuration(*note, at.duration);
        note->SetPicked(picked);
        return note;
    }

    // Walks the tracks one after another, so the result has to be sorted by tick at the end.
    // Events that are not notes drop out through the cast.
    std::vector<NoteAt> Notes() const
    {
        std::vector<NoteAt> notes;
        for (int index = 0; index < m.part->GetTrackCount(); ++index) {
            for (const CMidiMeasure* measure = m.part->GetTrack(index)->GetFirstMeasure(); measure != nullptr;
                 measure = measure->GetNext()) {
                for (const CMidiTrackEvent* event : measure->GetEvents()) {
                    const auto* note = dynamic_cast<const CMidiNote*>(event);
                    // Later pieces of a tie chain are skipped and the first one reports the whole
                    // duration, so a note split at a system boundary counts once, with the length
                    // it was added with.
                    if (note != nullptr && note->GetPrevTie() == nullptr)
                        notes.push_back({ note->GetAbsoluteTime(), index, note->GetPitch(), note->GetTiedDuration(0) });
                }
            }
        }
        std::sort(notes.begin(), notes.end());
        return notes;
    }

    // The model event for event; a note's later pieces and its end, which
    // an undone duration change makes anew, are named by their first piece.
    std::string Dump() const
    {
        // Tests take this text before an edit and compare it after Undo. It lists the tracks,
        // measures and events in their stored order without sorting, so a changed order shows up
        // as a difference too.
        std::ostringstream out;
        out << test::DumpMidiModel(m.model, false);
        for (int index = 0; index < m.part->GetTrackCount(); ++index) {
            for (const CMidiMeasure* measure = m.part->GetTrack(index)->GetFirstMeasure(); measure != nullptr;
                 measure = measure->GetNext()) {
                out << "track " << index << " measure " << measure->GetId() << "\n";
                for (const CMidiTrackEvent* event : measure->GetEvents()) {
                    const auto* end = dynamic_cast<const CMidiDurationEndEvent*>(event);
                    // An end event is traced to the note that owns it and printed with that note's
                    // first piece. A note split over two systems thus gives lines starting "note
                    // of", "piece of" and "end of" with one and the same id. An end whose owner is
                    // not a note falls through to the plain event line.
                    const auto* owner = end != nullptr ? dynamic_cast<const CMidiNote*>(end->GetOwner()) : nullptr;
                    const auto* note = owner != nullptr ? owner : dynamic_cast<const CMidiNote*>(event);
                    if (note != nullptr) {
                        out << "  " << (end != nullptr ? "end" : note->GetPrevTie() != nullptr ? "piece" : "note")
                            << " of " << note->GetFirstTiePiece()->GetId() << " pitch " << note->GetPitch();
                    } else {
                        out << "  event " << event->GetId() << " status " << event->GetStatus() << "/"
                            << event->GetSubType();
                    }
                    out << " tick " << event->GetAbsoluteTime() << "\n";
                }
            }
        }
        return out.str();
    }

    // The order of these members matters: the list and the recorder take the addresses of members
    // declared above them, and destruction runs in reverse, so the recorder and the list go before
    // what they point to.
    MidiOnlyModel m;
    FakeScoreDocument operations;
    CMidiInstrumentList list{ &m.document };
    COperationHistory history;
    // Shares the document's id counter, so the recorder and the document draw on one sequence of
    // ids.
    COperationRecorder recorder{ &operations, &history, &m.document.idCounter };
    CMidiInstrument* instrument = nullptr;
};

std::vector<NoteAt> Sorted(std::vector<NoteAt> notes)
{
    std::sort(notes.begin(), notes.end());
    return notes;
}

// Builds an expected result from parts written down separately. Duplicates are kept, so a note
// that appears twice must also be found twice in the model.
std::vector<NoteAt> Joined(std::vector<NoteAt> a, const std::vector<NoteAt>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return Sorted(std::move(a));
}

// One row of the paste table. The picked notes are copied and must still be there unchanged
// afterwards, the present notes are in the part but not copied, and the expected result is picked,
// changed and added together.
struct PasteCase {
    const char* name;
    std::vector<NoteAt> picked;
    std::vector<NoteAt> present;
    int count;
    // Absolute tick where the start of the copied range lands. A note copied from 400 with the
    // position 1000 therefore appears at 1000, not at 1400.
    LONG position;
    int trackIndex; // -1: the clipboard's first track index (the plain Paste)
    int kind;
    bool mergeTracks;
    bool newTracks;
    std::vector<NoteAt> added;
    // Left empty when nothing was present. A present note that survives untouched has to be
    // repeated here, since the present list itself is not part of the expectation.
    std::vector<NoteAt> changed; // what the present notes become
};

// Makes the test library show the case's name as the parameter instead of a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const PasteCase& pasteCase)
{
    return out << pasteCase.name;
}

// The notes step through tracks 2, 3 and 4 and end at 240 + 120 = 360, which gives the copied
// range a length of 360 and a first track index of 2.
const std::vector<NoteAt> kThreeTracks{ { 0, 2, 60, 120 }, { 120, 3, 62, 120 }, { 240, 4, 64, 120 } };

// Pastes start off the systems' boundaries (at 1000, in the system from 960
// to 1440).
const PasteCase kPasteCases[] = {
    { "plain paste puts tracks 2-4 back into tracks 2-4", kThreeTracks, {}, 1, 1000, -1, CMidiClipboard::kMix, false,
      false, { { 1000, 2, 60, 120 }, { 1120, 3, 62, 120 }, { 1240, 4, 64, 120 } }, {} },
    { "count 3 spaces the copies by the clipboard length", { { 0, 1, 60, 60 }, { 100, 1, 62, 20 } }, {}, 3, 1000, -1,
      CMidiClipboard::kMix, false, false,
      { { 1000, 1, 60, 60 },
        { 1100, 1, 62, 20 },
        { 1120, 1, 60, 60 },
        { 1220, 1, 62, 20 },
        { 1240, 1, 60, 60 },
        { 1340, 1, 62, 20 } },
      {} },
    { "merge puts every copied track into the chosen one", kThreeTracks, {}, 1, 1000, 1, CMidiClipboard::kMix, true,
      false, { { 1000, 1, 60, 120 }, { 1120, 1, 62, 120 }, { 1240, 1, 64, 120 } }, {} },
    { "new tracks are appended", kThreeTracks, {}, 1, 1000, 1, CMidiClipboard::kMix, false, true,
      { { 1000, 5, 60, 120 }, { 1120, 6, 62, 120 }, { 1240, 7, 64, 120 } }, {} },
    { "mixing keeps what is there", { { 0, 2, 60, 120 } }, { { 1050, 2, 50, 40 } }, 1, 1000, -1, CMidiClipboard::kMix,
      false, false, { { 1000, 2, 60, 120 } }, { { 1050, 2, 50, 40 } } },
    { "replace shortens a note across the start and continues it after the range", { { 0, 2, 60, 120 } },
      { { 900, 2, 50, 400 }, { 1050, 2, 52, 40 }, { 1050, 1, 53, 40 } }, 1, 1000, -1, CMidiClipboard::kReplace, false,
      false, { { 1000, 2, 60, 120 } },
      { { 900, 2, 50, 100 }, { 1120, 2, 50, 180 }, { 1050, 1, 53, 40 } } },
    { "insert moves later events by the pasted length and splits a crossing note", { { 0, 2, 60, 120 } },
      { { 900, 2, 52, 200 }, { 1050, 2, 50, 40 }, { 400, 2, 55, 40 } }, 1, 1000, -1, CMidiClipboard::kInsert, false,
      false, { { 1000, 2, 60, 120 } },
      { { 900, 2, 52, 100 }, { 1120, 2, 52, 100 }, { 1170, 2, 50, 40 }, { 400, 2, 55, 40 } } },
    { "a note held over the copied range comes whole", { { 400, 1, 60, 200 } }, {}, 1, 1000, -1,
      CMidiClipboard::kMix, false, false, { { 1000, 1, 60, 200 } }, {} },
};

class MidiClipboardPasteTest : public testing::TestWithParam<PasteCase> {};

// Runs once for each row of the table, with a new world and a new clipboard, so no row sees the
// notes or undo steps of another.
TEST_P(MidiClipboardPasteTest, PastesTheCopiedEventsAndUndoesInOneStep)
{
    const PasteCase& c = GetParam();
    MidiWorld world;
    for (const NoteAt& note : c.picked)
        world.AddNote(note, true);
    for (const NoteAt& note : c.present)
        world.AddNote(note, false);
    // Taken after the notes are in place, so it is the state that one undo must bring back.
    const std::string before = world.Dump();

    CMidiClipboard clipboard;
    EXPECT_TRUE(clipboard.IsEmpty());
    ASSERT_TRUE(clipboard.CopyPart(world.Part()));
    EXPECT_FALSE(clipboard.IsEmpty());
    // The plain paste goes back to the track it came from, so the index is asked from the
    // clipboard after the copy has set it.
    const int trackIndex = c.trackIndex < 0 ? clipboard.GetFirstTrackIndex() : c.trackIndex;
    ASSERT_TRUE(clipboard.Paste(world.Part(), c.count, c.position, trackIndex, c.kind, c.mergeTracks, c.newTracks));

    // In the replace row the pasted range is 1000 to 1120. The note from 900 to 1300 keeps 100
    // ticks before it and continues with 180 from 1120, the note at 1050 on track 2 is gone, and
    // the one on track 1 stays. In the insert row the note at 1050 moves by the pasted 120 to
    // 1170, and the one from 900 to 1100 is split into 100 ticks at 900 and 100 at 1120.
    EXPECT_EQ(world.Notes(), Joined(Joined(c.picked, c.changed), c.added));
    // AddNote leaves no undo step behind, so the single step counted here is the paste, however
    // many copies or tracks it touched.
    EXPECT_EQ(world.history.GetUndoCount(), 1);
    world.history.Undo();
    EXPECT_EQ(world.Dump(), before);
}

// Cases are numbered by their place in the table, so a row put in the middle shifts the numbers of
// those after it.
INSTANTIATE_TEST_SUITE_P(MidiClipboardTest, MidiClipboardPasteTest, testing::ValuesIn(kPasteCases));

TEST(MidiClipboardTest, CopiesThePickedRangeWithTheFirstTrackIndexAndExtent)
{
    MidiWorld world;
    for (const NoteAt& note : kThreeTracks)
        world.AddNote(note, true);
    // This unpicked note lies on a lower track and ends later than the picked ones. If the copy
    // took it in, the first track index would be 1 and the length 610.
    world.AddNote({ 600, 1, 40, 10 }, false);
    CMidiClipboard clipboard;
    ASSERT_TRUE(clipboard.CopyPart(world.Part()));

    EXPECT_EQ(clipboard.GetFirstTrackIndex(), 2);
    EXPECT_EQ(clipboard.GetStart(), 0);
    EXPECT_EQ(clipboard.GetLength(), 360);
    const CMidiPart& clip = *clipboard.GetModel()->GetPart(0);
    // The fixed track plus one for each of the tracks 2 to 4. Indices in the clipboard therefore
    // differ from those in the part: its track 2 holds what came from track 3.
    ASSERT_EQ(clip.GetTrackCount(), 4);
    EXPECT_TRUE(clip.GetTrack(0)->IsFixed());
    // The copied notes end at 360, within the first system of 480 ticks, so the other three
    // systems are not copied.
    ASSERT_EQ(clip.GetSystemCount(), 1);
    // System and measure keep the ids of their sources, which ties the clipboard's content to the
    // place it was copied from.
    EXPECT_EQ(clip.GetFirstSystem()->GetId(), world.Part().GetFirstSystem()->GetId());
    EXPECT_EQ(clip.GetTrack(2)->GetFirstMeasure()->GetId(), world.m.Measure(0, 3)->GetId());
    // The clipboard's instruments are its own, cloned from those in use.
    const CMidiInstrumentList* list = clipboard.GetModel()->GetInstrumentList();
    ASSERT_NE(list, nullptr);
    // The three notes share one instrument, so it is cloned once and not per note.
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_NE(list->GetInstrument(0), world.instrument);
    EXPECT_EQ(list->GetModel(), clipboard.GetModel());
}

TEST(MidiClipboardTest, CopyTrackPastesBackIntoItsTrack)
{
    MidiWorld world;
    for (const NoteAt& note : kThreeTracks)
        world.AddNote(note, true);
    CMidiClipboard clipboard;
    // Notes on three tracks are picked, but just the one on track 3 is taken. Its tick 120 becomes
    // the start of the range, so pasting at 480 puts it exactly there.
    ASSERT_TRUE(clipboard.CopyTrack(*world.Part().GetTrack(3)));
    EXPECT_EQ(clipboard.GetFirstTrackIndex(), 3);
    ASSERT_TRUE(clipboard.Paste(world.Part(), 1, 480, clipboard.GetFirstTrackIndex(), CMidiClipboard::kMix, false,
                                false));
    EXPECT_EQ(world.Notes(), Joined(kThreeTracks, { { 480, 3, 62, 120 } }));
}

TEST(MidiClipboardTest, ACopyWithoutSelectionAnswersFalseAndKeepsTheContent)
{
    MidiWorld world;
    world.AddNote({ 0, 1, 60, 120 }, true);
    CMidiClipboard clipboard;
    ASSERT_TRUE(clipboard.CopyPart(world.Part()));
    // Kept to compare the pointer itself: a copy that finds nothing must leave the old model in
    // place, not build an equal or empty one.
    const CMidi* kept = clipboard.GetModel();
    world.Part().SetPickedAll(false, true);

    EXPECT_FALSE(clipboard.CopyPart(world.Part()));
    EXPECT_FALSE(clipboard.CopyTrack(*world.Part().GetTrack(1)));
    EXPECT_EQ(clipboard.GetModel(), kept);
    EXPECT_EQ(clipboard.GetLength(), 120);
    EXPECT_FALSE(clipboard.IsEmpty());
}

TEST(MidiClipboardTest, AnEmptyClipboardAndBadArgumentsPasteNothing)
{
    MidiWorld world;
    CMidiClipboard clipboard;
    // The clipboard is tried before anything was copied; the arguments are otherwise valid, so the
    // refusal can come from nothing but the missing content.
    EXPECT_FALSE(clipboard.Paste(world.Part(), 1, 0, 1, CMidiClipboard::kMix, false, false));
    world.AddNote({ 0, 1, 60, 120 }, true);
    ASSERT_TRUE(clipboard.CopyPart(world.Part()));
    const std::string before = world.Dump();
    // Each of the next three calls breaks one argument and keeps the others valid: a count of 0, a
    // negative position and a negative track index. The -1 in the paste table is a shorthand of
    // the tests that never reaches Paste.
    EXPECT_FALSE(clipboard.Paste(world.Part(), 0, 0, 1, CMidiClipboard::kMix, false, false));
    EXPECT_FALSE(clipboard.Paste(world.Part(), 1, -5, 1, CMidiClipboard::kMix, false, false));
    EXPECT_FALSE(clipboard.Paste(world.Part(), 1, 0, -1, CMidiClipboard::kMix, false, false));
    EXPECT_EQ(world.Dump(), before);
    EXPECT_EQ(world.history.GetUndoCount(), 0);
}

TEST(MidiClipboardTest, APasteWhoseRangeCannotBePreparedChangesNothing)
{
    MidiWorld source;
    source.AddNote({ 0, 1, 60, 120 }, true);
    CMidiClipboard clipboard;
    ASSERT_TRUE(clipboard.CopyPart(source.Part()));

    // Systems without length: no system can ever reach the range.
    MidiWorld target;
    // With a division of 0 every system has length 0, and recomputing the start ticks carries that
    // through the part. The note is copied from another world because this one no longer has room
    // for any.
    target.m.model.SetDivision(0);
    target.Part().GetFirstSystem()->RecomputeStartTicks();
    const std::string before = target.Dump();
    // New tracks are asked for on purpose. Tracks appended before the failure would show in the
    // dump, which walks the part's tracks, so the paste must leave none of them behind.
    EXPECT_FALSE(clipboard.Paste(target.Part(), 1, 100, 1, CMidiClipboard::kMix, false, true));
    EXPECT_EQ(target.Dump(), before);
    EXPECT_EQ(target.history.GetUndoCount(), 0);
}

TEST(MidiClipboardTest, CutRemovesThePickedEventsAndUndoesInOneStep)
{
    MidiWorld world;
    for (const NoteAt& note : kThreeTracks)
        world.AddNote(note, true);
    // Lies on track 2 inside the copied range but is not picked, so the cut must go by the pick
    // and not by the range.
    world.AddNote({ 300, 2, 70, 30 }, false);
    // A program change that follows its instrument stays in the measure although it is picked. The
    // check after the cut compares the pointer, so a replacement with the same id would not pass.
    auto* follow = new CMidiProgramChange(world.m.model.NewId());
    follow->SetFollow(true);
    follow->SetInstrument(world.instrument);
    world.m.Measure(0, 2)->AddEvent(*follow);
    follow->SetPicked(true);
    const std::string before = world.Dump();

    CMidiClipboard clipboard;
    ASSERT_TRUE(clipboard.CutPart(world.Part()));
    EXPECT_EQ(world.Notes(), (std::vector<NoteAt>{ { 300, 2, 70, 30 } }));
    EXPECT_EQ(world.m.Measure(0, 2)->FindEventById(follow->GetId()), follow);
    EXPECT_EQ(clipboard.GetLength(), 360);
    // Sorted by system, then from the last track to the first.
    EXPECT_EQ(clipboard.GetChangedMeasures(),
              (std::vector<CMidiMeasure*>{ world.m.Measure(0, 4), world.m.Measure(0, 3), world.m.Measure(0, 2) }));
    EXPECT_EQ(world.history.GetUndoCount(), 1);
    world.history.Undo();
    EXPECT_EQ(world.Dump(), before);

    // The cut content pastes back at its place.
    ASSERT_TRUE(clipboard.Paste(world.Part(), 1, 480, clipboard.GetFirstTrackIndex(), CMidiClipboard::kMix, false,
                                false));
    EXPECT_EQ(world.Notes(), Joined(Joined(kThreeTracks, { { 300, 2, 70, 30 } }),
                                    { { 480, 2, 60, 120 }, { 600, 3, 62, 120 }, { 720, 4, 64, 120 } }));
}

TEST(MidiClipboardTest, CutTrackAndDeleteTrackTouchOnlyTheirTrack)
{
    MidiWorld world;
    for (const NoteAt& note : kThreeTracks)
        world.AddNote(note, true);
    CMidiClipboard clipboard;
    ASSERT_TRUE(clipboard.CutTrack(*world.Part().GetTrack(3)));
    EXPECT_EQ(world.Notes(), (std::vector<NoteAt>{ { 0, 2, 60, 120 }, { 240, 4, 64, 120 } }));
    EXPECT_EQ(clipboard.GetFirstTrackIndex(), 3);
    // The notes on tracks 2 and 4 are still picked after the cut, which is what this call and
    // DeletePart below rely on to find something to remove.
    ASSERT_TRUE(clipboard.DeleteTrack(*world.Part().GetTrack(2)));
    EXPECT_EQ(world.Notes(), (std::vector<NoteAt>{ { 240, 4, 64, 120 } }));
    // Delete leaves the clipboard alone.
    EXPECT_EQ(clipboard.GetFirstTrackIndex(), 3);
    ASSERT_TRUE(clipboard.DeletePart(world.Part()));
    EXPECT_TRUE(world.Notes().empty());
    // One step each for the track cut, the track deletion and the part deletion.
    EXPECT_EQ(world.history.GetUndoCount(), 3);
}

TEST(MidiClipboardTest, PastingTwiceGivesEveryEventItsOwnId)
{
    MidiWorld world;
    for (const NoteAt& note : kThreeTracks)
        world.AddNote(note, true);
    CMidiClipboard clipboard;
    ASSERT_TRUE(clipboard.CopyPart(world.Part()));
    // Two copies in one paste check that ids differ within a single call, and the paste after it
    // checks them between calls.
    ASSERT_TRUE(clipboard.Paste(world.Part(), 2, 480, 2, CMidiClipboard::kMix, false, false));
    ASSERT_TRUE(clipboard.Paste(world.Part(), 1, 1200, 2, CMidiClipboard::kMix, false, false));

    // A multiset keeps repeated ids, so a count above 1 reveals an id used twice. Ids of all
    // events go in, the notes' ends included.
    std::multiset<LONG> ids;
    for (int index = 0; index < world.Part().GetTrackCount(); ++index) {
        for (const CMidiMeasure* measure = world.Part().GetTrack(index)->GetFirstMeasure(); measure != nullptr;
             measure = measure->GetNext()) {
            for (const CMidiTrackEvent* event : measure->GetEvents())
                ids.insert(event->GetId());
        }
    }
    // The 3 original notes, 6 from the paste with count 2 and 3 from the last one.
    EXPECT_EQ(world.Notes().size(), 12U);
    for (LONG id : ids)
        EXPECT_EQ(ids.count(id), 1U) << "id " << id;
}

TEST(MidiClipboardTest, InstrumentsMapByChannelOrAreMadeInTheTarget)
{
    MidiWorld source;
    CMidiInstrument* three = source.AddInstrument(3, 10);
    CMidiInstrument* five = source.AddInstrument(5, 20);
    source.AddNote({ 0, 1, 60, 120 }, true, three);
    source.AddNote({ 0, 2, 62, 120 }, true, five);
    CMidiClipboard clipboard;
    ASSERT_TRUE(clipboard.CopyPart(source.Part()));

    MidiWorld target;
    // Same channel as the source's instrument but program 40 instead of 10, so a match shows that
    // the channel decides. Channel 5 has no counterpart here and has to be made.
    CMidiInstrument* targetThree = target.AddInstrument(3, 40);
    const int before = target.list.GetCount();
    ASSERT_TRUE(clipboard.Paste(target.Part(), 1, 0, 1, CMidiClipboard::kMix, false, false));

    const auto noteOf = [&](int track) {
        // Valid because the target began without notes and the paste starts at tick 0, so the
        // pasted note is the first event of its measure.
        return dynamic_cast<CMidiNote*>(target.m.Measure(0, track)->GetEvents().front());
    };
    ASSERT_NE(noteOf(1), nullptr);
    ASSERT_NE(noteOf(2), nullptr);
    EXPECT_EQ(noteOf(1)->GetInstrument(), targetThree);
    CMidiInstrument* made = noteOf(2)->GetInstrument();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetList(), &target.list);
    EXPECT_EQ(made->GetChannel(), 5);
    // The new instrument takes over the program of the copied one along with its channel.
    EXPECT_EQ(made->GetProgram(), 20);
    EXPECT_EQ(target.list.GetCount(), before + 1);
    // The clipboard's own events keep the clipboard's instruments.
    const CMidiPart& clip = *clipboard.GetModel()->GetPart(0);
    const auto* clipNote = dynamic_cast<CMidiNote*>(clip.GetTrack(2)->GetFirstMeasure()->GetEvents().front());
    ASSERT_NE(clipNote, nullptr);
    EXPECT_EQ(clipNote->GetInstrument()->GetList(), clipboard.GetModel()->GetInstrumentList());

    // The instrument made for the paste belongs to the same undo step as the notes, so the list
    // shrinks back as well.
    target.history.Undo();
    EXPECT_EQ(target.list.GetCount(), before);
    EXPECT_TRUE(target.Notes().empty());
}

// A score of one staff in two columns mirrored by its MIDI model, the
// document's recorder serving both.
struct ScoreWorld : test::MidiScoreGrid {
    // The base grid builds the score and its MIDI model. Both documents are then joined here, so
    // that an edit of the MIDI notes can rebuild the notation within one undo step.
    ScoreWorld() : MidiScoreGrid(2)
    {
        midiDocument.recorder = &recorder;
        document.midi = &model;
    }

    CMidiPart& Part() const { return *model.GetPart(0); }

    // The events of the track's measures with the status.
    std::vector<const CMidiTrackEvent*> EventsOf(const CMidiTrack& track, int status) const
    {
        std::vector<const CMidiTrackEvent*> events;
        for (const CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
            for (const CMidiTrackEvent* event : measure->GetEvents()) {
                // A negative status lets every event through, which the drum track check uses to
                // count events of any kind.
                if (status < 0 || event->GetStatus() == status)
                    events.push_back(event);
            }
        }
        return events;
    }

    // Sorted by pitch, so the result says nothing about the order in time. Pieces of a tied note
    // are listed one by one, unlike in MidiWorld::Notes.
    std::vector<int> PitchesOf(const CMidiTrack& track) const
    {
        std::vector<int> pitches;
        for (const CMidiTrackEvent* event : EventsOf(track, CMidiTrackEvent::kNoteOn))
            pitches.push_back(event->GetPitch());
        std::sort(pitches.begin(), pitches.end());
        return pitches;
    }

    // The track's notes as "pitch@tick+duration", each followed by "?"
    // when no note head plays through it.
    std::string NotesOf(const CMidiTrack& track) const
    {
        // A note of pitch 67 at tick 0 lasting 120 gives " 67@0+120", or " 67@0+120?" without a
        // score object. Comparing these strings across undo and redo thus also checks that the
        // links to the notation are restored.
        std::string text;
        for (const CMidiTrackEvent* event : EventsOf(track, CMidiTrackEvent::kNoteOn)) {
            const auto* note = dynamic_cast<const CMidiNote*>(event);
            if (note == nullptr)
                continue;
            text += " " + std::to_string(note->GetPitch()) + "@" + std::to_string(note->GetAbsoluteTime()) + "+"
                + std::to_string(note->GetDuration()) + (note->GetScoreObject() != nullptr ? "" : "?");
        }
        return text;
    }
};

TEST(MidiClipboardTest, CuttingFromAScorePartRebuildsTheNotationAndUndoesInOneStep)
{
    ScoreWorld s;
    CNoteChunk* kept = ScoreWorld::Head(s.Chord(0, 0x1000, { ScoreWorld::kG4 }));
    CNoteChunk* cut = ScoreWorld::Head(s.Chord(0, 0x3000, { ScoreWorld::kB4 }));
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(cut, nullptr);
    // Each head gets its MIDI note by hand, at ticks 0 and 120. The pitches 67 and 71 checked
    // below belong to G4 and B4 in this order.
    s.MidiNoteFor(*kept, 0, 0, 120);
    CMidiNote* cutNote = s.MidiNoteFor(*cut, 0, 120, 120);
    const CMidiTrack& staffTrack = *s.Part().GetTrack(1);
    ASSERT_EQ(s.PitchesOf(staffTrack), (std::vector<int>{ 67, 71 }));
    const std::vector<BYTE> before = s.Save();
    const std::string notesBefore = s.NotesOf(staffTrack);

    cutNote->SetPicked(true);
    CMidiClipboard clipboard;
    ASSERT_TRUE(clipboard.CutPart(s.Part()));
    EXPECT_EQ(s.PitchesOf(staffTrack), (std::vector<int>{ 67 }));
    EXPECT_NE(s.Save(), before) << "the notation lost the head";
    ASSERT_EQ(clipboard.GetChangedMeasures(), (std::vector<CMidiMeasure*>{ s.MidiMeasure(0) }));
    EXPECT_EQ(s.history.GetUndoCount(), 1);
    // Taken before the undo, as the state that Redo must reach again, links to the heads included.
    const std::string notesAfter = s.NotesOf(staffTrack);

    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.Save(), before) << "one undo gives the notation back";
    EXPECT_EQ(s.NotesOf(staffTrack), notesBefore) << "and the cut head its MIDI note";
    ASSERT_EQ(s.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.NotesOf(staffTrack), notesAfter);
}

TEST(MidiClipboardTest, APickupMeasureKeepsItsRealLengthInTheClipboard)
{
    ScoreWorld s;
    CNoteChunk* pickup = ScoreWorld::Head(s.Chord(0, 0x1000, { ScoreWorld::kG4 }));
    CNoteChunk* next = ScoreWorld::Head(s.Chord(1, 0x1000, { ScoreWorld::kB4 }));
    ASSERT_NE(pickup, nullptr);
    ASSERT_NE(next, nullptr);
    CMidiSystem* first = s.Part().GetFirstSystem();
    // Without its own timing the system takes its length from the column's content, one quarter of
    // 120 ticks, instead of the 480 of a full 4/4.
    first->SetOwnTiming(false);
    ASSERT_EQ(first->GetLength(), 120) << "the column holds one quarter of its 4/4";
    s.MidiNoteFor(*pickup, 0, 0, 120)->SetPicked(true);
    s.MidiNoteFor(*next, 1, 0, 120)->SetPicked(true);

    CMidiClipboard clipboard;
    ASSERT_TRUE(clipboard.CopyPart(s.Part()));
    const CMidiPart& clip = *clipboard.GetModel()->GetPart(0);
    ASSERT_EQ(clip.GetSystemCount(), 2);
    EXPECT_EQ(clip.GetFirstSystem()->GetLength(), 120);
    EXPECT_EQ(clip.GetFirstSystem()->GetNext()->GetStartTick(), 120);
    EXPECT_EQ(clip.GetFirstSystem()->GetNext()->GetNumerator(), 4) << "the next system keeps its own signature";
    // The second note begins at 120 and ends at 240. Had the clipboard rounded the pickup up to a
    // full 4/4, the note would begin at 480 and the length would be 600.
    EXPECT_EQ(clipboard.GetLength(), 240) << "the second note follows the pickup";
}

TEST(MidiClipboardTest, PastingIntoAScorePartLeavesProgramChangesAndTheDrumTrackOut)
{
    MidiWorld source;
    // Does not have its follow flag set, unlike the one in the cut test, so it can be told apart
    // from the program changes that the staff track has of its own.
    auto* program = new CMidiProgramChange(source.m.model.NewId());
    program->SetInstrument(source.instrument);
    source.m.Measure(0, 1)->AddEvent(*program);
    program->SetPicked(true);
    source.AddNote({ 0, 1, 60, 120 }, true);
    source.AddNote({ 0, 2, 64, 120 }, true);
    CMidiClipboard clipboard;
    ASSERT_TRUE(clipboard.CopyPart(source.Part()));
    ASSERT_EQ(clipboard.GetFirstTrackIndex(), 1);

    ScoreWorld s;
    CMidiTrack* drums = s.Part().GetDrumTrack();
    ASSERT_NE(drums, nullptr);
    ASSERT_EQ(drums->GetIndex(), 2) << "the second copied track maps to the drum track";
    const CMidiTrack& staffTrack = *s.Part().GetTrack(1);
    const auto drumEvents = s.EventsOf(*drums, -1).size();
    const std::vector<BYTE> before = s.Save();
    // Saved along with the notation because undo has to restore two things: the score and the
    // events of the MIDI measure.
    const std::string notesBefore = s.NotesOf(staffTrack);

    ASSERT_TRUE(clipboard.Paste(s.Part(), 1, 0, clipboard.GetFirstTrackIndex(), CMidiClipboard::kMix, false, false));
    const auto pasted = s.EventsOf(staffTrack, CMidiTrackEvent::kProgramChange);
    // The copied program change does not follow an instrument, so it would fail this condition if
    // it had been pasted. A staff track without any program change passes too.
    EXPECT_TRUE(std::all_of(pasted.begin(), pasted.end(), [](const CMidiTrackEvent* event) {
        return event->FollowsInstrument();
    })) << "only the staff track's own program changes";
    // The copied note of pitch 64 would have landed here, so an unchanged count shows that it was
    // left out while the paste as a whole still succeeded.
    EXPECT_EQ(s.EventsOf(*drums, -1).size(), drumEvents);
    ASSERT_EQ(s.PitchesOf(staffTrack), (std::vector<int>{ 60 }));
    EXPECT_NE(s.EventsOf(staffTrack, CMidiTrackEvent::kNoteOn).front()->GetScoreObject(), nullptr)
        << "the pasted note stands for a head of the rebuilt notation";
    EXPECT_EQ(s.history.GetUndoCount(), 1);
    const std::string notesAfter = s.NotesOf(staffTrack);

    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.Save(), before) << "one undo gives the notation back";
    EXPECT_EQ(s.NotesOf(staffTrack), notesBefore) << "and takes the pasted note out of the MIDI measure";
    ASSERT_EQ(s.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.NotesOf(staffTrack), notesAfter);
}

} // namespace
} // namespace ov
