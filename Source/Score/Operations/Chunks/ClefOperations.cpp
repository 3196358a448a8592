/*
 * Undoable clef edits: insert, delete, change of kind, and the pitch of a single tablature string.
 * The free functions do the work on the score and the operations find their target by path before
 * calling them. Insert and delete build each other as inverses through converting constructors
 * that carry over position and path. Insertion, and a change of kind, relink the clefs of the
 * staff afterwards, so the links follow the new state.
 */
#include "Score/ModelOperations/Chunks/ClefOperations.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

namespace {

CClefChunk* ResolvedClef(const SScorePath& path)
{
    return dynamic_cast<CClefChunk*>(path.GetChunk(SScorePath::kChunk));
}

} // namespace

bool InsertClef(CMeasure& measure, int position, DWORD id)
{
    // Ids are unique within a measure; a duplicate is refused before anything is allocated.
    if (measure.FindChunk(id) != nullptr)
        return false;
    auto* clef = new CClefChunk(id);
    // The position is set first, so the clef already has it when it joins the measure.
    clef->SetPositionDirect(position);
    clef->AttachToMeasure(measure);
    if (CStaff* staff = measure.GetStaff())
        staff->RelinkClefs();
    return true;
}

bool DeleteClef(CClefChunk& clef)
{
    // Removing a clef from its measure relinks the staff's clefs.
    if (CMeasure* measure = clef.GetMeasure())
        return clef.DetachFromMeasure(*measure, true, nullptr);
    // A clef outside a measure has no container to detach from and is freed directly; the caller's
    // reference is dead after this.
    delete &clef;
    return true;
}

bool ChangeClefKind(CClefChunk& clef, int kind)
{
    // A kind outside the tables would make the saved score unreadable.
    if (!CClefChunk::IsValidKind(kind))
        return false;
    clef.SetKindDirect(kind);
    if (CStaff* staff = clef.GetStaff())
        staff->RelinkClefs();
    return true;
}

COpClefIns::COpClefIns(CMeasure& measure, int position, DWORD id) : CScoreAtomOperation(0u), m_position(position)
{
    CaptureMeasurePath(&measure, Path());
    Path().ids[SScorePath::kChunk] = id;
}

COpClefIns::COpClefIns(const COpClefDel& deletion) : CScoreAtomOperation(0u), m_position(deletion.m_position)
{
    deletion.CopyPathInto(*this);
    // Depth 0 stops at the measure. The clef's id stays in the path as the id to create, but there
    // is no clef to resolve yet.
    SetChunkDepth(0);
}

std::unique_ptr<CAtomOperation> COpClefIns::CreateAtomInverse() const
{
    return std::unique_ptr<CAtomOperation>(new COpClefDel(*this));
}

bool COpClefIns::Apply()
{
    if (!ResolveTargets())
        return false;
    CMeasure* measure = GetPath().GetMeasure();
    return measure != nullptr && InsertClef(*measure, m_position, GetPath().ids[SScorePath::kChunk]);
}

COpClefDel::COpClefDel(CClefChunk& clef) : CScoreAtomOperation(0u), m_position(clef.GetPosition())
{
    SetChunkDepth(1);
    CaptureMeasurePath(clef.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &clef);
}

COpClefDel::COpClefDel(const COpClefIns& insertion) : CScoreAtomOperation(0u), m_position(insertion.m_position)
{
    insertion.CopyPathInto(*this);
    // Back to depth 1, since by the time the delete runs the clef exists and has to be resolved.
    SetChunkDepth(1);
}

std::unique_ptr<CAtomOperation> COpClefDel::CreateAtomInverse() const
{
    return std::unique_ptr<CAtomOperation>(new COpClefIns(*this));
}

bool COpClefDel::Apply()
{
    if (!ResolveTargets())
        return false;
    CClefChunk* clef = ResolvedClef(GetPath());
    return clef != nullptr && DeleteClef(*clef);
}

COpClefChg::COpClefChg(CClefChunk& clef, int kind)
    : CScoreAtomOperation(0u), m_oldKind(clef.GetClefKind()), m_newKind(kind)
{
    SetChunkDepth(1);
    CaptureMeasurePath(clef.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &clef);
}

COpClefChg::COpClefChg(const COpClefChg& inverted, int oldKind, int newKind)
    : CScoreAtomOperation(0u), m_oldKind(oldKind), m_newKind(newKind)
{
    inverted.CopyPathInto(*this);
}

std::unique_ptr<CAtomOperation> COpClefChg::CreateAtomInverse() const
{
    // A change from kind 1 to kind 3 yields an inverse with old kind 3 and new kind 1.
    return std::unique_ptr<CAtomOperation>(new COpClefChg(*this, m_newKind, m_oldKind));
}

bool COpClefChg::Apply()
{
    if (!ResolveTargets())
        return false;
    CClefChunk* clef = ResolvedClef(GetPath());
    return clef != nullptr && ChangeClefKind(*clef, m_newKind);
}

// Setting a string past the end lengthens the list: with 6 strings, index 7 gives a new count of
// max(6, 8) = 8, while index 2 keeps 6. The old count is kept so that undo can shorten the list
// again.
COpClefTabStringPitch::COpClefTabStringPitch(CClefChunk& clef, int string, int pitch)
    : CScoreAtomOperation(0u),
      m_string(string),
      m_newPitch(pitch),
      m_oldPitch(clef.GetTabStringPitch(string)),
      m_newCount(std::max(static_cast<int>(clef.GetStringPitches().size()), string + 1)),
      m_oldCount(static_cast<int>(clef.GetStringPitches().size()))
{
    SetChunkDepth(1);
    CaptureMeasurePath(clef.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &clef);
}

COpClefTabStringPitch::COpClefTabStringPitch() : CScoreAtomOperation(0u) {}

std::unique_ptr<CAtomOperation> COpClefTabStringPitch::CreateAtomInverse() const
{
    std::unique_ptr<COpClefTabStringPitch> inverse(new COpClefTabStringPitch());
    inverse->m_string = m_string;
    inverse->m_newPitch = m_oldPitch;
    inverse->m_oldPitch = m_newPitch;
    inverse->m_newCount = m_oldCount;
    inverse->m_oldCount = m_newCount;
    CopyPathInto(*inverse);
    return inverse;
}

bool COpClefTabStringPitch::Apply()
{
    if (m_string < 0 || !ResolveTargets())
        return false;
    CClefChunk* clef = ResolvedClef(GetPath());
    if (clef == nullptr)
        return false;
    clef->SetStringPitchDirect(m_string, m_newPitch);
    // The count comes last and decides the final length. Undoing the step from 6 to 8 strings
    // writes the old pitch at index 7 and then cuts the list to 6.
    clef->SetStringCountDirect(m_newCount);
    return true;
}

} // namespace ov
