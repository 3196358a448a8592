#pragma once

// CMenu: a QMenu filled from the menu templates of the resources, with the
// Win32-style item operations on it. An item is named by command id or by
// position (MF_BYPOSITION); only the program's command actions (the
// registry's actions and a menu's own separators and callback entries) are
// items. The actions of command ids belong to the action registry, which
// shares each with every menu, tool bar and shortcut of the command, so a
// menu never deletes them and a text set here shows everywhere.
// GUI thread only.

#include "Mac/MacMFC/Input/MenuTemplate.h"
#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QMenu>

class QAction;

namespace ov {

class CString;
class CWnd;

// Flags of the item operations.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;

// The answer of the item operations for an item that is not there.
constexpr UINT kMenuItemNotFound = 0xFFFFFFFF;

class CMenu : public QMenu {
public:
    explicit CMenu(QWidget* parent = nullptr);
    ~CMenu() override;

    // Fills the menu from the template of the id; FALSE (the menu as it
    // was) when the id has no template or its top entry is no pop-up.
    BOOL LoadMenu(UINT nIDResource);

    // Sets the item's check mark to bit MF_CHECKED of the flags; the
    // previous state (MF_CHECKED or 0), or kMenuItemNotFound.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    // Enables the item unless MF_GRAYED or MF_DISABLED is set; the previous
    // state (MF_GRAYED | MF_DISABLED when it was disabled, else 0), or
    // kMenuItemNotFound.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    // Takes the item out of the menu (its action lives on); FALSE when it
    // is not there.
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    // The number of the menu's actions.
    UINT GetMenuItemCount() const;
    // kMenuItemNotFound unless the item at the position is a command action
    // carrying data (no action of the program does); then 0 for a
    // separator and the data for other items.
    UINT GetMenuItemID(int nPos) const;
    // The item's text (UTF-8) and its length; 0 when it is not there.
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // Inserts before the item: with MF_SEPARATOR a new separator, otherwise
    // the registry's action of nIDNewItem with the text (UTF-8). A position
    // at or past the end (with MF_BYPOSITION) appends. FALSE when the item
    // is not there or the command has no action.
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem);
    // Runs the menu modally at the screen point; a chosen command runs
    // through its action. The flags, window and rectangle are not used; TRUE.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
    // Schedules the menu's deletion and clears the handle; FALSE without a
    // handle. Destroying the object before the event loop runs the deletion
    // cancels it.
    BOOL DestroyMenu();

    // The item an operation names, or null.
    QAction* FindMenuItem(UINT nIDItem, UINT nFlags) const;

    // Itself once made or loaded; null after DestroyMenu.
    CMenu* m_hMenu;
};

// Fills the menu from a pop-up template: its title, then its entries in
// order (separators, sub-menus filled from their own entries or from the
// template of their id, commands showing the registry's action of their id,
// a new action for a callback, or "NotImpl" for a command without action).
// FALSE for a template that is no pop-up or nests too deep.
BOOL FillMenuFromTemplate(CMenu* menu, const MenuItemTemplate& item);

// Puts a title row with the text (UTF-8) above the menu's first item: a
// centred bold label in the application palette's highlight colours.
void AddContextMenuTitle(QMenu* menu, LPCSTR lpszTitle);

} // namespace ov
