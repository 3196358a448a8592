#pragma once

// Display names of MIDI programs and drum notes under the numbered name
// sets a score's instrument-template table names: sets 0 to 6 name
// programs (General MIDI, MT-32, Roland GS, Yamaha XG, numbers only, the
// built-in synthesizer's sound set, custom names), sets 7 to 12 drum notes.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

// The name of a number (0 to 127) under a name set from 0 to 11; a number
// the set does not name answers " - n+1 - ". Set 6 answers the custom entry
// as it stands, possibly empty.
CString GetInstrumentName(int number, int nameSet);

} // namespace ov
