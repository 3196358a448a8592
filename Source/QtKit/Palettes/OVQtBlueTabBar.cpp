/*
 * Gives each tab the largest width hinted so far, which never shrinks, with its own height.
 */
#include "QtKit/Palettes/OVQtBlueTabBar.h"

namespace ov {

QSize OVQtBlueTabBar::tabSizeHint(int index) const
{
    const QSize hint = QTabBar::tabSizeHint(index);
    if (hint.width() > m_nWidestWidth) {
        m_nWidestWidth = hint.width();
        m_nWidestIndex = index;
    }
    return QSize(m_nWidestWidth, hint.height());
}

} // namespace ov
