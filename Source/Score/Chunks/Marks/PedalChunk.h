#pragma once

// CPedalChunk: a pedal mark ('pedl') at one place of a measure, "Ped" to
// press or an asterisk to release the sustain pedal. Its record is the
// single-symbol body with the pedal kind as type. In every other staff of
// its staff's group it keeps a proxy (CVisitingPedalChunk) that plays the
// same messages on that staff's instruments.

#include "Score/Chunks/Marks/PedalBaseChunk.h"

#include <vector>

namespace ov {

class CVisitingPedalChunk;

class CPedalChunk : public CPedalBaseChunk {
public:
    static constexpr UINT kPressCommandId = 16532;
    static constexpr UINT kReleaseCommandId = 16533;

    CPedalChunk(DWORD id, int pedalKind);
    // The proxies leave their measures and go.
    ~CPedalChunk() override;

    // Inserts a pedal mark of the kind at the position under a new id
    // (recorded with an undo history); the new mark, or none.
    static CPedalChunk* Insert(COperationRecorder& recorder, CMeasure& measure, int pedalKind, int position);

    const std::vector<CVisitingPedalChunk*>& GetProxies() const { return m_proxies; }
    // Remakes the proxies for the mark's staff group and column (see
    // UpdatePedalProxies).
    void UpdateProxies();
    // A proxy going away.
    void ForgetProxy(CVisitingPedalChunk& proxy);

    // The proxies take the kind too.
    void SetTypeDirect(int type) override;
    // The proxies follow the mark.
    bool AttachToMeasure(CMeasure& measure) override;
    bool DetachFromMeasure(CMeasure& measure, bool deleteChunk, CScoreObjectList* removed) override;
    void SetPositionDirect(int position) override;

    // Only with a box: the mark of its kind at the box's x and the pitch,
    // in the voice's colour, selected when it is.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    // 16532 for a press, 16533 otherwise.
    UINT GetCommandId() const override;
    void DropLinks() override;

private:
    std::vector<CVisitingPedalChunk*> m_proxies;
};

} // namespace ov
