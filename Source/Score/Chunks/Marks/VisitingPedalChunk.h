#pragma once

// CVisitingPedalChunk: the proxy of a pedal mark in another staff of the
// mark's staff group ('pdv~'). It plays the mark's messages on its own
// staff's instruments at the mark's position and is never drawn, picked,
// selected or saved; its mark makes and destroys it (see PedalProxies.h).

#include "Score/Chunks/Marks/PedalBaseChunk.h"

namespace ov {

class CPedalChunk;

class CVisitingPedalChunk : public CPedalBaseChunk {
public:
    // The source's kind, the default pitch.
    CVisitingPedalChunk(DWORD id, CPedalChunk& source);
    // The source forgets it.
    ~CVisitingPedalChunk() override;

    CPedalChunk* GetSource() const { return m_pSource; }
    // The source lets it go; only the link is cleared.
    void ForgetSource() { m_pSource = nullptr; }

    // The source moves.
    void MoveToTime(COperationRecorder& recorder, CMidiSyncObject& midiSystem, int index, int time) override;
    // Leaves its measure and goes, outside any undo history.
    bool Delete(COperationRecorder& recorder) override;

    bool IsSaved() const override;
    bool IsSingleSymbol() const override;
    void WriteRecord(CENFWriter& writer, bool includedOnly) override;
    void CollectInto(CScoreObjectList& list) override;
    void Select() override;
    bool IncludeIfSelected() override;
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    void DropLinks() override;

private:
    CPedalChunk* m_pSource;
};

} // namespace ov
