// Whether a block rest is a whole or a half rest.

#include "Recognition/classification/rests/BlockRestKind.h"

namespace ov {

EDurationCode BlockRestKind(int above, int below, EDurationCode tie)
{
    if (below > above)
        return kDurationHalf;
    if (above > below)
        return kDurationWhole;
    return tie;
}

} // namespace ov
