/*
 * Shows a message box on the GUI thread and returns its result id. The string-id overload only
 * settles the text and the help id, then hands both to the text overload, which alone deals with
 * threads.
 */
#include "Mac/MacMFC/App/AfxMessageBox.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/App/GuiThread.h"
#include "Mac/MacMFC/App/PromptTexts.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Threads/WinApp.h"

#include <string>

namespace ov {

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    // The application's box (which may be overridden) runs on the GUI thread.
    if (!AfxIsGuiThread()) {
        // The posted task needs its own copy of the text; std::string cannot be built from null,
        // so null becomes "".
        const std::string text = lpszText != nullptr ? lpszText : "";
        return AfxCallOnGuiThread(
            "A message box", [text, nType, nIDHelp] { return AfxMessageBox(text.c_str(), nType, nIDHelp); }, 0);
    }
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(lpszText, nType, nIDHelp);
    // Without an application object there is no override to ask, and the help id is dropped.
    return CWinApp::DefaultMessageBox(nullptr, lpszText, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    const CString text = AfxLoadPromptString(nIDPrompt);
    if (nIDHelp == static_cast<UINT>(-1))
        nIDHelp = nIDPrompt;
    return AfxMessageBox(text, nType, nIDHelp);
}

} // namespace ov
