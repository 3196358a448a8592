/*
 * Lets score operations name their targets by id while keeping the pointers found last. The
 * Capture methods store both from live objects, and m_cacheValid says whether the pointers in
 * m_path may be used. ResolveTargets looks the ids up in m_pScore only when that flag is off, and
 * turns it on if the lookup succeeds. Paths other than m_path have no such flag, so they are
 * resolved on each request.
 */
#include "Score/ModelOperations/ScoreAtomOperation.h"

#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationDocument.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

void ScoreAtomSetLevel(SScorePath& path, SScorePath::ELevel level, CScoreObject* object)
{
    path.ids[level] = object != nullptr ? object->GetId() : 0;
    path.objects[level] = object;
}

} // namespace

void CScoreAtomOperation::ForgetTargets()
{
    // The old pointers stay in the path but must not be read until ResolveTargets has succeeded
    // again.
    m_cacheValid = false;
}

void CScoreAtomOperation::AttachToDocument(IOperationDocument* document)
{
    m_pScore = document != nullptr ? document->GetOperationScore() : nullptr;
}

bool CScoreAtomOperation::IsSameTarget(const CAtomOperation& other) const
{
    if (!CAtomOperation::IsSameTarget(other))
        return false;
    const auto* scoreAtom = dynamic_cast<const CScoreAtomOperation*>(&other);
    // Compares ids, not pointers, so two operations match even if one has not been resolved yet.
    return scoreAtom != nullptr && m_path.SameIds(scoreAtom->m_path);
}

// Works upwards from the measure to its staff, part and system. A null measure writes id 0 and a
// null pointer on all four levels. Chunk levels are left alone; callers add those themselves.
void CScoreAtomOperation::CaptureMeasurePath(CMeasure* measure, SScorePath& path)
{
    CStaff* staff = measure != nullptr ? measure->GetStaff() : nullptr;
    ScoreAtomSetLevel(path, SScorePath::kMeasure, measure);
    ScoreAtomSetLevel(path, SScorePath::kStaff, staff);
    ScoreAtomSetLevel(path, SScorePath::kPart, staff != nullptr ? staff->GetPart() : nullptr);
    ScoreAtomSetLevel(path, SScorePath::kSystem, measure != nullptr ? measure->GetSystem() : nullptr);
    NoteCapture(path);
}

void CScoreAtomOperation::CapturePart(CPart* part, SScorePath& path)
{
    ScoreAtomSetLevel(path, SScorePath::kPart, part);
    NoteCapture(path);
}

void CScoreAtomOperation::CaptureStaff(CStaff* staff, SScorePath& path)
{
    ScoreAtomSetLevel(path, SScorePath::kStaff, staff);
    ScoreAtomSetLevel(path, SScorePath::kPart, staff != nullptr ? staff->GetPart() : nullptr);
    NoteCapture(path);
}

void CScoreAtomOperation::CaptureSystem(CSystem* system, SScorePath& path, bool withPart)
{
    ScoreAtomSetLevel(path, SScorePath::kSystem, system);
    // Without the part the path is incomplete, so the cache flag is left as it was.
    if (withPart) {
        ScoreAtomSetLevel(path, SScorePath::kPart, system != nullptr ? system->GetPart() : nullptr);
        NoteCapture(path);
    }
}

void CScoreAtomOperation::SetPathLevel(SScorePath::ELevel level, CScoreObject* object)
{
    ScoreAtomSetLevel(m_path, level, object);
}

void CScoreAtomOperation::NoteCapture(const SScorePath& path)
{
    // Tells the operation's own path from a second one by address; capturing a second path must
    // not vouch for the pointers in m_path.
    if (&path == &m_path)
        m_cacheValid = true;
}

bool CScoreAtomOperation::ResolveTargets()
{
    if (!m_cacheValid)
        m_cacheValid = ResolvePath(m_pScore, m_chunkDepth, m_path);
    return m_cacheValid;
}

void CScoreAtomOperation::CopyPathInto(CScoreAtomOperation& inverse) const
{
    // Only ids are copied, because objects may be replaced before the inverse runs. The score and
    // chunk depth go along since the lookup needs both. A second path is not covered; a subclass
    // that has one must set it itself.
    inverse.m_path.ids = m_path.ids;
    inverse.m_path.objects.fill(nullptr);
    inverse.m_cacheValid = false;
    inverse.m_pScore = m_pScore;
    inverse.m_chunkDepth = m_chunkDepth;
    inverse.SetMergeKind(GetMergeKind());
}

bool CScoreAtomOperation::ResolveSecondPath(SScorePath& path) const
{
    return ResolvePath(m_pScore, m_chunkDepth, path);
}

} // namespace ov
