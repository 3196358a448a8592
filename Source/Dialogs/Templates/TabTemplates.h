#pragma once

// Named string tunings of tablature staves: the built-in ones among the
// program's resources (":/tab_templates.dat") and the user's own in
// "tab_templates.dat" in the user-data folder. Both are text: records of a
// name token (no white space, "_" for a space), the string count and that
// many MIDI notes (string 1, the highest, first), separated by white space;
// a zero byte ends the text. Loading reads both into one map by display
// name (the user's file second, so a user template shadows a built-in one
// of the same name); writing puts back the user's templates only, a line
// each in map order. GUI thread.

#include "Dialogs/Templates/TemplateNames.h"
#include "Mac/MacMFC/Collections/String.h"

#include <map>
#include <vector>

class QByteArray;

namespace ov {

struct STabTemplate {
    CString fileName;
    int stringCount = 0;
    std::vector<int> notes;
    bool builtIn = false;
};

using CTabTemplateMap = std::map<CString, STabTemplate, STemplateNameLess>;

// The resource and the user's file name.
constexpr const char* kBuiltInTabTemplates = ":/tab_templates.dat";
constexpr const char* kTabTemplatesFileName = "tab_templates.dat";

// Empties the map, then reads the built-in file and the user's file.
void LoadTabTemplates(CTabTemplateMap& map);
// Reads one file into the map (a file that cannot be read adds nothing).
void ReadTabTemplates(CTabTemplateMap& map, const CString& path, bool builtIn);
// Reads the records of the text up to its first zero byte, in the classic
// locale; reading stops at the first token that does not fit (a record not
// read whole is dropped), the records before it stay.
void ReadTabTemplatesText(CTabTemplateMap& map, const QByteArray& bytes, bool builtIn);
// The user's templates of the map as the file's text.
QByteArray FormatUserTabTemplates(const CTabTemplateMap& map);
// Writes the user's file through a temporary file: a failed write keeps the
// old file, and nothing is reported.
void WriteTabTemplates(const CTabTemplateMap& map);

} // namespace ov
