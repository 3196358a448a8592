#pragma once

// The one place that tells the user that an operation is not implemented
// (a dialog without factory, the script runner). GUI thread only.

namespace ov {

// Shows the modal box "Not implemented yet. " with the warning icon and no
// parent, whatever OV_NOT_IMPLEMENTED holds, and returns when it is closed.
void AfxNotImplementedBox();

} // namespace ov
