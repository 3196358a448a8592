#pragma once

// CLongChunk: the piece of a span drawn in one measure the span crosses.
// Pieces are derived objects: the span data (CLongChunkData) makes them
// when it rebuilds, owns them and places them; they are neither written nor
// read. A piece knows its measure but is not in the measure's chunk list.
// Every piece answers for its span: hidden state and pick id are the span
// data's. The piece lists itself in its measure's span pieces, through which
// the measure registers the piece's drawing box.
//
// Layout fields are signed layout units set by the span data's geometry
// pass: start and end x from the measure's left (0 and the measure width
// where the span runs on), and the lengths of the span's pieces before and
// after this one.

#include "Score/Chunks/MeasureChunk.h"

namespace ov {

class CLongChunkData;
class CScore;

class CLongChunk : public CMeasureChunk {
public:
    // Hit-area kinds of the span's drag handles: bit 1 the start, bit 2 the
    // end, bit 4 moves the base pitch.
    static constexpr int kHitAreaStartHandle = 5;
    static constexpr int kHitAreaEndHandle = 6;
    // The sub-kind the handles are registered with.
    static constexpr int kHandleSubKind = 3;

    // Position 0x7FFF, not hidden, belonging to the span data.
    CLongChunk(DWORD kind, DWORD id, CLongChunkData* spanData);
    // Leaves its measure's list of span pieces.
    ~CLongChunk() override;

    // Moves the piece into measure's list of span pieces (none: into no
    // measure) and makes it the piece's measure.
    void PlaceInMeasure(CMeasure* measure);

    CLongChunkData* GetSpanData() const { return m_pSpanData; }
    // The span data destroys its pieces after letting them go.
    void ForgetSpanData() { m_pSpanData = nullptr; }
    // Whether the span starts (ends) in this piece's measure.
    virtual bool IsFirstPiece() const;
    virtual bool IsLastPiece() const;
    // Vertical position of the handles; 0 in the base.
    virtual int GetHandleY() const;

    int GetStartX() const { return m_startX; }
    int GetEndX() const { return m_endX; }
    int GetLengthBefore() const { return m_lengthBefore; }
    int GetLengthAfter() const { return m_lengthAfter; }
    void SetGeometry(int startX, int endX, int lengthBefore, int lengthAfter);

    // The span data's handle offsets for the line spacing h on the first
    // (last) piece, else 0.
    int GetStartHandleOffset(int h) const;
    int GetEndHandleOffset(int h) const;
    // Length after (+ the end handle offset when not the last piece).
    int GetLengthToEnd(int h) const;
    // Length before (- the start handle offset when not the first piece).
    int GetLengthFromStart(int h) const;
    CScore* GetScore() const;

    // Nothing is read or written for a piece.
    void ReadBody(CENFReader& reader) override;
    void WriteRecord(CENFWriter& writer, bool includedOnly) override;
    bool IsSaved() const override;
    bool IsHidden() const override;
    void SetHiddenState(bool hidden) override;
    DWORD GetPickId() const override;
    void SetVoice(COperationRecorder& recorder, int voice) override;
    bool IsSpanChunk() const override;
    // The first piece gets a start handle at the box's left edge, the last
    // an end handle at its right edge; both move in row coordinates and
    // keep the span data's handle offset.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // A handle drag: the base pitch follows y, the handle's marker drags to
    // x less the handle offset.
    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder) override;

private:
    CLongChunkData* m_pSpanData;
    int m_startX = 0;
    int m_endX = 0;
    int m_lengthBefore = 0;
    int m_lengthAfter = 0;
};

} // namespace ov
