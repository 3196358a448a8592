#pragma once

// The template scores of the system types: for each type of the program's
// list that has a file, an empty score of one part with the type's staves
// (instrument rows, bracketing, line spacings and spacings), clefs and keys
// at the start of the staves, 4/4 in the first column and a run of empty
// measures; the tablature type's staff (the last staff of "Guitar and TAB")
// with six strings in standard tuning, the drum type's a percussion staff.
// Built with the score builder and written with the score-file writer, so
// that the program's own code makes the files it ships.

#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

class CString;
class CSystemTemplateList;

namespace templates {

// The empty measures of the named type's template score; 0 for a type
// without one.
int TemplateScoreMeasures(const CString& name);

// The score file of the type at the index of the list: built, saved,
// loaded and saved again, so that the objects carry the ids a load gives
// them and the file loads and saves to the same bytes. Empty for an index
// outside the list or a type without a template score.
std::vector<BYTE> BuildTemplateScore(const CSystemTemplateList& list, int index);

} // namespace templates
} // namespace ov
