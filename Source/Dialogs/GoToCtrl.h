#pragma once

// CGoToCtrl: the connector of the Go To dialog, a static control over the
// form's paint frame that draws a line from the middle of its right edge
// (towards the number) to its left edge at the chosen kind's radio button:
// the top for kind 0, the middle for 1, the bottom for 2. GUI thread only.

#include "Mac/MacMFC/Controls/Static.h"

namespace ov {

class CGoToCtrl : public CStatic {
public:
    CGoToCtrl();
    ~CGoToCtrl() override;

    // The kind (0 to 2) the line points at; the caller repaints.
    void SetKind(int nKind) { m_nKind = nKind; }
    int GetKind() const { return m_nKind; }

    void OnDraw(CDC* pDC) override;

private:
    int m_nKind = 0;
};

} // namespace ov
