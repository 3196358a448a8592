// CScrollZoomView: the zoom, its calibration, zooming about a point or into
// a rectangle, and the Zoom commands.

#include "UI/ScrollZoomView.h"

#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/SelectionRect.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ov {

IMPLEMENT_DYNCREATE(CScrollZoomView, CScrView)

namespace {

// Application settings: display units (0 inches, 1 centimetres) and the
// length the user measured of the reference line.
constexpr UINT kSettingDisplayUnits = 48;
constexpr UINT kSettingZoomCalibration = 49;
constexpr double kDefaultZoomCalibration = 4.3;
constexpr double kReferenceLineFactor = 0.291;
constexpr double kPointsPerInch = 72.0;
constexpr double kPointsPerCentimetre = 3600.0 / 127.0;

// The percentages of the Zoom commands 40270 to 40283, in order.
constexpr std::array<int, 14> kZoomLevels = {8, 10, 12, 14, 16, 20, 25, 33, 50, 100, 200, 400, 800, 1600};

// The square root of 2: a click with the zoom tool.
constexpr double kClickZoomFactor = 1.4142135623730951;

// Covers 40270 to 40283 only; the two fit commands, 40284 and 40285, lie just past the table.
bool IsLevelCommand(UINT nID)
{
    return nID >= CScrollZoomView::kFirstZoomCommand
        && nID < CScrollZoomView::kFirstZoomCommand + static_cast<UINT>(kZoomLevels.size());
}

// Has no range check of its own: call it only for an id that IsLevelCommand accepts. For example
// 40279 gives index 9, which is 100 %.
int LevelOf(UINT nID)
{
    return kZoomLevels[nID - CScrollZoomView::kFirstZoomCommand];
}

// The model coordinate to pixels at the zoom, truncated.
int ToPixels(int model, double zoom)
{
    return static_cast<int>(static_cast<double>(model) * zoom / 100.0);
}

// A band point from model units at the zoom.
CViewPoint ModelPoint(int x, int y, double zoom)
{
    return CViewPoint{CPoint(ToPixels(x, zoom), ToPixels(y, zoom)), CPoint(x, y)};
}

} // namespace

CScrollZoomView::CScrollZoomView() = default;

CScrollZoomView::~CScrollZoomView() = default;

// With this empty page kZoomPageTop subtracts nothing in ZoomAt, so the centre lands at the
// window's top; a view with real pages overrides this and GetPageOrigin.
CSize CScrollZoomView::GetPageSize() const
{
    return CSize(0, 0);
}

CPoint CScrollZoomView::GetPageOrigin(int) const
{
    return CPoint(0, 0);
}

// The NaN test has to come first, because std::clamp would hand a NaN straight back. An infinite
// zoom simply ends at kMaxZoom.
void CScrollZoomView::SetZoom(double zoom)
{
    // A zoom that is no number (a band without extent) takes the smallest.
    m_zoom = std::isnan(zoom) ? kMinZoom : std::clamp(zoom, kMinZoom, kMaxZoom);
}

// Without application settings the units count as inches and the default applies: 4.3 x 0.291 x
// 72, about 90.09. Any unit code other than 0 or 1 leaves k at 0 and so ends as 1.
double CScrollZoomView::GetZoomCalibration()
{
    const IPropertiesOwner* pSettings = GetAppPropertiesOwner();
    const int nUnits = pSettings != nullptr ? pSettings->GetOptionInt(kSettingDisplayUnits) : 0;
    const double calibration =
        pSettings != nullptr ? pSettings->GetOptionDouble(kSettingZoomCalibration) : kDefaultZoomCalibration;
    double k = 0.0;
    if (nUnits == 0)
        k = calibration * kReferenceLineFactor * kPointsPerInch;
    else if (nUnits == 1)
        k = calibration * kReferenceLineFactor * kPointsPerCentimetre;
    // The level commands divide by K: an unusable calibration counts as 1.
    return k > 0.0 && std::isfinite(k) ? k : 1.0;
}

double CScrollZoomView::GetZoomPercent() const
{
    return m_zoom * GetZoomCalibration();
}

// Converts the edges of the window to model units and takes their middle. At zoom 50, scrolled to
// 100 in a client 800 pixels wide, the edges are 200 and 1800 and the centre is 1000.
CPoint CScrollZoomView::GetVisibleCentre(bool bWithoutMargins) const
{
    // The zoom is 0 until SetZoom has run, and the conversion below divides by it.
    if (m_zoom <= 0.0)
        return CPoint(0, 0);
    CRect rectClient;
    GetClientRect(&rectClient);
    if (bWithoutMargins) {
        rectClient.right -= m_nLeftMargin;
        rectClient.bottom -= m_nTopMargin;
    }
    const CSize position = GetScrollPosition();
    const auto Model = [this](long long pixels) { return static_cast<int>(static_cast<double>(pixels) * 100.0 / m_zoom); };
    const int left = Model(position.cx);
    const int top = Model(position.cy);
    // Added as long long so that a large scroll position plus the window's width cannot overflow
    // an int.
    const int right = Model(static_cast<long long>(rectClient.Width()) + position.cx);
    const int bottom = Model(static_cast<long long>(rectClient.Height()) + position.cy);
    return CPoint((left + right) / 2, (top + bottom) / 2);
}

