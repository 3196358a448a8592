#pragma once

// Message boxes of the framework, by text or by string id. Both go through
// the application's message-box operation (CWinApp::DoMessageBox), which adds
// the exclamation icon to plain boxes and the application's name as caption.
// GUI thread only: worker threads ask through the application.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// The box's result id (IDOK, IDYES ...).
// nType holds the Win32 button and icon bits (MB_...).
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

// The text is the prompt text of nIDPrompt (AfxLoadPromptString: the string
// resource, or the framework's own text for its prompts that the string
// table lacks; "" otherwise); a help id of -1 becomes the prompt id.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

} // namespace ov
