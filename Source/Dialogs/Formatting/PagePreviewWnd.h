#pragma once

// CPagePreviewWnd: a small picture of one page with its four margin lines,
// scaled to fit the control and centred in it, for the Page Margins dialog,
// which binds it to a paint frame of its form and lets the user drag the
// lines. Page size, margins and the page positions it answers are in the
// owner's unit; the control knows no score data. A page of width or height
// 0 or less (an edit emptied while typing) shows only the background.
// GUI thread only.

#include "Mac/MacMFC/Controls/Static.h"
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/Size.h"

namespace ov {

class CDC;

class CPagePreviewWnd : public CStatic {
public:
    CPagePreviewWnd() = default;

    // The page's size, its margins (left, top, right and bottom: each a
    // distance from the page's own edge) and whether a shadow is drawn;
    // the control is repainted. TRUE.
    BOOL SetPage(CSize size, const CRect& margins, BOOL shadow);

    // The page's rectangle in the client rectangle: scaled by the smaller
    // of the two fits times 0.95, truncated, centred by halving the rest.
    // Returns the scale (pixels per page unit); 0 with an empty rectangle
    // for a page without area or an empty client.
    double GetPageRect(CRect& page, const CRect& client) const;
    // The page position under a client point (truncated, relative to the
    // page's top-left corner; outside the page below 0 or beyond its size);
    // (0, 0) when the page has no scale.
    CPoint ClientToPage(CPoint point) const;

    // The shadow (4, 4) below right in the button shadow colour, the white
    // page outlined with the current pen, and the four margin lines across
    // the whole page in the shadow colour, each clamped to the page.
    void Draw(CDC* dc, const CRect& client);
    // The paint frame's painting: Draw on the client rectangle, over the
    // dialog's background. Qt composes the frame off screen before it
    // shows it, so the picture never flickers.
    void OnDraw(CDC* pDC) override;

private:
    CRect m_margins;
    CSize m_size{0, 0};
    BOOL m_bShadow = FALSE;
};

} // namespace ov
