#include "Mac/MacMFC/Document/DocTestApp.h"

#include "Mac/MacMFC/App/AfxState.h"

#include "RunAllTests.h"
#include "TestEnvironment.h"
#include "TestTheme.h"

#include <gtest/gtest.h>

namespace ov {

CDocTestApp::CDocTestApp(int& argc, char** argv)
    : CWinApp("OrvellaDocTest", argc, argv)
{
}

CDocTestApp& CDocTestApp::Get()
{
    return *static_cast<CDocTestApp*>(AfxGetApp());
}

int CDocTestApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt)
{
    m_messageBoxCalls.push_back({lpszPrompt != nullptr ? lpszPrompt : "", nType, nIDPrompt});
    if (m_answers.empty())
        return IDOK;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void CDocTestApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    m_recentFiles.emplace_back(lpszPathName != nullptr ? lpszPathName : "");
}

BOOL CDocTestApp::SaveAllModified()
{
    ++m_nSaveAllModifiedCalls;
    return m_bRefuseSaveAll ? FALSE : CWinApp::SaveAllModified();
}

void CDocTestApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    m_helpCalls.push_back({dwData, nCmd});
}

void CDocTestApp::Reset()
{
    m_helpCalls.clear();
    m_nSaveAllModifiedCalls = 0;
    m_bRefuseSaveAll = false;
    m_messageBoxCalls.clear();
    m_answers.clear();
    m_recentFiles.clear();
}

} // namespace ov

// The program owns its application object. Settings go to a folder of this
// run, never to the user's profile. InitApplication ends the static template
// registration, as the program's main does before any template is built.
int main(int argc, char** argv)
{
    TestEnvironment environment("OrvellaDocTest");
    if (!environment.IsValid())
        return 1;
    ov::CDocTestApp application(argc, argv);
    TestThemeOwner theme;
    application.InitApplication();
    testing::InitGoogleTest(&argc, argv);
    return RunAllTestsAndSettle();
}
