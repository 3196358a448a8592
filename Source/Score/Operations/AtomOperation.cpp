/*
 * Decides whether two atoms may be merged, combining equal merge kinds with a virtual target test
 * that derived classes can narrow.
 */
#include "Score/ModelOperations/AtomOperation.h"

namespace ov {

bool CAtomOperation::IsSameTarget(const CAtomOperation& other) const
{
    return GetMergeKind() != kMergeNone && GetMergeKind() == other.GetMergeKind();
}

bool CAtomOperation::ContinuesOnSameTarget(const COperation& later) const
{
    const auto* atom = dynamic_cast<const CAtomOperation*>(&later);
    return atom != nullptr && GetMergeKind() == later.GetMergeKind() && IsSameTarget(*atom);
}

} // namespace ov
