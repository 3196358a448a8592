/*
 * Checks the window objects against the Qt widgets they stand for: lookup, geometry, show
 * commands, parent links, device contexts, capture and lifetime. The usual pattern is to call a
 * window method and then ask the widget itself through Qt, so that both sides are seen to agree. A
 * window object and its widget can end separately: either may go first, and the survivor must no
 * longer lead to the other. Widgets are often deleted by a deferred delete, so the lifetime tests
 * run the pending deletes before they look whether a widget is gone. The fixture supplies a
 * visible top-level window with one edit; the remaining tests build their own windows.
 */
#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/TestWindows.h"

#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

namespace ov {
namespace {

using test::CTestEdit;
using test::CTestWnd;

constexpr UINT kEditID = 1001;

// A frame class: the nearest frame ancestor of its children.
class CTestFrame : public CTestWnd {
public:
    BOOL IsFrameWnd() const override { return TRUE; }
};

// A top-level window holding one line-edit control.
class WndTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, "Top", WS_VISIBLE, 10, 20, 300, 200, nullptr, 0));
        // The rectangle gives edges, not a size: 105 - 5 by 26 - 6 makes the control 100 by 20,
        // which the geometry tests rely on.
        ASSERT_TRUE(m_edit.Create(nullptr, nullptr, WS_VISIBLE, CRect(5, 6, 105, 26), &m_top, kEditID));
    }

    QWidget* TopWidget() const { return m_top.GetSafeHwnd(); }
    QWidget* EditWidget() const { return m_edit.GetSafeHwnd(); }

    // The edit is declared after its parent and so is destroyed before it.
    CTestWnd m_top;
    CTestEdit m_edit;
};

TEST_F(WndTest, WindowAndControlFindEachOther)
{
    ASSERT_NE(TopWidget(), nullptr);
    ASSERT_NE(EditWidget(), nullptr);
    EXPECT_EQ(CWnd::FromWidget(TopWidget()), &m_top);
    EXPECT_EQ(CWnd::FromWidget(EditWidget()), &m_edit);
    EXPECT_EQ(EditWidget()->parentWidget(), TopWidget());

    EXPECT_EQ(m_top.FindChild(kEditID), &m_edit);
    EXPECT_EQ(m_top.FindChildId(&m_edit), static_cast<int>(kEditID));
    EXPECT_EQ(m_top.GetDlgItem(kEditID), &m_edit);
    EXPECT_EQ(m_edit.GetParent(), &m_top);
    EXPECT_EQ(m_edit.GetOwner(), &m_top);
    // The control widget is the control's own, while the outer widget is that of the window around
    // it. A top-level window is its own outer widget and has no control widget.
    EXPECT_EQ(m_edit.GetControlWidget(), EditWidget());
    EXPECT_EQ(m_edit.GetOuterWidget(), TopWidget());
    EXPECT_EQ(m_top.GetOuterWidget(), TopWidget());
    EXPECT_EQ(m_top.GetControlWidget(), nullptr);
    EXPECT_TRUE(m_top.OwnsWidget());
    EXPECT_TRUE(m_edit.OwnsWidget());

    ControlID value;
    // The call answers FALSE here although value is filled in, so its result must not be read as
    // "found".
    ASSERT_EQ(GetControlIDProperty(EditWidget(), &value), FALSE);
    EXPECT_EQ(value, (ControlID{static_cast<std::int32_t>(kEditID), kKindEdit}));
    EXPECT_EQ(m_edit.GetDlgCtrlID(), static_cast<int>(kEditID));
    // Create was given WS_VISIBLE alone; WS_CHILD is added for a control.
    EXPECT_EQ(m_edit.GetStyle(), WS_CHILD | WS_VISIBLE);
    EXPECT_TRUE(m_edit.IsWindowVisible());
    EXPECT_FALSE(m_top.IsFrameWnd());
}

