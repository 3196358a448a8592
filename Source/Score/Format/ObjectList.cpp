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

void BuildIdMap(const CScoreObjectList& list, CScoreObjectIdMap& idMap)
{
    std::vector<CScoreObjectIdMap::value_type> entries;
    entries.reserve(list.size());
    for (CScoreObject* object : list)
        entries.emplace_back(object->GetId(), object);
    idMap.Assign(std::move(entries));
}

void RenumberChunks(LONG& counter, const CScoreObjectList& list)
{
    for (CScoreObject* object : list) {
        object->SetId(NextObjectId(counter));
    }
}

namespace {

// The objects in ascending order of their ids, those of one id in list
// order. The ids of a saved file leave few gaps: they are counted into
// place without a sort unless their range is far wider than the list.
std::vector<CScoreObject*> InStoredIdOrder(const CScoreObjectList& list)
{
    std::vector<CScoreObject*> objects(list.begin(), list.end());
    const auto idBefore = [](const CScoreObject* left, const CScoreObject* right) {
        return left->GetId() < right->GetId();
    };
    if (objects.empty())
        return objects;
    const auto [lowest, highest] = std::minmax_element(objects.begin(), objects.end(), idBefore);
    const DWORD first = (*lowest)->GetId();
    const std::size_t range = static_cast<std::size_t>((*highest)->GetId() - first) + 1;
    constexpr std::size_t kCountsPerObject = 4;
    if (range / kCountsPerObject > objects.size()) {
        std::stable_sort(objects.begin(), objects.end(), idBefore);
        return objects;
    }
    // The place of the first object of every id, after the counts of the
    // ids below it.
    std::vector<std::size_t> places(range + 1, 0);
    for (const CScoreObject* object : objects)
        ++places[object->GetId() - first + 1];
    std::partial_sum(places.begin(), places.end(), places.begin());
    std::vector<CScoreObject*> sorted(objects.size());
    for (CScoreObject* object : objects)
        sorted[places[object->GetId() - first]++] = object;
    return sorted;
}

bool ObjectListKeepsStoredIds(const CScoreObjectList& list)
{
    return std::any_of(list.begin(), list.end(), [](const CScoreObject* object) { return object->KeepsStoredIds(); });
}

} // namespace

bool ReserveStoredIds(LONG& counter, const CScoreObjectList& list)
{
    if (!ObjectListKeepsStoredIds(list))
        return false;
    DWORD largest = static_cast<DWORD>(counter);
    for (const CScoreObject* object : list)
        largest = std::max(largest, object->GetId());
    counter = static_cast<LONG>(largest);
    return true;
}

void RenumberLoadedObjects(LONG& counter, const CScoreObjectList& list)
{
    if (!ReserveStoredIds(counter, list)) {
        // In the order of the stored ids, not of the records: the writer
        // puts records in its own order, so a file whose records stood in
        // another order would otherwise get other ids on every load, and no
        // save would be a fixed point.
        for (CScoreObject* object : InStoredIdOrder(list))
            object->SetId(NextObjectId(counter));
    }
}

void DeleteObjects(CScoreObjectList& list)
{
    for (CScoreObject* object : list)
        delete object;
    list.clear();
}

} // namespace ov
