#pragma once

// The map from Qt key codes to Windows virtual-key codes, through which the
// keyboard events of the Qt widgets become window key messages.
// GUI thread only; the map has no lock.

#include "Mac/MacMFC/WinTypes.h"

#include <map>

namespace ov {

// The Qt-to-virtual-key map; empty until BuildQtToVirtualKeyMap fills it.
const std::map<int, BYTE>& QtKeyToVirtualKeyTable();

// Fills the Qt-to-virtual-key map with all its rows; TRUE.
BOOL BuildQtToVirtualKeyMap();

} // namespace ov