TEST_F(WndTest, WindowsMoveAndResize)
{
    // The frame, decoration included, takes the size (the test platform
    // draws a 2-pixel frame around windows).
    m_top.MoveWindow(30, 40, 320, 240);
    EXPECT_EQ(TopWidget()->frameGeometry(), QRect(30, 40, 320, 240));
    // The frame takes 2 pixels on each side: 320 - 4 = 316 and 240 - 4 = 236.
    EXPECT_EQ(TopWidget()->size(), QSize(316, 236));

    // The flags decide which arguments count: 999 must be ignored here, as must the size of 1 by 1
    // in the next call.
    EXPECT_TRUE(m_top.SetWindowPos(nullptr, 999, 999, 200, 100, SWP_NOMOVE | SWP_NOZORDER));
    EXPECT_EQ(TopWidget()->frameGeometry(), QRect(30, 40, 200, 100)) << "SWP_NOMOVE keeps the position";

    EXPECT_TRUE(m_top.SetWindowPos(nullptr, 50, 60, 1, 1, SWP_NOSIZE | SWP_NOZORDER));
    EXPECT_EQ(TopWidget()->frameGeometry(), QRect(50, 60, 200, 100)) << "SWP_NOSIZE keeps the size";

    CRect rect;
    m_top.GetWindowRect(&rect);
    // Right and bottom are position plus size: 50 + 200 = 250 and 60 + 100 = 160. The client
    // rectangle starts at 0, 0 and lacks the frame, hence 196 by 96.
    EXPECT_EQ(rect, CRect(50, 60, 250, 160));
    m_top.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 196, 96));

    EXPECT_TRUE(m_edit.SetWindowPos(nullptr, 7, 8, 0, 0, SWP_NOSIZE));
    EXPECT_EQ(EditWidget()->geometry(), QRect(7, 8, 100, 20)) << "a control moves within its parent";
    EXPECT_TRUE(m_edit.SetWindowPos(nullptr, 0, 0, 60, 30, SWP_NOMOVE));
    EXPECT_EQ(EditWidget()->geometry(), QRect(7, 8, 60, 30));

    // Edges again, so the control becomes 41 - 1 = 40 wide and 22 - 2 = 20 high.
    m_edit.MoveWindowRect(CRect(1, 2, 41, 22));
    EXPECT_EQ(EditWidget()->geometry(), QRect(1, 2, 40, 20));
}

TEST_F(WndTest, PointsMapBetweenClientAndScreen)
{
    CPoint point(3, 4);
    m_edit.ClientToScreen(&point);
    EXPECT_EQ(point.ToQPoint(), EditWidget()->mapToGlobal(QPoint(3, 4)));
    m_edit.ScreenToClient(&point);
    EXPECT_EQ(point, CPoint(3, 4));
    CRect rect(0, 0, 10, 5);
    m_edit.ClientToScreenRect(&rect);
    EXPECT_EQ(rect.TopLeft().ToQPoint(), EditWidget()->mapToGlobal(QPoint(0, 0)));
    // Both corners must shift by the same offset; moving only the top left one would change the
    // size.
    EXPECT_EQ(rect.Size(), CSize(10, 5));
}

TEST_F(WndTest, ChildKnowsWhenQtDeletedItsWidgetWithTheParent)
{
    QPointer<QWidget> editWidget = EditWidget();
    // Qt deletes child widgets with their parent, so both widgets go at once, behind the back of
    // the two window objects.
    delete TopWidget();
    EXPECT_EQ(editWidget, nullptr);
    EXPECT_EQ(m_top.GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_edit.GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_edit.GetControlWidget(), nullptr);
    EXPECT_EQ(m_edit.GetOuterWidget(), nullptr);

    // The window objects go on without widget.
    EXPECT_FALSE(m_edit.IsWindowVisible());
    EXPECT_FALSE(m_edit.DestroyWindow());
    // Without a widget the two getters differ: GetWindowText leaves the caller's string as it was,
    // while GetClientRect overwrites the rectangle with zeros.
    CString text("unchanged");
    m_edit.GetWindowText(text);
    EXPECT_STREQ(text, "unchanged");
    CRect rect(1, 2, 3, 4);
    m_edit.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 0, 0));
}

TEST(WndLifetimeTest, DeleteOnCloseSubWindowLetsGoOfItsWindowObject)
{
    QMdiArea area;
    auto* subWindow = new QMdiSubWindow();
    // With this attribute close() only schedules the deletion, so the widget is still there until
    // the deferred deletes have run.
    subWindow->setAttribute(Qt::WA_DeleteOnClose);
    area.addSubWindow(subWindow);
    QPointer<QMdiSubWindow> guard = subWindow;

    CWnd frame;
    ASSERT_TRUE(frame.Attach(subWindow));
    frame.InstallMessageFilter({QEvent::Resize, QEvent::Show});
    subWindow->show();
    subWindow->close();
    test::RunDeferredDeletes();
    ASSERT_EQ(guard, nullptr);
    EXPECT_EQ(frame.GetSafeHwnd(), nullptr);
    // The translator went with the widget: nothing is left to reach.
    frame.SetMessageHandled(FALSE);
    frame.Default();
}

