#pragma once

// The constant entries of the string table, in four blocks of ascending,
// disjoint id ranges. Each block is data only, kept sorted by id.

#include "Mac/MacMFC/WinTypes.h"

#include <cstddef>

namespace ov {

struct TStringEntry {
    UINT id;
    const char* text; // English source text, UTF-8
};

struct TStringTableBlock {
    const TStringEntry* entries;
    std::size_t count;
};

// ids 0 to 16577: general texts, captions, descriptors and palette tools
extern const TStringTableBlock g_stringTableGeneral;
// ids 20481 to 25131: MIDI vocabulary, instruments and messages
extern const TStringTableBlock g_stringTableMidi;
// ids 32771 to 46036: program commands and operation names
extern const TStringTableBlock g_stringTableCommands;
// ids 50000 to 64778: preferences, framework texts and later additions
extern const TStringTableBlock g_stringTablePreferences;

} // namespace ov
