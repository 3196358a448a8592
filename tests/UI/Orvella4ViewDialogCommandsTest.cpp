// The score view's dialog commands on the program's own score window,
// offscreen: what they need and what they leave alone.

#include "UI/Orvella4View.h"

#include "UI/RecordingCmdUI.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

namespace ov {
namespace test {
namespace {

class Orvella4ViewDialogCommandsTest : public ScorePaneFixture {};

TEST_F(Orvella4ViewDialogCommandsTest, APianoPartShowsNoDrumPatternBanner)
{
    EXPECT_EQ(m_pScore->GetDrumPatternBanner(), nullptr);
}

TEST_F(Orvella4ViewDialogCommandsTest, ImageInfoNeedsAPageImage)
{
    CRecordingCmdUI state;
    state.m_nID = 32815;
    m_pScore->OnUpdateImageInfo(&state);
    EXPECT_FALSE(state.m_bEnabled);
}

} // namespace
} // namespace test
} // namespace ov
