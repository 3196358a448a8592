/*
 * Paints the row bands that lie behind the console's grid of channel controls. The row count is
 * read through the pointer at each size hint and each paint, so a new count needs no further call
 * to be seen. Until the pointer is set, no band is painted and the plain size hint stands.
 */
#include "QtKit/Console/OVQtMidiConsoleChannelsScrollAreaWidget.h"

#include "QtKit/Themes/Theme.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>

namespace ov {

namespace {

// The channel strips have twelve columns.
constexpr int kChannelStripColumns = 12;

} // namespace

OVQtMidiConsoleChannelsScrollAreaWidget::OVQtMidiConsoleChannelsScrollAreaWidget(QWidget* parent)
    : QWidget(parent)
{
    const CTheme& theme = GetCurrentTheme();
    m_evenColor = theme.GetColor(TC_CHANNEL_BACK);
    m_oddColor = theme.GetColor(TC_CHANNEL_BACK_ALT);
}

QSize OVQtMidiConsoleChannelsScrollAreaWidget::sizeHint() const
{
    QSize size = QWidget::sizeHint();
    if (m_pRowCount != nullptr && *m_pRowCount == 0)
        size.setHeight(0);
    return size;
}

void OVQtMidiConsoleChannelsScrollAreaWidget::paintEvent(QPaintEvent* event)
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (grid != nullptr && m_pRowCount != nullptr) {
        QPainter painter(this);
        // Halved as a real number, so that an odd spacing of 5 gives 2.5 on either side and
        // neighbouring bands meet without a gap; an integer half of 2 would leave one.
        const qreal halfHorizontal = grid->horizontalSpacing() / 2.0;
        const qreal halfVertical = grid->verticalSpacing() / 2.0;
        for (int row = 0; row < *m_pRowCount; ++row) {
            const QColor& color = row % 2 == 0 ? m_evenColor : m_oddColor;
            for (int column = 0; column < kChannelStripColumns; ++column) {
                const QRectF cell = QRectF(grid->cellRect(row, column))
                                        .adjusted(-halfHorizontal, -halfVertical, halfHorizontal, halfVertical);
                painter.fillRect(cell, color);
            }
        }
    }
    QWidget::paintEvent(event);
}

} // namespace ov
