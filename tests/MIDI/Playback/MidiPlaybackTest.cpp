// The controller over the engine with the test's clock and a recording
// device: a model plays its notes at their times and lights them up, Stop
// ends only the notes that sound, the window messages reach the handlers,
// listeners hear of starts and stops, and the preview note ends on its
// timer, with a hold at the next preview, and with its model.

#include "MIDI/Playback/MidiPlayback.h"

#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiPlaybackListener.h"
#include "MIDI/Playback/MidiPlayer.h"
#include "MIDI/Playback/MidiTransport.h"
#include "MIDI/Playback/PlaybackTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::NoteOff;
using test::NoteOn;

// A model of one part with one track and two 4/4 systems at a millisecond
// a tick, reporting to the test's document.
struct PlayedModel {
    // The document is only passed on to the model, which reports to it, so it has to outlive this
    // struct.
    explicit PlayedModel(IMidiDocument& document) : model(std::make_unique<CMidi>(&document))
    {
        part = model->InsertNewPart(0);
        part->AppendTrack(std::make_unique<CMidiTrack>(model->NewId(), part, false));
        for (int system = 0; system < 2; ++system)
            part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
        model->EnsureTempoEvent();
        model->GetTempoEvent()->SetTempo(120000);
    }
    CMidiMeasure& Measure(int system) const { return *part->GetSystemAt(system)->GetTrackMeasure(*part->GetTrack(1)); }

    // Held by pointer so that a case can delete the model early. The part belongs to the model, so
    // the pointer below must not be used after that.
    std::unique_ptr<CMidi> model;
    CMidiPart* part = nullptr;
};

// A start that fails is recorded under a word of its own, so it cannot pass for a successful one.
class RecordingListener : public CMidiPlaybackListener {
public:
    void OnPlaybackStarted(bool started) override { heard.push_back(started ? "started" : "failed"); }
    void OnPlaybackStopped() override { heard.emplace_back("stopped"); }
    std::vector<std::string> heard;
};

class MidiPlaybackTest : public test::PlaybackEngineTest {
protected:
    void SetUp() override { document.AddView(&view); }
    void TearDown() override { document.RemoveView(&view); }

    // The note messages the device received since the last call (the slot
    // byte is the engine's, not the device's).
    std::vector<DWORD> Notes()
    {
        std::vector<DWORD> notes;
        for (DWORD message : Sent()) {
            // The mask drops the bit that tells note-on from note-off, so one comparison takes
            // both: 0x90 & 0xE0 and 0x80 & 0xE0 are both 0x80. A controller message, 0xB0, gives
            // 0xA0 and is left out.
            if ((message & 0xE0) == 0x80)
                notes.push_back(message);
        }
        // Each call empties the device's list, so a call whose result is not used serves to
        // discard what was sent so far.
        Sent().clear();
        return notes;
    }

    // Built from the base fixture's document, which exists before this member and is destroyed
    // after it.
    PlayedModel played{ document };
};

