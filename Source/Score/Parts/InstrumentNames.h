#pragma once

// Display names of MIDI programs and drum notes under the numbered name
// sets a score's instrument-template table names: sets 0 to 6 name
// programs (General MIDI, MT-32, Roland GS, Yamaha XG, numbers only, the
// built-in synthesizer's sound set, custom names), sets 7 to 12 drum notes.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

class CComboBox;

// The name of a number (0 to 127) under a name set from 0 to 11; a number
// the set does not name answers " - n+1 - ". Set 6 answers the custom entry
// as it stands, possibly empty.
CString GetInstrumentName(int number, int nameSet);
// The name of a drum note: set 12 answers the custom drum entry as it
// stands, every other set as GetInstrumentName does.
CString GetDrumName(int number, int nameSet);

// Appends 128 items to the list for the numbers 127 down to 0, each
// item's data its number: with names the number's name under the set (a
// drum name under set 12), else its pitch name ("F#-3" for 42); then
// selects the first item.
void FillNameComboBox(CComboBox& list, bool withNames, int nameSet);

// The title of a name set from 0 to 12 ("General Midi" ... "Custom");
// empty for another number.
CString GetNameSetTitle(int nameSet);

// Reads the custom names file (".CIF" text: "[InstrumentNames]" and
// "[DrumNames]" sections of "number = name" lines, numbers 0 to 127) into
// the custom name table, which it empties first, and stores the path as
// the application's custom names file (setting 147). False, the table
// untouched, when the file cannot be opened. GUI thread.
bool ReadCustomInstrumentNames(const CString& path);
// Start-up: the custom names file of setting 147, else the General MIDI
// program and drum names (the fallback names where a set names nothing).
void LoadInstrumentNameTables();

} // namespace ov
