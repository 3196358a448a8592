#pragma once

// A page read from a TIFF or bitmap file made black and white, as every
// black-and-white page loader makes it, so that the loaders take the same
// pages whatever file holds them.

namespace ov {

struct ImageRecord;

// A bilevel page stays as it is; a grey page, and a colour or grey-with-alpha
// page made grey first, is binarised at its computed threshold, which the
// user confirms in the threshold dialog when `ask` is set. 0; -4 for the
// kinds no page is read as (palette, 16 grey levels); -1 when memory runs
// out.
int MakePageBilevel(ImageRecord& page, bool ask);

} // namespace ov
