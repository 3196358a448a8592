#pragma once

// The proxies of pedal marks and pedal-line steps: a chunk yielding pedal
// messages in one staff of a group of the third grouping kind (a piano's
// staves) stands in every other staff of the group as an invisible proxy,
// so that each staff's MIDI track plays the pedal. Proxies are never drawn,
// picked or saved; their sources remake them after every attachment and
// every position change.
//
// The source owns its proxies through their measures: it keeps the list,
// a proxy going tells its source, a source going takes its proxies along.

#include "Score/Chunks/MeasureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <vector>

namespace ov {

// The staves of the source's group other than its own, nearest first
// above, then below: walking from the own staff while a staff carries the
// member mark 0x100, upward until the group's first staff (0x200),
// downward until its last (0x400).
std::vector<CStaff*> PedalGroupStaves(const CStaff& own);

// Takes the proxy out of the list, then out of its measure, and destroys
// it; the proxy forgets its source first.
template <class TProxy>
void DestroyPedalProxy(std::vector<TProxy*>& proxies, TProxy* proxy)
{
    proxies.erase(std::remove(proxies.begin(), proxies.end(), proxy), proxies.end());
    proxy->ForgetSource();
    if (CMeasure* measure = proxy->GetMeasure())
        proxy->DetachFromMeasure(*measure, true, nullptr);
    else
        delete proxy;
}

template <class TProxy>
void DestroyPedalProxies(std::vector<TProxy*>& proxies)
{
    while (!proxies.empty())
        DestroyPedalProxy(proxies, proxies.back());
}

// The proxy update of a source standing in a measure: proxies out of the
// group or out of the source's column go, the others take the source's
// position, and every staff of the group without one gets a proxy made by
// makeProxy (id) with the source's position in its measure of the column.
// Ids come from the counter of the score the source stands in (a page
// score's own when it has no document). Nothing without measure, staff or
// column.
template <class TProxy, class TMakeProxy>
void UpdatePedalProxies(CMeasureChunk& source, std::vector<TProxy*>& proxies, TMakeProxy makeProxy)
{
    CMeasure* measure = source.GetMeasure();
    CStaff* staff = measure != nullptr ? measure->GetStaff() : nullptr;
    CSystem* column = measure != nullptr ? measure->GetSystem() : nullptr;
    CSystemManager* grid = measure != nullptr ? measure->GetSystemManager() : nullptr;
    if (staff == nullptr || column == nullptr || grid == nullptr)
        return;
    const std::vector<TProxy*> kept = proxies;
    for (TProxy* proxy : kept) {
        CMeasure* at = proxy->GetMeasure();
        if (at == nullptr || at->GetSystem() != column || at->GetStaff() == nullptr
            || !staff->IsGroupedWith(*at->GetStaff())) {
            DestroyPedalProxy(proxies, proxy);
            continue;
        }
        if (proxy->GetPosition() != source.GetPosition()) {
            proxy->CMeasureChunk::SetPositionDirect(source.GetPosition());
            at->AfterChunkMoved();
        }
    }
    for (CStaff* other : PedalGroupStaves(*staff)) {
        const bool served = std::any_of(proxies.begin(), proxies.end(), [other](const TProxy* proxy) {
            return proxy->GetMeasure() != nullptr && proxy->GetMeasure()->GetStaff() == other;
        });
        CMeasure* target = served ? nullptr : column->GetMeasure(other->GetIndex());
        if (target == nullptr)
            continue;
        TProxy* proxy = makeProxy(grid->NewId());
        proxies.push_back(proxy);
        proxy->CMeasureChunk::SetPositionDirect(source.GetPosition());
        proxy->AttachToMeasure(*target);
    }
}

} // namespace ov
