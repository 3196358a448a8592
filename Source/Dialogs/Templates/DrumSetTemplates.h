#pragma once

// Named drum maps kept in "drumset_templates.dat" in the user-data folder:
// the header numbers 0 (any unsigned number is read), 5 (rows) and 25
// (positions per row), then per template a line break, the stored name (no
// white space, "_" for a space) and 125 times a space and one raw map byte,
// row 0 position 0 first (a key that is a white-space byte is written as
// 0, since the reader skips white space). The table is keyed by display
// name; a later template of the same key replaces an earlier one. A missing
// file or another header gives the one "<default>" template with the
// default map. GUI thread.

#include "Dialogs/Templates/TemplateNames.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Score/Parts/DrumMap.h"

#include <map>

class QByteArray;

namespace ov {

struct SDrumSetTemplate {
    CString storedName;
    CDrumMap map;
};

using CDrumSetTemplateMap = std::map<CString, SDrumSetTemplate, STemplateNameLess>;

constexpr const char* kDrumSetTemplatesFileName = "drumset_templates.dat";

// Empties the table and reads the user's file into it.
void LoadDrumSetTemplates(CDrumSetTemplateMap& table);
// Reads the file into the table.
void ReadDrumSetTemplates(CDrumSetTemplateMap& table, const CString& path);
// Reads the file's text into the table; bytes of none: the file is
// missing.
void ReadDrumSetTemplatesText(CDrumSetTemplateMap& table, const QByteArray* bytes);
// The table as the file's text.
QByteArray FormatDrumSetTemplates(const CDrumSetTemplateMap& table);
// Writes the whole table through a temporary file: a failed write keeps the
// old file, and nothing is reported.
void WriteDrumSetTemplates(const CDrumSetTemplateMap& table);
// The key of the first template in key order whose map equals the map;
// empty for none.
CString FindDrumSetTemplateName(const CDrumSetTemplateMap& table, const CDrumMap& map);

} // namespace ov
