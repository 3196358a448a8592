#include "Score/Format/ObjectList.h"

#include "Score/Format/KindRegistry.h"
#include "Score/ObjectIds.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

namespace ov {

void SortByKindNumber(CScoreObjectList& list)
{
    list.sort([](const CScoreObject* left, const CScoreObject* right) {
        return KindNumber(left->GetKind()) < KindNumber(right->GetKind());
    });
}

template <class TObjects>
void BuildIdMap(const TObjects& list, CScoreObjectIdMap& idMap)
{
    std::vector<CScoreObjectIdMap::value_type> entries;
    entries.reserve(list.size());
    ForEachObject(list, [&entries](CScoreObject* object) { entries.emplace_back(object->GetId(), object); });
    idMap.Assign(std::move(entries));
}

template void BuildIdMap(const CScoreObjectList&, CScoreObjectIdMap&);
template void BuildIdMap(const CScoreObjectArray&, CScoreObjectIdMap&);

void RenumberChunks(LONG& counter, const CScoreObjectList& list)
{
    for (CScoreObject* object : list) {
        object->SetId(NextObjectId(counter));
    }
}

namespace {

// The stored ids of the objects, in their order, and whether one of them
// keeps its stored ids, gathered in one walk.
struct SStoredIds {
    std::vector<DWORD> ids;
    bool kept = false;
};

SStoredIds GatherStoredIds(const CScoreObjectArray& objects)
{
    SStoredIds stored;
    stored.ids.reserve(objects.size());
    ForEachObject(objects, [&stored](const CScoreObject* object) {
        stored.ids.push_back(object->GetId());
        stored.kept = stored.kept || object->KeepsStoredIds();
    });
    return stored;
}

// The objects in ascending order of their stored ids, those of one id in
// list order. The ids of a saved file leave few gaps: they are counted into
// place without a sort unless their range is far wider than the list.
CScoreObjectArray InStoredIdOrder(const CScoreObjectArray& objects, const std::vector<DWORD>& ids)
{
    if (objects.empty())
        return {};
    const auto [lowest, highest] = std::minmax_element(ids.begin(), ids.end());
    const DWORD first = *lowest;
    const std::size_t range = static_cast<std::size_t>(*highest - first) + 1;
    constexpr std::size_t kCountsPerObject = 4;
    CScoreObjectArray sorted(objects.size());
    if (range / kCountsPerObject > objects.size()) {
        std::vector<std::size_t> order(objects.size());
        std::iota(order.begin(), order.end(), std::size_t{ 0 });
        std::stable_sort(order.begin(), order.end(),
                         [&ids](std::size_t left, std::size_t right) { return ids[left] < ids[right]; });
        for (std::size_t place = 0; place < order.size(); ++place)
            sorted[place] = objects[order[place]];
        return sorted;
    }
    // The place of the first object of every id, after the counts of the
    // ids below it.
    std::vector<std::size_t> places(range + 1, 0);
    for (const DWORD id : ids)
        ++places[id - first + 1];
    std::partial_sum(places.begin(), places.end(), places.begin());
    for (std::size_t index = 0; index < objects.size(); ++index)
        sorted[places[ids[index] - first]++] = objects[index];
    return sorted;
}

// Moves the counter up to the largest of the ids.
void ReserveIds(LONG& counter, const std::vector<DWORD>& ids)
{
    DWORD largest = static_cast<DWORD>(counter);
    for (const DWORD id : ids)
        largest = std::max(largest, id);
    counter = static_cast<LONG>(largest);
}

} // namespace

bool ReserveStoredIds(LONG& counter, const CScoreObjectArray& list)
{
    const SStoredIds stored = GatherStoredIds(list);
    if (stored.kept)
        ReserveIds(counter, stored.ids);
    return stored.kept;
}

void RenumberLoadedObjects(LONG& counter, const CScoreObjectArray& list)
{
    const SStoredIds stored = GatherStoredIds(list);
    if (stored.kept) {
        ReserveIds(counter, stored.ids);
        return;
    }
    // In the order of the stored ids, not of the records: the writer puts
    // records in its own order, so a file whose records stood in another
    // order would otherwise get other ids on every load, and no save would
    // be a fixed point.
    ForEachObject(InStoredIdOrder(list, stored.ids),
                  [&counter](CScoreObject* object) { object->SetId(NextObjectId(counter)); });
}

template <class TObjects>
void DeleteObjects(TObjects& list)
{
    for (CScoreObject* object : list)
        delete object;
    list.clear();
}

template void DeleteObjects(CScoreObjectList&);
template void DeleteObjects(CScoreObjectArray&);

} // namespace ov