TEST_F(MidiPlaybackTest, AModelPlaysItsNotesAtTheirTimesAndLightsThemUp)
{
    CMidiNote* first = AddNote(played.Measure(0), *played.model, 0, 100, 60);
    // The number after the start time is the length, not the end: this note runs from 200 to 500.
    // At tick 300 it is still sounding, and the Stop below relies on that.
    CMidiNote* second = AddNote(played.Measure(0), *played.model, 200, 300, 62);
    played.model->Play();
    ASSERT_TRUE(played.model->IsPlaying());
    EXPECT_EQ(Playback().GetPlayingMidi(), played.model.get());
    const std::vector<LPARAM> starting = windows.Hints();
    EXPECT_NE(std::find(starting.begin(), starting.end(), 0), starting.end()) << "playback starts";
    EXPECT_NE(std::find(starting.begin(), starting.end(), 13), starting.end());
    Notes();

    // The ticks come in pairs on both sides of a change: at 99 the first note still sounds and at
    // 100 it ends; at 199 there is silence and at 200 the second note begins.
    const struct {
        DWORD ms;
        std::vector<DWORD> notes;
    } ticks[] = { { 0, { NoteOn(60, 100, 0) } },
                  { 99, {} },
                  { 100, { NoteOff(60, 100, 0) } },
                  { 199, {} },
                  { 200, { NoteOn(62, 100, 0) } },
                  { 300, {} } };
    for (const auto& tick : ticks) {
        SCOPED_TRACE(tick.ms);
        TickAt(tick.ms);
        EXPECT_EQ(Notes(), tick.notes);
    }
    const std::vector<test::ViewUpdate> lights = windows.Of(1);
    // Three changes up to tick 300: the first note lights up and goes out, and the second lights
    // up. Its going out must wait for Stop.
    ASSERT_EQ(lights.size(), 3u);
    EXPECT_EQ(lights[0].event, first);
    EXPECT_TRUE(lights[0].on);
    EXPECT_FALSE(lights[1].on);
    EXPECT_EQ(lights[2].event, second);
    EXPECT_FALSE(windows.Of(2).empty() && document.midiHints.empty()) << "the play time moved";
    EXPECT_GT(Playback().GetTransport()->GetPosition(), 200);

    // Emptied so that the checks below see only the updates that Stop itself causes.
    windows.updates.clear();
    Playback().Stop();
    EXPECT_FALSE(played.model->IsPlaying());
    // The note-off sent by Stop has velocity 0, whereas a note that ends at its own time repeats
    // the velocity of its note-on, 100 above. The first note ended long ago and gets no second
    // note-off.
    EXPECT_EQ(Notes(), (std::vector<DWORD>{ NoteOff(62, 0, 0) })) << "only the sounding note ends";
    ASSERT_EQ(windows.Of(1).size(), 1u);
    EXPECT_FALSE(windows.Of(1).front().on) << "its highlight goes out";
    ASSERT_FALSE(windows.Of(2).empty());
    EXPECT_FALSE(windows.Of(2).back().playing);
    // Stopping partway leaves the model paused, while playing through to the end does not, as the
    // next case shows.
    EXPECT_TRUE(played.model->IsPaused());
}

TEST_F(MidiPlaybackTest, PlaybackEndsByItselfWhenEverythingWasSent)
{
    AddNote(played.Measure(0), *played.model, 0, 10, 60);
    played.model->Play();
    // The note ends at tick 10. The few ticks after it are enough for playback to end by itself,
    // without running through the time of both systems, and it leaves the transport at the start.
    for (DWORD ms : { 0u, 10u, 20u, 30u })
        TickAt(ms);
    EXPECT_FALSE(played.model->IsPlaying());
    EXPECT_TRUE(Playback().GetTransport()->IsAtStart());
    EXPECT_FALSE(played.model->IsPaused());
}

TEST_F(MidiPlaybackTest, TheNotificationMessagesReachTheHandlers)
{
    const struct {
        UINT message;
        BOOL handled;
    } cases[] = { { 1285, FALSE }, { 1286, TRUE }, { 1287, TRUE }, { 1288, TRUE },
                  { 1289, TRUE },  { 1290, FALSE }, { 1291, TRUE }, { 1292, FALSE } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The message is handed over directly, with no window, no parameters and nothing playing,
        // so the handlers must cope with that state.
        MSG message{ nullptr, c.message, 0, 0 };
        EXPECT_EQ(Playback().PreTranslateMessage(&message), c.handled);
    }
}

TEST_F(MidiPlaybackTest, ListenersHearOfStartsAndStopsLater)
{
    RecordingListener listener;
    Playback().AddListener(&listener);
    // Registering twice is allowed and counts twice: one start is then heard two times.
    Playback().AddListener(&listener);
    AddNote(played.Measure(0), *played.model, 0, 1000, 60);
    played.model->Play();
    EXPECT_TRUE(listener.heard.empty()) << "never inside Play";
    // The calls to listeners are posted, so they arrive only once the event loop runs.
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{ "started", "started" }));
    // One removal takes both registrations. After adding the listener once more, a stop is heard a
    // single time.
    Playback().RemoveListener(&listener);
    Playback().AddListener(&listener);
    listener.heard.clear();
    Playback().Stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{ "stopped" })) << "removing took both";
    // The listener is local to this case and must be taken off before it goes out of scope,
    // because the fixture still has the playback.
    Playback().RemoveListener(&listener);
}

