#pragma once

// CNotBuiltView: the view of the document templates whose own views (the
// MIDI views) the program does not have yet; it says so in its window. GUI
// thread only.

#include "Mac/MacMFC/Document/ScrollView.h"

namespace ov {

class CNotBuiltView : public CScrollView {
    DECLARE_DYNCREATE(CNotBuiltView)

public:
    CNotBuiltView() = default;
    // "Not implemented yet." at the top left.
    void OnDraw(CDC* pDC) override;
};

} // namespace ov
