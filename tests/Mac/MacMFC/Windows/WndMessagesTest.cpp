/*
 * Sends window messages, commands and Qt events to test windows and checks which handler runs,
 * with which arguments, and what comes back. The test windows write their handler calls into lists
 * of strings, so calls and their order are compared as text. A message is looked up in the class's
 * own map and then in the base maps; a command can pass from one target to the next, and a control
 * is offered its notification before its owner. The later tests cover Qt events that arrive
 * through a message filter, posted commands, the modal flags, and messages passed down or up the
 * window tree.
 */
#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Mac/MacMFC/Windows/TestWindows.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

#include <sstream>
#include <string>
#include <vector>

namespace ov {
namespace {

// Lies above WM_USER, so it cannot be mistaken for one of the system messages used here.
constexpr UINT kPrivateMessage = WM_USER + 5;
UINT g_registeredMessage = 0xC123;

// Builds the text the tests compare, such as OnSize(2,640,480). The separator is empty until the
// first argument has been written, so a call without arguments gives OnSetFocus(). long long holds
// both a UINT and a negative int without changing the number.
std::string Describe(const char* name, std::initializer_list<long long> args)
{
    std::ostringstream out;
    out << name << "(";
    const char* separator = "";
    for (long long arg : args) {
        out << separator << arg;
        separator = ",";
    }
    out << ")";
    return out.str();
}

// Records the handler calls that messages reach, with their arguments.
class CRecordingWnd : public test::CTestWnd {
public:
    std::vector<std::string> m_calls;
    CWnd* m_pLastWnd = nullptr;
    CDC* m_pLastDC = nullptr;
    CScrollBar* m_pLastScrollBar = nullptr;
    // What OnMouseWheel returns; FALSE makes the handler decline the message after recording it.
    BOOL m_wheelAnswer = TRUE;

    void OnSize(UINT nType, int cx, int cy) override { Record("OnSize", {nType, cx, cy}); }
    void OnLButtonDown(UINT nFlags, CPoint point) override { Record("OnLButtonDown", {nFlags, point.x, point.y}); }
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override
    {
        Record("OnMouseWheel", {nFlags, zDelta, pt.x, pt.y});
        return m_wheelAnswer;
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override { Record("OnKeyDown", {nChar, nRepCnt, nFlags}); }
    void OnTimer(UINT_PTR nIDEvent) override { Record("OnTimer", {static_cast<long long>(nIDEvent)}); }
    void OnEnable(BOOL bEnable) override { Record("OnEnable", {bEnable}); }
    void OnShowWindow(BOOL bShow, UINT nStatus) override { Record("OnShowWindow", {bShow, nStatus}); }
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override
    {
        // The position arrives as a UINT; the cast back to int shows -2 as -2 and not as
        // 4294967294.
        Record("OnHScroll", {nSBCode, static_cast<int>(nPos)});
        m_pLastScrollBar = pScrollBar;
        CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
    }
    void OnSetFocus(CWnd* pOldWnd) override
    {
        Record("OnSetFocus", {});
        m_pLastWnd = pOldWnd;
    }
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override
    {
        // -1 stands for a null structure, which is what a WM_CREATE with lParam 0 delivers.
        Record("OnCreate", {lpCreateStruct != nullptr ? lpCreateStruct->cx : -1});
        return m_nCreateAnswer;
    }
    BOOL OnEraseBkgnd(CDC* pDC) override
    {
        Record("OnEraseBkgnd", {});
        m_pLastDC = pDC;
        return TRUE;
    }
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        Record("OnDrawItem", {nIDCtl, lpDrawItemStruct->itemID});
    }
    HGDIOBJ OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override
    {
        Record("OnCtlColor", {nCtlColor});
        m_pLastDC = pDC;
        m_pLastWnd = pWnd;
        // The context and the window may exist only for the duration of this call, so the widget
        // and painter behind them are copied now. m_pLastDC and m_pLastWnd are good for comparing
        // addresses later, not for dereferencing.
        m_ctlColorWidget = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
        m_ctlColorPainter = pDC != nullptr ? pDC->GetPainter() : nullptr;
        return nullptr;
    }
    LRESULT OnPrivate(WPARAM wParam, LPARAM lParam)
    {
        Record("OnPrivate", {static_cast<long long>(wParam), lParam});
        // Differs from the 7 of OnRegistered, so the result tells which of the two handlers
        // answered.
        return 42;
    }
    LRESULT OnRegistered(WPARAM wParam, LPARAM)
    {
        Record("OnRegistered", {static_cast<long long>(wParam)});
        return 7;
    }

