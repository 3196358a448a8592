/*
 * Drives the window calls on live Qt widgets, since a window handle here is the address of a
 * QWidget. A control id and kind, stored together as a dynamic property, decide how a widget is
 * treated: without the property, or with the view kind, it is a window, otherwise a control.
 * Windows have their style computed from Qt state, while controls keep a style word in a property.
 * Some tests change the shared main-window pointer or Qt's active window and reset it before they
 * end. Deletions and posted closes take effect only when events are processed.
 */
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Mac/MacMFC/Windows/Wnd.h"
#include "Mac/MacMFC/Windows/TestWindows.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QWidget>

#include <memory>

namespace ov {
namespace {

// The result may only be passed on by value, since small integers such as 1 or -1 are no address
// of a widget.
HWND Handle(INT_PTR value)
{
    return reinterpret_cast<HWND>(value);
}

// A widget with a control id of the kind under a parent.
QWidget* AddControl(QWidget* parent, int nID, UINT kind)
{
    auto* widget = new QWidget(parent);
    SetDlgCtrlID(widget, ControlID{nID, kind});
    return widget;
}

TEST(ControlIDTest, KindTagsReadTheFourLettersBigEndian)
{
    // The first letter lands in the top byte: 'E' 0x45, 'd' 0x64, 'i' 0x69, 't' 0x74 give
    // 0x45646974.
    EXPECT_EQ(kKindEdit, 0x45646974u);
    EXPECT_EQ(MakeKindTag("View"), 0x56696577u);
    // Two 4-byte fields without padding.
    EXPECT_EQ(sizeof(ControlID), 8u);
}

TEST(ControlIDTest, IdAndKindSurviveTheProperty)
{
    // The pair {0, 0} matters: an id of 0 is still an id, so HasControlID must answer by the
    // presence of the property and not by its value.
    const ControlID values[] = {{1001, kKindEdit}, {-7, kKindListBox}, {0x7FFFFFFF, kKindView}, {0, 0}};
    for (const ControlID& value : values) {
        QWidget widget;
        EXPECT_EQ(SetDlgCtrlID(&widget, value), 0);
        ControlID read{-1, 1};
        // The answer is an error flag: FALSE means that the property was read, TRUE that there was
        // none.
        EXPECT_EQ(GetControlIDProperty(&widget, &read), FALSE) << value.id;
        EXPECT_EQ(read, value);
        EXPECT_EQ(GetDlgCtrlID(&widget), value.id);
        EXPECT_TRUE(HasControlID(&widget));
    }
}

// The property must hold the ControlID type itself; a number or a text is not converted. Such a
// widget counts as a window, and its id reads as 0.
TEST(ControlIDTest, APropertyOfAnotherTypeIsNoControlId)
{
    QWidget plainInt;
    plainInt.setProperty(kControlIDProperty, 1001);
    QWidget text;
    text.setProperty(kControlIDProperty, QStringLiteral("1001"));
    QWidget none;
    for (QWidget* widget : {&plainInt, &text, &none}) {
        // The output must keep 5 and 6 when nothing is read, so callers may preset a default.
        ControlID untouched{5, 6};
        EXPECT_EQ(GetControlIDProperty(widget, &untouched), TRUE);
        EXPECT_EQ(untouched, (ControlID{5, 6}));
        EXPECT_FALSE(HasControlID(widget));
        EXPECT_EQ(GetDlgCtrlID(widget), 0);
        EXPECT_TRUE(IsWindowWidget(widget));
    }
}

class PlacementHandleTest : public testing::TestWithParam<INT_PTR> {};

// Each call has to sort these values out before using the handle as a pointer, since reading
// through 1 or -1 would crash. Null takes the same path.
TEST_P(PlacementHandleTest, IsNeverTakenForAWidget)
{
    const HWND hWnd = Handle(GetParam());
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_FALSE(HasControlID(hWnd));
    EXPECT_FALSE(IsWindowWidget(hWnd));
    EXPECT_EQ(GetDlgCtrlID(hWnd), 0);
    EXPECT_EQ(GetWindowLongA(hWnd, GWL_STYLE), 0);
    EXPECT_EQ(SetWindowLongA(hWnd, GWL_STYLE, 5), 0);
    EXPECT_FALSE(DestroyWindow(hWnd));
    EXPECT_EQ(GetTopWindow(hWnd), nullptr);
    EXPECT_EQ(GetWindow(hWnd, GW_CHILD), nullptr);
    EXPECT_FALSE(EnableWindow(hWnd, TRUE));
    EXPECT_EQ(SetFocus(hWnd), nullptr);
    EXPECT_EQ(CWnd::FromWidget(reinterpret_cast<QObject*>(hWnd)), nullptr);
    EXPECT_EQ(FindControlWidget(hWnd, 1), nullptr);
}

// The same value is tried in both handle positions. As the window to insert after, null is
// accepted and -2, -1 and 1 make the call fail; as the window to move, each of them fails.
TEST_P(PlacementHandleTest, AsInsertAfterWindowOnlyNullIsAccepted)
{
    test::CTestWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "w", 0, 0, 0, 50, 50, nullptr, 0));
    const BOOL expected = GetParam() == 0 ? TRUE : FALSE;
    EXPECT_EQ(SetWindowPos(window.GetSafeHwnd(), Handle(GetParam()), 0, 0, 10, 10, SWP_NOMOVE), expected);
    EXPECT_FALSE(SetWindowPos(Handle(GetParam()), nullptr, 0, 0, 10, 10, 0));
}

