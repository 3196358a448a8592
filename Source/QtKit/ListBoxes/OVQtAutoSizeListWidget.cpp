/*
 * Derives the list's preferred size from the size hints of its first rows.
 */
#include "QtKit/ListBoxes/OVQtAutoSizeListWidget.h"

#include <algorithm>

namespace ov {

OVQtAutoSizeListWidget::OVQtAutoSizeListWidget(QWidget* parent) : QListWidget(parent)
{
}

QSize OVQtAutoSizeListWidget::sizeHint() const
{
    const int rows = std::min(m_visibleRows, count());
    int height = 0;
    for (int row = 0; row < rows; ++row)
        height += std::max(sizeHintForRow(row), 0);
    const int frame = 2 * frameWidth();
    // Three rows of 20 with a frame width of 1 give 62; an empty list stays at 0.
    if (height > 0)
        height += frame;
    return QSize(sizeHintForColumn(0) + frame, height);
}

QSize OVQtAutoSizeListWidget::minimumSizeHint() const
{
    return QSize(QAbstractScrollArea::minimumSizeHint().width(), 0);
}

} // namespace ov