    int m_nCreateAnswer = 0;
    QWidget* m_ctlColorWidget = nullptr;
    QPainter* m_ctlColorPainter = nullptr;

private:
    void Record(const char* name, std::initializer_list<long long> args) { m_calls.push_back(Describe(name, args)); }

    DECLARE_MESSAGE_MAP()
};

// OnHScroll, OnSetFocus, OnDrawItem and OnCtlColor are overridden but not listed here. Their
// messages have to be found in a base map and reach the override through the virtual call, which
// several tests below depend on.
BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_ENABLE()
    ON_WM_SHOWWINDOW()
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(kPrivateMessage, &CRecordingWnd::OnPrivate)
    ON_REGISTERED_MESSAGE(g_registeredMessage, &CRecordingWnd::OnRegistered)
END_MESSAGE_MAP()

LPARAM Words(int low, int high)
{
    // Packs two signed numbers as the low and high word. The casts keep the lower 16 bits of each,
    // so Words(-5, 7) gives 0x0007FFFB.
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}

class WndMessagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, "w", 0, 0, 0, 200, 100, nullptr, 0));
        // Drops whatever creation recorded, so a test starts with an empty list.
        m_window.m_calls.clear();
        // Changed only after creation, because by the MFC convention an OnCreate that answers -1
        // refuses the window. From here on, -1 shows that a sent WM_CREATE returns the handler's
        // own answer.
        m_window.m_nCreateAnswer = -1;
    }

    CRecordingWnd m_window;
};

TEST_F(WndMessagesTest, ArgumentsAreCrackedBySignature)
{
    // Coordinates are not all read alike. WM_LBUTTONDOWN sign-extends them, so -5 stays -5, but
    // for WM_MOUSEWHEEL the low word of Words(-1, 2) is 0xFFFF and arrives as 65535. The wheel
    // distance, in the high word of wParam, is signed: 0xFF88 is -120. For WM_KEYDOWN the low word
    // of lParam is the repeat count 3 and the high word 0x1E becomes the flags, 30.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* call;
        LRESULT result;
    } cases[] = {
        {WM_SIZE, 2, Words(640, 480), "OnSize(2,640,480)", 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, Words(-5, 7), "OnLButtonDown(1,-5,7)", 0},
        {WM_MOUSEWHEEL, MAKELONG(MK_SHIFT, static_cast<WORD>(-120)), Words(-1, 2), "OnMouseWheel(4,-120,65535,2)", 1},
        {WM_KEYDOWN, 'A', Words(3, 0x1E), "OnKeyDown(65,3,30)", 0},
        {WM_TIMER, 7, 0, "OnTimer(7)", 0},
        {WM_ENABLE, 1, 0, "OnEnable(1)", 0},
        {WM_SHOWWINDOW, 0, 3, "OnShowWindow(0,3)", 0},
        {WM_CREATE, 0, 0, "OnCreate(-1)", -1},
        {kPrivateMessage, 9, -3, "OnPrivate(9,-3)", 42},
        {0xC123, 5, 0, "OnRegistered(5)", 7},
    };
    for (const auto& testCase : cases) {
        m_window.m_calls.clear();
        EXPECT_EQ(m_window.SendMessage(testCase.message, testCase.wParam, testCase.lParam), testCase.result)
            << testCase.call;
        EXPECT_EQ(m_window.m_calls, std::vector<std::string>{testCase.call});
    }
}

TEST_F(WndMessagesTest, MessagesWithoutHandlerAnswerFalse)
{
    // The second round repeats a lookup that has already missed once; a remembered miss must give
    // the same answers.
    for (int round = 0; round < 2; ++round) {
        // 99 is a marker: OnWndMsg must leave the result untouched when nothing handles the
        // message, while WindowProc turns the same outcome into 0.
        LRESULT result = 99;
        EXPECT_FALSE(m_window.OnWndMsg(WM_USER + 77, 0, 0, &result));
        EXPECT_EQ(result, 99);
        EXPECT_EQ(m_window.WindowProc(WM_USER + 77, 0, 0), 0);
    }
    EXPECT_TRUE(m_window.m_calls.empty());
}

