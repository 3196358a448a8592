#include "QtKit/OVQtStaticColor.h"

namespace ov {

OVQtStaticColor::OVQtStaticColor(QWidget* parent) : QFrame(parent)
{
}

} // namespace ov
