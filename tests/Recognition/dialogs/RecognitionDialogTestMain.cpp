#include "Recognition/dialogs/RecognitionDialogTestApp.h"

#include "Mac/MacMFC/App/AfxState.h"

#include "RunAllTests.h"
#include "TestEnvironment.h"
#include "TestTheme.h"

#include <gtest/gtest.h>

namespace ov {

CRecognitionDialogTestApp::CRecognitionDialogTestApp(int& argc, char** argv)
    : CWinApp("OrvellaRecognitionDialogTest", argc, argv)
{
}

CRecognitionDialogTestApp& CRecognitionDialogTestApp::Get()
{
    return *static_cast<CRecognitionDialogTestApp*>(AfxGetApp());
}

CDocument* CRecognitionDialogTestApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    m_openedFiles.emplace_back(lpszFileName != nullptr ? lpszFileName : "");
    return nullptr;
}

void CRecognitionDialogTestApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    m_recentFiles.emplace_back(lpszPathName != nullptr ? lpszPathName : "");
}

void CRecognitionDialogTestApp::Reset()
{
    m_openedFiles.clear();
    m_recentFiles.clear();
}

} // namespace ov

// The recognition dialogs open documents and fill the recent-file list
// through the application object, which this program owns. Settings go to a
// folder of this run, never to the user's profile.
int main(int argc, char** argv)
{
    TestEnvironment environment("OrvellaRecognitionDialogTest");
    if (!environment.IsValid())
        return 1;
    ov::CRecognitionDialogTestApp application(argc, argv);
    TestThemeOwner theme;
    application.InitApplication();
    testing::InitGoogleTest(&argc, argv);
    return RunAllTestsAndSettle();
}