TEST_F(WndMessagesTest, WheelHandlerAnsweringZeroLeavesTheMessageUnhandled)
{
    m_window.m_wheelAnswer = FALSE;
    LRESULT result = 99;
    // The handler has run, yet its zero is not passed on as a result of 0: OnWndMsg reports the
    // message as unhandled and does not write to result.
    EXPECT_FALSE(m_window.OnWndMsg(WM_MOUSEWHEEL, 0, 0, &result));
    EXPECT_EQ(result, 99);
    EXPECT_EQ(m_window.WindowProc(WM_MOUSEWHEEL, 0, 0), 0);
}

TEST_F(WndMessagesTest, BaseMapEntriesReachTheOverride)
{
    test::CTestWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "o", 0, 0, 0, 10, 10, nullptr, 0));
    // wParam carries the other window's widget, and the handler receives the window object bound
    // to it.
    EXPECT_EQ(m_window.SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(other.GetSafeHwnd()), 0), 0);
    EXPECT_EQ(m_window.m_calls, std::vector<std::string>{"OnSetFocus()"}) << "WM_SETFOCUS is in CWnd's own map";
    EXPECT_EQ(m_window.m_pLastWnd, &other);
}

TEST_F(WndMessagesTest, ScrollMessagesSignExtendAndFindTheBar)
{
    QScrollBar barWidget(Qt::Horizontal);
    CScrollBar bar;
    ASSERT_TRUE(bar.Attach(&barWidget));
    // The position travels as 0xFFFE in the high word and has to be sign-extended back to -2.
    // lParam carries the bar's widget, from which the attached CScrollBar is found.
    m_window.SendMessage(WM_HSCROLL, MAKELONG(5, static_cast<WORD>(-2)), reinterpret_cast<LPARAM>(&barWidget));
    EXPECT_EQ(m_window.m_calls, std::vector<std::string>{"OnHScroll(5,-2)"});
    EXPECT_EQ(m_window.m_pLastScrollBar, &bar);
}

TEST_F(WndMessagesTest, PaintContextsAreFoundFromTheirPainter)
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    auto* painter = new QPainter(&image);
    CDC dc(nullptr, painter);
    // The message carries only the painter. The handler must get dc itself, the context that
    // already uses this painter, and not a new one.
    EXPECT_EQ(m_window.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(painter), 0), TRUE);
    EXPECT_EQ(m_window.m_pLastDC, &dc);
}

