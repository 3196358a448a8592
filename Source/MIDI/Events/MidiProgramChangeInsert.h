#pragma once

// Finding or making the program change of a track at a tick, as the piano
// roll's Program Change command and the score page's program-change tool
// do before they open the event dialog. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidiProgramChange;
class CMidiTrack;
class COperationRecorder;

// The track's program change at the absolute tick, or none; before gets
// the last one at or before the tick (none without one).
CMidiProgramChange* FindProgramChangeAt(const CMidiTrack& track, LONG tick, CMidiProgramChange*& before);

// A new program change at the tick in the caller's open transaction: the
// track gets a measure there when it has none; its instrument and program
// are those of the one before, else the staff's instrument of the voice
// (program 0) for a staff's track, else a new instrument of the list for
// the voice. It follows its instrument on a track without staff. None when
// it could not be made.
CMidiProgramChange* InsertProgramChangeAt(COperationRecorder& recorder, CMidiTrack& track, int voice, LONG tick,
                                          CMidiProgramChange* before);

// The track's program change at the tick, opened reporting false; else a
// new one made as InsertProgramChangeAt makes it, in a transaction "Insert
// midi event" the recorder opens (nested in the caller's when one is open)
// and the caller ends or cancels, opened reporting true. None, the
// transaction cancelled, when none could be made.
CMidiProgramChange* FindOrInsertProgramChange(COperationRecorder& recorder, CMidiTrack& track, int voice, LONG tick,
                                              bool& opened);

} // namespace ov
