#pragma once

// The staff and gap area measurements of a system that the symbol stage
// takes before its leftover run. What they measure, and the value they
// leave for the staves, is not known yet: nothing reads it.

namespace ov {

class CLocPage;

void MeasureStaffAreas(CLocPage& store, int system);
void MeasureGapAreas(CLocPage& store, int system);

} // namespace ov
