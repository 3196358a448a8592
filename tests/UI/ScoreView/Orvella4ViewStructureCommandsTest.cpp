// The score view's structure commands on the program's own score window,
// offscreen: each change one undo step, and the rules that enable them.

#include "UI/ScoreView/Orvella4View.h"

#include "Score/Operations/OperationHistory.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/ScoreTestSupport.h"
#include "UI/RecordingCmdUI.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

namespace ov {
namespace test {
namespace {

// Each case calls the score pane's command handlers directly and judges the result by the undo
// count, the saved bytes of the score, or the enabled flag that an update handler leaves in a
// recording object. The base set-up opens a new two-staff score and finds m_pScore, so a case
// starts with a live pane and document.
class Orvella4ViewStructureCommandsTest : public ScorePaneFixture {};

TEST_F(Orvella4ViewStructureCommandsTest, AddSystemIsOneStepThatUndoTakesBack)
{
    CScore& score = *m_pDocument->GetScore();
    COperationHistory& history = m_pDocument->GetHistory();
    // The whole saved form is compared, so undo must restore everything that is written out, not
    // just the number of systems.
    const std::vector<BYTE> before = SavedScoreBytes(score);
    const int steps = history.GetUndoCount();
    m_pScore->OnInsertSystemBelow();
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    EXPECT_NE(SavedScoreBytes(score), before);
    m_pScore->OnEditUndo();
    EXPECT_EQ(SavedScoreBytes(score), before);
}

TEST_F(Orvella4ViewStructureCommandsTest, RemovePartNeedsASecondPart)
{
    CRecordingCmdUI state;
    state.m_nID = 32831;
    m_pScore->OnUpdateRemovePart(&state);
    EXPECT_FALSE(state.m_bEnabled);
    const int steps = m_pDocument->GetHistory().GetUndoCount();
    // The handler runs here although its command is disabled, so it has to refuse by itself and
    // record no undo step.
    m_pScore->OnRemovePart();
    EXPECT_EQ(m_pDocument->GetHistory().GetUndoCount(), steps) << "the only part stays";
}

TEST_F(Orvella4ViewStructureCommandsTest, RemoveOssiaIsDisabledOnANormalStaff)
{
    ScoreContext& context = *m_pScore->GetContext();
    context.SetIndexes(0, 0, 0);
    ASSERT_TRUE(context.Refresh());
    CRecordingCmdUI state;
    state.m_nID = 33215;
    m_pScore->OnUpdateRemoveOssia(&state);
    EXPECT_FALSE(state.m_bEnabled);
}

} // namespace
} // namespace test
} // namespace ov
