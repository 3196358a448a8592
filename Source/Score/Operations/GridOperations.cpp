/*
 * Undoable atoms that insert or delete a row (staff) or a column (system) of a part's grid and
 * exchange two measures. An atom keeps ids, indexes and sides; Apply resolves the path first,
 * returns false when something it needs is missing, and leaves the work to the part's
 * CSystemManager. CreateAtomInverse builds its atom from the stored values without looking at the
 * score, so whatever undo needs must be read in the constructor, before Apply changes the grid.
 * Insertion and deletion are each other's inverse, and a swap is its own.
 */
#include "Score/ModelOperations/GridOperations.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

CSystemManager* GridOpGrid(const SScorePath& path)
{
    // A path without a part gives no grid, which the callers treat as a failed application.
    CPart* part = path.GetPart();
    return part != nullptr ? part->GetSystemManager() : nullptr;
}

// The id of the barline a column lets go on the side (1 left, 0 right).
DWORD GridOpBarlineId(const CSystem& system, int side)
{
    // Id 0 stands for no barline on that side.
    const CBarlineChunk* barline = side == 1 ? system.GetLeftBarline() : system.GetRightBarline();
    return barline != nullptr ? barline->GetId() : 0;
}

// A path of the part alone.
SScorePath GridOpPartPath(const SScorePath& path)
{
    SScorePath part;
    // Only the id is taken over, not the object pointer, so an atom given this path has to find
    // the part by id.
    part.ids[SScorePath::kPart] = path.ids[SScorePath::kPart];
    return part;
}

} // namespace

// --- COpStaffIns ---

COpStaffIns::COpStaffIns(CPart& part, int index, DWORD staffId, int ossiaKind)
    : CScoreAtomOperation(0u), m_staffId(staffId), m_index(index), m_ossiaKind(ossiaKind)
{
    // The path ends at the part because the staff does not exist yet; its id waits in m_staffId.
    CapturePart(&part, Path());
}

// Serves COpStaffDel's inverse, which sets the path itself after construction.
COpStaffIns::COpStaffIns(DWORD staffId, int index, int ossiaKind)
    : CScoreAtomOperation(0u), m_staffId(staffId), m_index(index), m_ossiaKind(ossiaKind)
{
}

std::unique_ptr<CAtomOperation> COpStaffIns::CreateAtomInverse() const
{
    std::unique_ptr<COpStaffDel> inverse(new COpStaffDel(m_index, m_ossiaKind));
    CopyPathInto(*inverse);
    // The deletion finds its staff through the path, so the id moves from m_staffId to the staff
    // level. Inserting staff 12 at index 3 gives a deletion whose path names staff 12 and which
    // remembers index 3.
    inverse->Path().ids[SScorePath::kStaff] = m_staffId;
    return inverse;
}

bool COpStaffIns::Apply()
{
    CSystemManager* grid = ResolveTargets() ? GridOpGrid(GetPath()) : nullptr;
    // An id already in the part is refused, since paths find a staff by its id. The grid test must
    // stay first: a grid was found only if the path has a part, and the part is dereferenced here.
    if (grid == nullptr || m_staffId == 0 || GetPath().GetPart()->FindStaff(m_staffId) != nullptr)
        return false;
    return grid->InsertStaff(m_staffId, m_ossiaKind, m_index) != nullptr;
}

// --- COpStaffDel ---

COpStaffDel::COpStaffDel(CStaff& staff)
    : CScoreAtomOperation(0u), m_index(staff.GetIndex()), m_ossiaKind(staff.GetOssiaKind())
{
    // Index and ossia kind were read above while the staff still has its row; after the removal
    // they could no longer be asked for.
    CaptureStaff(&staff, Path());
}

COpStaffDel::COpStaffDel(int index, int ossiaKind) : CScoreAtomOperation(0u), m_index(index), m_ossiaKind(ossiaKind)
{
}

std::unique_ptr<CAtomOperation> COpStaffDel::CreateAtomInverse() const
{
    std::unique_ptr<COpStaffIns> inverse(new COpStaffIns(GetPath().ids[SScorePath::kStaff], m_index, m_ossiaKind));
    CopyPathInto(*inverse);
    // Replaces the copied path: the staff will be gone when the insertion runs, so a staff level
    // left in the path would name something that cannot be resolved.
    inverse->Path() = GridOpPartPath(GetPath());
    return inverse;
}

bool COpStaffDel::Apply()
{
    CStaff* staff = ResolveTargets() ? GetPath().GetStaff() : nullptr;
    CSystemManager* grid = staff != nullptr ? GridOpGrid(GetPath()) : nullptr;
    if (grid == nullptr)
        return false;
    grid->RemoveStaff(staff);
    return true;
}

// --- COpSystemIns ---

COpSystemIns::COpSystemIns(CPart& part, DWORD systemId, DWORD barlineId, int index, int side, DWORD otherBarlineId)
    : CScoreAtomOperation(0u), m_systemId(systemId), m_barlineId(barlineId), m_index(index), m_side(side),
      m_otherBarlineId(otherBarlineId)
{
    CapturePart(&part, Path());
}

