// The scroll-and-zoom view in a document window of the main frame,
// offscreen: the zoom's limits, the Zoom commands' states, zooming about a
// point and into a band, and an unusable calibration.

#include "UI/ScrollZoomView.h"

#include "Score/Pagging/SelectionRect.h"

#include "UI/RecordingCmdUI.h"
#include "UI/ViewWindowFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ov {
namespace {

// A view of one page of 200000 x 300000 model units whose scroll sizes
// follow the zoom at every update.
class CPageZoomView : public CScrollZoomView {
    DECLARE_DYNCREATE(CPageZoomView)
public:
    // Model units become pixels by zoom / 100, so at zoom 1 the page is 2000 by 3000 pixels.
    CSize GetPageSize() const override { return CSize(200000, 300000); }
    // The sender and the hint are ignored: the sizes depend on the zoom alone, so any update
    // brings them in line with it.
    void OnUpdate(CView*, LPARAM, CObject*) override
    {
        const CSize page = GetPageSize();
        SetScrollSizes(CSize(static_cast<int>(page.cx * GetZoom() / 100), static_cast<int>(page.cy * GetZoom() / 100)),
                       CSize(10, 10));
    }
};

IMPLEMENT_DYNCREATE(CPageZoomView, CScrollZoomView)

class ScrollZoomViewTest : public ViewWindowFixture {
protected:
    ScrollZoomViewTest() : ViewWindowFixture(RUNTIME_CLASS(CPageZoomView)) {}

    void SetUp() override
    {
        ViewWindowFixture::SetUp();
        // The program's options, the zoom calibration among them.
        RegisterApplicationProperties(m_settings);
        // Each case starts from the default options, since the level commands and percentages
        // depend on the calibration.
        m_settings.ResetToDefaults();
        m_pView = dynamic_cast<CPageZoomView*>(m_pWindowView);
        ASSERT_NE(m_pView, nullptr);
        // The bars stay, so that zooming does not change the client.
        Area()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Area()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The client is sized after the bars are fixed in place, because the band and mouse cases
        // count on exactly 600 by 500.
        SetClientSize(600, 500);
    }
    void TearDown() override
    {
        // Option 48 decides the calibration, and one case sets it to 2. It goes back to 0 whatever
        // the case did.
        m_settings.SetOptionInt(48, 0);
        ViewWindowFixture::TearDown();
    }

    // Where the model point shows in the window, pixels.
    CPoint OnScreen(CPoint model) const
    {
        // The cast drops the fraction of a pixel, so a point may appear to move by a pixel after a
        // zoom; the cases that zoom by a factor therefore allow 2.
        const CSize position = m_pView->GetScrollPosition();
        return CPoint(static_cast<int>(model.x * m_pView->GetZoom() / 100) - position.cx,
                      static_cast<int>(model.y * m_pView->GetZoom() / 100) - position.cy);
    }
    test::CRecordingCmdUI Update(UINT nID)
    {
        // A new object for each command, so that no check mark is carried over from the one
        // before.
        test::CRecordingCmdUI ui;
        ui.m_nID = nID;
        m_pView->OnUpdateZoomCommand(&ui);
        return ui;
    }

