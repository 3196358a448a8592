/*
 * Exporting a time signature leaves the score builder untouched and only raises the
 * not-implemented warning.
 */
#include "Recognition/locators/LocMgrTimeSign.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void CLocMgrTimeSign::ExportItem(int, CScoreBuilder&, int)
{
    NotImplementedWarnOnce("CLocMgrTimeSign::ExportItem: the time-signature locator's items", __FILE__, __LINE__);
}

} // namespace ov
