#pragma once

// The line edit of an editable combo box drawn by the program's combo style.
// GUI thread only.

class QComboBox;

namespace ov {

// Lets the combo box's own drawing show through its line edit (style sheet
// "QLineEdit { background: transparent; }"); nothing for a combo box that is
// not editable, has no line edit, or for none.
void MakeComboLineEditTransparent(QComboBox* comboBox);

} // namespace ov
