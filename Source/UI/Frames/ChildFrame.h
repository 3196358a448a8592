#pragma once

// CChildFrame: the program's document window inside the main window's MDI
// area, the base of the score frame and the MIDI frames. The framework's MDI
// child already keeps the program's title rule (the active document's title,
// or the frame's own, cut to 515 characters, with ":n" for window number
// n > 0 only while the whole stays under 516) and its pre-creation, so the
// class adds its creation step and its run-time class for the document
// templates. GUI thread only.

#include "Mac/MacMFC/Frames/MDIChildWnd.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Windows/MessageMap.h"

namespace ov {

class CView;

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
    DECLARE_MESSAGE_MAP()

public:
    // The framework's creation (close handling, first view, layout): -1 when
    // it failed, else 0.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The framework's title, then " : " and the suffix when there is one.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    const CString& GetTitleSuffix() const { return m_strTitleSuffix; }
    // The view's child frame shows the caption after its title (nothing for
    // an empty caption) at once; nothing for a view outside a CChildFrame.
    static void SetFrameTitleSuffix(CView* view, const CString& caption);

private:
    CString m_strTitleSuffix;
};

} // namespace ov
