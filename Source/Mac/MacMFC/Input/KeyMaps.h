#pragma once

// The maps between Qt key codes and Windows virtual-key codes: Qt to virtual
// key for the keyboard events of the Qt widgets, which become window key
// messages; virtual key to Qt for the key-state query (GetKeyState), whose
// keys with an entry are the known keys. Each map is built completely on
// first use and kept for the process. GUI thread only; the maps have no lock.

#include "Mac/MacMFC/WinTypes.h"

#include <map>

namespace ov {

// The Qt-to-virtual-key map; empty until BuildQtToVirtualKeyMap fills it.
const std::map<int, BYTE>& QtKeyToVirtualKeyTable();

// Fills the Qt-to-virtual-key map with all its rows; TRUE.
BOOL BuildQtToVirtualKeyMap();

// The virtual-key-to-Qt map; empty until BuildVirtualKeyToQtMap fills it.
const std::map<BYTE, int>& VirtualKeyToQtKeyTable();

// Fills the virtual-key-to-Qt map with all its rows; TRUE. The numeric-pad
// digits share the Qt digits with the main digits, and the OEM codes map to
// the brackets (not the braces).
BOOL BuildVirtualKeyToQtMap();

// The Qt key of a virtual key (building the map when it is empty); 0 for a
// key without an entry.
int QtKeyFromVirtualKey(UINT virtualKey);

} // namespace ov
