#pragma once

// CBarlineChunk: the barline between two measure columns of a part (kind
// 'brln'). One barline serves every staff of the part; the column on its
// left holds it as right barline and the column on its right as left
// barline. It carries the barline type, the endings, the repeat count, the
// page-layout break, the bar number the numbering pass caches on it and its
// jump symbols.
//
// Lifetime: a barline lives while a column holds it on one side. Columns
// link it with SetSystem and let it go with ReleaseSystem; released from
// both sides it destroys itself. It owns its jump symbols.

#include "Score/Chunks/Chunk.h"

#include <vector>

namespace ov {

class CENFSystem;
class CJumpChunk;
class COperationRecorder;
class CPart;
class CSystem;

class CBarlineChunk : public CChunk {
public:
    static constexpr int kSingle = 1;
    static constexpr int kDouble = 2;
    static constexpr int kFinal = 3;
    static constexpr int kStartRepeat = 4;
    static constexpr int kEndRepeat = 5;
    static constexpr int kEndAndStartRepeat = 6;
    // Start repeats that close the previous line with a double or a final
    // barline.
    static constexpr int kStartRepeatAfterDouble = 7;
    static constexpr int kStartRepeatAfterFinal = 8;
    // Layout breaks.
    static constexpr int kBreakFree = 0;
    static constexpr int kBreakPage = 1;
    static constexpr int kBreakKeepLine = 2;

    // Type 1, no endings, play count 2, no layout break, no part.
    explicit CBarlineChunk(DWORD id);
    CBarlineChunk(DWORD id, CPart* part, int type);
    // Deletes its jump symbols.
    ~CBarlineChunk() override;

    // Makes the barline the column's left (asLeft) or right barline; the
    // column lets go of the one it held on that side first.
    static void SetSystem(CBarlineChunk& barline, CSystem& system, bool asLeft);
    // Clears the side that holds the column and lets the column forget the
    // barline on that side. When neither side holds a column any more the
    // barline appends itself and its jump symbols to the deleted list (when
    // one is given) and destroys itself; the caller must not touch it then.
    void ReleaseSystem(CSystem& system, CScoreObjectList* deleted);
    // Takes over the other's endings (union), play count (the larger),
    // ending end (either) and jump symbols.
    void MergeFrom(CBarlineChunk& other);

    // Parameters 0 type, 1 hidden, 2 layout break, 3 play count.
    static constexpr int kParamCount = 4;

    // Sets parameter 0 type, 1 hidden (non-zero), 2 layout break or 3 play
    // count; other indexes change nothing.
    static void SetParam(CBarlineChunk& barline, COperationRecorder& recorder, int index, int value);
    // Set the ending end flag or the endings, then UpdateTypeForEndings.
    static void SetEndingEnd(CBarlineChunk& barline, COperationRecorder& recorder, bool endingEnd);
    static void SetEndingPasses(CBarlineChunk& barline, COperationRecorder& recorder, DWORD passes);
    // A pasted column's barline: the target takes this barline's endings,
    // then its four parameters, each recorded where it differs.
    void PasteProperties(CBarlineChunk& target, COperationRecorder& recorder) const;
    // The type the endings ask for: an ending that ends where the next
    // starts makes an end repeat, the end of the last ending on a single or
    // double barline a final barline, an ending start alone a single one.
    void UpdateTypeForEndings(COperationRecorder& recorder);
    // The same rule as a value: the type for the current type and endings.
    static int TypeForEndings(int type, bool endingEnd, DWORD passes);

    // 0 type, 1 hidden (0 or 1), 2 layout break, 3 play count; 0 otherwise.
    int GetParam(int index) const;
    // The same four, set directly; other indexes change nothing.
    void SetParamDirect(int index, int value);
    // The ending flag and the endings (bit k - 1 for ending k), set directly.
    void SetEndingDirect(bool endingEnd, DWORD passes);

    CSystem* GetLeftSystem() const { return m_pLeftSystem; }
    CSystem* GetRightSystem() const { return m_pRightSystem; }
    CPart* GetPart() const { return m_pPart; }
    void SetPart(CPart* part) { m_pPart = part; }
    int GetMeasureNumber() const { return m_measureNumber; }
    void SetMeasureNumber(int number) { m_measureNumber = number; }
    int GetType() const { return m_type; }
    int GetLayoutBreak() const { return m_layoutBreak; }
    DWORD GetEndingPasses() const { return m_endingPasses; }
    bool IsEndingEnd() const { return m_endingEnd != 0; }
    int GetPlayCount() const { return m_playCount; }
    const CScoreObjectList& GetJumps() const { return m_jumps; }

    // Lookups of the play order: the first jump symbol that matches, or
    // none.
    bool HasJump(int type) const;
    CJumpChunk* FindJumpByType(int type) const;
    CJumpChunk* FindJumpById(DWORD id) const;
    CJumpChunk* GetJumpAt(int index) const;
    // flags[type] = 1 for every attached jump symbol (types outside the
    // vector are skipped).
    void MarkJumpTypes(std::vector<BYTE>& flags) const;
    // Clears the marked state of the barline and its jump symbols.
    void UnmarkAll();

