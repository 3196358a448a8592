// The score view's dialog commands on the program's own score window,
// offscreen: what they need and what they leave alone.

#include "UI/Orvella4View.h"

#include "UI/RecordingCmdUI.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

namespace ov {
namespace test {
namespace {

class Orvella4ViewDialogCommandsTest : public ScoreWindowFixture {
protected:
    void SetUp() override
    {
        ScoreWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pScore = Pane(1, 0);
        ASSERT_NE(m_pScore, nullptr);
        ASSERT_NE(m_pScore->GetContext(), nullptr);
    }

    COrvella4View* m_pScore = nullptr;
};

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
