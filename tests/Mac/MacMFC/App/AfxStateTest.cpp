#include "Mac/MacMFC/App/AfxState.h"

#include <gtest/gtest.h>

#include <thread>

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
    AFX_MODULE_STATE* module = AfxGetModuleState();
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    ASSERT_NE(module, nullptr);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->m_pRoutingFrame, nullptr);
    EXPECT_EQ(state->m_pRoutingView, nullptr);
    // Another thread reaches the very same records, not records of its own.
    AFX_MODULE_STATE* moduleOnWorker = nullptr;
    _AFX_THREAD_STATE* stateOnWorker = nullptr;
    std::thread worker([&] {
        moduleOnWorker = AfxGetModuleState();
        stateOnWorker = AfxGetThreadState();
    });
    worker.join();
    EXPECT_EQ(moduleOnWorker, module);
    EXPECT_EQ(stateOnWorker, state);
}

} // namespace
} // namespace ov
