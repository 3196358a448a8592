/*
 * Checks that a frame or view pushed by a scoped object shows up in the thread state while that
 * object lives, and that leaving the scope brings back what was there before. The tests share the
 * one record that AfxGetThreadState returns, so they rely on it being empty when they start.
 */
#include "Mac/MacMFC/Windows/PushRouting.h"

#include "Mac/MacMFC/App/AfxState.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Stand-ins: the records only keep the pointers.
CFrameWnd* FakeFrame(int n)
{
    // n = 2 gives the address 0x2000, so different numbers compare as different pointers.
    return reinterpret_cast<CFrameWnd*>(static_cast<std::uintptr_t>(0x1000 * n));
}

CView* FakeView(int n)
{
    return reinterpret_cast<CView*>(static_cast<std::uintptr_t>(0x1000 * n));
}

TEST(PushRoutingTest, NestedFramesAreRestoredInOrder)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    ASSERT_EQ(state->m_pRoutingFrame, nullptr);
    {
        CPushRoutingFrame outer(FakeFrame(1));
        EXPECT_EQ(state->m_pRoutingFrame, FakeFrame(1));
        EXPECT_EQ(state->m_pPushRoutingFrame, &outer);
        {
            // When inner goes, it has to put back frame 1 and the address of outer, not null.
            CPushRoutingFrame inner(FakeFrame(2));
            EXPECT_EQ(state->m_pRoutingFrame, FakeFrame(2));
            EXPECT_EQ(state->m_pPushRoutingFrame, &inner);
        }
        EXPECT_EQ(state->m_pRoutingFrame, FakeFrame(1));
        EXPECT_EQ(state->m_pPushRoutingFrame, &outer);
    }
    EXPECT_EQ(state->m_pRoutingFrame, nullptr);
    EXPECT_EQ(state->m_pPushRoutingFrame, nullptr);
}

TEST(PushRoutingTest, ViewsAreRestoredAndFramesLeftAlone)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    {
        CPushRoutingView view(FakeView(3));
        EXPECT_EQ(state->m_pRoutingView, FakeView(3));
        EXPECT_EQ(state->m_pPushRoutingView, &view);
        EXPECT_EQ(state->m_pRoutingFrame, nullptr);
    }
    EXPECT_EQ(state->m_pRoutingView, nullptr);
    EXPECT_EQ(state->m_pPushRoutingView, nullptr);
}

} // namespace
} // namespace ov
