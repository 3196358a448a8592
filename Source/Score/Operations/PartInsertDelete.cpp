/*
 * Inserts and removes whole parts as a pair of operations that are each other's inverse. Both
 * carry the same SPartIds, packed into the path's id slots, plus the part's index, which the path
 * has no slot for. Neither resolves its path: Apply works directly on the score by index, and the
 * insertion also passes the stored ids on.
 */
#include "Score/ModelOperations/PartInsertDelete.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

DWORD PartIdsIdOf(const CScoreObject* object)
{
    return object != nullptr ? object->GetId() : 0;
}

void StorePartIds(SScorePath& path, const SPartIds& ids)
{
    path.ids[SScorePath::kPart] = ids.part;
    path.ids[SScorePath::kStaff] = ids.staff;
    path.ids[SScorePath::kSystem] = ids.system;
    path.ids[SScorePath::kMeasure] = ids.measure;
    // The two barlines borrow the chunk and sub-chunk slots, though they are not nested in each
    // other. LoadPartIds must read the same slots back.
    path.ids[SScorePath::kChunk] = ids.leftBarline;
    path.ids[SScorePath::kSubChunk] = ids.rightBarline;
}

SPartIds LoadPartIds(const SScorePath& path, int index)
{
    SPartIds ids;
    ids.index = index;
    ids.part = path.ids[SScorePath::kPart];
    ids.staff = path.ids[SScorePath::kStaff];
    ids.system = path.ids[SScorePath::kSystem];
    ids.measure = path.ids[SScorePath::kMeasure];
    ids.leftBarline = path.ids[SScorePath::kChunk];
    ids.rightBarline = path.ids[SScorePath::kSubChunk];
    return ids;
}

} // namespace

// Reads the ids from the live part, so it has to run before the part is removed. It looks only at
// the first staff, the first system and that system's first measure. Without a grid only the index
// and the part's id are filled in; without a system the staff's id is added.
SPartIds SPartIds::FromPart(const CPart& part)
{
    SPartIds ids;
    ids.index = part.GetIndex();
    ids.part = part.GetId();
    const CSystemManager* grid = part.GetSystemManager();
    if (grid == nullptr)
        return ids;
    ids.staff = PartIdsIdOf(grid->GetStaff(0));
    if (const CSystem* system = grid->GetSystem(0)) {
        ids.system = system->GetId();
        ids.measure = PartIdsIdOf(system->GetMeasure(0));
        ids.leftBarline = PartIdsIdOf(system->GetLeftBarline());
        ids.rightBarline = PartIdsIdOf(system->GetRightBarline());
    }
    return ids;
}

COpPartIns::COpPartIns(const SPartIds& ids) : CScoreAtomOperation(0u), m_index(ids.index)
{
    StorePartIds(Path(), ids);
}

std::unique_ptr<CAtomOperation> COpPartIns::CreateAtomInverse() const
{
    std::unique_ptr<COpPartDel> inverse = std::make_unique<COpPartDel>(GetIds());
    // The public constructor takes ids only, so the score is handed over separately; with no
    // score, Apply would return false.
    inverse->SetScore(GetScore());
    return inverse;
}

bool COpPartIns::Apply()
{
    CScore* score = GetScore();
    if (score == nullptr)
        return false;
    const SPartIds ids = GetIds();
    // Reusing the recorded ids, rather than drawing new ones, lets other operations that name
    // these objects by id keep matching after an undo or redo.
    score->InsertPartAt(ids.index, ids.part, ids.staff, ids.system, ids.measure, ids.leftBarline, ids.rightBarline);
    return true;
}

SPartIds COpPartIns::GetIds() const
{
    return LoadPartIds(GetPath(), m_index);
}

COpPartDel::COpPartDel(const SPartIds& ids) : CScoreAtomOperation(0u), m_index(ids.index)
{
    StorePartIds(Path(), ids);
}

std::unique_ptr<CAtomOperation> COpPartDel::CreateAtomInverse() const
{
    std::unique_ptr<COpPartIns> inverse = std::make_unique<COpPartIns>(GetIds());
    inverse->SetScore(GetScore());
    return inverse;
}

bool COpPartDel::Apply()
{
    CScore* score = GetScore();
    if (score == nullptr)
        return false;
    // Removal needs only the index, so the parts must stand in the order they had when it was
    // recorded. The ids are kept for the inverse.
    score->RemovePartAt(m_index);
    return true;
}

SPartIds COpPartDel::GetIds() const
{
    return LoadPartIds(GetPath(), m_index);
}

} // namespace ov
