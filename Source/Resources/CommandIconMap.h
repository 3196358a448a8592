#pragma once

// The command-icon map: for a user-interface id (a command, a palette tool
// or a button without a command of its own), an icon column and a variant,
// the bitmap id of the icon, which the bitmap resource paths turn into a
// picture. Buttons ask for it through the current theme
// (CTheme::GetIconBitmapId), which turns the button's state into the column
// of its light or dark images.
//
// The tables are built once, on first use (the large-button table only at
// the first lookup with the large flag), and then only read; any thread may
// look up.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// The bitmap id of the icon in the column (0 to 7: light normal, mouse over,
// pressed, disabled, then the same four dark); 0 when the id has no icon.
// With bLarge (a 30 x 30 palette button) a palette tool's large image is
// taken when it has one; every other id falls through to the main table.
// An id with several rows gives the row of the variant, the last row for a
// variant beyond it. A column outside 0 to 7 gives 0; a negative variant
// counts as 0.
UINT FindIconBitmapId(int nID, int nColumn, int nVariant, bool bLarge);

} // namespace ov
