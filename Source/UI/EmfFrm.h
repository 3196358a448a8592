#pragma once

// CEMFFrame: the document window of a score, a child frame of the main
// window's MDI area holding the score document's view (COrvella4View). The
// score template creates it through its run-time class. GUI thread only.

#include "UI/ChildFrame.h"

namespace ov {

class CEMFFrame : public CChildFrame {
    DECLARE_DYNCREATE(CEMFFrame)

public:
    CEMFFrame() = default;
};

} // namespace ov
