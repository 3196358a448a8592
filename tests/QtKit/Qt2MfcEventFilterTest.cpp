/*
 * Feeds Qt events to the translator and compares the resulting window handler calls, with their
 * exact arguments and order, to expected lists. The fixture connects a recording window, a
 * counting widget and a counting command registry, so a test can see what the window got, what Qt
 * went on with and whether commands were refreshed. Handlers count as having handled an event
 * unless their name is in the window's default set. Characters and cursor updates travel as posted
 * events, so tests must flush the queue before they expect those calls.
 */
#include "QtKit/Qt2MfcEventFilter.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "QtKit/InputEvents.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QWidget>

#include <set>
#include <string>
#include <vector>

namespace ov {
namespace {

// Stand-ins for the window objects the handlers receive: the translator only
// passes these pointers on.
int g_selfStorage = 0;
int g_frameStorage = 0;
CWnd* const kSelf = reinterpret_cast<CWnd*>(&g_selfStorage);
CWnd* const kFrame = reinterpret_cast<CWnd*>(&g_frameStorage);

// One recorded handler call. The arguments are widened to long long so that flags, coordinates and
// signed wheel deltas fit one list and compare by value.
struct Call {
    std::string handler;
    std::vector<long long> args;
    bool operator==(const Call& other) const { return handler == other.handler && args == other.args; }
};

// Lets a failed comparison print the calls. Arguments come out in hex, so a negative delta such as
// -240 shows as a long two's complement number.
std::ostream& operator<<(std::ostream& out, const Call& call)
{
    out << call.handler << "(";
    for (long long arg : call.args)
        out << std::hex << "0x" << arg << " ";
    return out << ")";
}

// Turns a window pointer into a stable number for expected lists: 1 is the window itself, 2 its
// parent frame, 0 anything else, null included.
long long Pointer(CWnd* window)
{
    return window == kSelf ? 1 : window == kFrame ? 2 : 0;
}

// A window object as the translator sees it: records every handler call, and
// the handlers named in m_defaults leave their event to Qt (CWnd::Default).
class CTestWindow : public IWndEventHandlers {
public:
    std::vector<Call> m_calls;
    // Handler names must match the strings passed to Record exactly; a name that matches none has
    // no effect.
    std::set<std::string> m_defaults;
    // Not owned. It must point to the live translator before a handler listed in m_defaults runs,
    // because Record calls through it.
    IWndEventTranslator* m_translator = nullptr;

    CWnd* GetHandlerWnd() override { return kSelf; }
    CWnd* GetHandlerParentFrame() override { return kFrame; }

    int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message) override
    {
        Record("OnMouseActivate", {Pointer(topLevel), hitTest, message});
        return 0;
    }
    void OnLButtonDown(UINT flags, CPoint point) override { Record("OnLButtonDown", {flags, point.x, point.y}); }
    void OnLButtonUp(UINT flags, CPoint point) override { Record("OnLButtonUp", {flags, point.x, point.y}); }
    void OnLButtonDblClk(UINT flags, CPoint point) override { Record("OnLButtonDblClk", {flags, point.x, point.y}); }
    void OnRButtonDown(UINT flags, CPoint point) override { Record("OnRButtonDown", {flags, point.x, point.y}); }
    void OnRButtonUp(UINT flags, CPoint point) override { Record("OnRButtonUp", {flags, point.x, point.y}); }
    void OnRButtonDblClk(UINT flags, CPoint point) override { Record("OnRButtonDblClk", {flags, point.x, point.y}); }
    void OnMButtonDown(UINT flags, CPoint point) override { Record("OnMButtonDown", {flags, point.x, point.y}); }
    void OnMButtonUp(UINT flags, CPoint point) override { Record("OnMButtonUp", {flags, point.x, point.y}); }
    void OnMButtonDblClk(UINT flags, CPoint point) override { Record("OnMButtonDblClk", {flags, point.x, point.y}); }
    void OnMouseMove(UINT flags, CPoint point) override { Record("OnMouseMove", {flags, point.x, point.y}); }
    void OnMouseLeave() override { Record("OnMouseLeave", {}); }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override
    {
        Record("OnMouseWheel", {flags, delta, screenPoint.x, screenPoint.y});
        return 0;
    }
    void OnContextMenu(CWnd* window, CPoint screenPoint) override
    {
        Record("OnContextMenu", {Pointer(window), screenPoint.x, screenPoint.y});
    }
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override
    {
        Record("OnSetCursor", {Pointer(window), hitTest, message});
        return FALSE;
    }
    void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags) override
    {
        Record("OnKeyDown", {virtualKey, repeatCount, flags});
    }
    void OnKeyUp(UINT virtualKey, UINT repeatCount, UINT flags) override
    {
        Record("OnKeyUp", {virtualKey, repeatCount, flags});
    }
    void OnChar(UINT codePoint, UINT repeatCount, UINT flags) override
    {
        Record("OnChar", {codePoint, repeatCount, flags});
    }
    void OnMove(int x, int y) override { Record("OnMove", {x, y}); }
    void OnSize(UINT type, int width, int height) override { Record("OnSize", {type, width, height}); }
    void OnShowWindow(BOOL show, UINT status) override { Record("OnShowWindow", {show, status}); }
    void OnClose() override { Record("OnClose", {}); }

private:
    // Stores the call first and only then clears the handled flag, so a call left to Qt is still
    // in the list. The flag is cleared while the handler is running, which is when the translator
    // expects the answer for the current event.
    void Record(const char* handler, std::vector<long long> args)
    {
        m_calls.push_back({handler, std::move(args)});
        if (m_defaults.count(handler) != 0)
            m_translator->SetHandled(FALSE);
    }
};