// The centre is in model units and is converted with m_zoom, not with the argument, since SetZoom
// may have limited it. Example: centre 1000 at zoom 50 is pixel 500, and a client 800 wide then
// scrolls to 100.
void CScrollZoomView::ZoomAt(double zoom, CPoint centre, int nMode, bool)
{
    SetZoom(zoom);
    const CPoint c(ToPixels(centre.x, m_zoom), ToPixels(centre.y, m_zoom));
    const CSize page = GetPageSize();
    const int pageHeight = ToPixels(page.cy, m_zoom);
    // Must come after SetZoom and before the scroll limits are read: a view that recomputes its
    // scroll sizes in OnUpdate is then clamped to the range of the new zoom.
    OnUpdate(nullptr, 0, nullptr);

    CRect rectClient;
    GetClientRect(&rectClient);
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow;
    // the result is never negative, so the cast to UINT keeps its value.
    const int x = std::clamp(static_cast<int>(c.x - rectClient.Width() / 2), 0,
                             std::max(0, GetScrollLimit(SB_HORZ)));
    // In kZoomPageTop the centre is expected to be the middle of the page: going up half a page
    // from there puts the page's top edge at the window's top.
    const int y = std::clamp(static_cast<int>(c.y - (nMode == kZoomPageTop ? pageHeight / 2 : rectClient.Height() / 2)),
                             0, std::max(0, GetScrollLimit(SB_VERT)));
    ScrollHorz(SB_THUMBTRACK, static_cast<UINT>(x));
    ScrollVert(SB_THUMBTRACK, static_cast<UINT>(y));
}

// The point is already in pixels at the current zoom, so nothing is converted here. Every mode
// except kScrollTopLeft centres it.
void CScrollZoomView::ScrollToPoint(CPoint point, int nMode, bool)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    int x = point.x;
    int y = point.y;
    if (nMode != kScrollTopLeft) {
        x -= rectClient.Width() / 2;
        y -= rectClient.Height() / 2;
    }
    x = std::clamp(x, 0, std::max(0, GetScrollLimit(SB_HORZ)));
    y = std::clamp(y, 0, std::max(0, GetScrollLimit(SB_VERT)));
    ScrollHorz(SB_THUMBTRACK, static_cast<UINT>(x));
    ScrollVert(SB_THUMBTRACK, static_cast<UINT>(y));
}

void CScrollZoomView::ZoomToRect(const CSelectionRect& rect, int nMode)
{
    const CViewPoint& anchor = rect.GetAnchor();
    const CViewPoint& current = rect.GetCurrent();
    // A press without a drag has no usable extent to fit, so it zooms by a fixed factor about the
    // midpoint of its two points.
    if (!rect.IsDragged()) {
        ZoomBy(CPoint((anchor.model.x + current.model.x) / 2, (anchor.model.y + current.model.y) / 2),
               kClickZoomFactor);
        return;
    }
    CRect rectClient;
    GetClientRect(&rectClient);
    const double width = static_cast<double>(rectClient.Width() - m_nLeftMargin);
    const double height = static_cast<double>(rectClient.Height() - m_nTopMargin);
    CRect model(anchor.model.x, anchor.model.y, current.model.x, current.model.y);
    // A drag to the left or upwards gives a negative width or height; normalizing keeps the ratios
    // below positive.
    model.NormalizeRect();
    // A band without width gives an infinite ratio: its height decides.
    const double across = width / static_cast<double>(model.Width());
    // The smaller ratio wins so that the whole band fits. A band without height is left to its
    // width, which the fit-to-width command relies on.
    const double factor =
        model.Height() == 0 ? across : std::min(across, height / static_cast<double>(model.Height()));
    const int centreX = (anchor.model.x + current.model.x) / 2;
    const CPoint centre(centreX, nMode == kZoomPageTop ? anchor.model.y : (anchor.model.y + current.model.y) / 2);
    // The factor is pixels per model unit and the zoom is a percentage: 600 pixels for 1200 units
    // is 0.5, hence zoom 50.
    ZoomAt(factor * 100.0, centre, nMode, true);
}