COpSystemIns::COpSystemIns(DWORD systemId, DWORD barlineId, int index, int side, DWORD otherBarlineId)
    : CScoreAtomOperation(0u), m_systemId(systemId), m_barlineId(barlineId), m_index(index), m_side(side),
      m_otherBarlineId(otherBarlineId)
{
}

std::unique_ptr<CAtomOperation> COpSystemIns::CreateAtomInverse() const
{
    std::unique_ptr<COpSystemDel> inverse(new COpSystemDel(m_barlineId, m_index, m_side, m_otherBarlineId));
    CopyPathInto(*inverse);
    // As with staves, the id the insertion kept apart becomes the system level of the deletion's
    // path.
    inverse->Path().ids[SScorePath::kSystem] = m_systemId;
    return inverse;
}

bool COpSystemIns::Apply()
{
    CSystemManager* grid = ResolveTargets() ? GridOpGrid(GetPath()) : nullptr;
    if (grid == nullptr || m_systemId == 0 || GetPath().GetPart()->FindSystem(m_systemId) != nullptr)
        return false;
    // Side 1 is handed on as true for left, matching GridOpBarlineId.
    return grid->InsertSystem(m_systemId, m_barlineId, m_index, m_side == 1, m_otherBarlineId) != nullptr;
}

// --- COpSystemDel ---

COpSystemDel::COpSystemDel(CSystem& system, int side)
    : CScoreAtomOperation(0u), m_barlineId(GridOpBarlineId(system, side)), m_index(system.GetIndex()), m_side(side),
      m_otherBarlineId(system.GetManager() != nullptr && system.GetManager()->GetSystemCount() == 1
                           ? GridOpBarlineId(system, side == 1 ? 0 : 1)
                           : 0)
{
    // The second barline is remembered only when this is the grid's sole column. With side 1, left
    // barline 7 and right barline 8, a lone column stores 7 and 8, while one of two columns stores
    // 7 and 0.
    CaptureSystem(&system, Path(), true);
}

COpSystemDel::COpSystemDel(DWORD barlineId, int index, int side, DWORD otherBarlineId)
    : CScoreAtomOperation(0u), m_barlineId(barlineId), m_index(index), m_side(side), m_otherBarlineId(otherBarlineId)
{
}

std::unique_ptr<CAtomOperation> COpSystemDel::CreateAtomInverse() const
{
    std::unique_ptr<COpSystemIns> inverse(
        new COpSystemIns(GetPath().ids[SScorePath::kSystem], m_barlineId, m_index, m_side, m_otherBarlineId));
    CopyPathInto(*inverse);
    // The system id went to the constructor; the path keeps the part alone because the column does
    // not exist until the insertion has run.
    inverse->Path() = GridOpPartPath(GetPath());
    return inverse;
}

bool COpSystemDel::Apply()
{
    CSystem* system = ResolveTargets() ? GetPath().GetSystem() : nullptr;
    if (system == nullptr)
        return false;
    system->Remove(m_side == 1, nullptr);
    return true;
}

// --- COpSwapMeasures ---

COpSwapMeasures::COpSwapMeasures(CStaff& firstStaff, CSystem& firstSystem, CStaff& secondStaff,
                                 CSystem& secondSystem)
    : CScoreAtomOperation(0u)
{
    CaptureSystem(&firstSystem, Path(), true);
    SetPathLevel(SScorePath::kStaff, &firstStaff);
    CaptureSystem(&secondSystem, m_second, true);
    // SetPathLevel takes no path and serves the atom's own one, so the staff level of the second
    // path is filled by hand, id and pointer both.
    m_second.ids[SScorePath::kStaff] = secondStaff.GetId();
    m_second.objects[SScorePath::kStaff] = &secondStaff;
}

std::unique_ptr<CAtomOperation> COpSwapMeasures::CreateAtomInverse() const
{
    // The paths name crossings of a staff and a system, not the measures lying there, so swapping
    // the same two crossings again puts both measures back.
    std::unique_ptr<COpSwapMeasures> inverse(new COpSwapMeasures());
    CopyPathInto(*inverse);
    inverse->m_second = m_second;
    inverse->m_second.ids[SScorePath::kPart] = GetPath().ids[SScorePath::kPart];
    // The copied pointers may be stale by the time the inverse runs; without them it starts from
    // the ids.
    inverse->m_second.objects.fill(nullptr);
    return inverse;
}

bool COpSwapMeasures::Apply()
{
    if (!ResolveTargets() || !ResolveSecondPath(m_second))
        return false;
    CSystemManager* grid = GridOpGrid(GetPath());
    CStaff* firstStaff = GetPath().GetStaff();
    CStaff* secondStaff = m_second.GetStaff();
    if (grid == nullptr || firstStaff == nullptr || secondStaff == nullptr)
        return false;
    // Columns are looked up at each application, not stored. Both are sought in the grid of the
    // first path, and nothing is swapped unless both are found.
    const int firstColumn = grid->GetSystemIndex(GetPath().GetSystem());
    const int secondColumn = grid->GetSystemIndex(m_second.GetSystem());
    if (firstColumn == CSystemManager::kNotFound || secondColumn == CSystemManager::kNotFound)
        return false;
    grid->SwapMeasures(firstStaff, firstColumn, secondStaff, secondColumn);
    return true;
}

} // namespace ov
