#include "TestApp.h"

#include "Mac/MacMFC/AfxState.h"
#include "QtKit/GlobalEventFilter.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("OV_NOT_IMPLEMENTED"))
        qputenv("OV_NOT_IMPLEMENTED", "ignore");
    QTemporaryDir configFolder;
    if (!configFolder.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", configFolder.path().toUtf8());
    QApplication::setOrganizationName(QStringLiteral("KandrelTest"));
    QApplication::setApplicationName(QStringLiteral("OrvellaTest"));
    ov::CTestApp application(argc, argv);
    application.m_configFolder = configFolder.path();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
