#pragma once

// CStatusBarMac: a frame's status bar, a widget with a row of text panes
// that the main window shows in its status area while the frame is active.
// The frame makes it on first request (CFrameWnd::GetStatusBar), owns it and
// deletes it with itself. The panes themselves are not built yet: Create
// and SetPaneText report that they are not implemented. GUI thread only.

#include "Mac/MacMFC/Wnd.h"

#include <QtWidgets/QWidget>

namespace ov {

class CFrameWnd;

class CStatusBarMac : public QWidget, public CWnd {
    Q_OBJECT
    DECLARE_DYNAMIC(CStatusBarMac)

public:
    CStatusBarMac();
    ~CStatusBarMac() override;

    // Builds the bar with the number of panes for the frame.
    BOOL Create(CFrameWnd* pFrame, int nPanes);
    // The pane's text (UTF-8); with bUpdate the bar is repainted.
    void SetPaneText(int nIndex, LPCSTR lpszText, BOOL bUpdate = TRUE);
};

} // namespace ov
