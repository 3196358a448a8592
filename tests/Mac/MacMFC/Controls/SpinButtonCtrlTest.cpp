/*
 * Checks the spin control on two kinds of widget: a plain QSpinBox and the kit's OVQtSpinBox,
 * which can count backwards. The fixture puts a kit spin box with its buddy edit on a form and
 * reaches both through GetDlgItem, so calls enter by the window objects and results are read from
 * the Qt widgets. Signal counters tell steps made by the user from values set by the program. The
 * table-driven tests build a fresh spin box for each row, because an inversion, once set, outlasts
 * later ranges.
 */
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"
#include "Mac/MacMFC/Controls/Edit.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <memory>

namespace ov {
namespace {

using test::ControlTest;
using test::SignalCounter;

constexpr int kSpinId = 117;
constexpr int kBuddyId = 116;

// A key pressed and released on the widget, as the user types it.
void PressKey(QWidget* widget, int key)
{
    // sendEvent delivers the event before it returns, so a test can check the outcome right after
    // the call without running an event loop.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// A form with the kit's spin box (id 117) and its buddy edit (id 116), as
// the dialog factories set them up.
class SpinButtonCtrlTest : public ControlTest {
protected:
    void SetUp() override
    {
        // m_form and m_parent, used below, come from the base class, so its set-up goes first.
        ControlTest::SetUp();
        // The form is the Qt parent and therefore owns the spin box; the fixture must not delete
        // it.
        m_spinBox = new OVQtSpinBox(m_form.get());
        // The ids have to be set before the lookups below, since GetDlgItem finds the widgets by
        // them.
        SetControlID(m_spinBox, kSpinId, 0);
        SetControlID(m_spinBox->GetBuddyEdit(), kBuddyId, 0);
        // The cast gives null if the lookup answers a window object of another class, and the
        // assertion then keeps the test body from running.
        m_spin = dynamic_cast<CSpinButtonCtrl*>(m_parent.GetDlgItem(kSpinId));
        ASSERT_NE(m_spin, nullptr);
        m_buddy = m_parent.GetDlgItem(kBuddyId);
        ASSERT_NE(m_buddy, nullptr);
    }

    CString BuddyText() const
    {
        CString text;
        m_buddy->GetWindowText(text);
        return text;
    }

    OVQtSpinBox* m_spinBox = nullptr;
    CSpinButtonCtrl* m_spin = nullptr;
    CWnd* m_buddy = nullptr;
};

TEST_F(SpinButtonCtrlTest, CreatedSpinBoxCountsFromZeroToHundred)
{
    CSpinButtonCtrl spin;
    EXPECT_EQ(spin.GetKindTag(), kKindSpin);
    ASSERT_TRUE(spin.CreateEx(WS_EX_CLIENTEDGE, WS_VISIBLE, Bounds(), &m_parent, 300));
    auto* spinBox = qobject_cast<QSpinBox*>(spin.GetSafeHwnd());
    ASSERT_NE(spinBox, nullptr);
    // The range 0 to 100 comes from the control's creation: a QSpinBox left to itself ends at 99.
    EXPECT_EQ(spinBox->minimum(), 0);
    EXPECT_EQ(spinBox->maximum(), 100);
    EXPECT_EQ(spinBox->singleStep(), 1);
    EXPECT_EQ(spin.GetPos(), 0);
    EXPECT_EQ(spinBox->geometry(), Bounds().ToQRect());
    EXPECT_EQ(test::StoredExStyle(spin) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);

    // Only the kit's spin box counts backwards: a plain one keeps its range.
    spin.SetRange32(10, 0);
    // Starting at -1, which is neither expected bound, shows that GetRange writes both of them.
    int lower = -1;
    int upper = -1;
    spin.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(m_parent.GetDlgItem(kSpinId), m_spin);
}

TEST_F(SpinButtonCtrlTest, RangesAreSetTheRightWayRound)
{
    // The first three fields are the call, the last three its outcome. A lower bound above the
    // upper one is swapped and marks the spin box as inverted; equal bounds do not. In the 16-bit
    // rows the cut comes before the comparison: 70000 and 0 become 4464 and 0, then 0..4464
    // inverted, while -1 and 65535 both become -1 and stay upright.
    const struct {
        int lower;
        int upper;
        bool sixteenBits;
        int minimum;
        int maximum;
        bool inverted;
    } cases[] = {
        {0, 10, false, 0, 10, false},
        {10, 0, false, 0, 10, true},
        {-5, -5, false, -5, -5, false},
        {100000, -100000, false, -100000, 100000, true},
        {10, 0, true, 0, 10, true},
        // 70000 is 4464 in 16 bits, 65535 is -1.
        {70000, 0, true, 0, 4464, true},
        {-1, 65535, true, -1, -1, false},
    };
    for (const auto& entry : cases) {
        OVQtSpinBox spinBox(m_form.get());
        CSpinButtonCtrl spin;
        ASSERT_TRUE(spin.Attach(&spinBox));
        if (entry.sixteenBits)
            spin.SetRange(entry.lower, entry.upper);
        else
            spin.SetRange32(entry.lower, entry.upper);
        int lower = 0;
        int upper = 0;
        spin.GetRange(lower, upper);
        EXPECT_EQ(lower, entry.minimum) << entry.lower << ".." << entry.upper;
        EXPECT_EQ(upper, entry.maximum) << entry.lower << ".." << entry.upper;
        EXPECT_EQ(spinBox.IsInverted(), entry.inverted) << entry.lower << ".." << entry.upper;
        // Both objects are locals and the spin box is not the control's to destroy, so the control
        // lets go of it before the scope ends.
        spin.DetachWidget();
    }

    // Once inverted, the spin box stays so for an ascending range.
    m_spin->SetRange32(10, 0);
    m_spin->SetRange32(0, 20);
    EXPECT_TRUE(m_spinBox->IsInverted());
    // From 5 the up arrow goes to 4; a spin box that had forgotten its inversion would go to 6.
    m_spin->SetPos(5);
    PressKey(m_spinBox, Qt::Key_Up);
    EXPECT_EQ(m_spin->GetPos(), 4);
}

TEST_F(SpinButtonCtrlTest, InvertedRangeStepsTheOtherWay)
{
    enum class Step { KeyUp, KeyDown, CommandUp, CommandDown, StepByUp };
    // On an inverted range up lowers the value and down raises it: {10, 0} is stored as 0..10, so
    // up from 5 gives 4. The {0, 10} rows are the upright counterparts, where up from 5 gives 6.
    const struct {
        int lower;
        int upper;
        int start;
        Step step;
        int result;
    } cases[] = {
        {10, 0, 5, Step::KeyUp, 4},       {10, 0, 5, Step::KeyDown, 6},
        {10, 0, 5, Step::CommandUp, 4},   {10, 0, 5, Step::CommandDown, 6},
        {10, 0, 5, Step::StepByUp, 4},
        // At the ends the arrow that would leave the range is disabled.
        {10, 0, 0, Step::KeyUp, 0},       {10, 0, 0, Step::KeyDown, 1},
        {10, 0, 10, Step::KeyDown, 10},   {10, 0, 10, Step::KeyUp, 9},
        {0, 10, 5, Step::KeyUp, 6},       {0, 10, 5, Step::CommandDown, 4},
        {0, 10, 5, Step::StepByUp, 6},
    };
    for (const auto& entry : cases) {
        OVQtSpinBox spinBox(m_form.get());
        CSpinButtonCtrl spin;
        ASSERT_TRUE(spin.Attach(&spinBox));
        spin.SetRange32(entry.lower, entry.upper);
        // The range has to be set before the position, because SetPos clamps to the range in
        // force.
        spin.SetPos(entry.start);
        // A step can arrive as a key event, as a command message to the control or as a direct
        // stepBy call. Each way has to reverse the direction exactly once; reversing twice would
        // look like an upright range.
        switch (entry.step) {
        case Step::KeyUp:
            PressKey(&spinBox, Qt::Key_Up);
            break;
        case Step::KeyDown:
            PressKey(&spinBox, Qt::Key_Down);
            break;
        case Step::CommandUp:
            spin.SendMessage(WM_COMMAND, ID_SPIN_STEP_UP);
            break;
        case Step::CommandDown:
            spin.SendMessage(WM_COMMAND, ID_SPIN_STEP_DOWN);
            break;
        case Step::StepByUp:
            spinBox.stepBy(1);
            break;
        }
        // The step is printed as its number because a scoped enum has no stream output of its own.
        EXPECT_EQ(spin.GetPos(), entry.result)
            << entry.lower << ".." << entry.upper << " from " << entry.start << " step "
            << static_cast<int>(entry.step);
        spin.DetachWidget();
    }
}

TEST_F(SpinButtonCtrlTest, StepCommandsNeedAParentWindow)
{
    // This spin box has no Qt parent, so the control finds no parent window and both step commands
    // must leave the 5 alone. Checking after both would not show an up and a down that cancel out.
    QSpinBox spinBox;
    spinBox.setValue(5);
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Attach(&spinBox));
    ASSERT_EQ(spin.GetParent(), nullptr);
    spin.SendMessage(WM_COMMAND, ID_SPIN_STEP_UP);
    spin.SendMessage(WM_COMMAND, ID_SPIN_STEP_DOWN);
    EXPECT_EQ(spinBox.value(), 5);
    spin.DetachWidget();
}

TEST_F(SpinButtonCtrlTest, ProgramSetValuesAreSilentUserStepsAreNot)
{
    const SignalCounter changed(m_spinBox, qOverload<int>(&QSpinBox::valueChanged));
    m_spin->SetRange32(0, 100);
    // SetPos answers the position before the call, here 0, not the new one.
    EXPECT_EQ(m_spin->SetPos(50), 0);
    // A range that no longer holds the value moves it, silently too.
    m_spin->SetRange(0, 10);
    EXPECT_EQ(m_spin->GetPos(), 10);
    m_spin->SetRange(10, 0);
    // The answer 10 is the old position: 50 was clamped to 10 by the range 0..10, and 10 still
    // fits after the inversion.
    EXPECT_EQ(m_spin->SetPos(3), 10);
    EXPECT_EQ(changed.Count(), 0);

    // The range is inverted now, so the down arrow raises 3 to 4, and this one step is the single
    // signal heard.
    PressKey(m_spinBox, Qt::Key_Down);
    EXPECT_EQ(m_spin->GetPos(), 4);
    EXPECT_EQ(changed.Count(), 1);
}

TEST_F(SpinButtonCtrlTest, BuddyShowsThePosition)
{
    m_spin->SetRange32(0, 100);
    // The kit's spin box has its own buddy edit from the start, but the control reports no buddy
    // until SetBuddy names one.
    EXPECT_EQ(m_spin->GetBuddy(), nullptr);
    EXPECT_EQ(m_spin->SetBuddy(m_buddy), nullptr);
    EXPECT_EQ(m_spin->GetBuddy(), m_buddy);
    QLineEdit* buddyEdit = m_spinBox->GetBuddyEdit();
    const SignalCounter buddyChanged(buddyEdit, &QLineEdit::textChanged);
    const SignalCounter changed(m_spinBox, qOverload<int>(&QSpinBox::valueChanged));

    EXPECT_EQ(m_spin->SetPos(7), 0);
    EXPECT_EQ(BuddyText(), "7");
    EXPECT_EQ(m_spinBox->value(), 7);
    // How many text changes the first SetPos causes is left open; the baseline serves to show that
    // the repeated call adds none.
    const int heard = buddyChanged.Count();
    // Value and text already agree: nothing changes.
    EXPECT_EQ(m_spin->SetPos(7), 7);
    EXPECT_EQ(buddyChanged.Count(), heard);
    // The same value shown another way is rewritten.
    buddyEdit->setText(QStringLiteral("07"));
    EXPECT_EQ(m_spin->SetPos(7), 7);
    EXPECT_EQ(BuddyText(), "7");
    // Outside the range: the buddy shows the value the spin box keeps.
    EXPECT_EQ(m_spin->SetPos(500), 7);
    EXPECT_EQ(BuddyText(), "100");
    EXPECT_EQ(m_spin->GetPos(), 100);
    EXPECT_EQ(changed.Count(), 0);

    // A user's step reaches the buddy.
    PressKey(m_spinBox, Qt::Key_Down);
    EXPECT_EQ(BuddyText(), "99");
    EXPECT_EQ(changed.Count(), 1);
    // Code writing the buddy's text moves the spin box.
    m_parent.SetDlgItemText(kBuddyId, "42");
    EXPECT_EQ(m_spinBox->value(), 42);
    EXPECT_EQ(m_parent.GetDlgItemInt(kBuddyId), 42U);
}

TEST_F(SpinButtonCtrlTest, PositionIsReadFromTheBuddy)
{
    // A separate edit as buddy: the spin box follows it only when read.
    auto* lineEdit = new QLineEdit(m_form.get());
    SetControlID(lineEdit, 400, 0);
    CWnd* buddy = m_parent.GetDlgItem(400);
    ASSERT_NE(buddy, nullptr);
    m_spin->SetBuddy(buddy);
    const SignalCounter changed(m_spinBox, qOverload<int>(&QSpinBox::valueChanged));
    // The leading number counts: blanks and a sign before it are accepted, text after it is
    // ignored, and no number at all reads as 0. The result is then clamped to 0..100, so -3 gives
    // 0 and a number too large for an int gives 100. "apples" follows 17 and the empty text
    // follows 100, so their 0 cannot be a position left over from the row before.
    const struct {
        const char* text;
        int position;
    } cases[] = {
        {"42", 42}, {"  -3", 0}, {"+17 apples", 17}, {"apples", 0}, {"500", 100}, {"99999999999", 100}, {"", 0},
    };
    m_spin->SetRange32(0, 100);
    for (const auto& entry : cases) {
        lineEdit->setText(QString::fromUtf8(entry.text));
        EXPECT_EQ(m_spin->GetPos(), entry.position) << entry.text;
        EXPECT_EQ(m_spinBox->value(), entry.position) << entry.text;
    }
    EXPECT_EQ(changed.Count(), 0);
}

TEST_F(SpinButtonCtrlTest, GoneBuddyReadsAsNone)
{
    auto* lineEdit = new QLineEdit(m_form.get());
    SetControlID(lineEdit, 401, 0);
    // Held by pointer so that the window object can go while its widget stays on the form.
    auto edit = std::make_unique<CEdit>();
    ASSERT_TRUE(edit->Attach(lineEdit));
    lineEdit->setText(QStringLiteral("12"));
    EXPECT_EQ(m_spin->SetBuddy(edit.get()), nullptr);
    EXPECT_EQ(m_spin->GetPos(), 12);

    // The window object goes: the spin box answers for itself.
    edit.reset();
    EXPECT_EQ(m_spin->GetBuddy(), nullptr);
    // With no window object for the buddy, the new position stays in the spin box and the edit
    // keeps its "12".
    m_spin->SetPos(30);
    EXPECT_EQ(m_spin->GetPos(), 30);
    EXPECT_EQ(lineEdit->text(), QStringLiteral("12"));

    // A window object bound to the buddy's widget again takes its place.
    auto next = std::make_unique<CEdit>();
    ASSERT_TRUE(next->Attach(lineEdit));
    // SetBuddy was not called again: the buddy is found through its widget, so whichever window
    // object is bound to that widget counts. Reading the position then takes the edit's 12 over
    // the 30.
    EXPECT_EQ(m_spin->GetBuddy(), next.get());
    EXPECT_EQ(m_spin->GetPos(), 12);

    // The widget goes.
    delete lineEdit;
    EXPECT_EQ(m_spin->GetBuddy(), nullptr);
    // 12 is the position last read from the buddy; it stayed in the spin box when the edit went.
    EXPECT_EQ(m_spin->SetPos(31), 12);
    EXPECT_EQ(m_spin->GetPos(), 31);
    EXPECT_EQ(m_spin->SetBuddy(nullptr), nullptr);
}

TEST_F(SpinButtonCtrlTest, WithoutWidgetNothingHappens)
{
    // No widget is attached, so setters must do nothing, getters must answer 0 or null, and
    // GetRange must still overwrite its -1 arguments.
    CSpinButtonCtrl spin;
    spin.SetRange(10, 0);
    spin.SetRange32(0, 10);
    EXPECT_EQ(spin.SetPos(5), 0);
    EXPECT_EQ(spin.GetPos(), 0);
    int lower = -1;
    int upper = -1;
    spin.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 0);
    spin.OnStepUp();
    EXPECT_EQ(spin.SetBuddy(m_buddy), nullptr);
    EXPECT_EQ(spin.GetPos(), 0);
}

} // namespace
} // namespace ov
