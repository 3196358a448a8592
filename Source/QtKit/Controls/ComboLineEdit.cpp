/*
 * Makes the line edit see-through by style sheet; the null test comes first because the other
 * tests use the pointer.
 */
#include "QtKit/Controls/ComboLineEdit.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace ov {

void MakeComboLineEditTransparent(QComboBox* comboBox)
{
    if (comboBox == nullptr || !comboBox->isEditable() || comboBox->lineEdit() == nullptr)
        return;
    comboBox->lineEdit()->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
}

} // namespace ov
