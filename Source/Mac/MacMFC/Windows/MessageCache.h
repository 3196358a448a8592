#pragma once

// The lookup of window messages in the message maps of a class, through a
// process-wide cache of 512 entries. An entry remembers, for one message and
// one most-derived map, the handler entry found in the map chain or that
// there is none, so a repeated message of the same class costs one probe.
// The tables never change, so entries are overwritten but never cleared.
// GUI thread only (the cache takes no lock).

#include "Mac/MacMFC/Windows/MessageMap.h"

namespace ov {

// The handler entry of a window message in the maps from pMessageMap up
// through its bases; null when none has one (or the map is null). A message
// below WM_REGISTERED_FIRST matches entries with code 0 and id 0; a registered
// message matches the WM_REGISTERED_FIRST entries whose variable holds it.
const AFX_MSGMAP_ENTRY* AfxLookupMessageEntry(const AFX_MSGMAP* pMessageMap, UINT nMsg);

} // namespace ov
