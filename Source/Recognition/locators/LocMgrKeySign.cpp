/*
 * Exporting a key signature leaves the score builder untouched and only raises the not-implemented
 * warning.
 */
#include "Recognition/locators/LocMgrKeySign.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void CLocMgrKeySign::ExportItem(int, CScoreBuilder&, int)
{
    NotImplementedWarnOnce("CLocMgrKeySign::ExportItem: the key-signature locator's items", __FILE__, __LINE__);
}

} // namespace ov
