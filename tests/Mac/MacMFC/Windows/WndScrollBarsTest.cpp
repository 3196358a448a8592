/*
 * Checks how a window object passes scroll-bar requests on to the control that stands for SB_HORZ
 * or SB_VERT. The fixture attaches a window to a bare form and creates two scroll-bar controls in
 * it, both with range 0 to 100 and position 10. Until UseControls runs, the window knows neither
 * control and has to answer the same requests by itself. The tests send requests through the
 * window and read the outcome back from the window and from the controls, so a request that
 * reached the wrong bar shows up.
 */
#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/Controls/ScrollBar.h"

#include <gtest/gtest.h>

#include <QtWidgets/QScrollBar>
#include <QtWidgets/QWidget>

#include <memory>

namespace ov {
namespace {

// A window whose bars are scroll-bar controls, as a view's are.
class CBarredWnd : public CWnd {
public:
    CScrollBar* GetScrollBarCtrl(int nBar) const override
    {
        // SB_CTL and SB_BOTH give null, and so do the two bars until UseControls has filled the
        // pointers.
        return nBar == SB_HORZ ? m_pHorz : nBar == SB_VERT ? m_pVert : nullptr;
    }

    CScrollBar* m_pHorz = nullptr;
    CScrollBar* m_pVert = nullptr;
};

class WndScrollBarsTest : public testing::Test {
protected:
    WndScrollBarsTest() : m_form(std::make_unique<QWidget>()) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_window.Attach(m_form.get()));
        ASSERT_TRUE(m_horz.Create(SBS_HORZ, CRect(0, 100, 100, 115), &m_window, 1));
        ASSERT_TRUE(m_vert.Create(SBS_VERT, CRect(100, 0, 115, 100), &m_window, 2));
        for (CScrollBar* bar : {&m_horz, &m_vert}) {
            bar->SetScrollRange(0, 100);
            bar->SetScrollPos(10);
        }
    }

    void UseControls()
    {
        m_window.m_pHorz = &m_horz;
        m_window.m_pVert = &m_vert;
    }

    // Declared first and so destroyed last: the bars and the window go before the form they hang
    // on.
    std::unique_ptr<QWidget> m_form;
    CBarredWnd m_window;
    CScrollBar m_horz;
    CScrollBar m_vert;
};

TEST_F(WndScrollBarsTest, RequestsReachTheControlOfTheBar)
{
    UseControls();
    const struct {
        int bar;
        CScrollBar* control;
        CScrollBar* other;
    } cases[] = {{SB_HORZ, &m_horz, &m_vert}, {SB_VERT, &m_vert, &m_horz}};
    for (const auto& entry : cases) {
        // Read here, not assumed to be 10: in the second round the other bar is the horizontal
        // one, which the first round left at 70.
        const int otherPos = entry.other->GetScrollPos();
        EXPECT_EQ(m_window.SetScrollPos(entry.bar, 40), 10) << entry.bar;
        EXPECT_EQ(m_window.GetScrollPos(entry.bar), 40);
        EXPECT_EQ(entry.control->GetScrollPos(), 40);
        EXPECT_EQ(entry.other->GetScrollPos(), otherPos);

        m_window.SetScrollRange(entry.bar, 0, 30);
        EXPECT_EQ(m_window.GetScrollLimit(entry.bar), 30);
        // Position 40 no longer fits the range 0 to 30 and is pulled down to 30.
        EXPECT_EQ(m_window.GetScrollPos(entry.bar), 30);

        SCROLLINFO info{static_cast<UINT>(sizeof(SCROLLINFO)), SIF_PAGE | SIF_RANGE | SIF_POS, 0, 500, 50, 70, 0, 0};
        EXPECT_TRUE(m_window.SetScrollInfo(entry.bar, &info));
        // The limit leaves room for the page: 500 - 50 = 450, so position 70 fits.
        EXPECT_EQ(m_window.GetScrollLimit(entry.bar), 450);
        EXPECT_EQ(entry.control->GetScrollBarWidget()->pageStep(), 50);
        EXPECT_EQ(m_window.GetScrollPos(entry.bar), 70);
        EXPECT_EQ(entry.other->GetScrollPos(), otherPos);
        EXPECT_FALSE(m_window.SetScrollInfo(entry.bar, nullptr));
    }
}

TEST_F(WndScrollBarsTest, WithoutControlTheWindowAnswersForItsOwnBar)
{
    SCROLLINFO info{static_cast<UINT>(sizeof(SCROLLINFO)), SIF_ALL, 0, 500, 50, 70, 0, 0};
    for (const int bar : {SB_HORZ, SB_VERT, SB_CTL, SB_BOTH}) {
        EXPECT_EQ(m_window.GetScrollPos(bar), 0) << bar;
        EXPECT_EQ(m_window.GetScrollLimit(bar), 0) << bar;
        EXPECT_EQ(m_window.SetScrollPos(bar, 40), 0) << bar;
        m_window.SetScrollRange(bar, 0, 30);
        EXPECT_FALSE(m_window.SetScrollInfo(bar, &info)) << bar;
        m_window.EnableScrollBarCtrl(bar, FALSE);
    }
    // The controls the window does not know are left alone.
    EXPECT_EQ(m_horz.GetScrollPos(), 10);
    EXPECT_TRUE(m_horz.IsWindowEnabled());
    // With neither control nor widget, the limit is still 0 and enabling has nothing to act on.
    CWnd detached;
    EXPECT_EQ(detached.GetScrollLimit(SB_VERT), 0);
    detached.EnableScrollBarCtrl(SB_BOTH, TRUE);
}

TEST_F(WndScrollBarsTest, DisablingABarEmptiesItsRange)
{
    UseControls();
    const struct {
        int bar;
        bool horzEnabled;
        bool vertEnabled;
    } cases[] = {{SB_HORZ, false, true}, {SB_VERT, true, false}, {SB_BOTH, false, false}};
    for (const auto& entry : cases) {
        m_window.EnableScrollBarCtrl(SB_BOTH, TRUE);
        // The ranges are filled again for every case, since disabling empties them and enabling
        // does not bring them back.
        for (CScrollBar* bar : {&m_horz, &m_vert})
            bar->SetScrollRange(0, 100);
        m_window.EnableScrollBarCtrl(entry.bar, FALSE);
        EXPECT_EQ(m_horz.IsWindowEnabled() != FALSE, entry.horzEnabled) << entry.bar;
        EXPECT_EQ(m_vert.IsWindowEnabled() != FALSE, entry.vertEnabled) << entry.bar;
        EXPECT_EQ(m_window.GetScrollLimit(SB_HORZ), entry.horzEnabled ? 100 : 0) << entry.bar;
        EXPECT_EQ(m_window.GetScrollLimit(SB_VERT), entry.vertEnabled ? 100 : 0) << entry.bar;
    }
    // Enabling keeps the range.
    m_window.EnableScrollBarCtrl(SB_BOTH, TRUE);
    EXPECT_TRUE(m_horz.IsWindowEnabled());
    EXPECT_TRUE(m_vert.IsWindowEnabled());
    // The last case disabled both bars, so the limit is still 0 here.
    EXPECT_EQ(m_window.GetScrollLimit(SB_VERT), 0);
}

} // namespace
} // namespace ov
