// COpMeasureCreate and COpMeasureDel: measures made and deleted at the
// crossing of a column and a staff.

#include "Score/ModelOperations/MeasureOperations.h"

#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

void MeasureCreateFillIds(SScorePath& path, DWORD partId, DWORD systemId, DWORD staffId, DWORD measureId)
{
    // Fills ids only; the objects are left to be resolved when the atom is applied.
    path.ids[SScorePath::kPart] = partId;
    path.ids[SScorePath::kSystem] = systemId;
    path.ids[SScorePath::kStaff] = staffId;
    path.ids[SScorePath::kMeasure] = measureId;
}

} // namespace

// Checks the slot from both sides, the column's entry for the staff's row and the staff's entry
// for the column, and refuses if either is taken.
bool CreateMeasure(CStaff& staff, CSystem& system, DWORD id)
{
    // A second measure in the slot would leave the first one owned by no
    // one.
    if (system.GetMeasure(staff.GetIndex()) != nullptr || staff.GetMeasure(system.GetCachedIndex()) != nullptr)
        return false;
    auto* measure = new CMeasure(id);
    // The measure is a bare pointer until this call places it in the grid, so nothing that can
    // return early belongs between the two lines.
    measure->AttachToSystem(system, staff);
    return true;
}

bool DeleteMeasure(CMeasure& measure)
{
    measure.Detach(nullptr);
    return true;
}

// --- COpMeasureCreate ---

COpMeasureCreate::COpMeasureCreate(CStaff& staff, CSystem& system, DWORD id) : CMeasureAtom(0u), m_id(id)
{
    CaptureStaff(&staff, Path());
    // Both captures write to the same path; staff and system together name the crossing. The new
    // measure's id stays in m_id, since there is no measure to resolve yet.
    CaptureSystem(&system, Path(), true);
}

COpMeasureCreate::COpMeasureCreate(DWORD partId, DWORD systemId, DWORD staffId, DWORD id)
    : CMeasureAtom(0u), m_id(id)
{
    // The measure level is 0 for the same reason.
    MeasureCreateFillIds(Path(), partId, systemId, staffId, 0);
}

std::unique_ptr<CAtomOperation> COpMeasureCreate::CreateAtomInverse() const
{
    const SScorePath& path = GetPath();
    // Here the id moves from m_id to the measure level, because the deletion has to find an
    // existing measure.
    auto inverse = std::make_unique<COpMeasureDel>(path.ids[SScorePath::kPart], path.ids[SScorePath::kSystem],
                                                   path.ids[SScorePath::kStaff], m_id);
    // Constructed from ids alone, the inverse knows no score, so it is handed over explicitly.
    inverse->SetScore(GetScore());
    return inverse;
}

bool COpMeasureCreate::Apply()
{
    if (!ResolveTargets())
        return false;
    CStaff* staff = GetPath().GetStaff();
    CSystem* system = GetPath().GetSystem();
    return staff != nullptr && system != nullptr && CreateMeasure(*staff, *system, m_id);
}

// --- COpMeasureDel ---

COpMeasureDel::COpMeasureDel(CMeasure& measure) : CMeasureAtom(0u)
{
    CaptureMeasure(measure);
}

COpMeasureDel::COpMeasureDel(DWORD partId, DWORD systemId, DWORD staffId, DWORD id) : CMeasureAtom(0u)
{
    MeasureCreateFillIds(Path(), partId, systemId, staffId, id);
}

std::unique_ptr<CAtomOperation> COpMeasureDel::CreateAtomInverse() const
{
    const SScorePath& path = GetPath();
    // The old id is reused, so atoms that name this measure by id can find it again after an undo.
    // Only the ids are carried, not the measure's contents.
    auto inverse = std::make_unique<COpMeasureCreate>(path.ids[SScorePath::kPart], path.ids[SScorePath::kSystem],
                                                      path.ids[SScorePath::kStaff], path.ids[SScorePath::kMeasure]);
    inverse->SetScore(GetScore());
    return inverse;
}

bool COpMeasureDel::Apply()
{
    // A measure that is not found makes the atom fail without touching the grid.
    CMeasure* measure = ResolveMeasure();
    return measure != nullptr && DeleteMeasure(*measure);
}

} // namespace ov
