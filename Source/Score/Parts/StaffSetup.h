#pragma once

// The New score dialog's staff set-up: the system templates it offers (as
// read from the program's template list) and the fixed-size set-up record
// a chosen template is copied into, which the score creation builds the
// new score's staves from. GUI thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Score/Parts/NewScoreParams.h"

#include <array>
#include <vector>

namespace ov {

// One system type: two header variants (systems per page on Letter and on
// A4 pages), the staff count, the measures per system, the tablature and
// percussion marks, and per staff eight values: line spacing in the first
// and the second variant, instrument-template row, spacing below in the
// first and the second variant, bracketing flags, clef kind, key.
struct SSystemTemplate {
    static constexpr int kMaxStaves = 32;
    static constexpr int kEntryValues = 8;

    CString name;
    CString file;
    std::array<int, 2> headerVariants{};
    int staffCount = 0;
    int headerB = 0;
    std::array<bool, 2> flags{};
    std::array<std::array<int, kEntryValues>, kMaxStaves> staves{};
};

// The set-up record: header value A (the chosen variant's systems per
// page), the staff count, header value B (measures per system) and an
// entry for each of the 100 staves.
struct SStaffSetupRecord {
    WORD headerA = 0;
    WORD staffCount = 0;
    WORD headerB = 0;
    std::array<SNewStaffSetup, CNewScoreParams::kMaxStaves> staves{};
};

// The dialog's first state: one staff, header value B 3.
void InitStaffSetup(SStaffSetupRecord& record);

// Copies template index of the list into the record in the variant (1 the
// second, any other value the first); entries past the template's staves
// are reset. A template of more than 32 staves counts as 32. Answers 1; 0,
// changing nothing, for an index outside the list.
int CopySystemTemplate(SStaffSetupRecord& record, const std::vector<SSystemTemplate>& templates, int index,
                       int variant);

} // namespace ov
