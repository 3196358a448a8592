/*
 * Manages the rows of the channel grid and keeps the header titles, which sit in a layout of their
 * own, in step with its columns. Widths pass both ways: ShowLockColumn turns the titles' minimum
 * widths into column minimums, and SyncHeaderWidths gives the laid-out column widths back to the
 * titles on resize and show. The row count is kept here, not asked from the grid, and the painted
 * contents share it by pointer. A row must be inserted before SetCellWidget can fill it.
 */
#include "QtKit/Console/OVQtMidiConsoleChannelsWidget.h"

#include "QtKit/Console/OVQtMidiConsoleChannelsScrollAreaWidget.h"
#include "QtKit/Themes/ImageStyleSheets.h"
#include "QtKit/Themes/Theme.h"
#include "QtKit/Views/OVQtAutoSizeScrollArea.h"

#include "ui_OVQtMidiConsoleChannelsWidget.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QSpacerItem>

namespace ov {

namespace {

// The user-interface id of the header buttons' pictures.
constexpr int kChannelHeaderButtonIcons = 647970;

// The spacer below the last channel row, taken out of the grid; none when
// the grid holds none.
QLayoutItem* TakeChannelSpacer(QGridLayout* grid)
{
    // Takes the first spacer found; takeAt passes its ownership to the caller, who has to put it
    // back or delete it.
    for (int index = 0; index < grid->count(); ++index) {
        if (grid->itemAt(index)->spacerItem() != nullptr)
            return grid->takeAt(index);
    }
    return nullptr;
}

} // namespace

OVQtMidiConsoleChannelsWidget::OVQtMidiConsoleChannelsWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_pForm(std::make_unique<Ui::OVQtMidiConsoleChannelsWidget>())
{
    m_pForm->setupUi(this);
    const CTheme& theme = GetCurrentTheme();
    auto icon = [&theme](int nState) { return theme.GetIconBitmapId(kChannelHeaderButtonIcons, nState, 0, false); };
    const QString sheet =
        ToolButtonImageStyleSheet(icon(kStateNormal), icon(kStatePressed), icon(kStateMouseOver), icon(kStateDisabled));
    m_pForm->btnPartName->setStyleSheet(sheet);
    m_pForm->btnPort->setStyleSheet(sheet);
    m_pForm->btnLock->setStyleSheet(sheet);
    // Runs after the style sheets are set, because the titles' minimum size hints measured there
    // can depend on them.
    ShowLockColumn(true);
    m_pForm->btnPartName->hide();
    // The contents get the member's address, not its value, so later insertions and clearing reach
    // their painting and size hint.
    m_pForm->scrollAreaWidgetContents->SetRowCountReference(&m_nRowCount);
}

OVQtMidiConsoleChannelsWidget::~OVQtMidiConsoleChannelsWidget() = default;

QGridLayout* OVQtMidiConsoleChannelsWidget::GetGrid() const
{
    return m_pForm->scrollLayout;
}

QLabel* OVQtMidiConsoleChannelsWidget::GetChannelHeader() const
{
    return m_pForm->labelChannel;
}

QLabel* OVQtMidiConsoleChannelsWidget::GetMuteHeader() const
{
    return m_pForm->labelMute;
}

QAbstractButton* OVQtMidiConsoleChannelsWidget::GetLockButton() const
{
    return m_pForm->btnLock;
}

QAbstractButton* OVQtMidiConsoleChannelsWidget::GetPortButton() const
{
    return m_pForm->btnPort;
}

void OVQtMidiConsoleChannelsWidget::InsertRow(int row)
{
    if (row < 0 || row > m_nRowCount)
        return;
    QGridLayout* grid = GetGrid();
    // The spacer occupies the row that the last channel row is about to take, so it comes out
    // before anything moves.
    QLayoutItem* spacer = TakeChannelSpacer(grid);
    // Goes from the bottom up so that each target row is already empty: with 3 rows and an
    // insertion at 1, row 2 moves to 3, then row 1 to 2, which frees row 1.
    for (int moved = m_nRowCount - 1; moved >= row; --moved) {
        for (int column = 0; column < kColumns; ++column) {
            QLayoutItem* item = grid->itemAtPosition(moved, column);
            QWidget* widget = item != nullptr ? item->widget() : nullptr;
            if (widget == nullptr)
                continue;
            // Read before removeWidget, which deletes the layout item that holds the alignment.
            const Qt::Alignment alignment = item->alignment();
            grid->removeWidget(widget);
            grid->addWidget(widget, moved + 1, column, alignment);
        }
    }
    // The count is still the old one and thus the index of the new last row: with 3 rows, row 3
    // gets the minimum height.
    grid->setRowMinimumHeight(m_nRowCount, kRowHeight);
    ++m_nRowCount;
    if (spacer != nullptr)
        grid->addItem(spacer, m_nRowCount, 0);
}

void OVQtMidiConsoleChannelsWidget::SetCellWidget(QWidget* widget, int row, int column, Qt::Alignment alignment)
{
    if (widget == nullptr || row < 0 || row >= m_nRowCount || column < 0 || column >= kColumns)
        return;
    GetGrid()->addWidget(widget, row, column, alignment);
}

void OVQtMidiConsoleChannelsWidget::ClearRows()
{
    QGridLayout* grid = GetGrid();
    for (int row = 0; row < m_nRowCount; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            QLayoutItem* item = grid->itemAtPosition(row, column);
            if (item == nullptr)
                continue;
            // The item leaves the grid before its widget is deleted; a layout still holding it
            // would delete it itself when the widget goes, and the delete below would be a second
            // one.
            grid->takeAt(grid->indexOf(item));
            delete item->widget();
            delete item;
        }
    }
    m_nRowCount = 0;
}

void OVQtMidiConsoleChannelsWidget::ShowLockColumn(bool bShown)
{
    QLayout* header = m_pForm->headerLayout;
    QGridLayout* grid = GetGrid();
    for (int column = 0; column < kColumns && column < header->count(); ++column) {
        const QWidget* title = header->itemAt(column)->widget();
        const int width = title != nullptr ? title->minimumSizeHint().width() : 0;
        // Only the minimum width changes; the controls in the lock column are neither hidden nor
        // shown here.
        grid->setColumnMinimumWidth(column, column == kLockColumn && !bShown ? 0 : width);
    }
}

void OVQtMidiConsoleChannelsWidget::SyncHeaderWidths()
{
    if (m_nRowCount == 0)
        return;
    QLayout* header = m_pForm->headerLayout;
    QGridLayout* grid = GetGrid();
    for (int column = 0; column < header->count(); ++column) {
        QWidget* title = header->itemAt(column)->widget();
        // A title whose column has no item in row 0 keeps its former width.
        if (title != nullptr && grid->itemAtPosition(0, column) != nullptr)
            title->setFixedWidth(grid->cellRect(0, column).width());
    }
}

void OVQtMidiConsoleChannelsWidget::UpdateScrollGeometry()
{
    // Neither InsertRow nor ClearRows does this; a caller that changed the rows asks for the new
    // geometry here.
    m_pForm->scrollArea->updateGeometry();
}

void OVQtMidiConsoleChannelsWidget::resizeEvent(QResizeEvent* event)
{
    SyncHeaderWidths();
    QWidget::resizeEvent(event);
}

void OVQtMidiConsoleChannelsWidget::showEvent(QShowEvent* event)
{
    // Repeated on show, since row 0 may have been filled without a resize.
    SyncHeaderWidths();
    QWidget::showEvent(event);
}

} // namespace ov
