#pragma once

// The undoable changes of span data as a whole: creation and deletion in a
// staff's span list, joining a chunk to a span or taking it out, moving a
// span into another staff. Each addresses the span by its staff's path
// (part and staff) and the span's id on the chunk level; the span is found
// in the staff's span list at every application.
//   COpLongChunkCreate / COpLongChunkDel: each is the other's inverse.
//   COpLongChunkAssociate / COpLongChunkDeassociate: the chunk is named by
//   a second path (its measure's path and its chunk levels); each is the
//   other's inverse.
//   COpLongChunkChangeStaff: the target staff is a second path.
//   COpLongChunkVoice: the span's voice; the inverse puts the old one back.

#include "Score/Operations/ScoreAtomOperation.h"

namespace ov {

class CChunk;
class CLongChunkData;
class CStaff;

class COpLongChunkCreate final : public CScoreAtomOperation {
public:
    COpLongChunkCreate(CStaff& staff, DWORD kind, DWORD id);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CStaff::CreateSpanDirect; false when the path does not resolve or the
    // staff refuses (an id already in its list, a kind of no span class).
    bool Apply() override;

private:
    friend class COpLongChunkDel;
    COpLongChunkCreate(DWORD kind, int voice);

    DWORD m_kind;
    // The voice a re-created span takes back (-1 leaves the new one's).
    int m_voice = -1;
};

class COpLongChunkDel final : public CScoreAtomOperation {
public:
    explicit COpLongChunkDel(CLongChunkData& span);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // Removes the span from its staff and destroys it; false when it is
    // not there.
    bool Apply() override;

private:
    friend class COpLongChunkCreate;
    COpLongChunkDel() : CScoreAtomOperation(kMergeNone) {}

    DWORD m_kind = 0;
    int m_voice = -1;
};

// What the association and the deassociation share: the span's path, the
// chunk's second path and the direction.
class CLongChunkMemberAtom : public CScoreAtomOperation {
public:
    // CLongChunkData::AssociateDirect (associate) or DeassociateDirect;
    // false when the span or the chunk is not found or the span refuses.
    bool Apply() override;

protected:
    CLongChunkMemberAtom(CLongChunkData& span, CChunk& chunk, bool associate);
    explicit CLongChunkMemberAtom(bool associate) : CScoreAtomOperation(kMergeNone), m_associate(associate) {}
    // The inverse's paths are this atom's.
    void CopyMemberInto(CLongChunkMemberAtom& inverse) const;

private:
    // The chunk's measure path and its chunk levels: a duration chunk by
    // its event (depth 2), a note head by its stem's event and its stem
    // (depth 3), any other chunk on the chunk level (depth 1).
    void CaptureMember(CChunk& chunk);

    SScorePath m_chunkPath;
    int m_chunkDepth = 1;
    bool m_associate;
};

class COpLongChunkAssociate final : public CLongChunkMemberAtom {
public:
    COpLongChunkAssociate(CLongChunkData& span, CChunk& chunk) : CLongChunkMemberAtom(span, chunk, true) {}
    // COpLongChunkDeassociate.
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;

private:
    friend class COpLongChunkDeassociate;
    COpLongChunkAssociate() : CLongChunkMemberAtom(true) {}
};

class COpLongChunkDeassociate final : public CLongChunkMemberAtom {
public:
    COpLongChunkDeassociate(CLongChunkData& span, CChunk& chunk) : CLongChunkMemberAtom(span, chunk, false) {}
    // COpLongChunkAssociate.
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;

private:
    friend class COpLongChunkAssociate;
    COpLongChunkDeassociate() : CLongChunkMemberAtom(false) {}
};

class COpLongChunkChangeStaff final : public CScoreAtomOperation {
public:
    COpLongChunkChangeStaff(CLongChunkData& span, CStaff& staff);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CLongChunkData::SetStaff with the target staff.
    bool Apply() override;

private:
    COpLongChunkChangeStaff() : CScoreAtomOperation(kMergeNone) {}

    SScorePath m_target;
};

class COpLongChunkVoice final : public CScoreAtomOperation {
public:
    COpLongChunkVoice(CLongChunkData& span, int voice);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CLongChunkData::ApplyVoice (the voice, then the members again); false
    // when the span is gone.
    bool Apply() override;

private:
    COpLongChunkVoice(int voice, int oldVoice) : CScoreAtomOperation(kMergeNone), m_voice(voice), m_oldVoice(oldVoice) {}

    int m_voice;
    int m_oldVoice;
};

} // namespace ov
