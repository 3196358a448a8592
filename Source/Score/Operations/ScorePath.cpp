/*
 * Turns the ids stored in a path into pointers to live score objects. ResolvePath walks from the
 * part through staff, system and measure to the nested chunks and fills one slot per level, which
 * the typed getters then read. A zero id means that a level is not addressed. The FindPath
 * functions work on an already resolved path and treat the ids on the chunk levels as names of
 * things kept elsewhere: span data in the staff, barlines in the part, jumps in a barline.
 */
#include "Score/ModelOperations/ScorePath.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Searches the rows in turn and skips empty ones; a part without a grid gives null, since the loop
// condition tests the grid first.
CStaff* ScorePathFindStaff(const CPart& part, DWORD id)
{
    const CSystemManager* grid = part.GetSystemManager();
    for (int row = 0; grid != nullptr && row < grid->GetStaffCount(); ++row) {
        CStaff* staff = grid->GetStaff(row);
        if (staff != nullptr && staff->GetId() == id)
            return staff;
    }
    return nullptr;
}

CSystem* ScorePathFindSystem(const CPart& part, DWORD id)
{
    const CSystemManager* grid = part.GetSystemManager();
    for (int column = 0; grid != nullptr && column < grid->GetSystemCount(); ++column) {
        CSystem* system = grid->GetSystem(column);
        if (system != nullptr && system->GetId() == id)
            return system;
    }
    return nullptr;
}

} // namespace

CPart* SScorePath::GetPart() const
{
    // The unchecked cast relies on ResolvePath storing nothing but a part in this slot; the same
    // holds for the system, staff and measure getters.
    return static_cast<CPart*>(objects[kPart]);
}

CSystem* SScorePath::GetSystem() const
{
    return static_cast<CSystem*>(objects[kSystem]);
}

CStaff* SScorePath::GetStaff() const
{
    return static_cast<CStaff*>(objects[kStaff]);
}

CMeasure* SScorePath::GetMeasure() const
{
    return static_cast<CMeasure*>(objects[kMeasure]);
}

CChunk* SScorePath::GetChunk(ELevel level) const
{
    // Levels above the chunks hold other types, so asking for one of them gives null instead of a
    // wrong cast.
    return level >= kChunk && level < kLevelCount ? static_cast<CChunk*>(objects[level]) : nullptr;
}

// Returns true when each addressed level down to chunkDepth was found. On false, the slots filled
// before the failure keep their pointers, so the result has to be tested before the slots are
// used.
bool ResolvePath(const CScore* score, int chunkDepth, SScorePath& path)
{
    // Drops pointers from an earlier resolution, which may refer to objects that are gone.
    path.objects.fill(nullptr);
    if (score == nullptr)
        return false;
    // A path without a part id counts as resolved with all slots null, so callers still have to
    // test the object they need.
    if (path.ids[SScorePath::kPart] == 0)
        return true;
    CPart* part = score->FindPart(path.ids[SScorePath::kPart]);
    if (part == nullptr)
        return false;
    path.objects[SScorePath::kPart] = part;

    const DWORD staffId = path.ids[SScorePath::kStaff];
    if (staffId != 0)
        path.objects[SScorePath::kStaff] = ScorePathFindStaff(*part, staffId);
    CSystem* system = nullptr;
    if (path.ids[SScorePath::kSystem] != 0) {
        system = ScorePathFindSystem(*part, path.ids[SScorePath::kSystem]);
        if (system == nullptr)
            return false;
        path.objects[SScorePath::kSystem] = system;
    }
    if (staffId != 0 && path.objects[SScorePath::kStaff] == nullptr)
        return false;

    const DWORD measureId = path.ids[SScorePath::kMeasure];
    if (measureId == 0)
        return true;
    // Measures are found through their system, so a measure id without a system id fails.
    CMeasure* measure = system != nullptr ? system->FindMeasure(measureId) : nullptr;
    if (measure == nullptr)
        return false;
    path.objects[SScorePath::kMeasure] = measure;

    const DWORD chunkId = path.ids[SScorePath::kChunk];
    // With depth 0 a chunk id is not looked up, and the path resolves even if no such chunk exists
    // in the measure.
    if (chunkId == 0 || chunkDepth <= 0)
        return true;
    CChunk* chunk = measure->FindChunk(chunkId);
    if (chunk == nullptr)
        return false;
    path.objects[SScorePath::kChunk] = chunk;

    for (int level = SScorePath::kSubChunk; level <= SScorePath::kSubSubChunk; ++level) {
        // Depth counts levels below the measure: with levels numbered in sequence, a sub-chunk
        // needs depth 2 and the level under it 3, so depth 1 ends here on the first pass.
        if (chunkDepth < level - SScorePath::kMeasure)
            break;
        if (path.ids[level] == 0)
            return true;
        // Each round searches only below the chunk found in the round before.
        chunk = chunk->FindChild(path.ids[level]);
        if (chunk == nullptr)
            return false;
        path.objects[level] = chunk;
    }
    return true;
}

CScoreObject* FindPathSpanData(const SScorePath& path)
{
    const CStaff* staff = path.GetStaff();
    return staff != nullptr ? staff->FindSpanData(path.ids[SScorePath::kChunk]) : nullptr;
}

CBarlineChunk* FindPathBarline(const SScorePath& path)
{
    const CPart* part = path.GetPart();
    return part != nullptr ? part->FindBarline(path.ids[SScorePath::kChunk]) : nullptr;
}

CScoreObject* FindPathJumpSymbol(const SScorePath& path)
{
    const CBarlineChunk* barline = FindPathBarline(path);
    if (barline == nullptr)
        return nullptr;
    const DWORD id = path.ids[SScorePath::kSubChunk];
    // Two ids are needed here: the chunk level names the barline, the sub-chunk level the jump
    // within it.
    for (CScoreObject* jump : barline->GetJumps()) {
        if (jump != nullptr && jump->GetId() == id)
            return jump;
    }
    return nullptr;
}

// Uses no chunk id, as the system hands out its time signature directly.
CChunk* FindPathTimeSignature(const SScorePath& path)
{
    const CSystem* system = path.GetSystem();
    return system != nullptr ? system->GetTimeSignature() : nullptr;
}

} // namespace ov
