#pragma once

// What the framework's frames need of the program's main window. The main
// window class belongs to the application shell, which the framework may not
// include; the shell installs its implementation here once the main window
// exists (AfxSetMainWindowServices), and frames, views and documents reach
// the main window through it. Until then there is no main window: the menu
// bar is not rebuilt, no status bar is taken and there is no MDI area.
// GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

class QAbstractItemModel;
class QMdiArea;
class QWidget;

namespace ov {

class CStatusBarMac;

class IMainWindowServices {
public:
    // Clears the main window's menu bar and builds the menus of the menu
    // resource in order.
    virtual void RebuildMenuBar(UINT nIDMenu) = 0;
    // Shows the frame's status bar in the main window's status area in place
    // of the one shown before (which goes back to its frame, hidden).
    virtual void SetStatusBarWidget(CStatusBarMac* pStatusBar) = 0;
    // The MDI area the document frames live in, or none.
    virtual QMdiArea* GetMDIArea() = 0;
    // Gives a document frame's widget the program's window style.
    virtual void StyleFrameWidget(QWidget* pWidget) = 0;
    // Applies the stored arrangement of the area's sub-windows.
    virtual void ArrangeMdiArea(QMdiArea* pArea) = 0;
    // The item model of the tools that the status bars' search fields offer,
    // made on first use and kept by the main window; none in the base.
    virtual QAbstractItemModel* GetToolSearchModel() { return nullptr; }
    // Shows (SW_SHOW) or hides (SW_HIDE) the main window's symbol selector;
    // nothing in the base.
    virtual void ShowPaletteSelector(int /*nCmdShow*/) {}
    // Brings forward the main window's palette page that holds the tool;
    // nothing in the base.
    virtual void ShowPalettePageOfTool(UINT /*nID*/) {}

protected:
    ~IMainWindowServices() = default;
};

// Installs the main window's services (not owned; they must stay until they
// are replaced). Null removes them.
void AfxSetMainWindowServices(IMainWindowServices* pServices);
// The installed services, or none.
IMainWindowServices* AfxGetMainWindowServices();

// Rebuilds the main window's menu bar from the menu resource; FALSE when
// there is no main window to rebuild.
BOOL RebuildMainMenuBar(UINT nIDMenu);

} // namespace ov
