#pragma once

// The animation of a status text's trailing dots: each call moves a text
// that ends in '.' to the next count of dots in 1 .. cycle - 1.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

// A text that is empty or does not end in '.' comes back unchanged.
// Otherwise every '.' is removed (inner ones too) and k dots are appended,
// k = (dots + 1) mod cycle, at least 1.
CString CycleEllipsis(const CString& text, int cycle);

} // namespace ov
