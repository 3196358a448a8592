// The kit's side of the services the control classes declare in
// Mac/MacMFC/Controls/ControlKitServices.h.

#include "Mac/MacMFC/Controls/ControlKitServices.h"

#include "QtKit/OVQtListBoxDelegate.h"
#include "QtKit/OVQtRadioButtonG.h"

namespace ov {

QAbstractItemDelegate* AfxNewListBoxDelegate(CListBox* pListBox)
{
    return new OVQtListBoxDelegate(pListBox);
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

} // namespace ov