    // For a barline where an ending starts: the barline where it ends,
    // walking right; none when another ending starts first, a column has
    // no right barline, or the walk leaves the part or returns on itself.
    CBarlineChunk* FindEndingEnd() const;
    // For a barline where an ending ends: the endings of the barline where
    // it starts (given in start), walking left; 0 when another ending ends
    // first or the walk finds no start.
    DWORD FindEndingStart(CBarlineChunk*& start) const;

    // The number shown above the barline, or -1 for none: the part's first
    // barline shows its number only with setting 8241; setting 8243 (0
    // none, 1 at line starts, 2 at every barline) decides the others; no
    // number at a line end, where an ending starts, for a start-repeat sign
    // of a line start (startRepeatItem) or below 1.
    int GetShownMeasureNumber(bool lineStart, bool lineEnd, bool startRepeatItem) const;
    // The type drawn at a line end (a start repeat closes the line with a
    // single, double or final barline, a double repeat with an end repeat)
    // and at a line start (every type but 1 is the line's single edge).
    static int GetTypeDrawnAtLineEnd(int type);
    static int GetTypeDrawnAtLineStart(int type);
    // The endings the bracket shows: none where a start repeat opens a line.
    DWORD GetBracketPasses(bool lineStart) const;
    // The drag distance of the barline, limited so that both columns keep a
    // width of at least 1 unit.
    int LimitDragDistance(int distance) const;

    // What one drawing of the barline shows, for a layout item with the
    // layout flags (CChunkBox) at a line start or end: the type, edges and
    // ending end handed to the strokes and the bracket, the number shown (-1
    // none) and the endings of the bracket. The start-repeat sign after a
    // line's clef and key signature is a start repeat with neither edge and
    // closes no ending.
    struct SDrawing {
        int type = kSingle;
        bool lineStart = false;
        bool lineEnd = false;
        int number = -1;
        DWORD passes = 0;
        bool endingEnd = false;
    };
    SDrawing GetDrawing(int layoutFlags, bool lineStart, bool lineEnd) const;
    // With extra's low byte 0 only for the last row of its line (one
    // drawing spans the line's rows), otherwise for the box's row: strokes,
    // number and ending bracket at the box's x.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // Whether one of the barline's boxes is the box at a line's start; the
    // line of the first such box is given back (none when the box is in no
    // row).
    bool FindLineStartBox(CENFSystem*& line) const;
    // One handle at the box's x on the top line, none for the box at a
    // line's start or for the start-repeat sign after its clef: a line
    // edge's handle (code 2) or one between two columns (code 4).
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // A drag of the handle to x (row coordinates) by the limited distance:
    // between two columns they are resized against each other; at a line's
    // edge the right indent of the hit area's line (the value of its first
    // column) shrinks by the distance; a drag clears the score's
    // recognised-layout flag.
    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder) override;
    // The hit test; in the delete mode the barline commands where both
    // columns exist and the ending commands where an ending starts or ends;
    // in the insert mode every barline and jump command; the barline tool
    // modes, the properties mode, and the hide toggle without a command.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;

    static UINT GetCommandIdOfType(int type);
    UINT GetCommandId() const override;
    // A barline is not deleted as a chunk: see Remove.
    bool Delete(COperationRecorder& recorder) override;
    // Joins the two columns: the jump symbols go, the endings and the play
    // count are reset, the left column takes over the right one's measures
    // (keepPositions is passed on) and width, and the right column is
    // deleted. False, changing nothing, without a column on both sides.
    virtual bool Remove(COperationRecorder& recorder, bool keepPositions);
    // The target takes the type, the endings and copies of the jump symbols.
    virtual void CopyTo(CBarlineChunk& target, COperationRecorder& recorder);

    // Fill the pending references directly (the old-format reader); zero
    // column ids are not stored.
    void SetReferenceIds(DWORD partId, DWORD leftId, DWORD rightId);
    void AddJumpReference(DWORD id);

    // Record: the body after the empty chunk body; the jump symbols' records
    // follow as children.
    void PrepareRead() override;
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    void WriteChildren(CENFWriter& writer, bool includedOnly) override;
    // Takes the jump symbols its record lists; the columns link themselves
    // (CSystem::ResolveReference) and the part is set by the grid's link. A
    // column, part or jump id naming an object of another kind makes the
    // load fail.
    void ResolveReference(CScoreObject* object) override;
    // The jump symbols, then the barline.
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;
    void SetIncluded(bool included) override;

private:
    friend class CSystem; // a column clears its side when it lets go
    friend class CJumpChunk; // a jump symbol joins and leaves the list

    CSystem* m_pLeftSystem = nullptr;
    CSystem* m_pRightSystem = nullptr;
    CPart* m_pPart = nullptr;
    int m_measureNumber = 0;
    int m_type = kSingle;
    DWORD m_endingPasses = 0;
    int m_playCount = 2;
    BYTE m_endingEnd = 0;
    int m_layoutBreak = kBreakFree;
    CScoreObjectList m_jumps;
};

} // namespace ov