// On Windows these are the placement constants HWND_NOTOPMOST, HWND_TOPMOST, HWND_TOP and
// HWND_BOTTOM, which share the handle type with real windows.
INSTANTIATE_TEST_SUITE_P(Handles, PlacementHandleTest, testing::Values(-2, -1, 0, 1));

// IsWindow asks whether the handle is a widget at all, IsWindowWidget whether it is treated as a
// window. The edit passes the first and fails the second because of its kind.
TEST(WinApiWindowsTest, EveryWidgetIsAWindowHandle)
{
    QWidget window;
    QWidget* control = AddControl(&window, 5, kKindEdit);
    EXPECT_TRUE(IsWindow(&window));
    EXPECT_TRUE(IsWindow(control));
    EXPECT_TRUE(IsWindowWidget(&window));
    EXPECT_FALSE(IsWindowWidget(control));
}

// A window without a parent answers with the main window, and the main window answers with itself,
// so code that climbs parents must not wait for null. A control answers with its Qt parent.
TEST(WinApiWindowsTest, ParentOfAWindowIsTheMainWindow)
{
    QWidget mainWidget;
    CWnd mainWnd(&mainWidget);
    QWidget other;
    QWidget* control = AddControl(&other, 9, kKindEdit);
    AFX_MODULE_STATE* state = AfxGetModuleState();
    // The module state outlives this test, so the old pointer is kept and put back before mainWnd
    // goes out of scope.
    CWnd* previous = state->m_pMainWnd;
    state->m_pMainWnd = &mainWnd;
    EXPECT_EQ(GetParent(&mainWidget), &mainWidget);
    EXPECT_EQ(GetParent(&other), &mainWidget);
    EXPECT_EQ(GetParent(control), &other);
    state->m_pMainWnd = nullptr;
    EXPECT_EQ(GetParent(&other), nullptr);
    state->m_pMainWnd = previous;
}

// A view carries a control id like a control, yet its kind puts it on the window side: its
// children can be walked and its style word is ignored. Its id can still be read.
TEST(WinApiWindowsTest, AViewCountsAsAWindow)
{
    QWidget parent;
    QWidget* view = AddControl(&parent, 0xE900, kKindView);
    QWidget* child = new QWidget(view);
    EXPECT_TRUE(IsWindowWidget(view));
    EXPECT_EQ(GetWindow(view, GW_CHILD), child);
    view->setProperty(kStyleProperty, QByteArray("\x01\x02\x03\x04", 4));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(view, GWL_STYLE)) & WS_CHILD, 0u)
        << "a view's style is computed, not read from its style word";
    EXPECT_EQ(GetWindowLongA(view, GWL_ID), 0xE900);
}

