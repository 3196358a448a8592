#pragma once

// Operations on the objects of one load, paste or part copy, in the order
// they are used: sort by kind number (clipboard and part copies), build the
// id map, let each object resolve its references (CScoreObject::
// ResolveReferences), renumber from the document's counter.

#include "Score/ScoreObject.h"

#include <cstddef>
#include <type_traits>
#include <vector>

namespace ov {

// Objects as in CScoreObjectList, in an array: a load walks its many objects
// from first to last several times, and an array is walked without chasing
// one list node per object.
using CScoreObjectArray = std::vector<CScoreObject*>;

// Runs the step on every object in order, having the processor fetch the
// objects a few places ahead: a long score's objects lie scattered over far
// more memory than the caches hold, and a walk over all of them would
// otherwise wait for each one in turn.
template <class TObjects, class TStep>
void ForEachObject(const TObjects& objects, TStep step)
{
    if constexpr (std::is_same_v<TObjects, CScoreObjectArray>) {
        constexpr std::size_t kAhead = 8;
        // An object's kind, id and owner may reach into its second cache
        // line.
        constexpr std::size_t kHeadBytes = 64;
        const std::size_t count = objects.size();
        for (std::size_t index = 0; index < count; ++index) {
            if (index + kAhead < count) {
                const char* ahead = reinterpret_cast<const char*>(objects[index + kAhead]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + kHeadBytes - 1);
            }
            step(objects[index]);
        }
    } else {
        for (CScoreObject* object : objects)
            step(object);
    }
}

// Stable ascending sort by the kind number of each object's kind; objects of
// equal number keep their order.
void SortByKindNumber(CScoreObjectList& list);
// Clears the map and enters every object under its id in list order; of two
// objects with one id the later wins.
template <class TObjects>
void BuildIdMap(const TObjects& list, CScoreObjectIdMap& idMap);
// Gives each object in list order the next id of the counter (incremented
// first, so the first object gets the old value + 1).
void RenumberChunks(LONG& counter, const CScoreObjectList& list);
// After a load or paste: renumbers the list from the counter
// (RenumberChunks) in ascending order of the stored ids (objects with one id
// keep their list order), so that loading what a save wrote gives every
// object the id it was saved with, unless an object of it keeps a body that names others by
// their stored ids (KeepsStoredIds). Then every object keeps its stored id,
// so that those names stay true, and the counter moves up to the largest id
// of the list, so that new objects never take one of them.
void RenumberLoadedObjects(LONG& counter, const CScoreObjectArray& list);
// When an object of the list keeps stored ids, moves the counter up to the
// largest id of the list and answers true; otherwise changes nothing.
bool ReserveStoredIds(LONG& counter, const CScoreObjectArray& list);
// Deletes every object of the list and empties it (a load that failed).
template <class TObjects>
void DeleteObjects(TObjects& list);

} // namespace ov