TEST_F(WndMessagesTest, ControlColourGivesATemporaryContextAndWindow)
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLineEdit control;
    // Neither the control nor the painter has an object of the window layer yet, so both must be
    // made for the call and given up after it.
    AFX_CTLCOLOR record{&control, &painter, CTLCOLOR_EDIT};
    m_window.SendMessage(WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(m_window.m_calls, std::vector<std::string>{"OnCtlColor(1)"});
    EXPECT_EQ(m_window.m_ctlColorWidget, &control) << "a window object stood for the control during the call";
    EXPECT_EQ(m_window.m_ctlColorPainter, &painter);
    EXPECT_EQ(CWnd::FromWidget(&control), nullptr) << "and let go of it afterwards";
    EXPECT_TRUE(painter.isActive()) << "the painter stays its owner's";

    // Now the control has a window object of its own, and the handler must be given that one.
    CWnd bound(&control);
    m_window.SendMessage(WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(m_window.m_pLastWnd, &bound);
    EXPECT_EQ(m_window.WindowProc(WM_CTLCOLOR, 0, 0), 0) << "no record, no handler";
}

TEST_F(WndMessagesTest, OwnerDrawMessagesAnswerOne)
{
    DRAWITEMSTRUCT record{};
    record.itemID = 4;
    // OnDrawItem returns nothing, so the 1 comes from the dispatch and not from the handler.
    EXPECT_EQ(m_window.SendMessage(WM_DRAWITEM, 12, reinterpret_cast<LPARAM>(&record)), 1)
        << "WM_DRAWITEM is in CWnd's own map";
    EXPECT_EQ(m_window.m_calls, std::vector<std::string>{"OnDrawItem(12,4)"});
}

// ---- command routing ----

constexpr UINT kDocumentCommand = 32800;
constexpr UINT kViewCommand = 32801;
constexpr UINT kDisabledCommand = 32802;
// Stands in no message map, so its route ends without a taker.
constexpr UINT kUnhandledCommand = 32803;

// The last stop of the command route. It keeps a reference to the test's log, so the log must
// outlive it. OnDisabled is mapped but should leave no trace in the test, because the update
// handler for the same id switches the command off.
class CTestDocument : public CCmdTarget {
public:
    explicit CTestDocument(std::vector<std::string>& log) : m_log(log) {}
    void OnDocumentCommand() { m_log.push_back("document"); }
    void OnDisabled() { m_log.push_back("disabled"); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

private:
    std::vector<std::string>& m_log;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDocument, CCmdTarget)
    ON_COMMAND(kDocumentCommand, &CTestDocument::OnDocumentCommand)
    ON_COMMAND(kDisabledCommand, &CTestDocument::OnDisabled)
    ON_UPDATE_COMMAND_UI(kDisabledCommand, &CTestDocument::OnUpdateDisabled)
END_MESSAGE_MAP()

// A view routes what it does not handle to its document.
class CTestView : public test::CTestWnd {
public:
    CTestView(std::vector<std::string>& log, CTestDocument& document) : m_log(log), m_document(document) {}
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        // The view's own maps come first, and the document is asked only if nothing there took the
        // command. A command that both handle would therefore stop at the view.
        if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return m_document.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    void OnViewCommand() { m_log.push_back("view"); }

private:
    std::vector<std::string>& m_log;
    CTestDocument& m_document;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestView, CWnd)
    ON_COMMAND(kViewCommand, &CTestView::OnViewCommand)
END_MESSAGE_MAP()

TEST(WndCommandTest, SentCommandsRouteThroughTheViewToTheDocument)
{
    std::vector<std::string> log;
    CTestDocument document(log);
    CTestView view(log, document);
    ASSERT_TRUE(view.CreateEx(0, nullptr, "view", 0, 0, 0, 50, 50, nullptr, 0));

    const struct {
        UINT command;
        LRESULT result;
        std::vector<std::string> log;
    } cases[] = {
        {kDocumentCommand, 1, {"document"}},
        {kViewCommand, 1, {"view"}},
        {kDisabledCommand, 1, {}},  // swallowed: its update handler disabled it
        {kUnhandledCommand, 0, {}},
        {0, 0, {}},
    };
    // A disabled command and an unhandled one both leave the log empty; only the result, 1 against
    // 0, tells them apart. Command 0 counts as unhandled.
    for (const auto& testCase : cases) {
        log.clear();
        EXPECT_EQ(view.SendMessage(WM_COMMAND, testCase.command, 0), testCase.result) << testCase.command;
        EXPECT_EQ(log, testCase.log) << testCase.command;
    }
}

// ---- reflection ----

constexpr int kButtonID = 1200;
constexpr WORD kClicked = 0;
// As a UINT, -551 is 4294966745. The map entry and the NMHDR records use this same constant, so
// they compare equal.
constexpr UINT kSelectionChanged = static_cast<UINT>(-551);

// A control with an entry for its own click. The handler's return value decides the route: TRUE
// ends it here, FALSE lets the owner see the notification as well.
class CReflectingButton : public CWnd {
public:
    explicit CReflectingButton(std::vector<std::string>& log) : m_log(log) { SetKindTag(kKindPushButton); }
    BOOL OnReflectedClick()
    {
        m_log.push_back("control");
        return m_bTakeIt;
    }
    BOOL m_bTakeIt = TRUE;

private:
    std::vector<std::string>& m_log;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CWnd)
    ON_CONTROL_REFLECT_EX(kClicked, &CReflectingButton::OnReflectedClick)
END_MESSAGE_MAP()

class CButtonOwner : public test::CTestWnd {
public:
    explicit CButtonOwner(std::vector<std::string>& log) : m_log(log) {}
    void OnClicked() { m_log.push_back("owner"); }
    void OnSelectionChanged(NMHDR* pNMHDR, LRESULT* pResult)
    {
        m_log.push_back("notify " + std::to_string(pNMHDR->idFrom));
        *pResult = 5;
    }

private:
    std::vector<std::string>& m_log;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CButtonOwner, CWnd)
    ON_CONTROL(kClicked, kButtonID, &CButtonOwner::OnClicked)
    ON_NOTIFY(kSelectionChanged, kButtonID, &CButtonOwner::OnSelectionChanged)
END_MESSAGE_MAP()

class WndReflectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "owner", 0, 0, 0, 100, 100, nullptr, 0));
        // A child of the owner's widget, so Qt deletes it with its parent at the latest; the
        // member only points to it.
        m_buttonWidget = new QWidget(m_owner.GetSafeHwnd());
        SetDlgCtrlID(m_buttonWidget, ControlID{kButtonID, kKindPushButton});
        ASSERT_TRUE(m_button.Attach(m_buttonWidget));
    }

    LRESULT SendClick(QWidget* from)
    {
        // The low word of wParam is the control's id, the high word the notification code, and
        // lParam the sending widget. The sender is a parameter so that a test can claim the
        // button's id from another widget.
        return m_owner.SendMessage(WM_COMMAND, MAKELONG(kButtonID, kClicked), reinterpret_cast<LPARAM>(from));
    }

    // Declared first because both windows below bind references to it as they are constructed; it
    // is also destroyed after them.
    std::vector<std::string> m_log;
    CButtonOwner m_owner{m_log};
    CReflectingButton m_button{m_log};
    QWidget* m_buttonWidget = nullptr;
};

