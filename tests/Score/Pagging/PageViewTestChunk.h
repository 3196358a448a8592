#pragma once

// A measure chunk for page-view tests: it registers its own box on a staff
// row (in box space) and one hit area per point given, answers the tool
// filter as told, and records what it is asked to draw and to move.

#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include <utility>
#include <vector>

namespace ov {

class PageViewTestChunk : public CMeasureChunk {
public:
    struct Move {
        int kind;
        int x;
        int y;
    };

    explicit PageViewTestChunk(DWORD id, DWORD kind = MakeKind("test")) : CMeasureChunk(kind, id) {}

    // Takes a box of the row's pool with the rectangle, appends it to the
    // list and answers its index.
    int RegisterBox(CENFStaff& row, std::vector<int>& list, const CRect& rect, int flags = 0)
    {
        const int index = row.GetBoxPool().Take();
        CChunkBox& box = row.GetBoxPool().GetRecord(index);
        box.Set(this, rect.left, rect.top, rect.right, rect.bottom, rect.left);
        box.AddFlags(flags);
        list.push_back(index);
        return index;
    }

    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* /*box*/) override
    {
        for (std::size_t kind = 0; kind < handles.size(); ++kind) {
            const int index = pool.Take();
            CChunkHitArea& hitArea = pool.GetRecord(index);
            hitArea.Set(handles[kind].first, handles[kind].second, subKind, this, static_cast<int>(kind));
            hitArea.SetFlags(hitAreaFlags);
            rowHitAreas.push_back(index);
        }
    }

    void Draw(CScoreDrawContext& /*dc*/, CChunkBox* box, DWORD stateFlags, int extra) override
    {
        drawn.push_back({ box != nullptr ? box->GetIndex() : -1, stateFlags });
        lastExtra = extra;
    }

    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& /*recorder*/) override
    {
        moves.push_back({ hitArea != nullptr ? hitArea->GetKind() : -1, x, y });
    }

    bool MatchesTool(DWORD /*toolFlags*/, UINT /*command*/, int /*mode*/) const override { return matches; }
    bool IsMeasureAnchored() const override { return anchored; }

    std::vector<std::pair<int, int>> handles;
    int subKind = 0;
    int hitAreaFlags = 0;
    bool matches = true;
    bool anchored = false;
    std::vector<std::pair<int, DWORD>> drawn;
    int lastExtra = 0;
    std::vector<Move> moves;
};

} // namespace ov
