#pragma once

// The application object of the WinAppTests program: made once by its main,
// with the runner of task events installed as the program's own application
// class does. It records what reaches its overridable operations.

#include "Mac/MacMFC/Threads/WinApp.h"

#include <QtCore/QString>

#include <string>
#include <utility>
#include <vector>

namespace ov {

class CTestApp : public CWinApp {
public:
    CTestApp(int& argc, char** argv);

    // The test program's application object.
    static CTestApp& Get();

    CDocument* OpenDocumentFile(LPCSTR lpszFileName) override;
    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

    std::vector<std::string> m_openedFiles;
    struct MessageBoxCall {
        std::string prompt;
        UINT type;
        UINT helpId;
    };
    std::vector<MessageBoxCall> m_messageBoxCalls;

    // The folder that stands for the user's settings folder in this run.
    QString m_configFolder;

    // A thread message of the application's message map, and a registered
    // one; their parameters are recorded.
    static constexpr UINT kThreadMessage = WM_USER + 0x41;
    static UINT s_registeredThreadMessage;
    LRESULT OnThreadMessage(WPARAM wParam, LPARAM lParam);
    std::vector<std::pair<WPARAM, LPARAM>> m_threadMessages;

    DECLARE_MESSAGE_MAP()
};

} // namespace ov
