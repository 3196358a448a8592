// The main road of playback: a note of the score in an open window, its MIDI
// note made from its head, plays through the document's play command on the
// engine with the test's clock; the document's views hear that playback
// starts (0), the position (13), the note lighting up and going out with
// its head (1), and the play time at the end (2); the score pane lights
// the head while it sounds.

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
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "WidgetImage.h"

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

    // A quarter note of the first measure's first staff, with its MIDI note.
    CNoteChunk* InsertHead()
    {
        CScore* score = m_pDocument->GetScore();
        CMeasure* measure = score->GetPart(0)->GetSystemManager()->GetSystem(0)->GetMeasure(0);
        COperationRecorder direct(m_pDocument, nullptr, &m_pDocument->GetIdCounter());
        auto* event = new CVerticalEventChunk(direct.NewId());
        event->SetPositionDirect(0x1000);
        if (!measure->AddChunk(*event))
            return nullptr;
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, -1, 4));
        if (stem == nullptr)
            return nullptr;
        auto* head = dynamic_cast<CNoteChunk*>(CNoteChunk::Insert(direct, *stem, CNoteChunk::kOwnStaff | 0x8002));
        auto* midiMeasure = dynamic_cast<CMidiMeasure*>(measure->GetMidiObject());
        if (head == nullptr || midiMeasure == nullptr)
            return nullptr;
        if (head->GetMidiNote() == nullptr)
            SyncMidiNote(*head, *midiMeasure, nullptr);
        return head;
    }

    // The engine's clock at the millisecond of play; the taken events come
    // back to the GUI thread as task events.
    static void PlayTo(test::FakeTimer16Clock& clock, DWORD start, DWORD ms)
    {
        clock.now = start + ms;
        Timer16Tick(test::FakeTimer16Clock::kTimer, kReadTheClock16);
        QCoreApplication::processEvents();
    }
};

// The drawing context's colour of a highlighted chunk.
constexpr int kHighlightedColourEntry = 10;

// Pixels of the colour in the image.
int CountColour(const QImage& image, COLORREF colour)
{
    const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF) ? 1 : 0;
    }
    return count;
}

TEST_F(Orvella4ViewPlaybackTest, AScoreNotePlaysAndItsViewsHearOfIt)
{
    CNoteChunk* head = InsertHead();
    ASSERT_NE(head, nullptr);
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
    for (DWORD ms = 0; ms <= endMs; ms += endMs / 8)
        PlayTo(clock, start, ms);
    PlayTo(clock, start, endMs);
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

TEST_F(Orvella4ViewPlaybackTest, TheScorePaneLightsTheSoundingHeadAndPutsItOutWhenItEnds)
{
    CNoteChunk* head = InsertHead();
    ASSERT_NE(head, nullptr);
    auto* note = dynamic_cast<CMidiNote*>(head->GetMidiNote());
    ASSERT_NE(note, nullptr) << "the head's MIDI note";
    COrvella4View* pane = Pane(1, 0);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetContext(), nullptr);
    QWidget* widget = pane->GetSafeHwnd();
    ASSERT_NE(widget, nullptr);
    m_pDocument->GetScore()->Relayout(nullptr);
    m_pDocument->UpdateAllViews(nullptr);
    Settle();
    const COLORREF lit = pane->GetContext()->GetDrawContext().GetColour(kHighlightedColourEntry);
    ASSERT_EQ(CountColour(RenderOverWhite(*widget), lit), 0) << "nothing is lit before playback";

    test::FakeTimer16Clock clock;
    SetTimer16Clock(&clock);
    const DWORD start = clock.now;
    m_pDocument->PlayPause();
    CMidi* model = m_pDocument->GetMidiModel();
    ASSERT_TRUE(model->IsPlaying());
    const DWORD onMs = static_cast<DWORD>(model->TicksToMilliseconds(note->GetAbsoluteTime())) + 1;
    const LONG end = note->GetAbsoluteTime() + note->GetDuration();
    const DWORD endMs = static_cast<DWORD>(model->TicksToMilliseconds(end)) + 1;
    ASSERT_LT(onMs, endMs);
    PlayTo(clock, start, onMs);
    EXPECT_TRUE(head->IsHighlighted()) << "the sounding head";
    // Painted afresh, the pane still shows it lit.
    EXPECT_GT(CountColour(RenderOverWhite(*widget), lit), 0) << "the lit head on the page";

    PlayTo(clock, start, endMs);
    EXPECT_FALSE(model->IsPlaying());
    EXPECT_FALSE(head->IsHighlighted()) << "the head after its note ended";
    EXPECT_EQ(CountColour(RenderOverWhite(*widget), lit), 0) << "nothing lit after playback";
}

} // namespace
} // namespace ov
