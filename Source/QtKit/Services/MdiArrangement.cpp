// The kit's MDI helpers declared in Mac/MacMFC/Frames/MdiKitServices.h: tabbed
// view, window arrangements and the remembered arrangement.

#include "Mac/MacMFC/Frames/MdiKitServices.h"

#include "QtKit/Views/OVQtMdiWidget.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

namespace ov {

// Returns -1 when the application has no properties owner; ArrangeMdiSubWindows then switches on
// that value like any stored one.
int GetMdiArrangementSetting()
{
    const IPropertiesOwner* owner = GetAppPropertiesOwner();
    return owner != nullptr ? owner->GetInt(kSettingMdiArrangement) : -1;
}

void SetMdiArrangementSetting(int nArrangement)
{
    if (IPropertiesOwner* owner = GetAppPropertiesOwner())
        owner->SetInt(kSettingMdiArrangement, nArrangement);
}

bool GetMdiTabbedSetting()
{
    const IPropertiesOwner* owner = GetAppPropertiesOwner();
    return owner != nullptr && owner->GetBool(kSettingMdiTabbed);
}

bool IsMdiTabbedMode(const QMdiArea* pArea)
{
    return pArea != nullptr && pArea->viewMode() == QMdiArea::TabbedView;
}

// The choice is stored before the area is checked, so calling this with a null area still records
// the setting and only skips the change of view.
void SetMdiTabbedMode(QMdiArea* pArea, bool bTabbed)
{
    if (IPropertiesOwner* owner = GetAppPropertiesOwner())
        owner->SetBool(kSettingMdiTabbed, bTabbed);
    if (pArea == nullptr)
        return;
    if (bTabbed) {
        pArea->setViewMode(QMdiArea::TabbedView);
        // Closable tabs matter only in the tabbed view, so the way back to sub-windows leaves the
        // flag alone.
        pArea->setTabsClosable(true);
    } else {
        pArea->setViewMode(QMdiArea::SubWindowView);
    }
}

// Hidden sub-windows count here, so true does not promise a visible one; TileInLine therefore
// checks its own list as well.
bool CanArrangeSubWindows(const QMdiArea* pArea)
{
    return pArea != nullptr && !pArea->subWindowList().isEmpty() && !IsMdiTabbedMode(pArea);
}

QList<QMdiSubWindow*> GetVisibleSubWindows(const QMdiArea* pArea)
{
    QList<QMdiSubWindow*> visible;
    if (pArea == nullptr)
        return visible;
    // Creation order keeps each window's slot the same whichever one was activated last.
    for (QMdiSubWindow* subWindow : pArea->subWindowList(QMdiArea::CreationOrder)) {
        if (subWindow->isVisible())
            visible.append(subWindow);
    }
    return visible;
}

void CascadeMdiSubWindows(QMdiArea* pArea)
{
    if (CanArrangeSubWindows(pArea))
        pArea->cascadeSubWindows();
}

void TileMdiSubWindows(QMdiArea* pArea)
{
    if (CanArrangeSubWindows(pArea))
        pArea->tileSubWindows();
}

namespace {

// Places the visible sub-windows as equal rows (bRows) or columns; the
// remainder of the integer division stays uncovered.
void TileInLine(QMdiArea* pArea, bool bRows)
{
    if (!CanArrangeSubWindows(pArea))
        return;
    const QList<QMdiSubWindow*> windows = GetVisibleSubWindows(pArea);
    // With every sub-window hidden the list is empty, and the division by count below would be a
    // division by zero.
    if (windows.isEmpty())
        return;
    const int count = windows.size();
    const QSize areaSize = pArea->size();
    // In an area 800 wide and 500 high, three windows as rows get step 166: tops at 0, 166 and
    // 332, each 800 x 166, with the last 2 pixels bare.
    const int step = (bRows ? areaSize.height() : areaSize.width()) / count;
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* subWindow = windows.at(i);
        // A maximized or minimized sub-window has to return to its normal state first, so that the
        // geometry set next is that of a normal window.
        subWindow->showNormal();
        if (bRows)
            subWindow->setGeometry(0, i * step, areaSize.width(), step);
        else
            subWindow->setGeometry(i * step, 0, step, areaSize.height());
    }
}

} // namespace

void TileMdiSubWindowsHorizontally(QMdiArea* pArea)
{
    TileInLine(pArea, true);
}

void TileMdiSubWindowsVertically(QMdiArea* pArea)
{
    TileInLine(pArea, false);
}

void ArrangeMdiSubWindows(QMdiArea* pArea)
{
    if (!CanArrangeSubWindows(pArea))
        return;
    // Columns go to the vertical tiler (windows side by side) and rows to the horizontal one
    // (windows stacked). A value without a case leaves the windows where they are.
    switch (GetMdiArrangementSetting()) {
    case kMdiColumns:
        TileMdiSubWindowsVertically(pArea);
        break;
    case kMdiRows:
        TileMdiSubWindowsHorizontally(pArea);
        break;
    case kMdiTiled:
        TileMdiSubWindows(pArea);
        break;
    case kMdiCascaded:
        CascadeMdiSubWindows(pArea);
        break;
    default:
        break;
    }
}

// No parent is passed to the new widget, so the caller has to give it one or delete it.
QWidget* AfxCreateMdiWidget(double widthFraction, double heightFraction)
{
    return new OVQtMdiWidget(widthFraction, heightFraction);
}

} // namespace ov
