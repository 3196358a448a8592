#pragma once

// The application object of the RecognitionDialogTests program: records the
// documents the recognition code opens and the files it adds to the
// recent-file list, instead of opening windows.

#include "Mac/MacMFC/Threads/WinApp.h"

#include <string>
#include <vector>

namespace ov {

class CRecognitionDialogTestApp : public CWinApp {
public:
    CRecognitionDialogTestApp(int& argc, char** argv);

    // The test program's application object.
    static CRecognitionDialogTestApp& Get();

    // Records the path; opens nothing.
    CDocument* OpenDocumentFile(LPCSTR lpszFileName) override;
    void AddToRecentFileList(LPCSTR lpszPathName) override;

    void Reset();

    std::vector<std::string> m_openedFiles;
    std::vector<std::string> m_recentFiles;
};

} // namespace ov
