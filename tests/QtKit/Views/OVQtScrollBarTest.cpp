/*
 * Checks that a slider-based scroll bar in a form is reached by window code as a CScrollBar. The
 * fixture gives the widget a control id and attaches a window object to the form; GetDlgItem then
 * returns the wrapper, which passes scroll settings to the slider and reports the slider's moves
 * as scroll codes.
 */
#include "QtKit/Views/OVQtScrollBar.h"

#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include <vector>

namespace ov {
namespace {

constexpr int kBarId = 950;

// A form holding the slider-based scroll bar, under a window object.
class OVQtScrollBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_bar = new OVQtScrollBar(Qt::Horizontal, &m_form);
        SetControlID(m_bar, kBarId, 0);
        ASSERT_TRUE(m_window.Attach(&m_form));
    }

    // The form owns the bar as its parent. The window object is declared after the form, so it is
    // destroyed first, while the form still exists.
    QWidget m_form;
    CWnd m_window;
    OVQtScrollBar* m_bar = nullptr;
};

TEST_F(OVQtScrollBarTest, FormsWrapItAsAScrollBar)
{
    // The fixture passed 0 as the last argument, yet the stored id carries the scroll bar kind.
    EXPECT_EQ(m_bar->property(kControlIDProperty).value<ControlID>(), (ControlID{kBarId, kKindScrollBar}));
    auto* bar = dynamic_cast<CScrollBar*>(m_window.GetDlgItem(kBarId));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSliderWidget(), m_bar);
    EXPECT_EQ(bar->GetScrollBarWidget(), nullptr);
}

TEST_F(OVQtScrollBarTest, ItsThumbDragIsReportedWithScrollCodes)
{
    auto* bar = dynamic_cast<CScrollBar*>(m_window.GetDlgItem(kBarId));
    ASSERT_NE(bar, nullptr);
    SCROLLINFO info{static_cast<UINT>(sizeof(SCROLLINFO)), SIF_PAGE | SIF_RANGE | SIF_POS | SIF_LINESTEP, 0, 137, 10,
                    64, 0, 2};
    ASSERT_TRUE(bar->SetScrollInfo(&info));
    // The slider's maximum leaves out the page: 137 - 10 = 127.
    EXPECT_EQ(m_bar->maximum(), 127);
    EXPECT_EQ(m_bar->pageStep(), 10);
    EXPECT_EQ(m_bar->singleStep(), 2);
    std::vector<std::pair<UINT, UINT>> reports;
    QObject::connect(bar, &CScrollBar::scrollActionTriggered, &m_form,
                     [&reports](UINT nCode, UINT nPos, CScrollBar*) { reports.emplace_back(nCode, nPos); });
    // Press, move and release imitate a thumb drag: the move reports tracking, the release the
    // final position. The single step then goes from 100 to 100 - 2 = 98, and its report already
    // carries the new position.
    m_bar->setSliderDown(true);
    m_bar->setSliderPosition(100);
    m_bar->setSliderDown(false);
    m_bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    const std::vector<std::pair<UINT, UINT>> expected = {
        {SB_THUMBTRACK, 100}, {SB_THUMBPOSITION, 100}, {SB_LINEUP, 98}};
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(bar->GetScrollPos(), 98);
}

} // namespace
} // namespace ov
