// MIDI notes: tie chains with their one note-off, chain-wide flags, names,
// messages and file bytes, reading a note body, and the recorded duration
// change with undo and redo.

#include "MIDI/Events/MidiNote.h"

#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Params/MidiTimeParam.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;

// Three four-four systems of 480 ticks (division 120) and one note track.
class MidiNoteTest : public testing::Test {
protected:
    // Hands the recorder to the model's document. The members are all built by the time the
    // constructor body runs, so the pointer is valid.
    MidiNoteTest() { model.document.recorder = &recorder; }

    CMidiTrack& Track() { return *model.part->GetTrack(1); }

    // Places a note of pitch 60 and velocity 100 in the given system. The time counts from the
    // start of that system, not of the piece.
    CMidiNote* AddNote(LONG time, LONG duration, int system = 0)
    {
        auto* note = new CMidiNote(model.model.NewId(), 60, 100, time, duration);
        model.Measure(system, 1)->AddEvent(*note);
        return note;
    }

    // The note-on pieces of the chain from its first piece.
    static std::vector<CMidiNote*> Pieces(CMidiNote& note)
    {
        // Goes back to the first piece before walking, so any piece of the chain gives the same
        // list. The walk ends at a null link, which is why a chain must not form a circle.
        std::vector<CMidiNote*> pieces;
        for (CMidiNote* piece = note.GetFirstTiePiece(); piece != nullptr; piece = piece->GetNextTie())
            pieces.push_back(piece);
        return pieces;
    }

    // Counts over the whole track, so a note-off left behind in another measure is found too.
    int CountNoteOffs()
    {
        int count = 0;
        for (const CMidiMeasure* measure = Track().GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
            for (const CMidiTrackEvent* event : measure->GetEvents())
                count += event->GetStatus() == CMidiTrackEvent::kNoteOff ? 1 : 0;
        }
        return count;
    }

    MidiOnlyModel model{ { { 4, 4 }, { 4, 4 }, { 4, 4 } } };
    test::FakeScoreDocument scoreDocument;
    COperationHistory history;
    // Declared last because it takes the addresses of the document, the history and the model's id
    // counter.
    COperationRecorder recorder{ &scoreDocument, &history, &model.document.idCounter };
};

TEST_F(MidiNoteTest, ThreePieceChainSharesOneNoteOff)
{
    CMidiNote* note = AddNote(0, 0);
    // The length is cut at the system ends: 1060 ticks from time 0 become pieces of 480, 480 and
    // 100.
    ASSERT_TRUE(Track().SetNoteDuration(*note, 480 + 480 + 100));
    const std::vector<CMidiNote*> pieces = Pieces(*note);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(note->GetTiedDuration(0), 1060);
    EXPECT_EQ(CountNoteOffs(), 1);
    EXPECT_EQ(pieces[0]->GetEndEvent(), nullptr);
    EXPECT_EQ(pieces[1]->GetEndEvent(), nullptr);
    // Only the last piece owns the note-off. It lies in the third system at tick 100, and the
    // earlier pieces reach it through GetChainEndEvent.
    CMidiTrackEvent* end = pieces[2]->GetEndEvent();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(note->GetChainEndEvent(), end);
    EXPECT_EQ(end->GetMeasure(), model.Measure(2, 1));
    EXPECT_EQ(end->GetTime(), 100);
    EXPECT_EQ(end->GetMeasure()->GetEvents().back(), end) << "the note-off follows its note";

    pieces[1]->Select();
    for (const CMidiNote* piece : pieces)
        EXPECT_TRUE(piece->IsSelected()) << "selecting one piece selects the chain";

    // Without its last piece the chain lasts 480 + 480 = 960 ticks. The note-off moves to tick 480
    // of the second measure, its very end, and not to tick 0 of the third.
    model.Measure(2, 1)->RemoveEvent(*pieces[2], true);
    EXPECT_EQ(CountNoteOffs(), 1);
    ASSERT_NE(pieces[1]->GetEndEvent(), nullptr) << "the middle piece takes over the note-off";
    EXPECT_EQ(pieces[1]->GetEndEvent()->GetMeasure(), model.Measure(1, 1));
    EXPECT_EQ(pieces[1]->GetEndEvent()->GetTime(), 480);
    EXPECT_EQ(note->GetTiedDuration(0), 960);
}

