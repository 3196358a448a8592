#include "Mac/MacMFC/AfxState.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// The test programs run a plain Qt application, not the framework's.
TEST(AfxStateTest, WithoutApplicationObjectTheRecordsAreEmpty)
{
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxGetThread(), nullptr);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_EQ(AfxGetModuleState()->m_pCurrentWinApp, nullptr);
}

TEST(AfxStateTest, RecordsAreProcessWide)
{
    EXPECT_EQ(AfxGetModuleState(), AfxGetModuleState());
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(AfxGetThreadState(), state);
    EXPECT_EQ(state->m_pRoutingFrame, nullptr);
    EXPECT_EQ(state->m_pRoutingView, nullptr);
}

} // namespace
} // namespace ov
