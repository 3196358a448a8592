#pragma once

// CSelectionTracker: the rubber band of the image window: the selection
// rectangle and the lines of the Line, Brush and Deskew tools, in content
// positions of the view. While a drag runs the rectangle is not normalised,
// so for a line left/top is its start and right/bottom its end. A drag runs
// from BeginTrack (the window captures the mouse) to EndTrack. GUI thread
// only.

#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CDC;
class CWnd;

class CSelectionTracker {
public:
    // Hit codes: what a point of the rectangle drags.
    enum {
        kOutside = 0,
        kInside = 1,
        kLeft = 2,
        kRight = 3,
        kTop = 4,
        kBottom = 5,
        kTopLeft = 6,
        kBottomRight = 7,
        kTopRight = 8,
        kBottomLeft = 9,
        // Drags of their own, never found by HitTest: as kBottomRight, and a
        // free rectangle from the last point.
        kGrow = 10,
        kFree = 11,
    };
    // The width of the border band, in pixels on each side of an edge.
    static constexpr int kBand = 4;

    // While a drag runs its code; else by the rectangle and its border band.
    int HitTest(CPoint point) const;
    // Starts a drag of the code (kOutside: a new rectangle from the point);
    // the window captures the mouse.
    void BeginTrack(CPoint point, CWnd* pWnd, int nHitCode);
    // Moves the dragged edges, corners or rectangle to the point.
    void TrackTo(CPoint point);
    // Ends the drag and the capture; with normalise the rectangle is
    // normalised and, when empty, collapsed to its top-left corner. 0 for
    // an empty rectangle then, else 1.
    int EndTrack(BOOL bNormalise);
    // The outline, drawn inverting; nothing for an empty rectangle.
    void DrawFrame(CDC* pDC) const;
    // A solid line of the width and colour (0x00BBGGRR) from (left, top) to
    // (right, bottom) in the drawing mode; the context's mode and pen are
    // restored.
    void DrawLine(CDC* pDC, int nWidth, COLORREF colour, int nDrawMode) const;

    bool IsTracking() const { return m_nMode != kOutside; }

    CRect m_rect;
    CPoint m_last;
    int m_nMode = kOutside;
};

} // namespace ov
