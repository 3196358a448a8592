// The main road of playback: a note of the score in an open window, its MIDI
// note made from its head, plays through the document's play command on the
// engine with the test's clock; the document's views hear that playback
// starts (0), the position (13), the note lighting up and going out with
// its head (1), and the play time at the end (2).

#include "UI/ScoreWindowFixture.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/PlayHighlight.h"
#include "MIDI/ScoreMirror/MidiEventSync.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "MIDI/Timer/Timer16TestSupport.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {
namespace {

// A view beside the score panes that keeps the hints it hears.
class CHintRecordingView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject* pHint) override
    {
        hints.push_back(lHint);
        if (const auto* highlight = dynamic_cast<const CPlayHighlight*>(pHint))
            lights.push_back({ highlight->GetScoreNote(), highlight->IsOn() });
    }

    std::vector<LPARAM> hints;
    std::vector<std::pair<CNoteBaseChunk*, bool>> lights;
};

class Orvella4ViewPlaybackTest : public test::ScoreWindowFixture {
protected:
    void TearDown() override
    {
        StopTimer16();
        SetTimer16Clock(nullptr);
        test::ScoreWindowFixture::TearDown();
    }
};

TEST_F(Orvella4ViewPlaybackTest, AScoreNotePlaysAndItsViewsHearOfIt)
{
    CScore* score = m_pDocument->GetScore();
    ASSERT_NE(score, nullptr);
    CMeasure* measure = score->GetPart(0)->GetSystemManager()->GetSystem(0)->GetMeasure(0);
    COperationRecorder direct(m_pDocument, nullptr, &m_pDocument->GetIdCounter());
    auto* event = new CVerticalEventChunk(direct.NewId());
    event->SetPositionDirect(0x1000);
    ASSERT_TRUE(measure->AddChunk(*event));
    auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, -1, 4));
    ASSERT_NE(stem, nullptr);
    auto* head = dynamic_cast<CNoteChunk*>(CNoteChunk::Insert(direct, *stem, CNoteChunk::kOwnStaff | 0x8002));
    ASSERT_NE(head, nullptr);
    auto* midiMeasure = dynamic_cast<CMidiMeasure*>(measure->GetMidiObject());
    ASSERT_NE(midiMeasure, nullptr);
    if (head->GetMidiNote() == nullptr)
        SyncMidiNote(*head, *midiMeasure, nullptr);
    auto* note = dynamic_cast<CMidiNote*>(head->GetMidiNote());
    ASSERT_NE(note, nullptr) << "the head's MIDI note";

    CHintRecordingView view;
    m_pDocument->AddView(&view);
    test::FakeTimer16Clock clock;
    SetTimer16Clock(&clock);
    const DWORD start = clock.now;
    m_pDocument->PlayPause();
    CMidi* model = m_pDocument->GetMidiModel();
    ASSERT_TRUE(model->IsPlaying());
    EXPECT_NE(std::find(view.hints.begin(), view.hints.end(), 0), view.hints.end()) << "playback starts";
    EXPECT_NE(std::find(view.hints.begin(), view.hints.end(), 13), view.hints.end()) << "the position";

    const LONG end = note->GetAbsoluteTime() + note->GetDuration();
    const DWORD endMs = static_cast<DWORD>(model->TicksToMilliseconds(end)) + 1;
    for (DWORD ms = 0; ms <= endMs; ms += endMs / 8) {
        clock.now = start + ms;
        Timer16Tick(test::FakeTimer16Clock::kTimer, kReadTheClock16);
        QCoreApplication::processEvents();
    }
    clock.now = start + endMs;
    Timer16Tick(test::FakeTimer16Clock::kTimer, kReadTheClock16);
    QCoreApplication::processEvents();
    ASSERT_EQ(view.lights.size(), 2u) << "on and off";
    EXPECT_EQ(view.lights[0], (std::pair<CNoteBaseChunk*, bool>{ head, true }));
    EXPECT_EQ(view.lights[1], (std::pair<CNoteBaseChunk*, bool>{ head, false }));

    EXPECT_FALSE(model->IsPlaying()) << "everything was sent: playback ended by itself";
    EXPECT_NE(std::find(view.hints.begin(), view.hints.end(), 2), view.hints.end()) << "the play time at the end";
    EXPECT_FALSE(model->IsPaused());

    m_pDocument->PlayPause();
    EXPECT_TRUE(model->IsPlaying()) << "from the start again";
    m_pDocument->PlayPause();
    EXPECT_FALSE(model->IsPlaying());
    EXPECT_TRUE(model->IsPaused());
    m_pDocument->Stop();
    EXPECT_FALSE(model->IsPaused()) << "stop goes back to the start";
    m_pDocument->RemoveView(&view);
}

} // namespace
} // namespace ov
