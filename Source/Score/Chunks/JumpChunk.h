#pragma once

// CJumpChunk: a D.C./D.S./Fine/segno/coda mark attached to one barline
// (kind 'repe'). The play order reads the barline's jump symbols by type.
//
// Lifetime: the barline owns its jump symbols and deletes them with itself;
// a jump symbol destroyed on its own leaves its barline's list first.

#include "Score/Chunks/Chunk.h"

namespace ov {

class CBarlineChunk;
class CRect;

class CJumpChunk : public CChunk {
public:
    static constexpr int kDaCapoAlCoda = 1;
    static constexpr int kDalSegnoAlCoda = 2;
    static constexpr int kDaCapoAlFine = 3;
    static constexpr int kDaCapoAlSegno = 4;
    static constexpr int kFine = 5;
    static constexpr int kSegno = 6;
    static constexpr int kDalSegnoAlFine = 7;
    static constexpr int kCoda = 8;
    static constexpr int kToCoda = 9;
    static constexpr int kRepeatLastMeasure = 10;
    static constexpr int kDaCapo = 11;
    static constexpr int kDalSegno = 12;
    // Own staff, six steps above the top line of a five-line staff.
    static constexpr DWORD kDefaultVerticalPosition = 0x8800E00;

    CJumpChunk(DWORD id, int type);
    ~CJumpChunk() override;

    // Links the jump symbol to the barline and appends it to its list.
    static void AttachToBarline(CJumpChunk& jump, CBarlineChunk& barline);
    // Leaves the barline's list (every entry of it) and forgets the
    // barline; with destroy the jump symbol deletes itself and the caller
    // must not touch it afterwards.
    void Detach(bool destroy);

    // Attaches a copy of the type and the hidden state (not the position)
    // to the target barline, under a new id from the recorder.
    void CopyTo(CBarlineChunk& target, COperationRecorder& recorder) const;
    static void SetHidden(CJumpChunk& jump, COperationRecorder& recorder, bool hidden);
    // The horizontal offset (layout units added to the barline's x) and
    // the vertical position (staff-step code); the moves of one drag are
    // one undo step.
    static void SetPosition(CJumpChunk& jump, COperationRecorder& recorder, int offset, DWORD verticalPosition);
    // A drag of the hit area to (x, y), x in row coordinates: the offset
    // grows by the drag's distance and y becomes the vertical position.
    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder) override;
    // One handle at the box's anchor x and the vertical position.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // The box of the symbol at the barline's x, in units of the caller
    // (layout units per unit): its left and right edges around x + offset
    // by type (the long texts reach left of the barline), from one step
    // below the vertical position to four above. With signsOnly only the
    // segno and coda signs, the repeat-last-measure marker and unknown
    // types get one; with noSigns the signs get none. False when the
    // symbol gets no box.
    bool GetBoxRect(int x, int unit, bool signsOnly, bool noSigns, CRect& rect) const;
    // The box of GetBoxRect in the pool, anchored at x + offset, appended
    // to the row's list.
    void RegisterBox(CChunkBoxPool& pool, int x, int unit, bool signsOnly, bool noSigns, std::vector<int>& rowBoxes);
    // What Draw puts on the page for a box anchored at x: the type's text
    // or sign at x and the vertical position, hidden symbols in the hidden
    // colour.
    struct SDrawing {
        DWORD stateFlags = 0;
        int x = 0;
        int position = 0;
        int type = 0;
    };
    SDrawing GetDrawing(int x, DWORD stateFlags) const;
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // The hit test; in the delete mode no command or a jump command; the
    // hide toggle without a command.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    // Leaves the barline and is destroyed (the caller must not touch it
    // afterwards); with an undo history the position and the hidden state
    // are recorded first, so that undo brings the symbol back as it was.
    bool Delete(COperationRecorder& recorder) override;

    // The text the drawing shows for the type; empty for the signs (segno,
    // coda), the repeat-last-measure marker and unknown types. "To Coda"
    // is followed by the coda sign (HasCodaSign).
    static const char* GetTypeText(int type);
    static bool HasCodaSign(int type);
    static UINT GetCommandIdOfType(int type);
    UINT GetCommandId() const override;

    int GetType() const { return m_type; }
    CBarlineChunk* GetBarline() const { return m_pBarline; }
    DWORD GetVerticalPosition() const { return m_verticalPosition; }
    int GetOffset() const { return m_offset; }
    void SetPositionDirect(DWORD verticalPosition, int offset);

    // Stores a barline id as the pending reference (the old-format reader).
    void SetBarlineReference(DWORD barlineId);

    void PrepareRead() override;
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    // The barline links the symbols it lists; here a record whose barline
    // id names an object of another kind makes the load fail.
    void ResolveReference(CScoreObject* object) override;
    void DropLinks() override;

private:
    friend class CBarlineChunk; // a barline forgets the symbols it lets go

    CBarlineChunk* m_pBarline = nullptr;
    int m_type;
    DWORD m_verticalPosition = kDefaultVerticalPosition;
    int m_offset = 0;
};

} // namespace ov
