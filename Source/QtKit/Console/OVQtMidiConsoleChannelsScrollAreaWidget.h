#pragma once

// OVQtMidiConsoleChannelsScrollAreaWidget: the scrolling content of the
// MIDI console's channel strips. It paints each channel row of its grid as
// one band (the spacing between the cells included) in the theme's two
// channel colours, alternating from row 0. The colours are read from the
// theme once, when the widget is made. GUI thread only.

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace ov {

class OVQtMidiConsoleChannelsScrollAreaWidget : public QWidget {
    Q_OBJECT

public:
    explicit OVQtMidiConsoleChannelsScrollAreaWidget(QWidget* parent = nullptr);

    // The channel widget's row count (not owned; it outlives this widget).
    void SetRowCountReference(const int* pRowCount) { m_pRowCount = pRowCount; }

    // The plain hint, with height 0 while there are no channel rows.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const int* m_pRowCount = nullptr;
    QColor m_evenColor{Qt::white};
    QColor m_oddColor{236, 236, 236};
};

} // namespace ov
