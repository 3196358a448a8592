#pragma once

// The undoable changes of arpeggios. An arpeggio is addressed by its
// vertical event's measure path, the event's id on the chunk level and its
// own id on the sub-chunk level (chunk depth 2).
//   COpArpeggioIns / COpArpeggioDel: a new arpeggio of a type on an event,
//   and its removal; each is the other's inverse.
//   COpArpeggioProperty: the spread (passed along the chain); the inverse
//   sets the former one.
//   COpArpeggioChangePitches: the extent (top and bottom); the inverse sets
//   the former one.
//   COpArpeggioConnect: links the lower arpeggio below the upper one, or
//   unlinks them; the lower one is a second path. The inverse does the
//   opposite.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CArpeggioChunk;
class CVerticalEventChunk;

// What every arpeggio atom shares: the path and the lookup.
class CArpeggioAtom : public CScoreAtomOperation {
protected:
    CArpeggioAtom() : CScoreAtomOperation(kMergeNone) {}
    explicit CArpeggioAtom(CArpeggioChunk& arpeggio);
    // The arpeggio's path: its event's measure, the event, the arpeggio.
    static void CaptureArpeggio(CScoreAtomOperation& atom, CArpeggioChunk& arpeggio, SScorePath& path);
    // The arpeggio of a resolved path of depth 2, or none.
    static CArpeggioChunk* ArpeggioOf(const SScorePath& path);
    // The own path resolved and looked up; none when it fails.
    CArpeggioChunk* FindArpeggio();
};

class COpArpeggioIns final : public CScoreAtomOperation {
public:
    COpArpeggioIns(CVerticalEventChunk& event, DWORD id, int type);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // InsertDirect on the event; false when the event is not found.
    bool Apply() override;
    // A new arpeggio of the type under the id in the event's slot; false,
    // making nothing, when the event holds an arpeggio.
    static bool InsertDirect(CVerticalEventChunk& event, DWORD id, int type);

private:
    friend class COpArpeggioDel;
    COpArpeggioIns(DWORD id, int type) : CScoreAtomOperation(kMergeNone), m_id(id), m_type(type) {}

    DWORD m_id;
    int m_type;
};

class COpArpeggioDel final : public CArpeggioAtom {
public:
    explicit COpArpeggioDel(CArpeggioChunk& arpeggio);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CArpeggioChunk::Detach with destruction.
    bool Apply() override;

private:
    friend class COpArpeggioIns;
    explicit COpArpeggioDel(int type) : m_type(type) {}

    int m_type;
};

class COpArpeggioProperty final : public CArpeggioAtom {
public:
    COpArpeggioProperty(CArpeggioChunk& arpeggio, int spread);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CArpeggioChunk::SetSpread.
    bool Apply() override;

private:
    COpArpeggioProperty(int spread, int oldSpread) : m_spread(spread), m_old(oldSpread) {}

    int m_spread;
    int m_old;
};

class COpArpeggioChangePitches final : public CArpeggioAtom {
public:
    COpArpeggioChangePitches(CArpeggioChunk& arpeggio, int top, int bottom);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CArpeggioChunk::SetExtent.
    bool Apply() override;

private:
    COpArpeggioChangePitches(int top, int bottom, int oldTop, int oldBottom)
        : m_top(top), m_bottom(bottom), m_oldTop(oldTop), m_oldBottom(oldBottom)
    {
    }

    int m_top;
    int m_bottom;
    int m_oldTop;
    int m_oldBottom;
};

class COpArpeggioConnect final : public CArpeggioAtom {
public:
    COpArpeggioConnect(CArpeggioChunk& upper, CArpeggioChunk& lower, bool link);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // Link: CArpeggioChunk::Link (lower, both) on the upper arpeggio;
    // unlink: the upper arpeggio's link below emptied when it is the lower
    // one. False when either is not found or the link is refused.
    bool Apply() override;

private:
    explicit COpArpeggioConnect(bool link) : m_link(link) {}

    SScorePath m_lower;
    bool m_link;
};

} // namespace ov
