// The application's host of page-image documents in the started program:
// the tool pages of page images and the main window's line-width button.

#include "ImageDocumentHost.h"

#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Palettes/BlueTabBar.h"
#include "StartedProgram.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

class ImageDocumentHostTest : public test::StartedProgram {
protected:
    // Dereferences the cast's result, so it may be called only while a main window of this type
    // exists.
    static CMainFrame& MainFrame() { return *dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
    // Looked up afresh on each call; the result can be null, so callers check it before use.
    static COVToolBtn* LineWidthButton()
    {
        return MainFrame().GetTabBar()->FindButton(CBlueTabBar::kPageImageEditor, 33194);
    }

    CImageDocumentHost m_host;
};

TEST_F(ImageDocumentHostTest, ThePageImageToolsTakeTheImageEditorPage)
{
    // Fixes the starting mode, so that the change seen below is due to the call.
    ASSERT_EQ(MainFrame().GetEditorMode(), kEditorModeNoDocument);
    m_host.ShowPageImageTools();
    EXPECT_EQ(MainFrame().GetEditorMode(), kEditorModePageImage);
    EXPECT_EQ(MainFrame().GetTabBar()->GetCurrentPage(), CBlueTabBar::kPageImageEditor);
}

TEST_F(ImageDocumentHostTest, TheLineWidthButtonShowsPressedWhileTheMenuIsOpen)
{
    m_host.ShowPageImageTools();
    COVToolBtn* button = LineWidthButton();
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->isDown());
    CPoint at(-1, -1);
    ASSERT_TRUE(m_host.PressLineWidthButton(&at));
    EXPECT_TRUE(button->isDown());
    // The point just below the button's bottom-left corner, converted to screen coordinates for
    // comparison with the returned point.
    const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
    EXPECT_EQ(at.x, corner.x()) << "the menu opens under the button's bottom-left corner";
    EXPECT_EQ(at.y, corner.y());
    m_host.ReleaseLineWidthButton();
    EXPECT_FALSE(button->isDown());
}

TEST_F(ImageDocumentHostTest, WithoutAMainWindowThereIsNoButtonToPress)
{
    // Once the window is deleted, MainFrame() must not be used again in this test.
    delete &MainFrame();
    ASSERT_EQ(AfxGetMainWnd(), nullptr);
    CPoint at(7, 9);
    EXPECT_FALSE(m_host.PressLineWidthButton(&at));
    EXPECT_EQ(at, CPoint(7, 9)) << "the point is left alone";
    // These two calls have no result to check; the test passes if they return normally without a
    // window.
    m_host.ReleaseLineWidthButton();
    m_host.ShowPageImageTools();
}

} // namespace
} // namespace ov
