#pragma once

// The kind registry: a small number for every stored kind of score object,
// used to order the objects of a record stream before they are linked
// ('scor' 0, 'part' 1, 'staf' 2, 'syst' 3, ... 'lpv~' 78). Built on first
// use and never changed; safe to read from any thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// The number of kinds the registry holds, which is also the number of every
// kind it does not hold.
constexpr int kRegisteredKindCount = 77;

int KindNumber(DWORD kind);

} // namespace ov
