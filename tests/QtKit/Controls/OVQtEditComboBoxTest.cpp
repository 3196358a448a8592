/*
 * Checks that a combo box made for a form is editable from the start, carries its own control kind
 * and can be driven through the CWnd layer by its control id.
 */
#include "QtKit/Controls/OVQtEditComboBox.h"

#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>

namespace ov {
namespace {

TEST(OVQtEditComboBoxTest, FormsGetAnEditableComboBoxOfItsOwnKind)
{
    QWidget form;
    auto* combo = new OVQtEditComboBox(&form);
    EXPECT_TRUE(combo->isEditable());
    ASSERT_NE(combo->lineEdit(), nullptr);
    SetControlID(combo, 42, 0);
    ControlID value;
    // False is the success result here, so value may be read afterwards.
    ASSERT_FALSE(GetControlIDProperty(combo, &value));
    EXPECT_EQ(value.kind, kKindEditComboBox);

    CWnd dialog;
    ASSERT_TRUE(dialog.Attach(&form));
    auto* control = dynamic_cast<CComboBox*>(dialog.GetDlgItem(42));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->AddString("typed"), 0);
    EXPECT_TRUE(control->LimitText(3));
    // The limit set through the control must arrive at the Qt line edit.
    EXPECT_EQ(combo->lineEdit()->maxLength(), 3);
}

} // namespace
} // namespace ov
