#pragma once

// OVQtComboBoxItem: an item that a combo box without the has-strings style
// (CBS_HASSTRINGS) takes instead of a text. It inserts itself, so it can
// give the item an icon or colour of its own; the combo box then keeps the
// item's pointer as the item's data. Not owned by the combo box. GUI thread
// only.

class QComboBox;

namespace ov {

class OVQtComboBoxItem {
public:
    virtual ~OVQtComboBoxItem() = default;

    // Inserts the item into the combo box at the index (0 to the count).
    virtual void InsertInto(QComboBox* comboBox, int index) = 0;
};

} // namespace ov
