/*
 * Both functions ignore the page store and the system number, change neither, and only report
 * themselves through NotImplementedWarnOnce.
 */
#include "Recognition/MeasureAreaProfiles.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void MeasureStaffAreas(CLocPage& /*store*/, int /*system*/)
{
    NotImplementedWarnOnce("MeasureStaffAreas: the staff areas of a system", __FILE__, __LINE__);
}

void MeasureGapAreas(CLocPage& /*store*/, int /*system*/)
{
    NotImplementedWarnOnce("MeasureGapAreas: the gap areas of a system", __FILE__, __LINE__);
}

} // namespace ov