TEST(WndLifetimeTest, WindowWithoutItsOwnWidgetLeavesItAlive)
{
    // Attach does not make the window object the owner. DestroyWindow therefore answers FALSE and
    // leaves the widget alive, yet it still cuts the link in both directions.
    QWidget widget;
    CWnd window;
    ASSERT_TRUE(window.Attach(&widget));
    EXPECT_EQ(CWnd::FromWidget(&widget), &window);
    EXPECT_FALSE(window.DestroyWindow());
    test::RunDeferredDeletes();
    EXPECT_EQ(CWnd::FromWidget(&widget), nullptr) << "the widget no longer leads to the window object";
    EXPECT_EQ(window.GetSafeHwnd(), nullptr);
}

TEST(WndLifetimeTest, WindowDestroysTheWidgetItCreated)
{
    CTestWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "w", 0, 0, 0, 40, 30, nullptr, 0));
    QPointer<QWidget> widget = window.GetSafeHwnd();
    EXPECT_FALSE(widget->isVisible()) << "created without WS_VISIBLE";
    EXPECT_TRUE(window.DestroyWindow());
    // The window lets go of its widget at once; the widget itself may live until the deferred
    // deletes have run, which is why the guard is checked only after them.
    EXPECT_EQ(window.GetSafeHwnd(), nullptr);
    test::RunDeferredDeletes();
    EXPECT_EQ(widget, nullptr);
}

TEST(WndLifetimeTest, DestructorDestroysAnOwnedWidgetAndLeavesTheParent)
{
    CTestWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "w", 0, 0, 0, 40, 30, nullptr, 0));
    QPointer<QWidget> editWidget;
    {
        CTestEdit edit;
        ASSERT_TRUE(edit.Create(nullptr, nullptr, 0, CRect(0, 0, 10, 10), &top, 5));
        editWidget = edit.GetSafeHwnd();
        EXPECT_EQ(top.FindChild(5), &edit);
    }
    EXPECT_EQ(top.FindChild(5), nullptr);
    test::RunDeferredDeletes();
    EXPECT_EQ(editWidget, nullptr);
}

TEST(WndLifetimeTest, FailedCreationLeavesNoWidget)
{
    CWnd plain;
    EXPECT_FALSE(plain.CreateEx(0, nullptr, "w", 0, 0, 0, 10, 10, nullptr, 0)) << "a plain window builds no widget";
    EXPECT_EQ(plain.GetSafeHwnd(), nullptr);

    class CRefusingEdit : public CTestEdit {
    public:
        // A result of -1 refuses the creation. Create must then undo what it has done so far: the
        // link to the parent, the child entry and any line edit placed in the parent's widget.
        int OnCreate(LPCREATESTRUCT) override { return -1; }
    };
    CTestWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "w", 0, 0, 0, 40, 30, nullptr, 0));
    CRefusingEdit edit;
    EXPECT_FALSE(edit.Create(nullptr, nullptr, 0, CRect(0, 0, 10, 10), &top, 6));
    EXPECT_EQ(edit.GetSafeHwnd(), nullptr);
    EXPECT_EQ(edit.GetParent(), nullptr);
    EXPECT_EQ(top.FindChild(6), nullptr) << "the parent keeps no child without widget";
    test::RunDeferredDeletes();
    EXPECT_TRUE(top.GetSafeHwnd()->findChildren<QLineEdit*>().isEmpty());
}

TEST(WndLifetimeTest, PlacementWindowsAreNeverBound)
{
    EXPECT_EQ(CWnd::wndTop.GetSafeHwnd(), nullptr);
    EXPECT_EQ(CWnd::wndBottom.GetSafeHwnd(), HWND_BOTTOM);
    EXPECT_EQ(CWnd::wndTopMost.GetSafeHwnd(), HWND_TOPMOST);
    EXPECT_EQ(CWnd::wndNoTopMost.GetSafeHwnd(), HWND_NOTOPMOST);
    // These handles are markers for a place in the stacking order, not widgets. The object keeps
    // the value, but binding or showing it has to be refused.
    for (HWND handle : {HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST}) {
        CWnd placement(handle);
        EXPECT_EQ(placement.GetSafeHwnd(), handle);
        EXPECT_FALSE(placement.BindWidget());
        EXPECT_FALSE(placement.ShowWindow(SW_SHOW));
    }
}