TEST(WinApiWindowsTest, WindowStyleFollowsTheQtState)
{
    // CustomizeWindowHint switches off Qt's default decorations, so each row has only the hints it
    // names. A frame gives border and thick frame together, and a title or button adds the
    // caption.
    const struct {
        Qt::WindowFlags flags;
        DWORD style;
    } cases[] = {
        {Qt::Window | Qt::CustomizeWindowHint | Qt::FramelessWindowHint, 0},
        {Qt::Window | Qt::CustomizeWindowHint, WS_BORDER | WS_THICKFRAME},
        {Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint, WS_BORDER | WS_THICKFRAME | WS_CAPTION},
        // Qt gives a window with a button its title bar as well.
        {Qt::Window | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint,
         WS_BORDER | WS_THICKFRAME | WS_CAPTION | WS_MINIMIZEBOX},
        {Qt::Window | Qt::CustomizeWindowHint | Qt::WindowMaximizeButtonHint,
         WS_BORDER | WS_THICKFRAME | WS_CAPTION | WS_MAXIMIZEBOX},
    };
    for (const auto& testCase : cases) {
        QWidget window(nullptr, testCase.flags);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(&window, GWL_STYLE)), testCase.style)
            << std::hex << testCase.flags;
    }
    // The frameless window starts at style 0, so the bits found afterwards come from the disabled
    // and the shown state alone.
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    window.setEnabled(false);
    window.show();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(&window, GWL_STYLE)), WS_DISABLED | WS_VISIBLE);
    window.setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(static_cast<DWORD>(GetWindowLongA(&window, GWL_STYLE)) & WS_MAXIMIZE);
}

TEST(WinApiWindowsTest, ControlStyleWordsAreKeptInTheirProperties)
{
    QWidget parent;
    QWidget* control = AddControl(&parent, 3, kKindEdit);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), WS_CHILD) << "no style word yet";
    // The old style is returned, which for a control without a style word is plain WS_CHILD.
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongA(control, GWL_STYLE, 0x50010080)), WS_CHILD);
    EXPECT_EQ(GetWindowLongA(control, GWL_STYLE), 0x50010080);
    // The word is stored with its low byte first, so 0x50010080 becomes 80 00 01 50. The explicit
    // length is needed because the bytes contain a zero.
    EXPECT_EQ(control->property(kStyleProperty).toByteArray(), QByteArray("\x80\x00\x01\x50", 4));

    // The extended style can be written but not read back: 0x200 is stored as 00 02 00 00, while
    // the getter keeps answering 0.
    EXPECT_EQ(SetWindowLongA(control, GWL_EXSTYLE, 0x200), 0);
    EXPECT_EQ(control->property(kExStyleProperty).toByteArray(), QByteArray("\x00\x02\x00\x00", 4));
    EXPECT_EQ(GetWindowLongA(control, GWL_EXSTYLE), 0) << "the extended style reads as 0";

    // Two bytes are not a full 4-byte word, so the getter falls back to WS_CHILD and does not
    // build a style from half the data.
    control->setProperty(kStyleProperty, QByteArray("\x01\x02", 2));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), WS_CHILD) << "a short style word is none";
    EXPECT_EQ(GetWindowLongA(control, 42), 0);
    EXPECT_EQ(SetWindowLongA(control, 42, 7), 0);
}

TEST(WinApiWindowsTest, WindowsKeepNoStyleWord)
{
    QWidget window;
    const LONG computed = GetWindowLongA(&window, GWL_STYLE);
    // The call returns the computed style as the old value and drops the new one, so the result
    // does not tell a caller that nothing was stored.
    EXPECT_EQ(SetWindowLongA(&window, GWL_STYLE, 0x12345678), computed);
    EXPECT_EQ(GetWindowLongA(&window, GWL_STYLE), computed);
    EXPECT_FALSE(window.property(kStyleProperty).isValid());
}

