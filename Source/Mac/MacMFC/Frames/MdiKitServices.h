#pragma once

// The MDI helpers of the Qt user-interface kit that the framework's MDI
// frames call: the tabbed view, the window arrangements behind the Window
// menu with the arrangement the application remembers, and the widget that
// fills a child frame's sub-window. The kit (QtKit/) implements them; the
// framework may not include it. GUI thread only.
//
// Settings: the tabbed view is remembered in the application setting 8350
// (bool) and the last arrangement in setting 8376 (int: 0 columns, 1 rows,
// 2 tiled, 3 cascaded). Without the application's settings object nothing is
// stored, the tabbed view reads as off and the arrangement as -1 (none).

#include <QtCore/QList>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace ov {

constexpr unsigned kSettingMdiTabbed = 8350;
constexpr unsigned kSettingMdiArrangement = 8376;

// Arrangement codes stored in setting 8376.
enum MdiArrangement : int {
    kMdiColumns = 0,
    kMdiRows = 1,
    kMdiTiled = 2,
    kMdiCascaded = 3,
};

// Whether the area shows its sub-windows as tabs. False for no area.
bool IsMdiTabbedMode(const QMdiArea* pArea);
// Stores the flag in setting 8350 and switches the area to tabs with closable
// tabs (flag set) or to free sub-windows.
void SetMdiTabbedMode(QMdiArea* pArea, bool bTabbed);

// True when the area has at least one sub-window and is not tabbed.
bool CanArrangeSubWindows(const QMdiArea* pArea);
// The area's sub-windows in creation order, only the visible ones.
QList<QMdiSubWindow*> GetVisibleSubWindows(const QMdiArea* pArea);

// Each does nothing unless CanArrangeSubWindows.
void CascadeMdiSubWindows(QMdiArea* pArea);
void TileMdiSubWindows(QMdiArea* pArea);
// The visible sub-windows as full-width rows of (area height / n) pixels from
// the top; the remainder of the division stays free at the bottom.
void TileMdiSubWindowsHorizontally(QMdiArea* pArea);
// The visible sub-windows as full-height columns of (area width / n) pixels
// from the left.
void TileMdiSubWindowsVertically(QMdiArea* pArea);
// Applies the arrangement stored in setting 8376; an unknown code does
// nothing.
void ArrangeMdiSubWindows(QMdiArea* pArea);

// Setting 8376 (-1 without settings) and setting 8350 (false without).
int GetMdiArrangementSetting();
void SetMdiArrangementSetting(int nArrangement);
bool GetMdiTabbedSetting();

// The widget that fills a child frame's sub-window, asking for at least the
// given fractions of the MDI area's width and height. Owned by the caller
// (normally by the sub-window it is put into).
QWidget* AfxCreateMdiWidget(double widthFraction, double heightFraction);

} // namespace ov
