/*
 * Answers repeated handler lookups from a direct-mapped table and walks the map chain only on a
 * miss. A colliding pair simply takes over the slot.
 */
#include "Mac/MacMFC/Windows/MessageCache.h"

#include <cstdint>

namespace ov {

namespace {

// Must stay a power of two, since the slot index is masked with kCacheSize - 1.
constexpr UINT kCacheSize = 512;

struct AFX_MSG_CACHE {
    UINT nMsg;
    const AFX_MSGMAP_ENTRY* lpEntry;     // null: no map in the chain handles the message
    const AFX_MSGMAP* lpMessageMap;      // the most derived map searched; null: never used
};

AFX_MSG_CACHE g_msgCache[kCacheSize];

const AFX_MSGMAP_ENTRY* FindRegisteredEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg)
{
    for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
        if (lpEntry->nMessage != WM_REGISTERED_FIRST)
            continue;
        // Here nSig is an address, and the number is read through it because it is known only at
        // run time.
        const UINT* pnRegistered = reinterpret_cast<const UINT*>(lpEntry->nSig);
        if (*pnRegistered == nMsg)
            return lpEntry;
    }
    return nullptr;
}

const AFX_MSGMAP_ENTRY* SearchMaps(const AFX_MSGMAP* pMessageMap, UINT nMsg)
{
    for (; pMessageMap != nullptr; pMessageMap = pMessageMap->pBaseMap) {
        // Skips a map without a table but still searches its bases.
        if (pMessageMap->lpEntries == nullptr)
            continue;
        const AFX_MSGMAP_ENTRY* lpEntry = nMsg < WM_REGISTERED_FIRST
                                              ? AfxFindMessageEntry(pMessageMap->lpEntries, nMsg, 0, 0)
                                              : FindRegisteredEntry(pMessageMap->lpEntries, nMsg);
        if (lpEntry != nullptr)
            return lpEntry;
    }
    return nullptr;
}

} // namespace

const AFX_MSGMAP_ENTRY* AfxLookupMessageEntry(const AFX_MSGMAP* pMessageMap, UINT nMsg)
{
    if (pMessageMap == nullptr)
        return nullptr;
    const auto identity = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(pMessageMap));
    // For example, identity 0x1040 and message 0x000F give 0x104F, masked to slot 0x4F (79).
    AFX_MSG_CACHE& cached = g_msgCache[(identity ^ nMsg) & (kCacheSize - 1)];
    // A null lpEntry is a valid hit too, sparing another search for an unhandled message.
    if (cached.lpMessageMap == pMessageMap && cached.nMsg == nMsg)
        return cached.lpEntry;
    cached.nMsg = nMsg;
    cached.lpMessageMap = pMessageMap;
    cached.lpEntry = SearchMaps(pMessageMap, nMsg);
    return cached.lpEntry;
}

} // namespace ov
