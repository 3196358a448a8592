/*
 * Sorts, indexes, numbers and destroys the objects of a list. The caller's counter holds the last
 * id given out, so it is raised before each use.
 */
#include "Score/ObjectList.h"

#include "Score/KindRegistry.h"

#include <algorithm>

namespace ov {

void SortByKindNumber(CScoreObjectList& list)
{
    list.sort([](const CScoreObject* left, const CScoreObject* right) {
        return KindNumber(left->GetKind()) < KindNumber(right->GetKind());
    });
}

void BuildIdMap(const CScoreObjectList& list, CScoreObjectIdMap& idMap)
{
    // Old entries go first; if two objects share an id, the later one in the list stays in the
    // map.
    idMap.clear();
    for (CScoreObject* object : list)
        idMap[object->GetId()] = object;
}

void RenumberChunks(LONG& counter, const CScoreObjectList& list)
{
    for (CScoreObject* object : list) {
        // The counter is signed but ids are unsigned: wrap, never overflow.
        const DWORD id = static_cast<DWORD>(counter) + 1;
        counter = static_cast<LONG>(id);
        object->SetId(id);
    }
}

void RenumberLoadedObjects(LONG& counter, const CScoreObjectList& list)
{
    // A single object that keeps its stored id spares the whole list from renumbering.
    const bool keepIds =
        std::any_of(list.begin(), list.end(), [](const CScoreObject* object) { return object->KeepsStoredIds(); });
    if (!keepIds) {
        RenumberChunks(counter, list);
        return;
    }
    // With counter 5 and ids 3 and 9 the counter becomes 9; it never moves down.
    DWORD largest = static_cast<DWORD>(counter);
    for (const CScoreObject* object : list)
        largest = std::max(largest, object->GetId());
    counter = static_cast<LONG>(largest);
}

void DeleteObjects(CScoreObjectList& list)
{
    for (CScoreObject* object : list)
        delete object;
    list.clear();
}

} // namespace ov
