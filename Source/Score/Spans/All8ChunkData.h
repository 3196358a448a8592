#pragma once

// CAll8ChunkData: an ottava line (kind 'al8-', markers 'al8[' and 'al8]')
// that shifts the notes it covers by an octave: kind 5 is "8va" above the
// staff, any other kind "8vb" (kind 6 is placed below the staff). Like
// every span it lives in its staff's span list and has one piece
// (CAll8Chunk, 'al8~', never written) in every measure it crosses. The
// stems of its voice (every voice for -1) between its markers register the
// line and take its octave into their notes' sounding pitch.
//
// GUI thread, or the worker thread that builds a score no view shows yet.

#include "Score/Spans/Dynamics/DynamicCommonChunk.h"
#include "Score/Spans/LongChunkData.h"

#include <vector>

namespace ov {

class CMeasure;
class CPasteAssociationsMap;
class CStemChunk;

class CAll8ChunkData : public CLongChunkData {
public:
    static constexpr int kOttavaAlta = 5;
    static constexpr int kOttavaBassa = 6;
    // Own staff, step 0x8010 (0x8000 for the line placed below).
    static constexpr int kDefaultBasePitch = 0x8801000;
    static constexpr int kBelowBasePitch = 0x8800000;

    // Every voice, the kind's default base pitch, no pieces.
    CAll8ChunkData(DWORD id, int kind);
    // The covered stems let the line go; the base destroys the pieces.
    ~CAll8ChunkData() override;

    // The base pitch a new line of the kind takes.
    static int DefaultBasePitch(int kind);
    int GetKind8() const { return m_kind; }
    void SetKindDirect(int kind) { m_kind = kind; }
    bool IsAlta() const { return m_kind == kOttavaAlta; }
    int GetTotalLength() const { return m_totalLength; }
    const std::vector<CStemChunk*>& GetCoveredStems() const { return m_stems; }

    // What the stems call when they register the line and let it go.
    void AddCoveredStem(CStemChunk& stem);
    void ForgetStem(const CStemChunk& stem);
    // Every covered stem forgets the line; then each stem of the line's
    // voice (all four slots for -1) in the vertical events from the begin
    // marker up to the end marker registers it.
    void RebuildMembers();

    // A copy in the staff with its markers at the measures the map gives
    // (position + offset carried into the following measures), keeping its
    // kind's default height and taking this line's voice. None when the
    // staff refuses it.
    CAll8ChunkData* PasteInto(CStaff& staff, COperationRecorder& recorder, CPasteAssociationsMap& map, int offset);

    // --- Span data ---
    // One piece per measure from the begin marker's to the end marker's,
    // the covered stems, then the layout.
    void RebuildChunks() override;
    // The first piece from the begin marker's x, the last to the end
    // marker's; lengths before and after; the total length (at least 1).
    void UpdateGeometry() override;
    bool PlacesPiecesOnRebuild() const override { return true; }
    bool IsComplete() const override;
    int GetSubType() const override { return m_kind; }
    // "Delete ottava alto" (kind 5) or "Delete ottava baso": voice, shown
    // state and default height recorded back, the markers and the line
    // removed. True.
    bool Delete(COperationRecorder& recorder, int flag) override;
    int GetBasePitch() const override { return m_basePitch; }
    void SetBasePitchDirect(int pitch) override { m_basePitch = pitch; }
    int GetVoice() const override { return m_voice; }
    // The voice (-1 to 3) and the covered stems with it.
    void SetVoiceDirect(int voice) override;
    // The drawn end lies spacing x 9 / 8 right of the end marker.
    int GetEndHandleOffset(int lineSpacing) const override;
    // Records the source's voice only.
    void CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& source) override;
    void UpdateAssociations() override;
    void MarkChunks(bool mark) override;

    // Span body, 16-bit kind, signed 8-bit voice, 32-bit base pitch.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer) override;
    void DropLinks() override;

private:
    std::vector<CStemChunk*> m_stems;
    int m_totalLength = 1;
    int m_voice = -1;
    int m_basePitch;
    int m_kind;
};

// CAll8Chunk: the piece of an ottava line in one measure (kind 'al8~'),
// forwarding like a dynamic span's piece.
class CAll8Chunk : public CDynamicCommonChunk {
public:
    static constexpr UINT kAltaCommand = 16546;
    static constexpr UINT kBassaCommand = 16547;

    // What a piece hands the drawing context.
    struct SDrawing {
        // The word "8va" or "8vb", drawn by the first piece only.
        bool word = false;
        bool alta = true;
        int wordX = 0;
        int y = 0;
        // The dashed line from lineStart to lineEnd, clipped to the box.
        int lineStart = 0;
        int lineEnd = 0;
        int clipStart = 0;
        int clipEnd = 0;
        // The solid hook at the line's end points up at or below the
        // staff's bottom line.
        bool hookUp = false;
    };

    CAll8Chunk(DWORD id, CAll8ChunkData* ottava);

    CAll8ChunkData* GetOttava() const;
    // For a box from left to right in a row of the line spacing and font
    // size.
    SDrawing GetDrawing(int left, int right, int lineSpacing, int fontSize) const;

    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // Hit test; delete mode with either ottava command; select, properties
    // or 0x400 modes; the hide toggle without command.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    UINT GetCommandId() const override;
    using CChunk::GetCommandId;

protected:
    // One step below to one step above the base pitch.
    int GetBoxAbove() const override;
};

// Creates an ottava line of the kind from the begin to the end place (new
// ids from the recorder): the line in the begin measure's staff and its two
// markers. The caller opens the step and names it ("Insert ottava alto"
// 44072 or "Insert ottava baso" 44074). The line, or none.
CAll8ChunkData* CreateOttavaSpan(COperationRecorder& recorder, CMeasure& beginMeasure, int beginPosition,
                                 CMeasure& endMeasure, int endPosition, int kind);

} // namespace ov
