/*
 * Warns once that arcs, tuplets and endings are not exported; builder and cursor go unused.
 */
#include "Recognition/locators/ArcheLocator.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void CArcheLocator::Export(CScoreBuilder&, int)
{
    NotImplementedWarnOnce("CArcheLocator::Export: the traced arcs, tuplets and endings", __FILE__, __LINE__);
}

} // namespace ov
