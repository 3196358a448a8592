/*
 * Changes values of one system: its width, its multi-rest count and a numbered parameter.
 * Construction reads the old value and captures the system's path, Apply resolves that path and
 * writes the new value, and the inverse swaps the two and copies the path. Width changes can also
 * be merged, so that a run of them on one system becomes a single step. Apply returns false
 * without changing anything if the system is not found.
 */
#include "Score/ModelOperations/SystemOperations.h"

#include "Score/Systems/System.h"

namespace ov {

COpSystemResize::COpSystemResize(CSystem& system, int width)
    : CScoreAtomOperation(0u), m_width(width), m_oldWidth(system.GetWidth())
{
    // Both constructors set the merge kind, so inverses carry it as well.
    SetMergeKind(kMergeSystemResize);
    CaptureSystem(&system, Path(), true);
}

COpSystemResize::COpSystemResize(int width, int oldWidth)
    : CScoreAtomOperation(0u), m_width(width), m_oldWidth(oldWidth)
{
    SetMergeKind(kMergeSystemResize);
}

std::unique_ptr<CAtomOperation> COpSystemResize::CreateAtomInverse() const
{
    std::unique_ptr<COpSystemResize> inverse(new COpSystemResize(m_oldWidth, m_width));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpSystemResize::Apply()
{
    CSystem* system = ResolveTargets() ? Path().GetSystem() : nullptr;
    if (system == nullptr)
        return false;
    system->SetWidth(m_width);
    return true;
}

// Merging needs the same class, the same target and an unbroken chain of widths. A change from 100
// to 120 accepts a later one from 120 to 150, but not one that starts at 130, because the width
// changed in between.
bool COpSystemResize::CanMerge(const COperation& later) const
{
    const auto* resize = dynamic_cast<const COpSystemResize*>(&later);
    return resize != nullptr && ContinuesOnSameTarget(later) && resize->m_oldWidth == m_width;
}

void COpSystemResize::Merge(std::unique_ptr<COperation> later)
{
    // Only the new width is taken over. After merging 100 to 120 with 120 to 150, the operation
    // goes from 100 to 150 and undo returns to 100; the later operation is destroyed on return.
    if (const auto* resize = dynamic_cast<const COpSystemResize*>(later.get()))
        m_width = resize->m_width;
}

COpSystemSetMultiRest::COpSystemSetMultiRest(CSystem& system, int count)
    : CScoreAtomOperation(0u), m_count(count), m_oldCount(system.GetMultiRest())
{
    CaptureSystem(&system, Path(), true);
}

COpSystemSetMultiRest::COpSystemSetMultiRest(int count, int oldCount)
    : CScoreAtomOperation(0u), m_count(count), m_oldCount(oldCount)
{
}

std::unique_ptr<CAtomOperation> COpSystemSetMultiRest::CreateAtomInverse() const
{
    // The old count comes first, as the value the inverse will write.
    std::unique_ptr<COpSystemSetMultiRest> inverse(new COpSystemSetMultiRest(m_oldCount, m_count));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpSystemSetMultiRest::Apply()
{
    CSystem* system = ResolveTargets() ? Path().GetSystem() : nullptr;
    if (system == nullptr)
        return false;
    system->SetMultiRestValue(m_count);
    return true;
}

COpSystemFavSysParam::COpSystemFavSysParam(CSystem& system, int number, int value)
    : CScoreAtomOperation(0u), m_number(number), m_value(value), m_oldValue(system.GetParamValue(number))
{
    CaptureSystem(&system, Path(), true);
}

COpSystemFavSysParam::COpSystemFavSysParam(int number, int value, int oldValue)
    : CScoreAtomOperation(0u), m_number(number), m_value(value), m_oldValue(oldValue)
{
}

std::unique_ptr<CAtomOperation> COpSystemFavSysParam::CreateAtomInverse() const
{
    // The parameter number is passed on unchanged, so the inverse writes to the same parameter;
    // only the two values swap.
    std::unique_ptr<COpSystemFavSysParam> inverse(new COpSystemFavSysParam(m_number, m_oldValue, m_value));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpSystemFavSysParam::Apply()
{
    CSystem* system = ResolveTargets() ? Path().GetSystem() : nullptr;
    if (system == nullptr)
        return false;
    // The value is written under the same number from which the constructor read the old one.
    system->SetParamValue(m_number, m_value);
    return true;
}

} // namespace ov
