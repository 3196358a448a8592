/*
 * Adds only a constructor that hands the parent to QFrame.
 */
#include "QtKit/Controls/OVQtStaticColor.h"

namespace ov {

OVQtStaticColor::OVQtStaticColor(QWidget* parent) : QFrame(parent)
{
}

} // namespace ov
