#pragma once

// COssiaChunkData: the span (kind 'oss-', markers 'oss[' and 'oss]') that
// marks the measures of an ossia staff carrying the alternative passage.
// Like every span it lives in its staff's span list and has one piece
// (COssiaChunk, 'oss~', never written) in every measure it crosses; each
// piece spans its whole measure unless a marker stands inside it. Its
// height is fixed and it covers no notes.
//
// GUI thread, or the worker thread that builds a score no view shows yet.

#include "Score/Spans/Dynamics/DynamicCommonChunk.h"
#include "Score/Spans/LongChunkData.h"

namespace ov {

class CMeasure;
class CPasteAssociationsMap;

class COssiaChunkData : public CLongChunkData {
public:
    // Own staff, step 0x8004.
    static constexpr int kBasePitch = 0x8800400;
    // Markers dragged this close to a measure's edge snap to it.
    static constexpr int kSnapStart = 1638;
    static constexpr int kSnapEnd = 31130;
    static constexpr int kLastPosition = 0x7FFF;

    explicit COssiaChunkData(DWORD id);

    // Creates an ossia from the begin to the end place with three new ids
    // from the recorder: the span in the begin measure's staff and its two
    // markers. The span, or none.
    static COssiaChunkData* CreateOssia(COperationRecorder& recorder, CMeasure& beginMeasure, int beginPosition,
                                        CMeasure& endMeasure, int endPosition);

    // After a marker was dragged: one below 1638 moves to 0, one above
    // 31130 to 0x7FFF; then markers in one measure that crossed are put
    // back in order (recorded moves).
    void SnapMarkers(COperationRecorder& recorder);
    // A copy in the staff with its markers at the measures the map gives
    // (position + offset carried into the following measures). None when
    // the staff refuses it.
    COssiaChunkData* PasteInto(CStaff& staff, COperationRecorder& recorder, CPasteAssociationsMap& map, int offset);
    int GetTotalLength() const { return m_totalLength; }

    // --- Span data ---
    // One piece per measure from the begin marker's to the end marker's,
    // then the layout.
    void RebuildChunks() override;
    // Every piece spans its measure; the first starts at the begin marker
    // unless it stands at 0, the last ends at the end marker unless it
    // stands at 0x7FFF; lengths before and after.
    void UpdateGeometry() override;
    bool PlacesPiecesOnRebuild() const override { return true; }
    bool IsComplete() const override;
    // The markers and the span removed, under the enclosing step's name.
    bool Delete(COperationRecorder& recorder, int flag) override;
    void AdjustMarkers(COperationRecorder& recorder) override;
    int GetBasePitch() const override { return kBasePitch; }
    // The height is fixed: recorded setters change nothing.
    void SetBasePitch(COperationRecorder& recorder, int pitch) override;
    void CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& source) override;

private:
    int m_totalLength = 1;
};

// COssiaChunk: the piece of an ossia in one measure (kind 'oss~'); it draws
// nothing and stands for no palette command.
class COssiaChunk : public CDynamicCommonChunk {
public:
    COssiaChunk(DWORD id, COssiaChunkData* ossia);

    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    int GetVoice() const override;
    // Only the tool bit 0x100, never in hit-test mode.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    UINT GetCommandId() const override;
    using CChunk::GetCommandId;
    int GetHandleY() const override;

protected:
    // One step above and below the fixed height.
    int GetBoxAbove() const override;
};

} // namespace ov
