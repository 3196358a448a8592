#pragma once

// CBarlineChunk: the barline between two measure columns of a part (kind
// 'brln'). One barline serves every staff of the part; the column on its
// left holds it as right barline and the column on its right as left
// barline. It carries the barline type, the endings, the repeat count, the
// page-layout break, the bar number the numbering pass caches on it and its
// jump symbols (kept as read until their class exists).
//
// Lifetime: a barline lives while a column holds it on one side. Columns
// link it with SetSystem and let it go with ReleaseSystem; released from
// both sides it destroys itself. It owns its jump symbols.

#include "Score/Chunks/Chunk.h"

namespace ov {

class CPart;
class CSystem;

class CBarlineChunk : public CChunk {
public:
    static constexpr int kSingle = 1;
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

    // Record: the body after the empty chunk body; the jump symbols' records
    // follow as children.
    void PrepareRead() override;
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    void WriteChildren(CENFWriter& writer, bool includedOnly) override;
    // Takes the jump symbols its record lists; the columns link themselves
    // (CSystem::ResolveReference) and the part is set by the grid's link.
    void ResolveReference(CScoreObject* object) override;
    // The jump symbols, then the barline.
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;
    void SetIncluded(bool included) override;

private:
    friend class CSystem; // a column clears its side when it lets go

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
