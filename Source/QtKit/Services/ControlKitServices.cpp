// The kit's side of the services the control classes declare in
// Mac/MacMFC/Controls/ControlKitServices.h.

#include "Mac/MacMFC/Controls/ControlKitServices.h"

#include "QtKit/Controls/OVQtRadioButtonG.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/ListBoxes/OVQtComboBoxDelegate.h"
#include "QtKit/ListBoxes/OVQtListBoxDelegate.h"
#include "QtKit/Themes/ImageStyleSheets.h"

#include <QtCore/QString>

namespace ov {

// Makes a new delegate on each call and keeps no pointer to it, so its lifetime is up to the
// caller and the delegate class.
QAbstractItemDelegate* AfxNewListBoxDelegate(CListBox* pListBox)
{
    return new OVQtListBoxDelegate(pListBox);
}

QAbstractItemDelegate* AfxNewComboBoxDelegate(CComboBox* pComboBox)
{
    return new OVQtComboBoxDelegate(pComboBox);
}

QAbstractButton* AfxNewGroupRadioButton(QWidget* pParentWidget)
{
    return new OVQtRadioButtonG(pParentWidget);
}

int AfxGetGroupCheckedIndex(const QAbstractButton* pButton)
{
    return OVQtRadioButtonG::GetCheckedIndex(pButton);
}

void AfxSetGroupCheckedIndex(const QAbstractButton* pButton, int nIndex)
{
    OVQtRadioButtonG::SetCheckedIndex(pButton, nIndex);
}

bool AfxInvertSpinBox(QSpinBox* pSpinBox)
{
    // A null pointer or a plain QSpinBox fails the cast, and the false result tells the caller
    // that nothing was inverted. Repeated calls leave the box inverted; they do not toggle it.
    auto* spinBox = qobject_cast<OVQtSpinBox*>(pSpinBox);
    if (spinBox == nullptr)
        return false;
    spinBox->SetInverted(true);
    return true;
}

// All five ids have the same type, so the compiler will not notice two swapped ones; the order
// must match SliderImageStyleSheet.
QString MakeSliderStyleSheet(UINT nGrooveId, UINT nHandleId, UINT nCheckedId, UINT nHoverId, UINT nDisabledId)
{
    return SliderImageStyleSheet(nGrooveId, nHandleId, nCheckedId, nHoverId, nDisabledId);
}

} // namespace ov
