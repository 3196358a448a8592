/*
 * Export adds nothing to the builder; it only passes a message to NotImplementedWarnOnce.
 */
#include "Recognition/locators/OttavaLocator.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void COttavaLocator::Export(CScoreBuilder&, int)
{
    NotImplementedWarnOnce("COttavaLocator::Export: the octave-line search", __FILE__, __LINE__);
}

} // namespace ov
