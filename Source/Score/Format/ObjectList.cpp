#include "Score/Format/ObjectList.h"

#include "Score/Format/KindRegistry.h"
#include "Score/ObjectIds.h"

#include <algorithm>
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
        // A vector of the objects sorts without a node per object.
        std::vector<CScoreObject*> byStoredId(list.begin(), list.end());
        std::stable_sort(byStoredId.begin(), byStoredId.end(), [](const CScoreObject* left, const CScoreObject* right) {
            return left->GetId() < right->GetId();
        });
        for (CScoreObject* object : byStoredId)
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
