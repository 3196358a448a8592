#pragma once

// Services of the Qt user-interface kit that the control classes call: the
// kit's widgets and delegates they build or query. The kit (QtKit/) builds
// on the framework, which therefore may not include it: the services are
// declared here and implemented by the kit. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

class QAbstractButton;
class QAbstractItemDelegate;
class QSpinBox;
class QString;
class QWidget;

namespace ov {

class CComboBox;
class CListBox;

// A new owner-draw item delegate for the list box (not owned by the list
// box's widget; the caller deletes it). Each item it paints goes to the list
// box's DrawItem with a draw-item record.
QAbstractItemDelegate* AfxNewListBoxDelegate(CListBox* pListBox);
// The same for the drop-down list of an owner-drawn combo box: each item
// goes to the combo box's DrawItem, and its size is MeasureItem's.
QAbstractItemDelegate* AfxNewComboBoxDelegate(CComboBox* pComboBox);

// A new radio button of a button group (the kit's "ov::OVQtRadioButtonG")
// under the parent widget.
QAbstractButton* AfxNewGroupRadioButton(QWidget* pParentWidget);

// The position, in the button's group (in the order the buttons were
// added), of the first checked button; -1 when none is checked or the button
// has no group.
int AfxGetGroupCheckedIndex(const QAbstractButton* pButton);

// Checks the button at the position of the button's group; nothing for a
// button without group or a position outside the group.
void AfxSetGroupCheckedIndex(const QAbstractButton* pButton, int nIndex);

// Turns the arrows and step keys of the kit's spin box ("ov::OVQtSpinBox")
// the other way, for good; false, with nothing changed, for any other spin
// box or none.
bool AfxInvertSpinBox(QSpinBox* pSpinBox);

// The style sheet of a slider drawn from five pictures (bitmap ids, 0 for
// none): groove, handle, and the handle checked, under the mouse and
// disabled.
QString MakeSliderStyleSheet(UINT nGrooveId, UINT nHandleId, UINT nCheckedId, UINT nHoverId, UINT nDisabledId);

} // namespace ov