TEST_F(WndReflectionTest, ControlSeesItsNotificationFirst)
{
    EXPECT_EQ(SendClick(m_buttonWidget), 1);
    EXPECT_EQ(m_log, std::vector<std::string>{"control"}) << "a reflected notification never reaches the owner";

    m_log.clear();
    // Now the control declines. It is still asked first, and the owner follows; the result is 1
    // either way, so only the log shows who was called.
    m_button.m_bTakeIt = FALSE;
    EXPECT_EQ(SendClick(m_buttonWidget), 1);
    EXPECT_EQ(m_log, (std::vector<std::string>{"control", "owner"}));
}

TEST_F(WndReflectionTest, NotificationFromAWidgetWithoutWindowObjectIsNotRouted)
{
    QWidget stranger(m_owner.GetSafeHwnd());
    // Id and code are those of the owner's ON_CONTROL entry. What stops the route is the sender,
    // which leads to no window object.
    EXPECT_EQ(SendClick(&stranger), 0);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(WndReflectionTest, NotifyMessagesReachTheOwnerByTheSendersId)
{
    // idFrom is 0, so the owner's entry for 1200 is matched through the id that the sending widget
    // carries. The header is handed on unchanged, which is why the log says 0, and the 5 is what
    // the handler stored in *pResult.
    NMHDR header{m_buttonWidget, 0, kSelectionChanged};
    EXPECT_EQ(m_owner.SendMessage(WM_NOTIFY, kButtonID, reinterpret_cast<LPARAM>(&header)), 5);
    EXPECT_EQ(m_log, std::vector<std::string>{"notify 0"});

    m_log.clear();
    // The reverse case: idFrom and wParam both name the button, but without a sending widget the
    // message is not routed. A null header gives 0 as well.
    NMHDR anonymous{nullptr, kButtonID, kSelectionChanged};
    EXPECT_EQ(m_owner.SendMessage(WM_NOTIFY, kButtonID, reinterpret_cast<LPARAM>(&anonymous)), 0);
    EXPECT_EQ(m_owner.SendMessage(WM_NOTIFY, kButtonID, 0), 0);
    EXPECT_TRUE(m_log.empty());
}

// ---- Qt events ----

// A line edit whose key handler either takes the key or leaves it to Qt,
// and may send a scroll message on the way.
class CKeyEdit : public test::CTestEdit {
public:
    void OnKeyDown(UINT nChar, UINT, UINT) override
    {
        m_keys.push_back(nChar);
        // Three ways through: send a scroll message to the edit itself, call Default to leave the
        // key to Qt, or do nothing, which counts as having handled the key. In the scroll branch
        // Default is not called here, so the fate of the key depends on what the scroll handler
        // does.
        if (m_scrollBarWidget != nullptr || m_sendScrollWithoutBar)
            SendMessage(WM_HSCROLL, 1, reinterpret_cast<LPARAM>(m_scrollBarWidget));
        else if (!m_bTakeKeys)
            Default();
    }

    std::vector<UINT> m_keys;
    bool m_bTakeKeys = true;
    bool m_sendScrollWithoutBar = false;
    QWidget* m_scrollBarWidget = nullptr;
};

class WndEventTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, "top", 0, 0, 0, 100, 100, nullptr, 0));
        ASSERT_TRUE(m_edit.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 80, 20), &m_top, 7));
        // Key presses have to be asked for; TypeA sends exactly this type.
        m_edit.InstallMessageFilter({QEvent::KeyPress});
        m_lineEdit = qobject_cast<QLineEdit*>(m_edit.GetSafeHwnd());
        ASSERT_NE(m_lineEdit, nullptr);
    }
    // Lets events queued by the test run while the windows still exist, since the fixture's
    // members are destroyed only after TearDown.
    void TearDown() override { QCoreApplication::processEvents(); }

    void TypeA()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // sendEvent delivers before it returns and does not take ownership, so the event can live
        // on the stack and the tests can check the effect at once.
        QApplication::sendEvent(m_lineEdit, &press);
    }

    test::CTestWnd m_top;
    CKeyEdit m_edit;
    QLineEdit* m_lineEdit = nullptr;
};

