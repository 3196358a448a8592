// The score view's life: plain updates sizing the scroll area, the rulers'
// unit scale, the image pane handing keys to the score pane, and the
// status bar's panes; offscreen on the program's own score window.

#include "UI/Orvella4View.h"

#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Resources/PropertiesOwner.h"
#include "Score/Pagging/PaletteManager.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/ScoreDrawContext.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace ov {
namespace test {
namespace {

// The option that holds the display unit. In these tests 0 gives inches, 1 gives centimetres, and
// 2 is a unit with neither a ruler scale nor a position text.
constexpr UINT kSettingDisplayUnits = 48;

class Orvella4ViewTest : public ScoreWindowFixture {
protected:
    void SetUp() override
    {
        ScoreWindowFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the panes are used.
        if (HasFatalFailure())
            return;
        m_savedModes = GetPaletteManager().GetModeFlags();
        m_savedUnits = App().GetOptionInt(kSettingDisplayUnits);
        m_pScore = Pane(1, 0);
        m_pImage = Pane(0, 0);
        ASSERT_NE(m_pScore, nullptr);
        ASSERT_NE(m_pImage, nullptr);
        ASSERT_NE(m_pScore->GetContext(), nullptr);
    }
    void TearDown() override
    {
        // The option and the palette outlive the window, so both are put back here, before the
        // base class takes the window down.
        App().SetOptionInt(kSettingDisplayUnits, m_savedUnits);
        GetPaletteManager().ClearTools(true);
        GetPaletteManager().SetModeFlags(0xFFFFFFFF, m_savedModes);
        ScoreWindowFixture::TearDown();
    }

    // Gives an empty string for an empty pane and also where the bar or the pane is missing, so
    // only a non-empty expected text proves that the pane is there.
    CString PaneText(int pane)
    {
        CStatusBarMac* bar = m_pScore->GetStatusBar();
        return bar != nullptr && bar->GetPane(pane) != nullptr ? CString(bar->GetPane(pane)->text()) : CString();
    }

    COrvella4View* m_pScore = nullptr;
    COrvella4View* m_pImage = nullptr;
    DWORD m_savedModes = 0;
    int m_savedUnits = 0;
};

TEST_F(Orvella4ViewTest, APlainUpdateSizesTheScrollAreaToThePagesAndAQuarterOfTheClient)
{
    m_pDocument->UpdateAllViews(nullptr);
    const CSize extent = m_pScore->GetContext()->GetTotalExtent();
    const CRect client = m_pScore->GetContextClientRect();
    // The margin is a quarter of the client in whole pixels: a client 801 wide adds 200 to the
    // width of the pages.
    EXPECT_EQ(m_pScore->GetTotalSize(), CSize(extent.cx + client.Width() / 4, extent.cy + client.Height() / 4));
    // A line is 36 at zoom 1 and is cut to a whole number: zoom 0.7 gives 25.2 and so 25.
    const int line = static_cast<int>(m_pScore->GetZoom() * 36.0);
    EXPECT_EQ(m_pScore->GetLineSize(), CSize(line, line));
}

TEST_F(Orvella4ViewTest, TheRulerUnitScaleFollowsTheDisplayUnit)
{
    struct Case {
        int units;
        double layoutPerUnit;
    };
    // An inch is 9144 layout units and a centimetre 3600. At zoom 1 the scale is therefore 91.44
    // or 36, while unit 2 gives 1.0 whatever the zoom is.
    for (const Case& c : {Case{0, 9144.0}, Case{1, 3600.0}, Case{2, 0.0}}) {
        App().SetOptionInt(kSettingDisplayUnits, c.units);
        const double expected = c.layoutPerUnit > 0.0 ? m_pScore->GetZoom() * c.layoutPerUnit / 100.0 : 1.0;
        EXPECT_DOUBLE_EQ(m_pScore->GetRulerUnitScale(), expected) << c.units;
    }
}

TEST_F(Orvella4ViewTest, AKeyOfTheImagePaneReachesTheScoreOnceEvenAfterThePaneWent)
{
    // A checked tool in insert mode is the state that Shift interrupts. Pressing it must change to
    // the temporary nudge mode, and releasing it must bring this same tool back.
    GetPaletteManager().ToggleTool(kToolNoteQuarter);
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
    m_pImage->OnKeyDown(0x10, 1, 0);
    EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, kModeNudge | kModeTemporaryNudge)
        << "Shift went to the score pane";
    m_pImage->OnKeyUp(0x10, 1, 0);
    EXPECT_EQ(GetPaletteManager().GetCheckedTool(), kToolNoteQuarter);

