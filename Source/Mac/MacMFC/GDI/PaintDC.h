#pragma once

// CPaintDC: the context that Win32-style paint handlers make for a window.
// It has no painter: windows paint through CWnd::OnDraw with a context that
// their widget's paint event builds over a painter.

#include "Mac/MacMFC/GDI/DC.h"

namespace ov {

class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)

public:
    // The window is not used; no painting begins.
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
};

} // namespace ov
