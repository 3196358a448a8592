/*
 * Checks that an editable combo box gets a transparent background on its inner line edit alone,
 * leaving the combo box's own style sheet empty.
 */
#include "QtKit/Controls/ComboLineEdit.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace ov {
namespace {

TEST(ComboLineEditTest, EditableComboBoxGetsATransparentLineEdit)
{
    QComboBox editable;
    editable.setEditable(true);
    MakeComboLineEditTransparent(&editable);
    ASSERT_NE(editable.lineEdit(), nullptr);
    EXPECT_EQ(editable.lineEdit()->styleSheet(), QStringLiteral("QLineEdit { background: transparent; }"));
    EXPECT_TRUE(editable.styleSheet().isEmpty());

    // Without setEditable there is no line edit, and the call must not create one.
    QComboBox fixed;
    MakeComboLineEditTransparent(&fixed);
    EXPECT_EQ(fixed.lineEdit(), nullptr);
    EXPECT_TRUE(fixed.styleSheet().isEmpty());
    MakeComboLineEditTransparent(nullptr);
}

} // namespace
} // namespace ov
