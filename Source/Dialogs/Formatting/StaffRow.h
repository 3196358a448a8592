#pragma once

// CStaffRow: one non-ossia staff as the System Manager shows and edits it:
// the staff, its row in the line being edited (when it has one), its name,
// abbreviation, instrument-template row and the MIDI programs of its four
// voices. Edits go into the row first; the dialog turns them into score
// operations. A copyable value; it owns none of the objects it points to.

#include "Mac/MacMFC/Collections/String.h"

#include <array>

namespace ov {

class CENFStaff;
class CPart;
class CStaff;

class CStaffRow {
public:
    static constexpr int kVoiceCount = 4;

    CStaff* staff = nullptr;
    CENFStaff* layoutStaff = nullptr;
    CString name;
    CString abbreviation;
    int templateIndex = 0;
    std::array<int, kVoiceCount> programs{};
    // The staff has a row in the line being edited.
    bool shown = false;
    bool ossia = false;

    // A row filled from the staff: no layout row, not shown.
    static CStaffRow FromStaff(CStaff& staff);
    // A row filled from the layout row's staff, shown there.
    static CStaffRow FromLayoutStaff(CENFStaff& layoutStaff);

    // Staff, name, abbreviation, template row and the low 8 bits of each
    // voice's program.
    void FillFromStaff(CStaff& staff);
    // The row is shown in the line through that layout row.
    void SetLayoutStaff(CENFStaff* row);
    // The index among the part's non-ossia staves; -1 for an ossia staff.
    int GetNormalIndex() const;
    CPart* GetPart() const;
};

} // namespace ov