// The widget's own Qt handling, to see which events Qt went on with.
class CountingWidget : public QWidget {
public:
    // Stays at 0 for events the translator stops, since a filtered event never reaches the
    // widget's own handlers.
    int m_presses = 0;
    int m_keyPresses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++m_presses;
        event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        ++m_keyPresses;
        event->accept();
    }
};

// Counts the command-state refreshes the translator asks for.
class CountingActions : public ICommandActions {
public:
    QAction* FindAction(UINT) override { return nullptr; }
    void PostCommand(UINT) override {}
    void UpdateAllActions() override { ++m_updates; }
    int m_updates = 0;
};

// The accessor is a plain function without a context argument, so it reaches the current fixture's
// registry through this global.
CountingActions* g_actions = nullptr;

ICommandActions* CountingActionsAccessor()
{
    return g_actions;
}

// Numbers of QEvent::Type. The last two lie above QEvent::User (1000), in the range Qt leaves to
// applications.
const std::vector<int> kAllTypes = {2, 3, 4, 5, 6, 7, 11, 13, 14, 17, 18, 19, 31, 82, 83, 1001, 1002};

// Each test gets its own window, widget and translator, while the command accessor and the main
// window are global state that TearDown must put back.
class Qt2MfcEventFilterTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_translator = AfxCreateEventTranslator(&m_window, &m_widget);
        // The window needs the translator to hand events back to Qt, and the translator needs the
        // window to be created, so this link is made afterwards.
        m_window.m_translator = m_translator;
        m_translator->AddEventTypes(kAllTypes);
        g_actions = &m_actions;
        // The program's registry stands behind the accessor otherwise; the
        // tests of this program do not use it after this fixture.
        AfxSetCommandActionsAccessor(&CountingActionsAccessor);
    }

    void TearDown() override
    {
        // Tests that release the translator themselves set the pointer to null, which keeps it
        // from being released twice.
        if (m_translator != nullptr)
            m_translator->Release();
        // Carries out pending deferred deletions now, while the window and the widget, which are
        // members of the fixture, still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The accessor is removed before the pointer it returns is cleared.
        AfxSetCommandActionsAccessor(nullptr);
        g_actions = nullptr;
        AfxGetModuleState()->m_pMainWnd = nullptr;
    }

    // Delivers the event to the widget through Qt (the widget's own handling
    // runs when the translator lets it).
    bool Send(QEvent& event) { return QCoreApplication::sendEvent(&m_widget, &event); }
    // The translator's own answer: true stops Qt.
    bool Filter(QEvent& event)
    {
        // Calls the filter directly, so the widget's handlers do not run and the accept flag is
        // seen just as the translator left it.
        return static_cast<Qt2MfcEventFilter*>(m_translator)->eventFilter(&m_widget, &event);
    }

    // The frame is only an address and must not be dereferenced; it serves to make the main window
    // pointer non-null.
    void SetMainWindow() { AfxGetModuleState()->m_pMainWnd = kFrame; }

    CTestWindow m_window;
    CountingWidget m_widget;
    IWndEventTranslator* m_translator = nullptr;
    CountingActions m_actions;
};

