/*
 * Checks the double spin control against the Qt spin box behind it. The fixture creates the
 * control on the shared form and keeps a typed pointer to its widget, so a test can set values
 * through the control and read them back from Qt, or the other way round.
 */
#include "Mac/MacMFC/Controls/DoubleSpinButtonCtrl.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"
#include "Mac/MacMFC/Windows/ControlID.h"

#include <gtest/gtest.h>

#include <QtWidgets/QDoubleSpinBox>

namespace ov {
namespace {

using test::ControlTest;
using test::SignalCounter;

class DoubleSpinButtonCtrlTest : public ControlTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first: it attaches m_parent to the form, and Create needs that
        // parent.
        ControlTest::SetUp();
        ASSERT_TRUE(m_spin.Create(nullptr, nullptr, WS_VISIBLE, Bounds(), &m_parent, 500));
        m_spinBox = qobject_cast<QDoubleSpinBox*>(m_spin.GetSafeHwnd());
        ASSERT_NE(m_spinBox, nullptr);
    }

    CDoubleSpinButtonCtrl m_spin;
    QDoubleSpinBox* m_spinBox = nullptr;
};

TEST_F(DoubleSpinButtonCtrlTest, CreatedSpinBoxCountsFromZeroToHundred)
{
    EXPECT_EQ(m_spin.GetKindTag(), kKindDoubleSpin);
    EXPECT_EQ(m_spinBox->minimum(), 0.0);
    EXPECT_EQ(m_spinBox->maximum(), 100.0);
    EXPECT_EQ(m_spinBox->singleStep(), 1.0);
    EXPECT_EQ(m_spin.GetPos(), 0.0);
    EXPECT_EQ(m_spinBox->geometry(), Bounds().ToQRect());

    // A form's double spin box gets one too.
    auto* formSpinBox = new QDoubleSpinBox(m_form.get());
    // The id goes on a bare Qt widget that no control has created. GetDlgItem finds it by that id
    // and picks the control class that suits the widget.
    SetControlID(formSpinBox, 501, 0);
    CWnd* pControl = m_parent.GetDlgItem(501);
    EXPECT_NE(dynamic_cast<CDoubleSpinButtonCtrl*>(pControl), nullptr);
}

TEST_F(DoubleSpinButtonCtrlTest, ValuesAndRangesAreSetSilently)
{
    const SignalCounter changed(m_spinBox, qOverload<double>(&QDoubleSpinBox::valueChanged));
    const struct {
        double lower;
        double upper;
        double value;
        double shown;
    } cases[] = {
        {0.0, 100.0, 2.5, 2.5},     {0.0, 100.0, 1.234, 1.23},  {0.0, 100.0, 150.0, 100.0},
        {-1.5, 1.5, -7.0, -1.5},    {-1.5, 1.5, 0.75, 0.75},    {10.0, 5.0, 7.0, 10.0},
    };
    for (const auto& entry : cases) {
        m_spin.SetRange(entry.lower, entry.upper);
        // The spin box rounds to its default two decimals, so 1.234 shows as 1.23, and it clamps
        // to the range, so 150 becomes 100.
        m_spin.SetPos(entry.value);
        EXPECT_DOUBLE_EQ(m_spin.GetPos(), entry.shown) << entry.lower << ".." << entry.upper << " " << entry.value;
    }
    // A lower bound above the upper one leaves the lower bound alone.
    EXPECT_EQ(m_spinBox->minimum(), 10.0);
    EXPECT_EQ(m_spinBox->maximum(), 10.0);
    // Shrinking the range around the value moves it, silently too.
    m_spin.SetRange(0.0, 50.0);
    m_spin.SetPos(40.0);
    m_spin.SetRange(0.0, 20.0);
    EXPECT_EQ(m_spin.GetPos(), 20.0);
    EXPECT_EQ(changed.Count(), 0);

    // A step made on the widget itself is still announced: 20 becomes 19 with one signal. This
    // also proves that the counter was connected during the silent calls.
    m_spinBox->stepBy(-1);
    EXPECT_EQ(m_spin.GetPos(), 19.0);
    EXPECT_EQ(changed.Count(), 1);
}

TEST(DoubleSpinButtonCtrlWithoutWidgetTest, NothingHappens)
{
    CDoubleSpinButtonCtrl spin;
    EXPECT_EQ(spin.GetKindTag(), kKindDoubleSpin);
    spin.SetRange(0.0, 1.0);
    spin.SetPos(0.5);
    EXPECT_EQ(spin.GetPos(), 0.0);
}

} // namespace
} // namespace ov
