/*
 * Shows a message box through the application object, or CWinApp's default box when there is none;
 * the overload for a prompt id loads the text and hands it on.
 */
#include "Mac/MacMFC/AfxMessageBox.h"

#include "Mac/MacMFC/AfxState.h"
#include "Mac/MacMFC/PromptTexts.h"
#include "Mac/MacMFC/String.h"
#include "Mac/MacMFC/Threads/WinApp.h"

namespace ov {

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(lpszText, nType, nIDHelp);
    return CWinApp::DefaultMessageBox(nullptr, lpszText, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    const CString text = AfxLoadPromptString(nIDPrompt);
    // Without a help id, the prompt's own id takes its place.
    if (nIDHelp == static_cast<UINT>(-1))
        nIDHelp = nIDPrompt;
    return AfxMessageBox(text, nType, nIDHelp);
}

} // namespace ov
