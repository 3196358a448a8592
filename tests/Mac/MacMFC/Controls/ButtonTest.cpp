/*
 * Exercises CButton against the Qt widgets it creates: a call goes in through the MFC-style
 * interface and its effect is read back from the widget. Tests that need a window call Create with
 * m_parent first, which puts the new widget under m_form. The owner-draw test instead passes
 * messages straight to OnChildNotify on a button that has no window. The last test puts its
 * question to the parent window, which searches its children by control id.
 */
#include "Mac/MacMFC/Controls/Button.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <gtest/gtest.h>

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::ControlTest;
using test::SignalCounter;

class ButtonTest : public ControlTest {};

TEST_F(ButtonTest, CreateBuildsTheWidgetOfTheStyleType)
{
    const struct {
        DWORD style;
        const char* className;
        UINT kind;
    } cases[] = {
        {BS_PUSHBUTTON, "QPushButton", kKindPushButton},
        {BS_AUTOCHECKBOX, "QCheckBox", kKindCheckBox},
        {BS_GROUPBOX, "QGroupBox", kKindGroupBox},
        {BS_AUTORADIOBUTTON, "QRadioButton", kKindRadioButton},
        {BS_GROUPRADIOBUTTON, "ov::OVQtRadioButtonG", kKindGroupRadioButton},
    };
    for (const auto& entry : cases) {
        CButton button;
        // WS_VISIBLE is mixed into each style, so Create has to choose the widget from the button
        // type bits alone. The umlaut in the caption shows that the char text is converted from
        // UTF-8.
        ASSERT_TRUE(button.Create("Größe", entry.style | WS_VISIBLE, Bounds(), &m_parent, 100)) << entry.className;
        QWidget* widget = button.GetSafeHwnd();
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), entry.className);
        EXPECT_EQ(button.GetKindTag(), entry.kind) << entry.className;
        EXPECT_EQ(widget->parentWidget(), m_form.get());
        EXPECT_EQ(widget->geometry(), Bounds().ToQRect());
        EXPECT_EQ(button.GetDlgCtrlID(), 100);
        // QGroupBox does not derive from QAbstractButton, so its caption has to be read from
        // title() instead of text().
        const QString shown = entry.style == BS_GROUPBOX ? qobject_cast<QGroupBox*>(widget)->title()
                                                         : qobject_cast<QAbstractButton*>(widget)->text();
        // A BS_GROUPRADIOBUTTON drops the caption passed to Create; the other kinds show it.
        EXPECT_EQ(shown, entry.style == BS_GROUPRADIOBUTTON ? QString() : QStringLiteral("Größe"))
            << entry.className;
    }
}

TEST_F(ButtonTest, StyleWithoutWidgetFailsAndLeavesNoWidget)
{
    // Each style reuses id 101, so a widget left behind by one failed Create would be found by
    // FindChild.
    for (const DWORD style : {BS_OWNERDRAW, BS_DEFPUSHBUTTON, BS_RADIOBUTTON}) {
        CButton button;
        EXPECT_FALSE(button.Create("Owner", style, Bounds(), &m_parent, 101)) << style;
        EXPECT_EQ(button.GetSafeHwnd(), nullptr);
        EXPECT_EQ(m_parent.FindChild(101), nullptr);
    }
}

TEST_F(ButtonTest, SetCheckChecksAboveZeroSilently)
{
    // The order gives two real changes, on at 2 and off at 0, while 1 and -1 repeat the state
    // already set. Both changes must stay silent for the toggled count to be 0.
    const struct {
        int state;
        int expected;
    } cases[] = {{2, 1}, {1, 1}, {0, 0}, {-1, 0}};
    CButton button;
    ASSERT_TRUE(button.Create("Push", BS_PUSHBUTTON, Bounds(), &m_parent, 102));
    auto* pushButton = qobject_cast<QPushButton*>(button.GetSafeHwnd());
    // A new QPushButton is not checkable and Qt ignores setChecked on such a button, so SetCheck
    // has to make it checkable first.
    ASSERT_FALSE(pushButton->isCheckable());
    const SignalCounter toggled(pushButton, &QAbstractButton::toggled);
    for (const auto& entry : cases) {
        button.SetCheck(entry.state);
        EXPECT_TRUE(pushButton->isCheckable());
        EXPECT_EQ(button.GetCheck(), entry.expected) << entry.state;
        EXPECT_EQ(pushButton->isChecked(), entry.expected == 1);
    }
    EXPECT_EQ(toggled.Count(), 0);
    // Silence must come from a temporary block: if it stayed on, later user clicks would emit
    // nothing.
    EXPECT_FALSE(pushButton->signalsBlocked());
}

