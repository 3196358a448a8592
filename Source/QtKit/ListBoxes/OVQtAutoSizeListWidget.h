#pragma once

// OVQtAutoSizeListWidget: a list widget that asks for the room of its first
// rows: its preferred height is that of up to "visible rows" rows plus its
// frame, its preferred width that of its widest row plus its frame, and its
// minimum height 0. Forms that place one set 8 visible rows. GUI thread
// only.

#include <QtWidgets/QListWidget>

namespace ov {

class OVQtAutoSizeListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit OVQtAutoSizeListWidget(QWidget* parent = nullptr);

    // Stores the number; the owner asks for a new layout when it needs one.
    void SetVisibleRows(int rows) { m_visibleRows = rows; }
    int GetVisibleRows() const { return m_visibleRows; }

    // Height: the rows 0 to min(visible rows, count) - 1 (rows without a
    // hint add nothing) plus twice the frame width, 0 when the rows add up
    // to nothing. Width: column 0's hint plus twice the frame width.
    QSize sizeHint() const override;
    // The scroll area's minimum width and height 0.
    QSize minimumSizeHint() const override;

private:
    int m_visibleRows = 8;
};

} // namespace ov
