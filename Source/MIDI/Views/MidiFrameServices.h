#pragma once

// IMidiFrameServices: what a MIDI view needs of the program's main window:
// the drop-down of its document's undo or redo history under the command's
// button, and the MIDI editor mode once the view becomes active. The main
// frame implements it; a view finds it on the main window, so a view under
// a main window of another kind does neither.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CView;

class IMidiFrameServices {
public:
    // Opens the history drop-down of 57643 (Undo) or 57644 (Redo) for the
    // view's document under the command's button of the current tool page.
    virtual void ShowUndoRedoList(UINT nCommand, CView* pView) = 0;
    // A MIDI view became active: the MIDI mode, with the console's transport.
    virtual void ShowMidiEditorMode() = 0;

protected:
    ~IMidiFrameServices() = default;
};

} // namespace ov