TEST_F(WndEventTest, HandledKeysNeverReachTheWidget)
{
    TypeA();
    EXPECT_EQ(m_edit.m_keys, std::vector<UINT>{0x41});
    EXPECT_EQ(m_lineEdit->text(), QString());
}

TEST_F(WndEventTest, DefaultLeavesTheKeyToQt)
{
    // The handler still sees the key first; the character then appears because Default hands the
    // event back to the line edit.
    m_edit.m_bTakeKeys = false;
    TypeA();
    EXPECT_EQ(m_edit.m_keys, std::vector<UINT>{0x41});
    EXPECT_EQ(m_lineEdit->text(), QStringLiteral("a"));
}

TEST_F(WndEventTest, ScrollMessageWithABarKeepsTheEventHandled)
{
    QScrollBar barWidget(Qt::Horizontal);
    CScrollBar bar;
    ASSERT_TRUE(bar.Attach(&barWidget));
    m_edit.m_scrollBarWidget = &barWidget;
    TypeA();
    EXPECT_EQ(m_lineEdit->text(), QString());

    // With the pointer null, the flag alone keeps the handler in the scroll branch, and the
    // message goes out with lParam 0. The text was empty until now, so the single "a" comes from
    // this second key press.
    m_edit.m_scrollBarWidget = nullptr;
    m_edit.m_sendScrollWithoutBar = true;
    TypeA();
    EXPECT_EQ(m_lineEdit->text(), QStringLiteral("a")) << "without a bar the scroll handler leaves the event to Qt";
}

TEST_F(WndEventTest, MouseButtonsReachTheirHandlers)
{
    CRecordingWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "w", 0, 0, 0, 100, 100, nullptr, 0));
    window.m_calls.clear();
    window.InstallMessageFilter({QEvent::MouseButtonPress});
    // Overlaps with the set installed above; one press must still give one handler call.
    window.InstallMessageFilter({QEvent::MouseButtonPress, QEvent::Resize});
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 34), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(window.GetSafeHwnd(), &press);
    // The flags are MK_LBUTTON, 1, and MK_SHIFT, 4, which add up to 5. The point is the widget
    // position of the event.
    EXPECT_EQ(window.m_calls, std::vector<std::string>{"OnLButtonDown(5,12,34)"});
    EXPECT_TRUE(press.isAccepted());
}

// ---- posting, modal flags, descendants ----

TEST(WndPostTest, PostMessageHandsTheCommandToTheActions)
{
    // Has to exist before PostMessage is called, since it receives commands only while it lives.
    test::CRecordingCommandActions actions;
    CWnd window;
    // The window has no widget, and posting works all the same. Only the command id in wParam is
    // recorded; the 99 in lParam is not.
    EXPECT_TRUE(window.PostMessage(WM_COMMAND, 32771, 99));
    EXPECT_EQ(actions.m_posted, std::vector<UINT>{32771});
}

