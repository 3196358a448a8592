#pragma once

// The application object of the DocumentTests program: answers message
// boxes from a script instead of showing them and records what reaches its
// document operations.

#include "Mac/MacMFC/Threads/WinApp.h"

#include <deque>
#include <string>
#include <vector>

namespace ov {

class CDocTestApp : public CWinApp {
public:
    CDocTestApp(int& argc, char** argv);

    // The test program's application object.
    static CDocTestApp& Get();

    // Records the box and answers with the next scripted answer (IDOK when
    // the script is empty).
    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;
    // Records the path; the program has no recent-file list in the tests.
    void AddToRecentFileList(LPCSTR lpszPathName) override;

    // Counts the calls; FALSE while m_bRefuseSaveAll, else the base's answer.
    BOOL SaveAllModified() override;
    // Records the help request (the program shows no help).
    void WinHelp(DWORD_PTR dwData, UINT nCmd) override;

    // Forgets the records and the script.
    void Reset();

    struct MessageBoxCall {
        std::string prompt;
        UINT type;
        UINT helpId;
    };
    std::vector<MessageBoxCall> m_messageBoxCalls;
    std::deque<int> m_answers;
    std::vector<std::string> m_recentFiles;
    struct HelpCall {
        DWORD_PTR data;
        UINT command;
        bool operator==(const HelpCall& other) const { return data == other.data && command == other.command; }
    };
    std::vector<HelpCall> m_helpCalls;
    int m_nSaveAllModifiedCalls = 0;
    bool m_bRefuseSaveAll = false;
};

} // namespace ov