TEST_F(WndTest, MaximisedThenRestoredReturnsToTheSavedRectangle)
{
    m_top.MoveWindow(40, 50, 200, 120);
    EXPECT_TRUE(m_top.ShowWindow(SW_SHOWMAXIMIZED));
    // The change of window state may reach the widget through the event queue, so the events are
    // handled before the state is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_top.IsZoomed());
    EXPECT_NE(TopWidget()->frameGeometry(), QRect(40, 50, 200, 120));
    EXPECT_TRUE(m_top.ShowWindow(SW_RESTORE));
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_top.IsZoomed());
    EXPECT_EQ(TopWidget()->frameGeometry(), QRect(40, 50, 200, 120));
}

TEST_F(WndTest, RestoreWithoutSavedPlacementKeepsTheGeometry)
{
    m_top.MoveWindow(40, 50, 200, 120);
    EXPECT_TRUE(m_top.ShowWindow(SW_RESTORE));
    QCoreApplication::processEvents();
    EXPECT_EQ(TopWidget()->frameGeometry(), QRect(40, 50, 200, 120));

    // Maximised by Qt, not through ShowWindow: nothing was saved, and the
    // window returns to its own normal geometry, not to an empty rectangle.
    TopWidget()->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_top.IsZoomed());
    EXPECT_TRUE(m_top.ShowWindow(SW_RESTORE));
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_top.IsZoomed());
    EXPECT_EQ(TopWidget()->frameGeometry(), QRect(40, 50, 200, 120));
}

TEST_F(WndTest, ShowCommandsOfWindowsAndControls)
{
    const struct {
        int command;
        bool visible;
    } windowCases[] = {{SW_HIDE, false}, {SW_SHOWNORMAL, true}, {SW_HIDE, false}, {SW_SHOW, true},
                       {SW_HIDE, false}, {SW_SHOWNA, true},    {SW_SHOWMINNOACTIVE, true}};
    // The showing commands SW_SHOWNORMAL, SW_SHOW and SW_SHOWNA each follow a SW_HIDE, so a
    // command that did nothing would be noticed. The last one minimises, and Qt still counts a
    // minimised window as visible.
    for (const auto& testCase : windowCases) {
        // TRUE means that the command was carried out, not that the window was visible before:
        // showing a hidden window gives TRUE as well.
        EXPECT_TRUE(m_top.ShowWindow(testCase.command)) << testCase.command;
        EXPECT_EQ(TopWidget()->isVisible(), testCase.visible) << testCase.command;
    }
    EXPECT_FALSE(m_top.ShowWindow(10));
    EXPECT_TRUE(m_top.ShowWindow(SW_SHOWMINIMIZED));
    EXPECT_TRUE(m_top.IsIconic());
    EXPECT_TRUE(m_top.ShowWindow(SW_RESTORE));
    EXPECT_FALSE(m_top.IsIconic());

    EXPECT_TRUE(m_edit.ShowWindow(SW_HIDE));
    EXPECT_FALSE(EditWidget()->isVisible());
    EXPECT_TRUE(m_edit.ShowWindow(SW_SHOW));
    EXPECT_TRUE(EditWidget()->isVisible());
    EXPECT_FALSE(m_edit.ShowWindow(SW_SHOWMINIMIZED)) << "a control cannot be minimised";
    EXPECT_FALSE(m_edit.ShowWindow(SW_SHOWMAXIMIZED));
    // The refused commands must leave the control as it was.
    EXPECT_TRUE(EditWidget()->isVisible());
    EXPECT_TRUE(m_edit.ShowWindow(SW_RESTORE)) << "restore gives a control the focus";
    EXPECT_EQ(TopWidget()->focusWidget(), EditWidget());
}

TEST_F(WndTest, ReleasingChildrenDeletesOnlyThoseGetDlgItemMade)
{
    // This widget is made by Qt alone, with no window object. Its control ID is what lets
    // GetDlgItem find it and create an object for it, and later requests return that same object.
    auto* labelWidget = new QLineEdit(TopWidget());
    SetControlID(labelWidget, 2002, 0);
    CWnd* made = m_top.GetDlgItem(2002);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsAutoCreated());
    EXPECT_EQ(m_top.GetDlgItem(2002), made);

    // The object behind made is deleted here, so the pointer must not be used afterwards. The edit
    // belongs to the fixture and is only cut off from its parent and its widget.
    m_top.ReleaseChildren();
    EXPECT_TRUE(m_top.GetChildMap().empty());
    EXPECT_EQ(m_edit.GetParent(), nullptr) << "the creator's child stays, without parent";
    EXPECT_EQ(m_edit.GetSafeHwnd(), nullptr);
    EXPECT_EQ(CWnd::FromWidget(labelWidget), nullptr);

    // The widget outlived its window object and kept its ID, so a fresh object can be made for it.
    // Comparing again with made would prove nothing, as the address may be reused.
    CWnd* again = m_top.GetDlgItem(2002);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(CWnd::FromWidget(labelWidget), again);
}

