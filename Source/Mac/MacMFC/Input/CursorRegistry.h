#pragma once

// The process's cursor registry: cursors by id, each made once and then
// shared. It owns its cursors; the application object empties it when it
// is destroyed. GUI thread only; no lock.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CCursor;
class CNamedPixMapCursor;
class CThemeCursor;

// The standard Win32 cursor ids.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_UPARROW = 32516;
constexpr int IDC_SIZE = 32640;
constexpr int IDC_ICON = 32641;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;
constexpr int IDC_APPSTARTING = 32650;
constexpr int IDC_HELP = 32651;

// The registered cursor of the id, or null.
CCursor* FindRegisteredCursor(int id);

// A cursor of Qt's standard shapes for a standard cursor id (IDC_NO is
// blank, IDC_HAND the open hand), registered under the id in place of any
// earlier one; null for any other id.
CThemeCursor* CreateThemeCursor(int id);

// The cursor picture of the cursor resource of the id with the hot spot
// its cursor file gives, registered under the id in place of any earlier
// one; null when the id has no cursor file, the file is malformed or its
// picture does not load.
CNamedPixMapCursor* CreateNamedPixmapCursor(int id);

// Deletes every registered cursor and the registry.
void ClearCursorRegistry();

} // namespace ov