// The local point (5, 7) and the global point (105, 207) differ so that an expected list shows
// which of them a handler got. Button handlers get the local one, wheel and context menu handlers
// the global one.
QMouseEvent Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return QMouseEvent(type, QPointF(5, 7), QPointF(105, 207), button, held, modifiers);
}

TEST_F(Qt2MfcEventFilterTest, ShiftLeftPressCallsActivateThenLeftButtonDownWithFlags)
{
    QMouseEvent press = Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    // Qt creates the event accepted, so it is ignored first; otherwise the accept check below
    // would pass without the translator doing anything.
    press.ignore();
    EXPECT_TRUE(Send(press)) << "handled: Qt stops";
    const std::vector<Call> expected = {{"OnMouseActivate", {2, 0, 0}},
                                        {"OnLButtonDown", {MK_LBUTTON | MK_SHIFT, 5, 7}}};
    EXPECT_EQ(m_window.m_calls, expected);
    EXPECT_TRUE(press.isAccepted());
    EXPECT_EQ(m_widget.m_presses, 0);
}

TEST_F(Qt2MfcEventFilterTest, PressReachesTheHandlerOfItsButtonWithTheHeldButtonsAndModifiers)
{
    // The flags come from the held buttons and the modifiers together: middle and left held with
    // Meta give MK_MBUTTON | MK_LBUTTON | MK_META. Alt, the keypad modifier and the extra buttons
    // add no bit. A press of an extra button still calls OnMouseActivate and is consumed, but no
    // button handler follows.
    const struct {
        Qt::MouseButton button;
        Qt::MouseButtons held;
        Qt::KeyboardModifiers modifiers;
        const char* handler; // none for buttons without handler
        long long flags;
    } cases[] = {
        {Qt::RightButton, Qt::RightButton, Qt::ControlModifier, "OnRButtonDown", MK_RBUTTON | MK_CONTROL},
        {Qt::MiddleButton, Qt::MiddleButton | Qt::LeftButton, Qt::MetaModifier, "OnMButtonDown",
         MK_MBUTTON | MK_LBUTTON | MK_META},
        {Qt::LeftButton, Qt::LeftButton, Qt::AltModifier | Qt::KeypadModifier, "OnLButtonDown", MK_LBUTTON},
        {Qt::LeftButton, Qt::LeftButton | Qt::XButton1, Qt::ShiftModifier | Qt::ControlModifier, "OnLButtonDown",
         MK_LBUTTON | MK_SHIFT | MK_CONTROL},
        {Qt::XButton1, Qt::XButton1, Qt::NoModifier, nullptr, 0},
        {Qt::XButton2, Qt::XButton2, Qt::NoModifier, nullptr, 0},
    };
    for (const auto& c : cases) {
        // The window keeps recording across the loop, so each case must start from an empty list.
        m_window.m_calls.clear();
        QMouseEvent press = Mouse(QEvent::MouseButtonPress, c.button, c.held, c.modifiers);
        press.ignore();
        EXPECT_TRUE(Send(press));
        EXPECT_TRUE(press.isAccepted()) << "the accept flag follows the handled flag";
        std::vector<Call> expected = {{"OnMouseActivate", {2, 0, 0}}};
        if (c.handler != nullptr)
            expected.push_back({c.handler, {c.flags, 5, 7}});
        EXPECT_EQ(m_window.m_calls, expected) << c.button;
    }
}

TEST_F(Qt2MfcEventFilterTest, HandlerThatCallsDefaultLetsTheWidgetSeeTheEvent)
{
    // Only the button handler declines the event here; OnMouseActivate, which comes before it, is
    // still recorded, giving the two calls expected below.
    m_window.m_defaults = {"OnLButtonDown"};
    QMouseEvent press = Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    Send(press);
    EXPECT_EQ(m_widget.m_presses, 1);
    ASSERT_EQ(m_window.m_calls.size(), 2u);
    // A second press goes to the filter alone, to check its return value and that it clears the
    // accept flag a new event starts with.
    QMouseEvent unhandled = Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(Filter(unhandled));
    EXPECT_FALSE(unhandled.isAccepted());

    m_window.m_defaults.clear();
    QMouseEvent again = Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    Send(again);
    // The count is still 1 from the first press, so the third press was stopped although the
    // earlier ones were left to Qt.
    EXPECT_EQ(m_widget.m_presses, 1) << "the handled flag is set again for each event";
}

