#pragma once

// CScrollZoomView: a scroll view with a zoom factor, the base of the score
// view. Its content has model coordinates (the score's layout units); a
// model length L shows as L x zoom / 100 pixels. It answers the Zoom
// commands (fixed percentages and fit-to-page), zooms with Ctrl and the
// wheel, zooms into a dragged rectangle and scrolls so that a point is
// centred. The percentage shown to the user is zoom x K, K being the
// calibration the user measured (application settings 48 and 49).
// GUI thread only.

#include "UI/ScrView.h"

namespace ov {

class CCmdUI;
class CSelectionRect;
class ICommandActions;

class CScrollZoomView : public CScrView {
    DECLARE_DYNCREATE(CScrollZoomView)

public:
    // The zoom always lies between these once set through SetZoom.
    static constexpr double kMinZoom = 6223.0 / 28800.0;
    static constexpr double kMaxZoom = 127.0 / 9.0;
    // One wheel step with Ctrl: the fourth root of 2.
    static constexpr double kWheelStep = 1.189207115002721;
    // The Zoom commands: fourteen levels from 8 % to 1600 %, then the fits.
    static constexpr UINT kFirstZoomCommand = 40270;
    static constexpr UINT kFitPageWidthCommand = 40284;
    static constexpr UINT kFitPageHeightCommand = 40285;
    // ZoomAt modes: the centre in the middle of the window, or in the middle
    // horizontally and half a page below the window's top.
    static constexpr int kZoomCentred = 0;
    static constexpr int kZoomPageTop = 1;
    // ScrollToPoint mode: the point becomes the top-left of the window.
    static constexpr int kScrollTopLeft = 2;

    CScrollZoomView();
    ~CScrollZoomView() override;

    // The page size and the page's top-left corner in model units; (0, 0)
    // here.
    virtual CSize GetPageSize() const;
    virtual CPoint GetPageOrigin(int nPage) const;
    // Stores the zoom within kMinZoom ... kMaxZoom.
    virtual void SetZoom(double zoom);
    double GetZoom() const { return m_zoom; }
    // The zoom as the user's percentage: zoom x K.
    double GetZoomPercent() const;
    // K: zoom calibration (setting 49) x 0.291 x 72 for inches or
    // 3600 / 127 for centimetres (setting 48); 1 where that gives 0.
    static double GetZoomCalibration();

    // Zooms to the zoom and scrolls the model centre into the window as the
    // mode says. Linked (zoom the companion pane too) is the score view's.
    virtual void ZoomAt(double zoom, CPoint centre, int nMode, bool bLinked);
    // Scrolls so that the point (content pixels) lies in the middle of the
    // window, or at its top-left with kScrollTopLeft.
    virtual void ScrollToPoint(CPoint point, int nMode, bool bLinked);
    // A drag zooms so that the band fills the window; a click zooms in by
    // the square root of 2 about the click.
    virtual void ZoomToRect(const CSelectionRect& rect, int nMode);
    // Zooms by the factor, keeping the model point where it is on screen.
    virtual void ZoomBy(CPoint point, double factor);
    virtual void OnZoomCommand(UINT nID);
    virtual void OnUpdateZoomCommand(CCmdUI* pCmdUI);

    // Ctrl and the wheel: a fourth root of 2 in or out about the window's
    // centre.
    void OnZoomIn() override;
    void OnZoomOut() override;

    // The Zoom commands' handler entries, for views that are CScrollZoomViews.
    static void RegisterCommands(ICommandActions& actions);

protected:
    // The model point in the middle of the window: of the client less the
    // margins, or of the whole client.
    CPoint GetVisibleCentre(bool bWithoutMargins) const;

    double m_zoom = 0.0;
};

} // namespace ov
