#pragma once

// The drum-pattern library as the Automatic Drum Track dialog lists and
// changes it: the pattern files of a folder as records, their listing
// order, copying a built-in pattern and deleting a user pattern. Failures
// change nothing and report nothing beyond the answer. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"

#include <vector>

namespace ov {

struct SDrumPatternRecord {
    CString name;
    int beats = 1;
    int measures = 1;
    int style = 0;
    bool builtIn = false;
};

// Appends a record for every "*.ovd" file of the folder kind, in the
// directory's order, with the numbers of the pattern's header.
void AddPatternFiles(int kind, bool builtIn, std::vector<SDrumPatternRecord>& records);
// The listing order: most beats per measure first, within equal beats by
// name from the end of the byte order; stable.
void SortPatternRecords(std::vector<SDrumPatternRecord>& records);
// Copies the built-in file of exactly that name ("Swing.ovd") into the
// folder as targetFile, the folder made when missing. False for any other
// source, a target name that is no bare pattern name, or a failed copy.
bool CopyBuiltInPattern(const CString& sourceFile, const CString& targetFolder, const CString& targetFile);
// Removes the pattern's file from the user folder; false when there is
// none or the name is no bare pattern name.
bool DeleteUserPattern(const CString& name);

} // namespace ov