TEST_F(WndTest, RelativesFollowTheParentLinks)
{
    // A window without a parent gets null, not itself.
    EXPECT_EQ(m_top.GetTopLevelParent(), nullptr);
    EXPECT_EQ(m_edit.GetTopLevelParent(), &m_top);
    // The parent of the edit exists but is not a frame, so the search ends without a result.
    EXPECT_EQ(m_edit.GetParentFrame(), nullptr);

    CTestFrame outer;
    ASSERT_TRUE(outer.CreateEx(0, nullptr, "outer", 0, 0, 0, 100, 100, nullptr, 0));
    CTestFrame inner;
    ASSERT_TRUE(inner.Create(nullptr, nullptr, 0, CRect(0, 0, 50, 50), &outer, 1));
    CTestWnd view;
    ASSERT_TRUE(view.Create(nullptr, nullptr, 0, CRect(0, 0, 20, 20), &inner, 0xE900));
    EXPECT_EQ(view.GetParentFrame(), &inner);
    // GetParentFrame stops at the nearest frame, while GetTopLevelFrame climbs on: from view past
    // inner to outer.
    EXPECT_EQ(view.GetTopLevelFrame(), &outer);
    EXPECT_EQ(inner.GetTopLevelFrame(), &outer);
    EXPECT_EQ(view.GetTopLevelParent(), &outer);
    EXPECT_EQ(view.GetHandlerParentFrame(), &inner);
}

TEST_F(WndTest, MeasuringContextIsSharedByNestedRequests)
{
    CDC* first = m_top.GetDC();
    ASSERT_NE(first, nullptr);
    // Two requests share one context and so need two releases: the count goes from 2 to 1, which
    // keeps the context, and then to 0, which drops it.
    EXPECT_EQ(m_top.GetDC(), first);
    EXPECT_TRUE(m_top.ReleaseDC(first));
    EXPECT_EQ(m_top.GetCurrentDC(), first) << "the first release only lowers the count";
    EXPECT_TRUE(m_top.ReleaseDC(first));
    EXPECT_EQ(m_top.GetCurrentDC(), nullptr);
    CDC* third = m_top.GetDC();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetWindow(), &m_top);
    m_top.ReleaseDC(third);
}

TEST_F(WndTest, EnableAndFocus)
{
    // EnableWindow tells whether the window was disabled before the call: FALSE for the enabled
    // edit, then TRUE when it is enabled again.
    EXPECT_FALSE(m_edit.EnableWindow(FALSE));
    EXPECT_FALSE(m_edit.IsWindowEnabled());
    EXPECT_TRUE(m_edit.EnableWindow(TRUE));
    EXPECT_TRUE(m_edit.IsWindowEnabled());
}

TEST(WndCaptureTest, CaptureIsTheLayersOwn)
{
    CWnd first;
    {
        CWnd second;
        EXPECT_EQ(CWnd::SetCapture(&first), nullptr);
        // SetCapture returns the previous holder, here first.
        EXPECT_EQ(CWnd::SetCapture(&second), &first);
        EXPECT_EQ(CWnd::GetCapture(), &second);
    }
    // The capture is cleared, not handed back to first, which held it earlier.
    EXPECT_EQ(CWnd::GetCapture(), nullptr) << "a destroyed window lets go of the capture";
    CWnd::SetCapture(&first);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST(WndGeometryTest, SavedGeometryRestores)
{
    CTestWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "w", 0, 10, 10, 120, 80, nullptr, 0));
    const std::vector<BYTE> saved = window.SaveGeometry();
    EXPECT_FALSE(saved.empty());
    window.MoveWindow(0, 0, 30, 30);
    EXPECT_TRUE(window.RestoreGeometry(saved));
    // The size is that of the creation, not the 30 by 30 set after saving.
    EXPECT_EQ(window.GetSafeHwnd()->size(), QSize(120, 80));
    CWnd empty;
    EXPECT_TRUE(empty.SaveGeometry().empty());
    // Even valid saved bytes are refused when there is no widget to apply them to.
    EXPECT_FALSE(empty.RestoreGeometry(saved));
}

} // namespace
} // namespace ov
