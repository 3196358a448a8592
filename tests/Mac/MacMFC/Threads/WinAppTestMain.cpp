#include "Mac/MacMFC/Threads/TestApp.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "QtKit/GlobalEventFilter.h"

#include "RunAllTests.h"
#include "TestEnvironment.h"
#include "TestTheme.h"

#include <gtest/gtest.h>

namespace ov {

UINT CTestApp::s_registeredThreadMessage = 0xC234;

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_MESSAGE(CTestApp::kThreadMessage, &CTestApp::OnThreadMessage)
    ON_REGISTERED_MESSAGE(CTestApp::s_registeredThreadMessage, &CTestApp::OnThreadMessage)
END_MESSAGE_MAP()

CTestApp::CTestApp(int& argc, char** argv)
    : CWinApp("OrvellaTest", argc, argv)
{
    installEventFilter(new GlobalEventFilter(this));
}

CTestApp& CTestApp::Get()
{
    return *static_cast<CTestApp*>(AfxGetApp());
}

CDocument* CTestApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    m_openedFiles.emplace_back(lpszFileName != nullptr ? lpszFileName : "");
    return nullptr;
}

LRESULT CTestApp::OnThreadMessage(WPARAM wParam, LPARAM lParam)
{
    m_threadMessages.emplace_back(wParam, lParam);
    return 0;
}

int CTestApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt)
{
    m_messageBoxCalls.push_back({lpszPrompt != nullptr ? lpszPrompt : "", nType, nIDPrompt});
    return CWinApp::DoMessageBox(lpszPrompt, nType, nIDPrompt);
}

} // namespace ov

// The program owns its application object, a CWinApp. Settings go to a
// folder of this run, never to the user's profile: the variable is set
// before the first settings store is made, which is when Qt reads it.
int main(int argc, char** argv)
{
    TestEnvironment environment("OrvellaTest");
    if (!environment.IsValid())
        return 1;
    ov::CTestApp application(argc, argv);
    TestThemeOwner theme;
    application.m_configFolder = environment.ConfigFolder();
    testing::InitGoogleTest(&argc, argv);
    return RunAllTestsAndSettle();
}
