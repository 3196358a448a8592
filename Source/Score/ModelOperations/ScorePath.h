#pragma once

// SScorePath: the object-id path of a score atom and the objects it named
// when it was last resolved. Levels: part, system, staff, measure, chunk,
// sub-chunk, sub-sub-chunk; id 0 leaves a level unused.
//
// How the kinds of target are addressed:
//   part: part; system: part, system; staff: part, staff;
//   measure: part, system, staff, measure;
//   chunk of a measure: the measure levels and the chunk (chunk depth 1),
//   a chunk's child with the sub-chunk (depth 2), a stem's note head with
//   the sub-sub-chunk (depth 3);
//   span data: part, staff and the span id on the chunk level (depth 0);
//   barline: part and the barline id on the chunk level (depth 0);
//   jump symbol: part, barline id, jump symbol id on the sub-chunk level;
//   time signature: part, system.

#include "Mac/MacMFC/WinTypes.h"

#include <array>

namespace ov {

class CBarlineChunk;
class CChunk;
class CMeasure;
class CPart;
class CScore;
class CScoreObject;
class CStaff;
class CSystem;

struct SScorePath {
    enum ELevel { kPart, kSystem, kStaff, kMeasure, kChunk, kSubChunk, kSubSubChunk, kLevelCount };

    std::array<DWORD, kLevelCount> ids{};
    // Valid only right after a capture or a resolution.
    std::array<CScoreObject*, kLevelCount> objects{};

    CPart* GetPart() const;
    CSystem* GetSystem() const;
    CStaff* GetStaff() const;
    CMeasure* GetMeasure() const;
    // The chunk of a chunk level (kChunk to kSubSubChunk).
    CChunk* GetChunk(ELevel level) const;
    bool SameIds(const SScorePath& other) const { return ids == other.ids; }
};

// Fills the path's objects from its ids in the score, descending below the
// measure as far as the chunk depth (0 to 3) reaches. A part id 0 resolves
// nothing and succeeds (the score as a whole); a measure needs its system.
bool ResolvePath(const CScore* score, int chunkDepth, SScorePath& path);

// Lookups of the targets the path levels do not hold, in a resolved path.
// The span data with the chunk level's id in the staff.
CScoreObject* FindPathSpanData(const SScorePath& path);
// The barline with the chunk level's id among the left and right barlines
// of the part's systems (first match).
CBarlineChunk* FindPathBarline(const SScorePath& path);
// The jump symbol with the sub-chunk level's id in that barline.
CScoreObject* FindPathJumpSymbol(const SScorePath& path);
// The time signature of the system.
CChunk* FindPathTimeSignature(const SScorePath& path);

} // namespace ov