TEST(WinApiWindowsTest, TheIdIsReplacedOnlyOnControls)
{
    QWidget window;
    // Storing an id on a plain window would turn it into a control for the other calls, so the
    // request is ignored.
    EXPECT_EQ(SetWindowLongA(&window, GWL_ID, 77), 0);
    EXPECT_FALSE(HasControlID(&window));

    QWidget* control = AddControl(&window, 12, kKindCheckBox);
    // Only the number changes: the old id 12 is returned and the kind stays a check box, which
    // lookups by id and kind rely on.
    EXPECT_EQ(SetWindowLongA(control, GWL_ID, 77), 12);
    ControlID value;
    ASSERT_EQ(GetControlIDProperty(control, &value), FALSE);
    EXPECT_EQ(value, (ControlID{77, kKindCheckBox}));
}

TEST(WinApiWindowsTest, RelationsStepOverNonWidgetChildren)
{
    QWidget parent;
    auto* first = new QWidget(&parent);
    // Owned by the parent, this plain object sits between the two widgets in the child list, so a
    // step of one position would land on something that is no window.
    new QObject(&parent);
    auto* second = new QWidget(&parent);
    auto* grandChild = new QWidget(second);

    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(first, GW_HWNDPREV), nullptr);
    EXPECT_EQ(GetWindow(&parent, GW_CHILD), first);
    // These relations are not served, even where a first or last sibling exists.
    for (const UINT relation : {GW_HWNDFIRST, GW_HWNDLAST, GW_OWNER, 6u})
        EXPECT_EQ(GetWindow(first, relation), nullptr) << relation;
    EXPECT_EQ(GetWindow(&parent, GW_HWNDNEXT), nullptr) << "a window without parent has no siblings";

    // Only direct children count; a grandchild is refused.
    EXPECT_TRUE(IsChild(&parent, second));
    EXPECT_FALSE(IsChild(&parent, grandChild));
    EXPECT_FALSE(IsChild(&parent, nullptr));

    QWidget* control = AddControl(&parent, 4, kKindEdit);
    EXPECT_EQ(GetWindow(control, GW_HWNDPREV), nullptr) << "relations are for windows only";
}

// A control is raised through the MDI subwindow around it, so the call fails where there is none.
// A window needs no such parent.
TEST(WinApiWindowsTest, BringingAControlToTopNeedsASubWindow)
{
    QWidget window;
    QWidget* control = AddControl(&window, 4, kKindEdit);
    EXPECT_FALSE(BringWindowToTop(control));
    EXPECT_TRUE(BringWindowToTop(&window));

    QMdiArea area;
    auto* content = new QWidget();
    QMdiSubWindow* subWindow = area.addSubWindow(content);
    QWidget* inner = AddControl(content, 5, kKindEdit);
    // The search climbs from the control through its content widget to the subwindow.
    EXPECT_EQ(FindMdiSubWindow(inner), subWindow);
    EXPECT_TRUE(BringWindowToTop(inner));
}

// The answer tells whether the widget was disabled before, not whether the call worked: disabling
// an enabled widget gives FALSE, and enabling it again gives TRUE.
TEST(WinApiWindowsTest, EnableWindowAnswersThePreviousState)
{
    QWidget widget;
    EXPECT_FALSE(EnableWindow(&widget, FALSE));
    EXPECT_FALSE(IsWindowEnabled(&widget));
    EXPECT_TRUE(EnableWindow(&widget, TRUE));
    EXPECT_TRUE(IsWindowEnabled(&widget));
}

