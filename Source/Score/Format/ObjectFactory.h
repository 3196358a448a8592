#pragma once

// The object factory and the record reader: records of a score file, of the
// score clipboard or of a part copy become new objects of their kinds' classes,
// with the ids they were stored with.

#include "Score/ScoreObject.h"

namespace ov {

class CENFReader;

// A new object of the kind's class with the id, or none for a kind the
// reader does not create: 'scor' (read by the file loader itself), the
// per-measure span pieces and visiting proxies (rebuilt, never stored) and
// every unknown kind. The caller owns the object.
CScoreObject* CreateObjectOfKind(DWORD kind, DWORD id);
// The same for span data made by an edit: the families with variants
// (crescendo or decrescendo, accelerando kinds, ottava kinds) take the
// sub-type; the other kinds ignore it.
CScoreObject* CreateSpanOfKind(DWORD kind, DWORD id, int subType);

// Reads records from the reader's position to the end of its data: each
// record of a created kind becomes an object that reads its body and is
// appended to the list; other records are skipped whole. Every record ends
// at its stored length, however much of it the body reader consumed.
// True at the end of the data; false for a record head that does not fit
// the data (truncated, length below 10 or past the end) or a body that runs
// past the end (the loader then reports "File corrupted", string 162).
// Objects read before a failure stay in the list.
template <class TObjects>
bool ReadObjects(TObjects& list, CENFReader& reader);

} // namespace ov