TEST_F(Qt2MfcEventFilterTest, ReleaseAndDoubleClickReachTheirHandlers)
{
    // The released button picks the handler, while the flags show what is still held: left
    // released with right down gives OnLButtonUp with MK_RBUTTON.
    QMouseEvent release = Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton);
    release.ignore();
    EXPECT_TRUE(Send(release));
    EXPECT_TRUE(release.isAccepted());
    QMouseEvent releaseMiddle = Mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton);
    Send(releaseMiddle);

    m_window.m_defaults = {"OnRButtonDblClk"};
    QMouseEvent doubleClick = Mouse(QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton);
    doubleClick.ignore();
    EXPECT_FALSE(Filter(doubleClick)) << "Default lets Qt go on";
    EXPECT_FALSE(doubleClick.isAccepted()) << "a double click's accept flag is left alone";

    // No OnMouseActivate appears for releases or double clicks, unlike for presses.
    const std::vector<Call> expected = {{"OnLButtonUp", {MK_RBUTTON, 5, 7}},
                                        {"OnMButtonUp", {0, 5, 7}},
                                        {"OnRButtonDblClk", {MK_RBUTTON, 5, 7}}};
    EXPECT_EQ(m_window.m_calls, expected);
}

TEST_F(Qt2MfcEventFilterTest, MoveIsFollowedBySetCursorAfterTheQueuedEvents)
{
    QMouseEvent move = Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    // Only the move handler has run at this point; the cursor update waits in the widget's queue.
    EXPECT_TRUE(Send(move));
    const std::vector<Call> moved = {{"OnMouseMove", {MK_LBUTTON, 5, 7}}};
    EXPECT_EQ(m_window.m_calls, moved);
    // Delivers the posted cursor event, which arrives as OnSetCursor with the window itself (1),
    // HTCLIENT and 0.
    QCoreApplication::sendPostedEvents(&m_widget);
    const std::vector<Call> expected = {{"OnMouseMove", {MK_LBUTTON, 5, 7}}, {"OnSetCursor", {1, HTCLIENT, 0}}};
    EXPECT_EQ(m_window.m_calls, expected);
}

TEST_F(Qt2MfcEventFilterTest, KeyPressGivesKeyDownThenItsCharacters)
{
    // The count of 3 reaches OnKeyDown as its repeat count, while the character that follows
    // reports 0.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), false, 3);
    key.ignore();
    EXPECT_TRUE(Send(key));
    EXPECT_TRUE(key.isAccepted());
    // A key event without a key code but with text: OnKeyDown gets virtual key 0, and the text,
    // two UTF-16 units in the QString, becomes a single OnChar.
    QKeyEvent emoji(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xF0\x9F\x8E\xB5"));
    Send(emoji);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_BraceLeft, Qt::NoModifier);
    Send(release);
    // The characters were posted, not sent, so both come after the key-up that was sent later than
    // their key presses.
    QCoreApplication::sendPostedEvents(&m_widget);
    const std::vector<Call> expected = {
        {"OnKeyDown", {0x41, 3, 0}}, {"OnKeyDown", {0, 1, 0}}, {"OnKeyUp", {0xDB, 1, 0}},
        {"OnChar", {'A', 0, 0}},     {"OnChar", {0x1F3B5, 0, 0}}, // one call for the full code point
    };
    EXPECT_EQ(m_window.m_calls, expected);
}

TEST_F(Qt2MfcEventFilterTest, KeyLeftToQtIsUnacceptedAndItsCharacterStillComes)
{
    m_window.m_defaults = {"OnKeyDown"};
    // Declining OnKeyDown lets Qt go on but does not cancel the character.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_FALSE(Filter(key));
    EXPECT_FALSE(key.isAccepted());
    QKeyEvent delivered(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Send(delivered);
    EXPECT_EQ(m_widget.m_keyPresses, 1) << "Qt's own key handling of the widget ran";
    // Both events, the filtered and the delivered one, have queued a character by now, so two
    // OnChar calls follow the two key-downs.
    QCoreApplication::sendPostedEvents(&m_widget);
    const std::vector<Call> expected = {{"OnKeyDown", {0x0D, 1, 0}}, {"OnKeyDown", {0x0D, 1, 0}},
                                        {"OnChar", {'\r', 0, 0}}, {"OnChar", {'\r', 0, 0}}};
    EXPECT_EQ(m_window.m_calls, expected);
}

TEST_F(Qt2MfcEventFilterTest, VirtualKeysComeFromTheKeyMap)
{
    // The keypad's Enter gives the same virtual key as Return in the test above.
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Enter), 0x0Du);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_BracketLeft), 0u);
    EXPECT_EQ(VirtualKeyFromQtKey(0x02000000), 0u);
    // Codes without a mapping, a negative one included, give 0.
    EXPECT_EQ(VirtualKeyFromQtKey(-1), 0u);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_F15), 0x7Eu);
}

