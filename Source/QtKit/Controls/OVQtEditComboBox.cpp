/*
 * Turns editing on at construction, which makes Qt create the line edit.
 */
#include "QtKit/Controls/OVQtEditComboBox.h"

namespace ov {

OVQtEditComboBox::OVQtEditComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
}

} // namespace ov
