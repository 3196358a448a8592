#include "Mac/MacMFC/Threads/WinThread.h"

#include "Mac/MacMFC/AfxState.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtGui/QCursor>

#include <memory>
#include <string>

namespace ov {
namespace {

// Sets OV_NOT_IMPLEMENTED for one test and restores it afterwards.
class NotImplementedMode {
public:
    explicit NotImplementedMode(const char* mode)
        : m_had(qEnvironmentVariableIsSet(kName)), m_old(qgetenv(kName))
    {
        if (mode != nullptr)
            qputenv(kName, mode);
        else
            qunsetenv(kName);
    }
    ~NotImplementedMode()
    {
        if (m_had)
            qputenv(kName, m_old);
        else
            qunsetenv(kName);
    }

private:
    static constexpr const char* kName = "OV_NOT_IMPLEMENTED";
    bool m_had;
    QByteArray m_old;
};

std::string StderrOfThreadLife()
{
    testing::internal::CaptureStderr();
    std::make_unique<CWinThread>().reset();
    return testing::internal::GetCapturedStderr();
}

TEST(WinThreadTest, ConstructionAndDestructionWarnUnlessSilenced)
{
    {
        NotImplementedMode mode(nullptr);
        const std::string warnings = StderrOfThreadLife();
        EXPECT_NE(warnings.find("NOT_IMPLEMENTED_WARN: "), std::string::npos);
        EXPECT_NE(warnings.find("NOT_IMPLEMENTED_WARN: tags: event loop message timer at "), std::string::npos);
    }
    for (const char* silent : {"ignore", "ignore_assert"}) {
        NotImplementedMode mode(silent);
        EXPECT_EQ(StderrOfThreadLife(), "") << silent;
    }
}

TEST(WinThreadTest, ConstructionResetsTheMessageState)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    state->m_nLastHit = 5;
    state->m_nLastStatus = 6;
    state->m_ptCursorLast = CPoint(-100, -100);
    CWinThread thread;
    EXPECT_EQ(state->m_nLastHit, 0);
    EXPECT_EQ(state->m_nLastStatus, 0);
    EXPECT_EQ(state->m_ptCursorLast.ToQPoint(), QCursor::pos());
}

TEST(WinThreadTest, BaseOperationsAnswerTheirFixedValues)
{
    CWinThread thread;
    EXPECT_FALSE(thread.InitInstance());
    EXPECT_FALSE(thread.PumpMessage());
    EXPECT_EQ(thread.ExitInstance(), 0);
    EXPECT_STREQ(thread.GetRuntimeClass()->m_lpszClassName, "CWinThread");
    EXPECT_TRUE(thread.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
}

TEST(WinThreadTest, MainWindowIsTheActiveWindowWhenThereIsOne)
{
    // Stand-ins: the thread only compares and returns the pointers.
    int mainStorage = 0;
    int activeStorage = 0;
    CWnd* const main = reinterpret_cast<CWnd*>(&mainStorage);
    CWnd* const active = reinterpret_cast<CWnd*>(&activeStorage);

    CWinThread thread;
    EXPECT_EQ(thread.GetMainWnd(), nullptr);
    thread.m_pMainWnd = main;
    EXPECT_EQ(thread.GetMainWnd(), main);
    thread.m_pActiveWnd = active;
    EXPECT_EQ(thread.GetMainWnd(), active);
}

} // namespace
} // namespace ov
