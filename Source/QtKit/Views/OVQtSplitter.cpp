/*
 * Only forwards the orientation and the parent to QSplitter's constructor.
 */
#include "QtKit/Views/OVQtSplitter.h"

namespace ov {

OVQtSplitter::OVQtSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent)
{
}

} // namespace ov
