// The piano-roll window in the started program: a change of track, time
// mode or horizontal layout in one pane reaches the other pane, once.

#include "MIDI/Views/PianoRoll/MidiFrame.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Views/Controllers/MidiControllersView.h"
#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"
#include "MIDI/Views/MidiFrameTestSupport.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Opens a piano roll on track 1 of a MIDI file and finds its frame and the controllers pane below
// it, so that each case can change one pane and read the other. The frame passes changes both
// ways, which is why the cases set values from the upper and the lower pane in turn. SetUp asks
// for at least three tracks, as the cases switch between tracks 1 and 2.
class MidiFrameTest : public test::MidiWindowFixture {
protected:
    void SetUp() override
    {
        MidiWindowFixture::SetUp();
        document = OpenMidi(QStringLiteral("frame.mid"));
        ASSERT_NE(document, nullptr);
        part = document->GetMidiModel()->GetPart(0);
        ASSERT_GE(part->GetTrackCount(), 3);
        roll = dynamic_cast<CMidiPianoRoll*>(document->OpenMidiView(0, part, part->GetTrack(1)));
        ASSERT_NE(roll, nullptr);
        Settle();
        frame = CMidiFrame::FrameOf(roll);
        ASSERT_NE(frame, nullptr);
        lower = dynamic_cast<CMidiControllersView*>(frame->GetOtherPane(roll));
        ASSERT_NE(lower, nullptr);
    }

    COrvella4Doc* document = nullptr;
    CMidiPart* part = nullptr;
    CMidiPianoRoll* roll = nullptr;
    CMidiControllersView* lower = nullptr;
    CMidiFrame* frame = nullptr;
};

TEST_F(MidiFrameTest, ATrackChangedInOnePaneReachesTheOtherWithoutEcho)
{
    EXPECT_EQ(frame->GetOtherPane(lower), roll);
    roll->SetTrack(part->GetTrack(2));
    EXPECT_EQ(lower->GetTrack(), part->GetTrack(2));
    // The syncing state must be over once the call returns, or the change made from the lower pane
    // next could be held back.
    EXPECT_FALSE(frame->IsSyncing());
    lower->SetTrack(part->GetTrack(1));
    EXPECT_EQ(roll->GetTrack(), part->GetTrack(1)) << "the lower pane's change reaches the piano roll";
    EXPECT_EQ(lower->GetTrack(), part->GetTrack(1)) << "and does not come back changed";
}

TEST_F(MidiFrameTest, TimeModeZoomAndRowHeaderWidthFollow)
{
    document->GetMidiModel();
    roll->SetTimeMode(CMidiView::kTimeModeActual);
    EXPECT_EQ(lower->GetTimeMode(), CMidiView::kTimeModeActual);
    roll->SetHorzZoom(0.5);
    EXPECT_DOUBLE_EQ(lower->GetHorzZoom(), 0.5);
    lower->SetRowHeaderWidth(90);
    EXPECT_EQ(roll->GetRowHeaderWidth(), 90);
    // Back to the notated mode from the other side, a real change since both panes were left in
    // the actual mode.
    lower->SetTimeMode(CMidiView::kTimeModeNotated);
    EXPECT_EQ(roll->GetTimeMode(), CMidiView::kTimeModeNotated);
}

} // namespace
} // namespace ov