    CPageZoomView* m_pView = nullptr;
};

TEST_F(ScrollZoomViewTest, TheZoomStaysWithinItsLimits)
{
    // Infinity goes to the upper limit, but NaN must end at the lower one. Every comparison with
    // NaN is false, so a limit check that only replaces values found too small or too large would
    // let it through.
    const struct {
        double zoom;
        double stored;
    } cases[] = {
        {20.0, 14.11111111111111},
        {0.0, 0.2160763888888889},
        {-3.0, 0.2160763888888889},
        {1.5, 1.5},
        {std::numeric_limits<double>::infinity(), 14.11111111111111},
        {std::numeric_limits<double>::quiet_NaN(), 0.2160763888888889},
    };
    for (const auto& c : cases) {
        m_pView->SetZoom(c.zoom);
        EXPECT_DOUBLE_EQ(m_pView->GetZoom(), c.stored) << c.zoom;
    }
}

TEST_F(ScrollZoomViewTest, TheLevelCommandsFollowTheDefaultCalibration)
{
    const double k = CScrollZoomView::GetZoomCalibration();
    EXPECT_NEAR(k, 90.0936, 1e-9);

    // 49.5 % shows as 50 %: that level alone is checked.
    m_pView->SetZoom(49.5 / k);
    // With this calibration the zoom limits come to about 19.5 % and 1271 %. That disables 40270
    // (8 %) and 40283 (1600 %) but leaves 40278 (50 %) and 40280 (200 %) enabled.
    const struct {
        UINT id;
        bool enabled;
    } cases[] = {
        {40270, false}, {40271, false}, {40272, false}, {40273, false}, {40274, false}, {40275, true},
        {40276, true},  {40277, true},  {40278, true},  {40279, true},  {40280, true},  {40281, true},
        {40282, true},  {40283, false}, {40284, true},  {40285, true},
    };
    for (const auto& c : cases) {
        const test::CRecordingCmdUI ui = Update(c.id);
        EXPECT_EQ(ui.m_bEnabled != FALSE, c.enabled) << c.id;
        EXPECT_EQ(ui.m_nCheck, c.id == 40278 ? 1 : 0) << c.id;
    }

    // 93.4 % shows as 94 %, which is no level: no check mark changes.
    m_pView->SetZoom(93.4 / k);
    // The percentage is rounded up, not to the nearest, which would be 93. A value of -1 means the
    // handler left the mark alone, unlike the 0 that the unchecked levels get above.
    for (const auto& c : cases)
        EXPECT_EQ(Update(c.id).m_nCheck, -1) << c.id;
}

TEST_F(ScrollZoomViewTest, ALevelCommandZoomsToThatPercentage)
{
    m_pView->SetZoom(1.0);
    // The level is a percentage, not a zoom: 200 is divided by the calibration, so the stored zoom
    // is about 2.22.
    m_pView->OnZoomCommand(40280);
    EXPECT_NEAR(m_pView->GetZoomPercent(), 200.0, 1e-9);
}

TEST_F(ScrollZoomViewTest, ZoomingByAFactorKeepsThePointUnderTheMouseInPlace)
{
    const struct {
        double factor;
        CPoint mouse;
    } cases[] = {
        {2.0, {200, 150}}, {0.5, {450, 100}}, {1.4142135623730951, {30, 470}}, {1.189207115002721, {599, 0}},
    };
    for (const auto& c : cases) {
        // Every row starts again at zoom 1, so the factor is also the expected zoom. The middle of
        // the page leaves room on all sides, so no row is held back by an end of the scroll range.
        m_pView->ZoomAt(1.0, CPoint(100000, 150000), CScrollZoomView::kZoomCentred, true);
        const CSize position = m_pView->GetScrollPosition();
        // This is OnScreen turned round for zoom 1, where a pixel is 100 units. The result is a
        // multiple of 100, so the check below can be exact.
        const CPoint model((c.mouse.x + position.cx) * 100, (c.mouse.y + position.cy) * 100);
        ASSERT_EQ(OnScreen(model), c.mouse);
        m_pView->ZoomBy(model, c.factor);
        EXPECT_DOUBLE_EQ(m_pView->GetZoom(), c.factor);
        const CPoint after = OnScreen(model);
        EXPECT_NEAR(after.x, c.mouse.x, 2) << c.factor;
        EXPECT_NEAR(after.y, c.mouse.y, 2) << c.factor;
    }
}

TEST_F(ScrollZoomViewTest, ADraggedBandFillsTheWindowAndAClickZoomsInAboutIt)
{
    m_pView->ZoomAt(1.0, CPoint(0, 0), CScrollZoomView::kZoomCentred, true);
    CSelectionRect band;
    // Each corner pairs a window point with its model point. The view is at the page's top left at
    // zoom 1, so pixel 100 matches unit 10000.
    band.Init(CViewPoint{CPoint(100, 200), CPoint(10000, 20000)});
    band.Update(CViewPoint{CPoint(400, 300), CPoint(40000, 30000)});
    // The height alone would allow 500 * 100 / 10000 = 5. The smaller zoom is taken so that the
    // whole band fits.
    m_pView->ZoomToRect(band, CScrollZoomView::kZoomCentred);
    // The band's width decides: 600 pixels over 30000 units.
    EXPECT_DOUBLE_EQ(m_pView->GetZoom(), 2.0);
    EXPECT_EQ(OnScreen(CPoint(25000, 25000)), CPoint(300, 250)) << "the band's middle in the window's middle";

    m_pView->ZoomAt(1.0, CPoint(50000, 50000), CScrollZoomView::kZoomCentred, true);
    const CPoint model(50000, 50000);
    const CPoint before = OnScreen(model);
    CSelectionRect click;
    click.Init(CViewPoint{CPoint(500, 500), model});
    // The corners are 20 and 30 pixels apart but share one model point. This counts as a click:
    // the zoom grows by the root of two about that point instead of fitting a band.
    click.Update(CViewPoint{CPoint(520, 530), model});
    m_pView->ZoomToRect(click, CScrollZoomView::kZoomCentred);
    EXPECT_DOUBLE_EQ(m_pView->GetZoom(), std::sqrt(2.0));
    EXPECT_NEAR(OnScreen(model).x, before.x, 2);
    EXPECT_NEAR(OnScreen(model).y, before.y, 2);
}

TEST_F(ScrollZoomViewTest, AnUnknownDisplayUnitCountsAsACalibrationOfOne)
{
    m_settings.SetOptionInt(48, 2);
    EXPECT_DOUBLE_EQ(CScrollZoomView::GetZoomCalibration(), 1.0);
    m_pView->SetZoom(5.0);
    EXPECT_DOUBLE_EQ(m_pView->GetZoomPercent(), 5.0);
    // The same command is disabled under the default calibration, where 8 % would need a zoom of
    // about 0.089, below the lower limit. Here it needs 8, which is under the upper limit of
    // 14.11.
    m_pView->OnZoomCommand(40270);
    EXPECT_DOUBLE_EQ(m_pView->GetZoom(), 8.0) << "level 8 over a calibration of 1";
    EXPECT_TRUE(Update(40283).m_bEnabled == FALSE) << "1600 is beyond the largest zoom";
}

TEST_F(ScrollZoomViewTest, TheWheelWithCtrlStepsByTheFourthRootOfTwo)
{
    m_pView->SetZoom(1.0);
    for (int i = 0; i < 4; ++i)
        m_pView->OnMouseWheel(MK_CONTROL, 120, CPoint(0, 0));
    // Each event multiplies the zoom by about 1.1892, so four make 2. An event the other way
    // divides by the same step, so equal turns cancel out.
    EXPECT_NEAR(m_pView->GetZoom(), 2.0, 1e-12);
    m_pView->OnMouseWheel(MK_CONTROL, -120, CPoint(0, 0));
    EXPECT_NEAR(m_pView->GetZoom(), 2.0 / CScrollZoomView::kWheelStep, 1e-12);
}

} // namespace
} // namespace ov
