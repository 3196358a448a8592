#pragma once

// CControlBar and CDockBar: the queries the frame's docking code asks of a
// bar. A bar docks at a frame (its dock site) inside a dock bar, which may
// float. The program docks no bars of its own; the frames' bar lists stay
// empty. GUI thread only.

#include "Mac/MacMFC/Windows/Wnd.h"

namespace ov {

class CDockBar;
class CFrameWnd;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)

public:
    CControlBar() = default;

    // The bar's parent frame, or its dock site when it has none.
    CFrameWnd* GetDockingFrame() const;
    // A dock bar's own floating flag; for any other bar the flag of the
    // dock bar it sits in, FALSE when it sits in none.
    BOOL IsFloating() const;

    CFrameWnd* m_pDockSite = nullptr; // not owned
    CDockBar* m_pDockBar = nullptr;   // not owned
};

class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)

public:
    CDockBar() = default;

    BOOL m_bFloating = FALSE;
};

} // namespace ov