TEST_F(MidiNoteTest, ScoreLinkedChainOfZeroDoesNotSound)
{
    // The chunk is a local while the note lives on in the model, so the note is unlinked before
    // the test ends.
    CNoteChunk head(1, 0, 0);
    CMidiNote* linked = AddNote(0, 0);
    linked->LinkToChunk(&head);
    // Applies the end rule again now that the note is linked: a linked chain of length 0 has no
    // note-off.
    linked->UpdateEndEvent();
    EXPECT_EQ(linked->GetEndEvent(), nullptr);

    // An unlinked note of length 0 keeps its note-off, at its own start tick 120.
    CMidiNote* unlinked = AddNote(120, 0);
    ASSERT_NE(unlinked->GetEndEvent(), nullptr);
    EXPECT_EQ(unlinked->GetEndEvent()->GetTime(), 120);
    EXPECT_EQ(CountNoteOffs(), 1);
    linked->Unlink();
}

TEST_F(MidiNoteTest, PlainDurationEventsDropTheirEndBelowZero)
{
    // The base rule, which notes replace with their chain rule.
    class PlainDurationEvent : public CMidiDurationEvent {
    public:
        // Note-on and note-off are the statuses of the event and of its end, so CountNoteOffs can
        // count the end.
        explicit PlainDurationEvent(LONG id) : CMidiDurationEvent(id, kNoteOn, kNoteOff) {}
        bool WriteMessage(CMidiByteBuffer& /*buffer*/, int /*which*/) const override { return true; }
    };
    auto* event = new PlainDurationEvent(model.model.NewId());
    // The durations are set before the event is placed, and the end appears once the measure takes
    // it in.
    event->SetDurations(100, 100);
    model.Measure(0, 1)->AddEvent(*event);
    ASSERT_NE(event->GetEndEvent(), nullptr);
    const LONG firstId = event->GetEndEvent()->GetId();
    // Below zero there is no end at all, while 0 is a valid length and gives one at the event's
    // own time. The end is made anew, as its different id shows.
    event->SetDuration(-1);
    EXPECT_EQ(event->GetEndEvent(), nullptr);
    event->SetDuration(0);
    ASSERT_NE(event->GetEndEvent(), nullptr);
    EXPECT_NE(event->GetEndEvent()->GetId(), firstId);
    EXPECT_EQ(event->GetEndEvent()->GetTime(), 0);
    EXPECT_EQ(model.Measure(0, 1)->GetEvents().back(), event->GetEndEvent()) << "placed after its event";

    // The second duration moves only the second time of the end. The first time stays at 0.
    event->SetSecondDuration(300);
    EXPECT_EQ(event->GetEndEvent()->GetSecondTime(), 300);
    EXPECT_EQ(event->GetEndEvent()->GetTime(), 0);

    // With false the measure lets go of the event without destroying it, so it can still be
    // checked here and is deleted by the test.
    model.Measure(0, 1)->RemoveEvent(*event, false);
    EXPECT_EQ(event->GetEndEvent(), nullptr) << "an unplaced event has no end";
    EXPECT_EQ(CountNoteOffs(), 0);
    delete event;
}

// Three separate notes, one in each system, are joined by hand into one chain.
TEST_F(MidiNoteTest, TieLinksRefuseACircle)
{
    CMidiNote* first = AddNote(0, 480);
    CMidiNote* second = AddNote(0, 480, 1);
    CMidiNote* third = AddNote(0, 480, 2);
    ASSERT_TRUE(first->SetNextTie(second));
    ASSERT_TRUE(second->SetNextTie(third));
    // Linking the last piece to the first would close a ring, and a walk along the links would
    // never end. The refused call must leave the old links as they were.
    EXPECT_FALSE(third->SetNextTie(first));
    EXPECT_EQ(third->GetNextTie(), nullptr);
    EXPECT_EQ(third->GetFirstTiePiece(), first);
    // The chain adds up to 3 * 480 = 1440 ticks, and of the three note-offs the notes had, one is
    // left.
    EXPECT_EQ(first->GetTiedDuration(0), 1440);
    EXPECT_EQ(CountNoteOffs(), 1);

    // The next-piece link follows the same rule: a note cannot link to itself, nor back to one
    // that already leads to it.
    EXPECT_FALSE(third->SetNextPiece(third));
    ASSERT_TRUE(first->SetNextPiece(second));
    EXPECT_FALSE(second->SetNextPiece(first));
}