TEST(WndPostTest, EndModalLoopPostsCommandZeroOnlyWhileTheLoopRuns)
{
    test::CRecordingCommandActions actions;
    CWnd window;
    EXPECT_FALSE(window.ContinueModal());
    // No loop is running: the result is stored all the same, but the answer is 0 and nothing is
    // posted.
    EXPECT_EQ(window.EndModalLoop(3), 0);
    EXPECT_EQ(window.GetModalResult(), 3);
    EXPECT_TRUE(actions.m_posted.empty());

    // 0x10 is the bit that ContinueModal tests. 0x4 is set beside it to show that EndModalLoop
    // clears the one bit and keeps the rest: 0x14 becomes 0x4.
    window.SetModalFlags(0x10 | 0x4);
    EXPECT_TRUE(window.ContinueModal());
    EXPECT_EQ(window.EndModalLoop(2), TRUE);
    EXPECT_EQ(window.GetModalResult(), 2);
    EXPECT_EQ(window.GetModalFlags(), 0x4u);
    EXPECT_FALSE(window.ContinueModal());
    EXPECT_EQ(actions.m_posted, std::vector<UINT>{0});
}

// Writes its name to the shared log when the private message arrives, so the log shows which
// windows were reached and in what order.
class CLoggingWnd : public test::CTestWnd {
public:
    CLoggingWnd(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    LRESULT OnPrivate(WPARAM, LPARAM)
    {
        m_log.push_back(m_name);
        return 0;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoggingWnd, CWnd)
    ON_MESSAGE(kPrivateMessage, &CLoggingWnd::OnPrivate)
END_MESSAGE_MAP()

TEST(WndDescendantsTest, MessagesGoToChildrenInIdOrder)
{
    std::vector<std::string> log;
    CLoggingWnd parent(log, "parent");
    CLoggingWnd high(log, "child 5");
    CLoggingWnd low(log, "child 3");
    CLoggingWnd grandChild(log, "grandchild 1");
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", 0, 0, 0, 100, 100, nullptr, 0));
    // Created before the child with id 3, so creation order and id order differ and the log can
    // only follow the ids.
    ASSERT_TRUE(high.Create(nullptr, nullptr, 0, CRect(0, 0, 50, 50), &parent, 5));
    ASSERT_TRUE(low.Create(nullptr, nullptr, 0, CRect(0, 0, 50, 50), &parent, 3));
    ASSERT_TRUE(grandChild.Create(nullptr, nullptr, 0, CRect(0, 0, 10, 10), &high, 1));

    // The sending window is not among the receivers. TRUE goes on below the direct children, so
    // the grandchild appears after its parent; FALSE stops at the children.
    parent.SendMessageToDescendants(kPrivateMessage, 0, 0, TRUE);
    EXPECT_EQ(log, (std::vector<std::string>{"child 3", "child 5", "grandchild 1"}));
    log.clear();
    parent.SendMessageToDescendants(kPrivateMessage, 0, 0, FALSE);
    EXPECT_EQ(log, (std::vector<std::string>{"child 3", "child 5"}));
}

class CPreTranslatingWnd : public test::CTestWnd {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Counts declined messages too, so a test can tell a window that let a message pass from
        // one that was never asked.
        ++m_seen;
        return pMsg->message == WM_KEYDOWN;
    }
    int m_seen = 0;
};

TEST(WndPreTranslateTest, WalkStopsAtTheFirstTakerOrTheTop)
{
    CPreTranslatingWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", 0, 0, 0, 100, 100, nullptr, 0));
    test::CTestEdit edit;
    ASSERT_TRUE(edit.Create(nullptr, nullptr, 0, CRect(0, 0, 10, 10), &top, 4));

    // Addressed to the edit, so a taker further up is reached only if the walk climbs from there
    // to the window named as its end, which is still asked itself.
    MSG keyDown{edit.GetSafeHwnd(), WM_KEYDOWN, 0, 0};
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(top.GetSafeHwnd(), &keyDown));
    MSG other{edit.GetSafeHwnd(), WM_CHAR, 0, 0};
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(top.GetSafeHwnd(), &other));
    // Here the edit is the end of the walk, so the top window is not asked: three walks leave its
    // count at 2.
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(edit.GetSafeHwnd(), &keyDown)) << "top ends the walk";
    EXPECT_EQ(top.m_seen, 2);
    EXPECT_EQ(CWnd::GetCurrentMessage(), nullptr);
}

} // namespace
} // namespace ov
