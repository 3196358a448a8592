#pragma once

// Operations on the objects of one load, paste or part copy, in the order
// they are used: sort by kind number (clipboard and part copies), build the
// id map, let each object resolve its references (CScoreObject::
// ResolveReferences), renumber from the document's counter.

#include "Score/ScoreObject.h"

namespace ov {

// Stable ascending sort by the kind number of each object's kind; objects of
// equal number keep their order.
void SortByKindNumber(CScoreObjectList& list);
// Clears the map and enters every object under its id in list order; of two
// objects with one id the later wins.
void BuildIdMap(const CScoreObjectList& list, CScoreObjectIdMap& idMap);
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
void RenumberLoadedObjects(LONG& counter, const CScoreObjectList& list);
// When an object of the list keeps stored ids, moves the counter up to the
// largest id of the list and answers true; otherwise changes nothing.
bool ReserveStoredIds(LONG& counter, const CScoreObjectList& list);
// Deletes every object of the list and empties it (a load that failed).
void DeleteObjects(CScoreObjectList& list);

} // namespace ov
