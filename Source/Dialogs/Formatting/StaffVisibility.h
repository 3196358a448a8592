#pragma once

// Hiding a normal staff together with the ossia staves attached to it (the
// ossia-above staves directly above it and the ossia-below staves
// directly below) in a range of columns, and whether a staff holds notes.
// Every change is recorded. GUI thread only.

namespace ov {

class COperationRecorder;
class CStaff;
class CSystemManager;

// The indexes of the first and the last staff of the staff's group.
void AttachedStaffRange(const CSystemManager& grid, int staffIndex, int& top, int& bottom);
// The group's measures of the columns from first to last are hidden.
void HideStaffGroup(COperationRecorder& recorder, CSystemManager& grid, int staffIndex, int first, int last);
// Whether any voice of any measure of the staff holds a chunk.
bool StaffHasVoiceContent(const CStaff& staff);

} // namespace ov