TEST_F(ButtonTest, GroupRadioButtonsReadAndSetTheGroupsCheckedIndex)
{
    std::vector<std::unique_ptr<CButton>> buttons;
    QButtonGroup group;
    for (int index = 0; index < 3; ++index) {
        buttons.push_back(std::make_unique<CButton>());
        ASSERT_TRUE(buttons.back()->Create(nullptr, BS_GROUPRADIOBUTTON, Bounds(), &m_parent, 110 + index));
        // The index used by the group calls is the position in this QButtonGroup, here 0 to 2, and
        // not the control id 110 to 112.
        group.addButton(qobject_cast<QAbstractButton*>(buttons.back()->GetSafeHwnd()));
    }
    const SignalCounter toggled(&group, QOverload<QAbstractButton*, bool>::of(&QButtonGroup::buttonToggled));
    EXPECT_EQ(buttons[0]->GetGroupCheck(), -1);
    // Any member can set or read the group's state: button 0 checks button 2, and button 1 reports
    // it.
    buttons[0]->SetGroupCheck(2);
    EXPECT_EQ(buttons[1]->GetGroupCheck(), 2);
    EXPECT_TRUE(group.buttons().at(2)->isChecked());
    buttons[2]->SetGroupCheck(0);
    EXPECT_EQ(buttons[0]->GetGroupCheck(), 0);
    // The group is exclusive by default, so checking index 0 also unchecks index 2.
    EXPECT_FALSE(group.buttons().at(2)->isChecked());
    // Index 7 is outside the three members and leaves index 0 checked.
    buttons[0]->SetGroupCheck(7);
    EXPECT_EQ(buttons[0]->GetGroupCheck(), 0);
    EXPECT_EQ(toggled.Count(), 0);
    for (QAbstractButton* member : group.buttons())
        EXPECT_FALSE(member->signalsBlocked());
}

TEST_F(ButtonTest, GroupCheckOfOtherButtonsIsTheCheckState)
{
    CButton check;
    ASSERT_TRUE(check.Create("Check", BS_AUTOCHECKBOX, Bounds(), &m_parent, 120));
    // A check box is in no button group here, so the group calls act on its own check state, as
    // SetCheck and GetCheck do.
    check.SetGroupCheck(1);
    EXPECT_EQ(check.GetGroupCheck(), 1);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(check.GetSafeHwnd())->isChecked());
    check.SetGroupCheck(0);
    EXPECT_EQ(check.GetGroupCheck(), 0);
}

TEST_F(ButtonTest, ButtonStyleIsTheLowByteOfTheWindowStyle)
{
    CButton button;
    ASSERT_TRUE(button.Create("Push", BS_PUSHBUTTON | WS_VISIBLE, Bounds(), &m_parent, 121));
    EXPECT_EQ(button.GetButtonStyle(), BS_PUSHBUTTON);
    // Only the low byte counts as button style: the 0x12 of 0x1234 is dropped when it is read
    // back, and 0x34 stays combined with the check box bits.
    const UINT previous = button.SetButtonStyle(0x1234 | BS_AUTOCHECKBOX);
    // The return value is the whole former window style, including WS_CHILD, which Create added to
    // the flags it was given.
    EXPECT_EQ(previous, BS_PUSHBUTTON | WS_VISIBLE | WS_CHILD);
    EXPECT_EQ(button.GetButtonStyle(), 0x34u | BS_AUTOCHECKBOX);
    EXPECT_EQ(button.SetCursor(nullptr), 0);
}

// Records the owner-draw calls that reach the button.
class CDrawnButton : public CButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT record) override { m_drawn.push_back(record); }
    std::vector<LPDRAWITEMSTRUCT> m_drawn;
};

TEST_F(ButtonTest, ReflectedDrawItemReachesDrawItem)
{
    CDrawnButton button;
    DRAWITEMSTRUCT record{};
    LRESULT result = 0;
    EXPECT_TRUE(button.OnChildNotify(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&record), &result));
    ASSERT_EQ(button.m_drawn.size(), 1u);
    // The LPARAM must arrive as the same record pointer, not as a copy of the record.
    EXPECT_EQ(button.m_drawn.front(), &record);
    // A button handles no WM_MEASUREITEM, so FALSE reports it as unhandled and DrawItem does not
    // run again.
    EXPECT_FALSE(button.OnChildNotify(WM_MEASUREITEM, 0, 0, &result));
    EXPECT_EQ(button.m_drawn.size(), 1u);
}

TEST_F(ButtonTest, CheckedRadioButtonIsTheFirstCheckedIdOfTheRange)
{
    std::vector<QRadioButton*> radios;
    for (int index = 0; index < 4; ++index) {
        radios.push_back(new QRadioButton(m_form.get()));
        // Radio buttons with the same parent exclude each other by default; without this, checking
        // radios[1] would uncheck radios[3].
        radios.back()->setAutoExclusive(false);
        SetControlID(radios.back(), 200 + index, 0);
    }
    EXPECT_EQ(m_parent.GetCheckedRadioButton(200, 203), 0);
    radios[3]->setChecked(true);
    radios[1]->setChecked(true);
    // With 201 and 203 both checked the lowest id wins, although 203 was checked first. Starting
    // the range at 202 gives 203.
    EXPECT_EQ(m_parent.GetCheckedRadioButton(200, 203), 201);
    EXPECT_EQ(m_parent.GetCheckedRadioButton(202, 203), 203);
    // An id without a button in the range is not a checked one.
    EXPECT_EQ(m_parent.GetCheckedRadioButton(190, 199), 0);
    // A reversed range holds no ids, so the answer is 0 even though 203 is checked.
    EXPECT_EQ(m_parent.GetCheckedRadioButton(203, 200), 0);
}

} // namespace
} // namespace ov
