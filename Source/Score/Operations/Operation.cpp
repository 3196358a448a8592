/*
 * Supplies the defaults of an operation: it refuses merging, has no targets to forget, and gives
 * an empty text for name id 0 without loading a string.
 */
#include "Score/ModelOperations/Operation.h"

namespace ov {

bool COperation::CanMerge(const COperation& /*later*/) const
{
    return false;
}

void COperation::Merge(std::unique_ptr<COperation> /*later*/) {}

void COperation::ForgetTargets() {}

CString COperation::LoadNameText() const
{
    CString text;
    if (m_nameId != 0)
        text.LoadString(m_nameId);
    return text;
}

} // namespace ov