TEST(WinApiWindowsTest, ControlsAreFoundByIdAndKind)
{
    QWidget form;
    // The group has no id of its own; the check box inside it shows that the search goes deeper
    // than direct children.
    auto* group = new QWidget(&form);
    QWidget* nested = AddControl(group, 10, kKindCheckBox);
    QWidget* edit = AddControl(&form, 10, kKindEdit);
    QWidget* other = AddControl(&form, 11, kKindWidget);

    // Preset to a real widget, to show that a failed lookup resets it to null.
    HWND found = other;
    EXPECT_EQ(FindChildControl(&form, ControlID{10, kKindCheckBox}, &found), FALSE);
    EXPECT_EQ(found, nested);
    EXPECT_EQ(FindChildControl(&form, ControlID{10, kKindRadioButton}, &found), TRUE);
    EXPECT_EQ(found, nullptr);

    // Id 10 is used twice. The order of kinds decides, not the order in the tree, where the group
    // with the check box comes first.
    EXPECT_EQ(FindControlWidget(&form, 10), edit) << "'Edit' comes before 'CBox'";
    EXPECT_EQ(FindControlWidget(&form, 11), other);
    EXPECT_EQ(FindControlWidget(&form, 12), nullptr);
    EXPECT_EQ(FindControlWidget(edit, 10), nullptr) << "only windows are searched";
}

TEST(WinApiWindowsTest, MoveWindowGivesTheFrameTheRectangle)
{
    QWidget window;
    // Right and bottom are exclusive, so this is a frame of 100 by 50 at 10, 20.
    ASSERT_TRUE(MoveWindow(&window, RECT{10, 20, 110, 70}));
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(&window, &rect));
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 110);
    EXPECT_EQ(rect.bottom, 70);
}

TEST(WinApiWindowsTest, DestroyWindowDeletesOnTheEventLoop)
{
    // QPointer turns null when the widget dies, which shows the moment of deletion: after the call
    // the widget is still alive, and it goes once deferred deletes run.
    QPointer<QWidget> widget = new QWidget();
    EXPECT_TRUE(DestroyWindow(widget));
    EXPECT_NE(widget, nullptr);
    test::RunDeferredDeletes();
    EXPECT_EQ(widget, nullptr);
}

