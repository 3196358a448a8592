/*
 * Scans one table in order and returns the first match, so earlier entries win where id ranges
 * overlap; base maps are not followed.
 */
#include "Mac/MacMFC/Windows/MessageMap.h"

namespace ov {

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID)
{
    if (lpEntry == nullptr)
        return nullptr;
    for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return nullptr;
}

} // namespace ov