    // The remaining view of one pane is its own other pane: it handles the
    // key itself.
    m_pImage->SetPane(0, 1);
    // Escape changes to properties mode, which shows that the key was handled although there was
    // no second pane to pass it to.
    m_pImage->OnKeyDown(0x1B, 1, 0);
    EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, kModeProperties);
    // The pane count goes back to two before the fixture takes the window down.
    m_pImage->SetPane(0, 2);
}

TEST_F(Orvella4ViewTest, TheStatusBarShowsPagePositionFormatAndZoomAfterAClickOnPageTwo)
{
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeProperties);
    // Centimetres are chosen because the position pane is checked below for its " cm" ending.
    App().SetOptionInt(kSettingDisplayUnits, 1);
    // The zoom pane shows the zoom multiplied by the calibration, so dividing by it here makes the
    // pane read exactly 150%.
    m_pScore->SetZoom(150.0 / CScrollZoomView::GetZoomCalibration());
    Settle();
    ScoreContext* context = m_pScore->GetContext();
    const CPoint origin = context->GetDrawContext().GetPageOriginDevice(1);
    // With the origin of page index 1 scrolled into view, the client point (92, 56) used for the
    // click falls on the second page.
    m_pScore->ScrollToPosition(origin);
    Settle();
    m_pScore->OnLButtonDown(MK_LBUTTON, CPoint(20 + 72, 20 + 36));
    m_pScore->OnLButtonUp(0, CPoint(20 + 72, 20 + 36));
    // The index counts from 0 and the pane text from 1, so index 1 must appear as "Page 2". If the
    // click missed the page, the texts below would mean nothing.
    ASSERT_EQ(context->GetPageIndex(), 1);
    m_pDocument->UpdateAllViews(nullptr);
    CString page;
    page.Format(" Page 2 / %d", context->GetPartPageCount());
    EXPECT_EQ(PaneText(COrvella4View::kPanePage), page);
    EXPECT_EQ(PaneText(COrvella4View::kPaneZoom), CString("150%"));
    EXPECT_NE(PaneText(COrvella4View::kPanePageFormat), CString("?"));
    const CString position = PaneText(COrvella4View::kPanePosition);
    EXPECT_TRUE(position.Right(3) == CString(" cm")) << static_cast<LPCSTR>(position);

    // A hinted update leaves the panes alone.
    m_pScore->SetZoom(100.0 / CScrollZoomView::GetZoomCalibration());
    CStatusBarMac* bar = m_pScore->GetStatusBar();
    // The "x" is a marker that a refresh would overwrite with a percentage. The zoom was changed
    // just before, so there is also something new to show.
    bar->SetPaneText(COrvella4View::kPaneZoom, "x");
    m_pDocument->UpdateAllViews(nullptr, COrvella4View::kHintPageImages, nullptr);
    EXPECT_EQ(PaneText(COrvella4View::kPaneZoom), CString("x"));
}

TEST_F(Orvella4ViewTest, ThePointerPositionIsEmptyForOtherUnits)
{
    App().SetOptionInt(kSettingDisplayUnits, 2);
    m_pScore->ShowCursorPosition(CPoint(3600, 7200));
    EXPECT_EQ(PaneText(COrvella4View::kPanePosition), CString(""));
    App().SetOptionInt(kSettingDisplayUnits, 0);
    const CPoint origin = m_pScore->GetPageOrigin(0);
    // The position is measured from the page origin: 9144 and 4572 layout units to the right and
    // down are 1.00 and 0.50 inches. The leading space belongs to the text.
    m_pScore->ShowCursorPosition(CPoint(origin.x + 9144, origin.y + 4572));
    EXPECT_EQ(PaneText(COrvella4View::kPanePosition), CString(" 1.00,0.50 inches"));
}

} // namespace
} // namespace test
} // namespace ov
