#pragma once

// TExportPart: one MusicXML part of an exported file: the staves of one grand
// staff, or a single staff. The staves belong to the score.

#include "Mac/MacMFC/Collections/String.h"

#include <vector>

namespace ov {

class CStaff;

struct TExportPart
{
    std::vector<CStaff*> staves; // in the score part's staff order, not owned
    CString id;                  // "P1", "P2" ... within the file
    std::vector<int> voices;     // voice slots (0 to 3) the first staff uses
};

} // namespace ov
