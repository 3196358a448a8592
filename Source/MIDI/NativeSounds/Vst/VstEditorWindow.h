#pragma once

// OpenVstEditorWindow: the window a plug-in's editor lives in, which the VST
// device hands out for its editors. Its body is the VST editor window of the
// MIDI dialogs (MIDI/Dialogs/VstEditorWnd.cpp), so that the host includes
// no window of the program.

#include "Mac/MacMFC/Rect.h"

#include <memory>

namespace ov {

class CString;
class CVstEditor;
class CWnd;

// A hidden tool window over the application's main window, titled with the
// plug-in's name, with the editor open in a client area of the rectangle's
// size (800 x 400 for an empty one); null when the window cannot be made or
// the editor does not open. GUI thread only.
std::unique_ptr<CWnd> OpenVstEditorWindow(CVstEditor* editor, const CRect& rect, const CString& title);

} // namespace ov
