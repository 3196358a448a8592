#pragma once

// A view with a plain widget of its own and nothing to draw, so that test
// frames have an active view and so an active document.

#include "Mac/MacMFC/Document/View.h"

namespace ov {
namespace test {

class CBlankView : public CView {
    DECLARE_DYNCREATE(CBlankView)
public:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDraw(CDC* pDC) override;
};

} // namespace test
} // namespace ov
