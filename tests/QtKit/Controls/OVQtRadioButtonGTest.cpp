/*
 * Exercises radio buttons that act through their QButtonGroup: the index functions take one button
 * and read or set the checked position of its group, and enabling one button enables the others.
 * The fixture puts three buttons in one form and one group, so a test can act on one button and
 * look at the rest.
 */
#include "QtKit/Controls/OVQtRadioButtonG.h"

#include <gtest/gtest.h>

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QWidget>

#include <vector>

namespace ov {
namespace {

// Three grouped radio buttons in a form.
class OVQtRadioButtonGTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int index = 0; index < 3; ++index) {
            m_buttons.push_back(new OVQtRadioButtonG(&m_form));
            m_group.addButton(m_buttons.back());
        }
    }

    QWidget m_form;
    QButtonGroup m_group;
    std::vector<OVQtRadioButtonG*> m_buttons;
};

TEST_F(OVQtRadioButtonGTest, CheckedIndexIsThePositionInTheGroup)
{
    EXPECT_EQ(OVQtRadioButtonG::GetCheckedIndex(m_buttons[0]), -1);
    // The cases run in order on one group, so a position out of range keeps what the case before
    // left: after {0, 0}, both 3 and -1 leave 0 checked.
    const struct {
        int set;
        int checked;
    } cases[] = {{2, 2}, {0, 0}, {3, 0}, {-1, 0}, {1, 1}};
    for (const auto& entry : cases) {
        OVQtRadioButtonG::SetCheckedIndex(m_buttons[2], entry.set);
        EXPECT_EQ(OVQtRadioButtonG::GetCheckedIndex(m_buttons[0]), entry.checked) << entry.set;
        for (int index = 0; index < 3; ++index)
            EXPECT_EQ(m_buttons[index]->isChecked(), index == entry.checked);
    }
}

TEST_F(OVQtRadioButtonGTest, ButtonWithoutGroupActsAlone)
{
    OVQtRadioButtonG alone(&m_form);
    alone.setChecked(true);
    EXPECT_EQ(OVQtRadioButtonG::GetCheckedIndex(&alone), -1);
    // There is no group to change, so the call only has to return.
    OVQtRadioButtonG::SetCheckedIndex(&alone, 0);
    EXPECT_EQ(OVQtRadioButtonG::GetCheckedIndex(nullptr), -1);
    OVQtRadioButtonG::SetCheckedIndex(nullptr, 0);
    alone.setEnabled(false);
    for (const OVQtRadioButtonG* button : m_buttons)
        EXPECT_TRUE(button->isEnabled());
}

TEST_F(OVQtRadioButtonGTest, EnablingOneButtonEnablesTheGroup)
{
    m_buttons[1]->setEnabled(false);
    for (const OVQtRadioButtonG* button : m_buttons)
        EXPECT_FALSE(button->isEnabled());
    m_buttons[2]->setEnabled(true);
    for (const OVQtRadioButtonG* button : m_buttons)
        EXPECT_TRUE(button->isEnabled());
}

TEST_F(OVQtRadioButtonGTest, DisabledFormDoesNotStickToTheButtons)
{
    // Qt disables children along with their parent. If a button passed that on as an explicit
    // disabling, enabling the form again would not bring the group back.
    m_form.setEnabled(false);
    for (const OVQtRadioButtonG* button : m_buttons)
        EXPECT_FALSE(button->isEnabled());
    m_form.setEnabled(true);
    for (const OVQtRadioButtonG* button : m_buttons)
        EXPECT_TRUE(button->isEnabled());
}

} // namespace
} // namespace ov
