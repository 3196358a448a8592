#pragma once

// Where a voice was recognised on its page: a chord's rectangle is its
// stem's united with those of its recognised heads (the heads stand beside
// the stem, on the side the stem does not point to), a rest's its own.

#include "Score/RecogRect.h"

namespace ov {

class CDurationChunk;

CRecogRect ChordImageRect(const CDurationChunk& voice);

} // namespace ov