TEST(WinApiWindowsTest, ScrollFunctionsReadSliders)
{
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 100);
    // The answer is a plain TRUE, not the previous position, and a widget that is no slider gives
    // it too although nothing is stored.
    EXPECT_TRUE(SetScrollPos(&bar, SB_CTL, 40, TRUE));
    EXPECT_EQ(GetScrollPos(&bar, SB_CTL), 40);
    QWidget plain;
    EXPECT_TRUE(SetScrollPos(&plain, SB_CTL, 40, TRUE));
    EXPECT_EQ(GetScrollPos(&plain, SB_CTL), 0);
    int low = 5;
    int high = 6;
    // The bar has the range 0 to 100, but the call writes 0 to both ends, replacing the 5 and 6,
    // and still reports success.
    EXPECT_TRUE(GetScrollRange(&bar, SB_CTL, &low, &high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
    // Showing a bar answers FALSE and hiding it answers TRUE.
    EXPECT_FALSE(ShowScrollBar(&bar, SB_CTL, TRUE));
    EXPECT_TRUE(ShowScrollBar(&bar, SB_CTL, FALSE));
}

TEST(WinApiWindowsTest, PostMessageHandsTheFirstParameterToTheCommands)
{
    // Nothing else links the recorder to PostMessage, so it must be constructed before the first
    // post.
    test::CRecordingCommandActions actions;
    QWidget widget;
    EXPECT_TRUE(PostMessage(&widget, WM_COMMAND, 32771, 5));
    // Bit 32 is set on top of 57602; the command id is a 32-bit UINT, so only 57602 arrives.
    // Neither the null window nor the message number matters here.
    EXPECT_TRUE(PostMessage(nullptr, 0x1234, (WPARAM{1} << 32) | 57602, 0));
    EXPECT_TRUE(PostMessage(&widget, WM_USER, 0, 0));
    EXPECT_EQ(actions.m_posted, (std::vector<UINT>{32771, 57602, 0}));
}

TEST(WinApiWindowsTest, APostedCloseClosesTheWidgetLaterAndPostsNoCommand)
{
    test::CRecordingCommandActions actions;
    auto* widget = new QWidget;
    // Closing then also schedules deletion, which lets the watched pointer prove that the close
    // happened.
    widget->setAttribute(Qt::WA_DeleteOnClose);
    widget->show();
    const QPointer<QWidget> watched(widget);
    EXPECT_TRUE(PostMessage(widget, WM_CLOSE, 0, 0));
    EXPECT_TRUE(widget->isVisible()) << "not while the running message lasts";
    // This widget is deleted while its close is still pending, and delivering events later must
    // not touch it.
    auto* gone = new QWidget;
    EXPECT_TRUE(PostMessage(gone, WM_CLOSE, 0, 0));
    delete gone;
    EXPECT_FALSE(PostMessage(nullptr, WM_CLOSE, 0, 0));
    // The close comes first and the deletion it schedules follows. processEvents does not run
    // deferred deletes, so they are sent explicitly, and the bound of three rounds keeps a failure
    // from looping forever.
    for (int i = 0; i < 3 && watched != nullptr; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(watched, nullptr) << "closed and deleted";
    EXPECT_TRUE(actions.m_posted.empty());
}

// A modal dialog that ends at once can be hidden before the platform's word
// of its activation comes, which leaves Qt holding it as the active window:
// a dialog opened over it then would be deleted with it.
TEST(WinApiWindowsTest, AHiddenActiveWindowGivesWayToTheShownWindowItStandsOver)
{
    QWidget mainWidget;
    mainWidget.show();
    QWidget* dialog = new QWidget(&mainWidget, Qt::Dialog);
    // The parents form a chain from inner over dialog to mainWidget, which GetActiveWindow climbs
    // until it meets a visible widget.
    QWidget* inner = new QWidget(dialog, Qt::Dialog);
    dialog->show();
    inner->show();
    QApplication::setActiveWindow(inner);
    ASSERT_EQ(QApplication::activeWindow(), inner);
    EXPECT_EQ(GetActiveWindow(), inner);
    inner->hide();
    dialog->hide();
    // Set again after hiding, because the case needs Qt to name a hidden window as active.
    QApplication::setActiveWindow(inner);
    ASSERT_EQ(QApplication::activeWindow(), inner);
    EXPECT_EQ(GetActiveWindow(), &mainWidget) << "past both hidden dialogs";
    mainWidget.hide();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // Leaves no active window behind for the tests that follow.
    QApplication::setActiveWindow(nullptr);
}

TEST(WinApiWindowsTest, CallWndProcNeedsAWindowObject)
{
    EXPECT_EQ(AfxCallWndProc(nullptr, nullptr, WM_COMMAND, 1, 0), 0);
}

// These calls accept null handles and change nothing. MapDialogRect reports success with the
// rectangle unconverted, so 3 stays 3. The 0 from the message translators means that the message
// was not consumed, and a message loop goes on to handle it.
TEST(WinApiWindowsTest, FunctionsWithoutEffect)
{
    char name[8] = "keep";
    EXPECT_EQ(GetClassNameA(nullptr, name, sizeof(name)), 0);
    EXPECT_STREQ(name, "keep");
    RECT rect{1, 2, 3, 4};
    EXPECT_TRUE(MapDialogRect(nullptr, &rect));
    EXPECT_EQ(rect.right, 3);
    MSG msg{};
    EXPECT_EQ(IsDialogMessageA(nullptr, &msg), 0);
    EXPECT_EQ(TranslateAcceleratorA(nullptr, nullptr, &msg), 0);
    EXPECT_EQ(TranslateMDISysAccel(nullptr, &msg), 0);
    EXPECT_EQ(DefFrameProcA(nullptr, nullptr, WM_COMMAND, 1, 2), 0);
    EXPECT_EQ(ScrollWindowEx(nullptr, 1, 1, nullptr, nullptr, nullptr, nullptr, 0), 0);
}

} // namespace
} // namespace ov