TEST(MidiNoteNameTest, NamesFollowTheOctaveFromZero)
{
    // The octave is the pitch divided by 12 and the name comes from the remainder: 63 is 5 * 12 +
    // 3, so D#-5, and 127 is 10 * 12 + 7, so G-10.
    const struct {
        int pitch;
        const char* name;
    } cases[] = { { 0, "C-0" }, { 60, "C-5" }, { 63, "D#-5" }, { 70, "A#-5" }, { 71, "B-5" }, { 127, "G-10" } };
    for (const auto& c : cases)
        EXPECT_STREQ(static_cast<LPCSTR>(CMidiNote::GetPitchName(c.pitch)), c.name) << c.pitch;
    EXPECT_STREQ(static_cast<LPCSTR>(CMidiNote::GetPitchClassName(61)), "C#");
}

TEST(MidiNoteFileTest, VelocityZeroReadsAsNoteOff)
{
    // Pitch 200 is clamped to 127. A note-on with velocity 0 means a note-off in MIDI, so the
    // status changes and both velocities become 64.
    const BYTE body[] = { 200, 0 };
    CMidiByteBuffer buffer(2, body);
    CMidiNote note(1, CMidiTrackEvent::kNoteOn);
    ASSERT_TRUE(note.ReadBody(buffer));
    EXPECT_EQ(note.GetStatus(), CMidiTrackEvent::kNoteOff);
    EXPECT_EQ(note.GetPitch(), 127);
    EXPECT_EQ(note.GetVelocity(), 64);
    EXPECT_EQ(note.GetSecondVelocity(), 64);

    // The same bytes with a length of 1 leave the velocity out.
    CMidiByteBuffer truncated(1, body);
    CMidiNote other(2, CMidiTrackEvent::kNoteOn);
    EXPECT_FALSE(other.ReadBody(truncated)) << "a body of one byte is refused";
}

TEST(MidiNoteFileTest, MessagesAndBytesCarryTheChannel)
{
    // Status, pitch and velocity fill the bytes from the lowest up: 60 is 0x3C, velocity 100 is
    // 0x64 and release velocity 40 is 0x28. The column shows the channel counted from 1, or 0 when
    // there is no instrument, though the message then still uses channel 0.
    const struct {
        int channel; // -1: no instrument
        DWORD noteOn;
        DWORD noteOff;
        const char* column;
    } cases[] = {
        { 0, 0x00643C90u, 0x00283C80u, "1" },
        { 15, 0x00643C9Fu, 0x00283C8Fu, "16" },
        { -1, 0x00643C90u, 0x00283C80u, "0" },
    };
    for (const auto& c : cases) {
        CMidiInstrument instrument;
        instrument.SetChannel(static_cast<BYTE>(c.channel));
        CMidiNote note(1, 60, 100, 0, 120);
        note.StoreReleaseVelocity(40, false);
        if (c.channel >= 0)
            note.SetInstrument(&instrument);
        EXPECT_EQ(note.GetMessage(1), c.noteOn) << c.channel;
        EXPECT_EQ(note.GetMessage(-1), c.noteOff) << c.channel;
        EXPECT_STREQ(static_cast<LPCSTR>(note.GetParamText(CMidiTrackEvent::kColumnChannel, 0)), c.column);
        CMidiByteBuffer bytes;
        ASSERT_TRUE(note.WriteToFile(bytes, 0));
        // Appends the note-off to the buffer that already holds the note-on, so six bytes are
        // compared in one go.
        ASSERT_TRUE(note.WriteMessage(bytes, 0));
        const std::vector<BYTE> written(bytes.GetData(), bytes.GetData() + bytes.GetLength());
        const std::vector<BYTE> expected = { static_cast<BYTE>(c.noteOn & 0xFF), 60, 100,
                                             static_cast<BYTE>(c.noteOff & 0xFF), 60, 40 };
        EXPECT_EQ(written, expected) << c.channel;
        note.SetInstrument(nullptr);
        // The instrument counts the events and notes that use it, and detaching the note has to
        // bring both counts back to 0.
        EXPECT_EQ(instrument.GetEventUses(), 0);
        EXPECT_EQ(instrument.GetNoteUses(), 0);
    }
}