// Moves the centre towards the point just enough to keep the point's pixel distance from the
// centre. With factor 2, point 300 and centre 100 the new centre is 200: 200 units off becomes 100
// units at twice the scale. This holds while neither the zoom limits nor the scroll range cut in.
void CScrollZoomView::ZoomBy(CPoint point, double factor)
{
    const CPoint visible = GetVisibleCentre(false);
    const auto Mix = [factor](int at, int middle) {
        return static_cast<int>(static_cast<double>(at) * (1.0 - 1.0 / factor)
                                + static_cast<double>(middle) / factor);
    };
    ZoomAt(factor * m_zoom, CPoint(Mix(point.x, visible.x), Mix(point.y, visible.y)), kZoomCentred, true);
}

void CScrollZoomView::OnZoomIn()
{
    ZoomAt(m_zoom * kWheelStep, GetVisibleCentre(false), kZoomCentred, true);
}

void CScrollZoomView::OnZoomOut()
{
    // Divides by the step that OnZoomIn multiplies by, so one step out undoes one step in unless a
    // zoom limit was reached.
    ZoomAt(m_zoom / kWheelStep, GetVisibleCentre(false), kZoomCentred, true);
}

void CScrollZoomView::OnZoomCommand(UINT nID)
{
    const CPoint centre = GetVisibleCentre(true);
    const CPoint origin = GetPageOrigin(0);
    const CSize size = GetPageSize();
    if (IsLevelCommand(nID)) {
        // The levels are percentages as the user sees them; dividing by K gives the internal zoom.
        // With K about 90.09, level 100 becomes about 1.11.
        ZoomAt(static_cast<double>(LevelOf(nID)) / GetZoomCalibration(), centre, kZoomCentred, true);
        return;
    }
    // The fit commands act as a drag along one line of the page and leave the arithmetic to
    // ZoomToRect.
    CSelectionRect band;
    if (nID == kFitPageWidthCommand) {
        // A horizontal line has no height, so only the page width counts. It runs through the
        // page's middle because kZoomPageTop takes the anchor's y as that middle.
        const int y = origin.y + size.cy / 2;
        band.Init(ModelPoint(origin.x, y, m_zoom));
        band.Update(ModelPoint(origin.x + size.cx, y, m_zoom));
        ZoomToRect(band, kZoomPageTop);
    } else if (nID == kFitPageHeightCommand) {
        // A vertical line has no width, so the height ratio alone sets the zoom.
        const int x = origin.x + size.cx / 2;
        band.Init(ModelPoint(x, origin.y, m_zoom));
        band.Update(ModelPoint(x, origin.y + size.cy, m_zoom));
        ZoomToRect(band, kZoomCentred);
    }
}

void CScrollZoomView::OnUpdateZoomCommand(CCmdUI* pCmdUI)
{
    const double k = GetZoomCalibration();
    // Rounded up before the search, so 49.2 % counts as 50 and checks that level.
    const int percent = static_cast<int>(std::ceil(k * m_zoom));
    const auto level = std::find(kZoomLevels.begin(), kZoomLevels.end(), percent);
    if (level != kZoomLevels.end())
        pCmdUI->SetCheck(pCmdUI->m_nID == kFirstZoomCommand + static_cast<UINT>(level - kZoomLevels.begin()) ? 1 : 0);
    if (!IsLevelCommand(pCmdUI->m_nID)) {
        pCmdUI->Enable(TRUE);
        return;
    }
    const double value = static_cast<double>(LevelOf(pCmdUI->m_nID));
    // A level is offered only when the zoom limits can reach it. With K about 90.09 they span
    // roughly 19.5 % to 1271 %, so 8 to 16 and 1600 are disabled.
    if (value < 100.0)
        pCmdUI->Enable(k * kMinZoom <= value ? TRUE : FALSE);
    else if (value > 100.0)
        pCmdUI->Enable(value <= k * kMaxZoom ? TRUE : FALSE);
    else
        pCmdUI->Enable(TRUE);
}

void CScrollZoomView::RegisterCommands(ICommandActions& actions)
{
    // The levels and the two fits have consecutive ids, so one loop registers them all; the
    // command handler captures its own copy of nID.
    for (UINT nID = kFirstZoomCommand; nID <= kFitPageHeightCommand; ++nID) {
        // Both handlers use static_cast and depend on the dynamic_cast test having accepted the
        // target.
        actions.RegisterCommand(
            nID, kActionTargetView,
            [](CObject* pTarget) { return dynamic_cast<CScrollZoomView*>(pTarget) != nullptr; },
            [nID](CObject* pTarget) { static_cast<CScrollZoomView*>(pTarget)->OnZoomCommand(nID); },
            [](CObject* pTarget, CCmdUI* pCmdUI) { static_cast<CScrollZoomView*>(pTarget)->OnUpdateZoomCommand(pCmdUI); });
    }
}

} // namespace ov
