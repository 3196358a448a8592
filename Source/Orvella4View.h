#pragma once

// COrvella4View: the view of a score document inside the score frame
// (CEMFFrame). It shows the laid-out pages of the document's score, one
// below the other on a grey desk, and scrolls over them; the score's layout
// generation tells it when the pages must be registered again.
//
// The view belongs to its frame's window tree and deletes itself when its
// window goes; the document is borrowed. GUI thread only.

#include "Mac/MacMFC/Document/ScrollView.h"

#include <memory>

namespace ov {

class COrvella4Doc;
class CScoreDrawContext;

class COrvella4View : public CScrollView {
    DECLARE_DYNCREATE(COrvella4View)

public:
    // The desk around the pages.
    static constexpr COLORREF kDeskColour = 0xCCCCCC;

    COrvella4View();
    ~COrvella4View() override;

    // The view's document as the score document it always is.
    COrvella4Doc* GetScoreDocument() const;

    // Registers the pages again when the score's layout changed, fits the
    // scroll sizes to them and repaints.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // The desk, then every page that meets the clip.
    void OnDraw(CDC* pDC) override;

private:
    // Registers the score's pages in a fresh drawing context when the
    // layout generation moved on; false without a score.
    bool RefreshPages();

    std::unique_ptr<CScoreDrawContext> m_pDrawContext;
    // The layout generation the pages were registered for; 0 before.
    int m_layoutGeneration = 0;
};

} // namespace ov
