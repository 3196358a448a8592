#pragma once

// CViewRuler: one of the two rulers of the page view, a band 20 pixels
// thick along the view's top (horizontal) or left (vertical) edge. It draws
// a scale in the program's measuring unit counted from the page's edge, a
// white band over the page's extent and markers standing for adjustable
// page positions, which the user drags along the ruler; when the button
// comes up the view is told the marker's new position.
//
// The ruler asks the view for its geometry through IRulerView at every use.
// Marker positions are layout units (1/360 mm) from the page's left or top
// edge, never negative. GUI thread only.

#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Size.h"

#include <vector>

namespace ov {

class CDC;

// What a ruler needs of the view it belongs to.
class IRulerView {
public:
    // The page's top-left corner in view pixels before scrolling.
    virtual CPoint GetPageOrigin() const = 0;
    // The scroll position in pixels (horizontal, vertical).
    virtual CPoint GetScrollPosition() const = 0;
    // The page size in layout units.
    virtual CSize GetPageSize() const = 0;
    // Pixels per 100 layout units.
    virtual double GetZoom() const = 0;
    // Pixels per ruler unit (inch or centimetre).
    virtual double GetRulerUnitPixels() const = 0;
    // The size of the view's client area in pixels.
    virtual CSize GetRulerClientSize() const = 0;
    // A dragged marker was let go at the position (layout units).
    virtual void OnRulerMarkerMoved(int nMarkerID, int nPosition) = 0;
    // The rulers must be painted again.
    virtual void RepaintRulers() = 0;

protected:
    ~IRulerView() = default;
};

struct TRulerMarker {
    bool bNearSide;  // near half of the band (2 to 9 across), pointing away from the edge
    bool bBar;       // a plain bar (the vertical ruler only)
    COLORREF light;  // upper or left bevel edge
    COLORREF dark;   // lower or right bevel edge
    COLORREF fill;
    int nID;
    int nPosition;   // layout units from the page edge
};

class CViewRuler {
public:
    // The band's thickness in pixels.
    static constexpr int kThickness = 20;

    explicit CViewRuler(bool bVertical);

    // The view (not owned) that the ruler draws for and reports to.
    void SetView(IRulerView* pView) { m_pView = pView; }
    bool IsVertical() const { return m_bVertical; }

    void ClearMarkers();
    // A green marker; a negative position is stored as 0.
    void AddMarker(int nPosition, int nID, bool bNearSide, bool bBar);
    void AddColouredMarker(int nPosition, int nID, bool bNearSide, bool bBar, COLORREF fill, COLORREF dark,
                           COLORREF light);
    const std::vector<TRulerMarker>& GetMarkers() const { return m_markers; }

    // Paints the band, the page extent, the scale, the markers and the
    // corner; the context's pen and brush are put back afterwards. Nothing
    // without a view.
    void Draw(CDC* pDC);

    // A press at (x, y) view pixels picks up the last marker on the pressed
    // half within five pixels; a move drags it (coordinate along the ruler);
    // the release reports it to the view.
    void BeginDrag(int x, int y);
    void Drag(int nCoordinate);
    void EndDrag();
    int GetDraggedID() const { return m_nDraggedID; }

private:
    // The scale of the unit, counted from the page's edge both ways.
    void DrawScale(CDC* pDC, double origin, double scroll, int nClientEnd);
    void DrawMarker(CDC* pDC, const TRulerMarker& marker, int q);
    // The point along and across the band in view coordinates.
    POINT RulerPoint(int along, int across) const;
    // Layout units of a coordinate along the ruler, with the pixel offset.
    int LayoutUnitsAt(int nCoordinate, int nOffset) const;

    IRulerView* m_pView = nullptr;
    std::vector<TRulerMarker> m_markers;
    bool m_bVertical;
    int m_nDraggedID = 0;
};

} // namespace ov