TEST_F(MidiPlaybackTest, APreviewEndsOnItsTimerOrAtTheNextWhenHeld)
{
    Playback().PlayPreviewNote(60, 120, &instrument, false);
    EXPECT_EQ(Notes(), (std::vector<DWORD>{ NoteOn(60, 85, 0) }));
    ASSERT_NE(Playback().GetPreviewEvent(), nullptr);
    // The handler is called directly, so the test does not wait out the 120 ms.
    Playback().OnTimer(CMidiPlayback::kPreviewTimer);
    EXPECT_EQ(Notes(), (std::vector<DWORD>{ NoteOff(60, 85, 0) }));
    EXPECT_EQ(Playback().GetPreviewEvent(), nullptr);

    // A duration of 0 is allowed when the note is held. It then sounds until the next preview or
    // an explicit stop.
    Playback().PlayPreviewNote(62, 0, &instrument, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(Notes(), (std::vector<DWORD>{ NoteOn(62, 85, 0) })) << "held: it sounds on";
    Playback().PlayPreviewNote(64, 120, &instrument, false);
    // The held note must end before the new one begins, so that two previews never sound together.
    EXPECT_EQ(Notes(), (std::vector<DWORD>{ NoteOff(62, 85, 0), NoteOn(64, 85, 0) }));
    Playback().StopPreviewNote();
    EXPECT_EQ(Notes(), (std::vector<DWORD>{ NoteOff(64, 85, 0) }));

    Playback().PlayPreviewNote(65, 0, &instrument, false);
    EXPECT_TRUE(Notes().empty()) << "no duration, no hold: nothing sounds";
}

TEST_F(MidiPlaybackTest, DeletingThePreviewsModelEndsThePreview)
{
    auto list = std::make_unique<CMidiInstrumentList>();
    // The reference is taken before the list moves into the model. It stays valid, since the move
    // hands over the pointer and leaves the list where it is.
    CMidiInstrumentList& instruments = *list;
    played.model->SetOwnInstrumentList(std::move(list));
    CMidiInstrument* own = instruments.CreateInstrument();
    ASSERT_NE(own, nullptr);
    own->SetLocked(true);
    own->SetDevice(1);
    own->SetChannel(3);
    Playback().PlayPreviewNote(60, 1000, own, false);
    // The channel occupies the low four bits of the status byte, so channel 3 turns 0x90 into
    // 0x93.
    EXPECT_EQ(Notes(), (std::vector<DWORD>{ NoteOn(60, 85, 0) | 3 }));
    // The instrument belongs to the model's own list and goes with it. The note-off needs that
    // instrument's channel, so the preview has to end while the model is being deleted and not at
    // its timer.
    played.model.reset();
    EXPECT_EQ(Notes(), (std::vector<DWORD>{ NoteOff(60, 85, 0) | 3 }));
    EXPECT_EQ(Playback().GetPreviewEvent(), nullptr);
}

TEST_F(MidiPlaybackTest, AStartInterruptsAPreview)
{
    // The model's note begins only at 50, so the single message expected after Play can come from
    // nothing but the preview.
    AddNote(played.Measure(0), *played.model, 50, 10, 60);
    Playback().PlayPreviewNote(70, 0, &instrument, true);
    Notes();
    played.model->Play();
    EXPECT_EQ(Notes(), (std::vector<DWORD>{ NoteOff(70, 85, 0) }));
    EXPECT_EQ(Playback().GetPreviewEvent(), nullptr);
}

} // namespace
} // namespace ov
