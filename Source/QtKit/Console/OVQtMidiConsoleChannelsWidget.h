#pragma once

// OVQtMidiConsoleChannelsWidget: the channel strips of the MIDI console: a
// fixed header of twelve column titles above a vertically scrolling grid of
// twelve columns, one row per track, which the console fills with its own
// controls. The header columns follow the grid's widths; the rows are
// painted in the theme's two channel colours. The grid owns the row widgets.
// GUI thread only.

#include <QtWidgets/QWidget>

#include <memory>

class QAbstractButton;
class QLabel;
class QGridLayout;
class QResizeEvent;
class QShowEvent;

namespace Ui {
class OVQtMidiConsoleChannelsWidget;
}

namespace ov {

class OVQtMidiConsoleChannelsWidget : public QWidget {
    Q_OBJECT

public:
    // The number of columns of the header and the grid.
    static constexpr int kColumns = 12;
    // The lock column, which may be hidden.
    static constexpr int kLockColumn = 5;
    // The least height of a channel row.
    static constexpr int kRowHeight = 37;

    explicit OVQtMidiConsoleChannelsWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OVQtMidiConsoleChannelsWidget() override;

    // Inserts an empty channel row at 0 to the row count (inclusive),
    // moving the rows from there one down; any other row does nothing.
    void InsertRow(int row);
    // Puts the widget into a cell of an existing row and column; anything
    // else is ignored.
    void SetCellWidget(QWidget* widget, int row, int column, Qt::Alignment alignment);
    // Deletes every row's widgets; the row count becomes 0.
    void ClearRows();
    // The grid columns are at least as wide as their headers; the lock
    // column only while shown.
    void ShowLockColumn(bool bShown);
    // Each header takes the width of its column's cell in row 0.
    void SyncHeaderWidths();
    void UpdateScrollGeometry();

    int GetRowCount() const { return m_nRowCount; }
    QGridLayout* GetGrid() const;
    QLabel* GetChannelHeader() const;
    QLabel* GetMuteHeader() const;
    QAbstractButton* GetLockButton() const;
    QAbstractButton* GetPortButton() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::OVQtMidiConsoleChannelsWidget> m_pForm;
    int m_nRowCount = 0;
};

} // namespace ov
