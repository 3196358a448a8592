// The splitter of a score window, offscreen: the panes of a new window, the
// side-by-side arrangement, the pane states and the splitter position.

#include "UI/EmfSplitter.h"

#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ov {
namespace {

using EMFSplitterTest = test::ScoreWindowFixture;

TEST_F(EMFSplitterTest, ANewWindowIsStackedWithTheImagePaneCollapsed)
{
    EXPECT_EQ(Splitter().GetLayoutMode(), CEMFSplitter::kStacked);
    EXPECT_EQ(SplitterWidget()->orientation(), Qt::Vertical);
    ASSERT_NE(Pane(0, 0), nullptr);
    ASSERT_NE(Pane(1, 0), nullptr);
    // Two numberings meet here: Pane(row, column) is a place in the splitter, while GetPaneIndex()
    // is the role, 0 for the image pane and 1 for the score pane.
    EXPECT_EQ(Pane(0, 0)->GetPaneIndex(), 0) << "the image pane on top";
    EXPECT_EQ(Pane(1, 0)->GetPaneIndex(), 1);
    EXPECT_EQ(Pane(1, 0)->GetPaneCount(), 2);
    EXPECT_EQ(Pane(0, 0)->GetDocument(), m_pDocument);
    EXPECT_EQ(Pane(1, 0)->GetDocument(), m_pDocument);
    EXPECT_EQ(m_pFrame->GetActiveView(), Pane(1, 0)) << "the score pane is active";
    EXPECT_EQ(Splitter().GetPaneState(), CEMFSplitter::kScorePaneOnly);
    EXPECT_EQ(Pane(1, 0)->GetOtherPane(), Pane(0, 0));
    EXPECT_EQ(Pane(0, 0)->GetOtherPane(), Pane(1, 0));
}

TEST_F(EMFSplitterTest, VerticalPutsTheScorePaneLeftAtHalfTheWidth)
{
    // Both views are held by pointer before the switch, because afterwards the same row and column
    // lead to a different view.
    COrvella4View* pImage = Pane(0, 0);
    COrvella4View* pScore = Pane(1, 0);
    m_pFrame->OnSideBySide();
    Settle();
    EXPECT_EQ(Splitter().GetLayoutMode(), CEMFSplitter::kSideBySide);
    EXPECT_EQ(SplitterWidget()->orientation(), Qt::Horizontal);
    EXPECT_EQ(Splitter().GetRowCount(), 1);
    EXPECT_EQ(Splitter().GetColumnCount(), 2);
    EXPECT_EQ(Pane(0, 0), pScore);
    EXPECT_EQ(Pane(0, 1), pImage);
    // The Qt splitter has its own order of widgets, and index 0 is the leftmost, so it must be
    // rearranged along with the panes.
    EXPECT_EQ(SplitterWidget()->widget(0), pScore->GetSafeHwnd());
    const QList<int> sizes = SplitterWidget()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // An odd width cannot be halved: 801 pixels give 400 and 401, hence the tolerance of one.
    EXPECT_LE(std::abs(sizes[0] - sizes[1]), 1) << sizes[0] << " and " << sizes[1];
    // The new window showed the score pane alone; going side by side also opens the image pane.
    EXPECT_EQ(Splitter().GetPaneState(), CEMFSplitter::kBothPanes);
    EXPECT_EQ(pScore->GetPaneIndex(), 1) << "the panes keep their roles";

    // Stands in for a menu item and keeps the check value that the update handler sets: 1 for the
    // arrangement in use, 0 for the other.
    test::CRecordingCmdUI vertical;
    m_pFrame->OnUpdateSideBySide(&vertical);
    EXPECT_EQ(vertical.m_nCheck, 1);
    test::CRecordingCmdUI horizontal;
    m_pFrame->OnUpdateStacked(&horizontal);
    EXPECT_EQ(horizontal.m_nCheck, 0);

    // The way back has to restore the places as well as the orientation, so both orders are
    // checked again.
    m_pFrame->OnStacked();
    Settle();
    EXPECT_EQ(Pane(0, 0), pImage) << "back on top";
    EXPECT_EQ(Pane(1, 0), pScore);
    EXPECT_EQ(SplitterWidget()->widget(0), pImage->GetSafeHwnd());
}

TEST_F(EMFSplitterTest, ThePaneCommandsGiveTheirStatesInBothArrangements)
{
    // Stacked comes first, as a new window starts that way; the second pass switches the same
    // window.
    for (bool sideBySide : {false, true}) {
        if (sideBySide)
            m_pFrame->OnSideBySide();
        Settle();
        m_pFrame->OnImageOnly();
        EXPECT_EQ(Splitter().GetPaneState(), CEMFSplitter::kImagePaneOnly) << sideBySide;
        m_pFrame->OnScoreOnly();
        EXPECT_EQ(Splitter().GetPaneState(), CEMFSplitter::kScorePaneOnly) << sideBySide;
        // Follows the score-only state, in which one pane is collapsed, so the equal halves below
        // are newly set and not left over.
        m_pFrame->OnShowBoth();
        EXPECT_EQ(Splitter().GetPaneState(), CEMFSplitter::kBothPanes) << sideBySide;
        EXPECT_NEAR(Splitter().GetRatio(), 0.5F, 0.01F) << sideBySide;

        test::CRecordingCmdUI both;
        m_pFrame->OnUpdateShowBoth(&both);
        EXPECT_EQ(both.m_nCheck, 1);
        test::CRecordingCmdUI scoreOnly;
        m_pFrame->OnUpdateScoreOnly(&scoreOnly);
        EXPECT_EQ(scoreOnly.m_nCheck, 0);
    }
}

TEST_F(EMFSplitterTest, APositionBeyondNinetyFivePercentGivesNinetyFive)
{
    // Large enough that a twentieth of it is more than a pane's minimum.
    m_pSubWindow->resize(2400, 2400);
    Settle();
    CRect client;
    Splitter().GetClientRect(&client);
    // Twice the height is far out of range. With a client height of 2000 it asks for 4000 and ends
    // near 1900.
    Splitter().SetSplitterPos(client.Height() * 2);
    EXPECT_NEAR(Splitter().GetRatio(), 0.95F, 0.01F) << "stacked: the image pane's share";

    m_pFrame->OnSideBySide();
    Settle();
    // Read again, since the splitter now runs along the width.
    Splitter().GetClientRect(&client);
    Splitter().SetSplitterPos(client.Width() + 50);
    // The ratio is the image pane's share in both arrangements. Side by side the score pane comes
    // first and takes the 95 percent, so 5 are left for the image pane.
    EXPECT_NEAR(Splitter().GetRatio(), 0.05F, 0.01F) << "side by side the score pane keeps the rest";
    // A quarter of the width goes to the score pane on the left, which leaves three quarters as
    // the ratio.
    EXPECT_EQ(Splitter().MoveSplitter(client.Width() / 4), 0);
    EXPECT_NEAR(Splitter().GetRatio(), 0.75F, 0.01F);
}

} // namespace
} // namespace ov