TEST_F(Qt2MfcEventFilterTest, WheelWithBothComponentsCallsHorizontalFirst)
{
    // An angle delta of (30, -240) is split in two calls: first 30 with MK_HWHEEL added, then -240
    // without it. Both carry the same held button, modifier and global position.
    QWheelEvent wheel(QPointF(5, 7), QPointF(105, 207), QPoint(), QPoint(30, -240), Qt::MiddleButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    EXPECT_TRUE(Send(wheel));
    // With a horizontal part of 0 only the vertical call is made.
    QWheelEvent vertical(QPointF(5, 7), QPointF(105, 207), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    Send(vertical);
    const std::vector<Call> expected = {{"OnMouseWheel", {MK_MBUTTON | MK_CONTROL | MK_HWHEEL, 30, 105, 207}},
                                        {"OnMouseWheel", {MK_MBUTTON | MK_CONTROL, -240, 105, 207}},
                                        {"OnMouseWheel", {0, 120, 105, 207}}};
    EXPECT_EQ(m_window.m_calls, expected);
}

TEST_F(Qt2MfcEventFilterTest, CloseIsRefusedUnlessTheHandlerLeavesItToQt)
{
    // A close event starts accepted. The filter consumes it and clears the flag, which tells Qt
    // that the close was refused.
    QCloseEvent kept;
    EXPECT_TRUE(Filter(kept));
    EXPECT_FALSE(kept.isAccepted()) << "the window handled the close itself";

    m_window.m_defaults = {"OnClose"};
    QCloseEvent closed;
    // Ignored first, to show that the translator itself sets the accept flag when the handler
    // leaves the close to Qt.
    closed.ignore();
    EXPECT_FALSE(Filter(closed));
    EXPECT_TRUE(closed.isAccepted());
}

TEST_F(Qt2MfcEventFilterTest, WindowEventsReachTheirHandlers)
{
    // The handlers get the new position and size; the old values passed to the Qt events do not
    // appear in the calls.
    QMoveEvent move(QPoint(3, 4), QPoint(0, 0));
    QResizeEvent resize(QSize(30, 40), QSize(1, 1));
    QShowEvent show;
    QHideEvent hide;
    QEvent leave(QEvent::Leave);
    // The context menu handler gets the global point, (105, 207), and the window itself as its
    // source.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 7), QPoint(105, 207));
    // Move to context menu are sent in the order of the expected list, since the comparison
    // depends on order.
    for (QEvent* event : std::vector<QEvent*>{&move, &resize, &show, &hide, &leave, &menu})
        EXPECT_TRUE(Send(*event)) << event->type();
    const std::vector<Call> expected = {{"OnMove", {3, 4}},           {"OnSize", {0, 30, 40}},
                                        {"OnShowWindow", {TRUE, 0}},  {"OnShowWindow", {FALSE, 0}},
                                        {"OnMouseLeave", {}},         {"OnContextMenu", {1, 105, 207}}};
    EXPECT_EQ(m_window.m_calls, expected);
}

TEST_F(Qt2MfcEventFilterTest, CommittedInputBecomesCharactersAndEmptyInputIsConsumed)
{
    // Without a commit string the event is still stopped, but no character is queued.
    QInputMethodEvent empty;
    EXPECT_TRUE(Send(empty));
    QInputMethodEvent committed;
    // One code point gives one OnChar, here 0xE9, delivered only by the flush below.
    committed.setCommitString(QString::fromUtf8("é"));
    EXPECT_TRUE(Send(committed));
    QCoreApplication::sendPostedEvents(&m_widget);
    const std::vector<Call> expected = {{"OnChar", {0xE9, 0, 0}}};
    EXPECT_EQ(m_window.m_calls, expected);
}

TEST_F(Qt2MfcEventFilterTest, CommandsAreRefreshedAfterInputOnlyWhenAMainWindowExists)
{
    // The same press is sent again in the loop below, so the missing main window is the only
    // difference between no refresh and one.
    QMouseEvent press = Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    Send(press);
    EXPECT_EQ(m_actions.m_updates, 0) << "no main window";

    SetMainWindow();
    QMouseEvent release = Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    QMouseEvent doubleClick = Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    QKeyEvent keyDown(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QKeyEvent keyUp(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QWheelEvent wheel(QPointF(), QPointF(), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QShowEvent show;
    QHideEvent hide;
    QCloseEvent close;
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint());
    QInputMethodEvent input;
    OVQtCharEvent chars(QStringLiteral("x"));
    const std::vector<QEvent*> refreshing = {&press, &release, &doubleClick, &keyDown, &keyUp, &wheel,
                                             &show,  &hide,    &close,       &menu,    &input, &chars};
    for (QEvent* event : refreshing) {
        // Measures each event on its own, so a failure names the type that refreshed too often or
        // not at all.
        const int before = m_actions.m_updates;
        Send(*event);
        EXPECT_EQ(m_actions.m_updates, before + 1) << event->type();
    }

    // These events are translated too but must leave the refresh count alone, even with a main
    // window present.
    QMouseEvent move = Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QMoveEvent moved(QPoint(1, 1), QPoint());
    QResizeEvent resized(QSize(2, 2), QSize());
    OVQtSetCursorEvent cursor(QPoint(1, 1));
    const int before = m_actions.m_updates;
    for (QEvent* event : std::vector<QEvent*>{&move, &leave, &moved, &resized, &cursor})
        Send(*event);
    EXPECT_EQ(m_actions.m_updates, before);
    // The move above posted a cursor event; it is delivered here, after the count has been
    // compared.
    QCoreApplication::sendPostedEvents(&m_widget);
}

TEST_F(Qt2MfcEventFilterTest, UnsubscribedAndUnknownTypesPassUntouched)
{
    // The fixture's translator listens to every type in kAllTypes, so it is replaced by one with a
    // narrow subscription.
    m_translator->Release();
    m_translator = AfxCreateEventTranslator(&m_window, &m_widget);
    m_window.m_translator = m_translator;
    // MouseButtonPress is given twice but counts once, which leaves the two types expected below.
    m_translator->AddEventTypes({QEvent::MouseButtonPress, QEvent::FocusIn, QEvent::MouseButtonPress});
    EXPECT_EQ(static_cast<Qt2MfcEventFilter*>(m_translator)->GetEventTypes().size(), 2u);

    // With a main window set, a refresh count of 0 shows that the events were passed over, not
    // that refreshing was off.
    SetMainWindow();
    // Three ways to pass through: a translated type that is not subscribed, a subscribed type that
    // has no handler, and a type that is neither.
    QMouseEvent release = Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    QFocusEvent focus(QEvent::FocusIn);
    QEvent task(static_cast<QEvent::Type>(1000));
    for (QEvent* event : std::vector<QEvent*>{&release, &focus, &task})
        EXPECT_FALSE(static_cast<Qt2MfcEventFilter*>(m_translator)->eventFilter(&m_widget, event));
    EXPECT_TRUE(m_window.m_calls.empty());
    EXPECT_EQ(m_actions.m_updates, 0);
}

TEST_F(Qt2MfcEventFilterTest, AfterReleaseEventsAlreadyQueuedPassUntouched)
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    // The key-down is handled at once, but its character is left in the widget's queue when the
    // translator is released.
    Send(key);
    m_translator->Release();
    // Keeps TearDown from releasing the translator a second time.
    m_translator = nullptr;
    // The queued character is delivered now, yet no OnChar is recorded because the translator no
    // longer reacts.
    QCoreApplication::sendPostedEvents(&m_widget);
    QMouseEvent press = Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    Send(press);
    const std::vector<Call> expected = {{"OnKeyDown", {0x42, 1, 0}}};
    EXPECT_EQ(m_window.m_calls, expected);
    // The later press goes straight to the widget, without any call to the window.
    EXPECT_EQ(m_widget.m_presses, 1);
}

} // namespace
} // namespace ov