TEST(MidiNoteFileTest, TransposedPitchIsClampedWhenWritten)
{
    CMidiInstrument instrument;
    instrument.SetChannel(0);
    // 120 + 10 = 130 lies above the range, so the file gets 127, while the message keeps the
    // untransposed 120.
    instrument.SetOwnTransposition(10);
    CMidiNote note(1, 120, 90, 0, 120);
    note.SetInstrument(&instrument);
    CMidiByteBuffer bytes;
    ASSERT_TRUE(note.WriteToFile(bytes, 0));
    ASSERT_EQ(bytes.GetLength(), 3);
    EXPECT_EQ(bytes.GetData()[1], 127);
    // The shift binds tighter than the mask, so this takes the second byte, the pitch.
    EXPECT_EQ(note.GetMessage(1) >> 8 & 0xFF, 120u) << "playback transposes per channel, not the message";
    note.SetInstrument(nullptr);
}

TEST_F(MidiNoteTest, SetTiedDurationIsRecordedAndUndone)
{
    scoreDocument.midi = &model.model;
    CMidiNote* note = AddNote(240, 0);
    // Starting at tick 240, the 480 ticks are split into 240 in the first system and 240 in the
    // second.
    ASSERT_TRUE(Track().SetNoteDuration(*note, 480));
    const LONG noteId = note->GetId();

    recorder.Begin(0);
    note->SetTiedDuration(recorder, 480);
    recorder.End();
    EXPECT_FALSE(history.CanUndo()) << "the current total records nothing";

    recorder.Begin(0);
    // 240 + 480 + 280 = 1000, so a third piece is needed and the note-off lies at tick 280 of the
    // third system.
    note->SetTiedDuration(recorder, 1000);
    recorder.End();
    ASSERT_TRUE(history.CanUndo());
    ASSERT_EQ(Pieces(*note).size(), 3u);
    EXPECT_EQ(note->GetTiedDuration(0), 1000);
    EXPECT_EQ(note->GetChainEndEvent()->GetMeasure(), model.Measure(2, 1));
    EXPECT_EQ(note->GetChainEndEvent()->GetTime(), 280);

    history.Undo();
    // Finds the note by its id after the undo and does not rely on the earlier pointer.
    auto* restored = dynamic_cast<CMidiNote*>(model.Measure(0, 1)->FindEventById(noteId));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetTime(), 240);
    ASSERT_EQ(Pieces(*restored).size(), 2u);
    // GetDuration is the length of this one piece, GetTiedDuration that of the whole chain.
    EXPECT_EQ(restored->GetDuration(), 240);
    EXPECT_EQ(restored->GetTiedDuration(0), 480);
    CMidiTrackEvent* end = restored->GetChainEndEvent();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetMeasure(), model.Measure(1, 1));
    EXPECT_EQ(end->GetTime(), 240);
    EXPECT_EQ(CountNoteOffs(), 1);

    history.Redo();
    // The redo has to reach the same note object that the undo left in the measure.
    EXPECT_EQ(restored->GetTiedDuration(0), 1000);
    EXPECT_EQ(CountNoteOffs(), 1);

    // A recorder without a history still carries out the change but keeps no undo step. The new
    // end, 240 + 100 = 340, lies within the first system, so the tied pieces are dropped.
    COperationRecorder direct(&scoreDocument, nullptr, &model.document.idCounter);
    direct.Begin(0);
    restored->SetTiedDuration(direct, 100);
    direct.End();
    EXPECT_EQ(restored->GetTiedDuration(0), 100);
    EXPECT_EQ(restored->GetNextTie(), nullptr);
    EXPECT_EQ(restored->GetChainEndEvent()->GetTime(), 340);
    EXPECT_EQ(CountNoteOffs(), 1);
}

TEST_F(MidiNoteTest, MovingTheNoteOffRowSetsTheTiedDuration)
{
    scoreDocument.midi = &model.model;
    // The note runs from tick 240 to 360, and its note-off is a row that can be edited by itself.
    CMidiNote* note = AddNote(240, 120);
    auto* end = dynamic_cast<CMidiDurationEndEvent*>(note->GetEndEvent());
    ASSERT_NE(end, nullptr);
    CMidiTimeParam time(end, CMidiTrackEvent::kColumnTime, CString());
    time.SetTimeBase(0);
    time.SetValue(100);
    // Applying the time to the end event changes the length of the note it belongs to. Tick 100
    // would give 100 - 240 = -140, which is held at 0.
    EXPECT_TRUE(end->ApplyParam(recorder, time));
    EXPECT_EQ(note->GetTiedDuration(0), 0) << "a note-off before the note's start gives 0";
}

} // namespace
} // namespace ov
