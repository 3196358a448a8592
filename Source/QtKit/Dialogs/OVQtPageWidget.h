#pragma once

// OVQtPageWidget: one page of the symbol selector, a grid of palette
// buttons packed into the page's top-left corner. The grid has a unit cell
// of 31 x 31 pixels and eight columns; buttons are placed row by row from
// a cursor (row, column) that carries over between the groups a page is
// filled with. GUI thread only.

#include "QtKit/Dialogs/OVQtFormWidget.h"

#include <QtCore/QSize>

#include <vector>

class QGridLayout;

namespace ov {

class COVToolBtn;

class OVQtPageWidget : public OVQtFormWidget {
    Q_OBJECT

public:
    explicit OVQtPageWidget(QWidget* parent = nullptr);
    ~OVQtPageWidget() override;

    // Places a group: one palette button of the cell size per command, in
    // order, each spanning as many grid units as its cell needs; -1 leaves
    // a cell empty. The cursor moves on by the spans and wraps to the next
    // row band after the last column.
    void AddGroup(const std::vector<int>& commandIds, const QSize& cellSize);
    // The first button of the grid (in layout order) bound to the command,
    // or none.
    COVToolBtn* FindButton(int nID) const;

    // The grid that holds the buttons and its widget.
    QGridLayout* GetGrid() const { return m_pGrid; }
    QWidget* GetGridWidget() const { return m_pGridWidget; }
    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }

private:
    QGridLayout* m_pGrid;   // the form's
    QWidget* m_pGridWidget; // the form's
    QSize m_unitSize{31, 31};
    int m_nColumns = 8;
    int m_nRow = 0;
    int m_nColumn = 0;
};

} // namespace ov
