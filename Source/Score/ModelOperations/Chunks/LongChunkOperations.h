#pragma once

// The undoable changes of span data as a whole: creation and deletion in a
// staff's span list, joining a chunk to a span or taking it out, moving a
// span into another staff. Each addresses the span by its staff's path
// (part and staff) and the span's id on the chunk level; the span is found
// in the staff's span list at every application.
//   COpLongChunkCreate / COpLongChunkDel: each is the other's inverse; a
//   deleted span comes back at its place in the staff's list.
//   COpLongChunkAssociate / COpLongChunkDeassociate: the chunk is named by
//   a second path (its measure's path and its chunk levels); each is the
//   other's inverse.
//   COpLongChunkChangeStaff: the target staff is a second path.
//   COpLongChunkVoice: the span's voice; the inverse puts the old one back.
//   COpLongChunkEndCreate / COpLongChunkEndDel: a start or end marker in a
//   measure, addressed by the measure's path and the marker's id; the span
//   is a second path. Each is the other's inverse.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CChunk;
class CLongChunkData;
class CLongChunkEnd;
class CMeasure;
class COperationRecorder;
class CStaff;

class COpLongChunkCreate final : public CScoreAtomOperation {
public:
    // The sub-type is the variant of the families that have one (crescendo
    // or decrescendo, accelerando kinds ...); 0 for the others.
    COpLongChunkCreate(CStaff& staff, DWORD kind, DWORD id, int subType = 0);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CStaff::CreateLongChunkData; false when the path does not resolve or the
    // staff refuses (an id already in its list, a kind of no span class).
    bool Apply() override;

private:
    friend class COpLongChunkDel;
    COpLongChunkCreate(DWORD kind, int subType, int voice, int listIndex);

    DWORD m_kind;
    int m_subType = 0;
    // The voice a re-created span takes back (-1 leaves the new one's).
    int m_voice = -1;
    // Where a re-created span stood in its staff's list (-1: at the end).
    int m_listIndex = -1;
};

class COpLongChunkDel final : public CScoreAtomOperation {
public:
    explicit COpLongChunkDel(CLongChunkData& span);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // Removes the span from its staff and destroys it; a span the staff no
    // longer holds counts as deleted (true). False when the path does not
    // resolve.
    bool Apply() override;

private:
    friend class COpLongChunkCreate;
    COpLongChunkDel() : CScoreAtomOperation(kMergeNone) {}

    DWORD m_kind = 0;
    int m_subType = 0;
    int m_voice = -1;
    int m_listIndex = -1;
};

class COpLongChunkEndCreate final : public CScoreAtomOperation {
public:
    // The marker kind is the span family's start or end kind.
    COpLongChunkEndCreate(CLongChunkData& span, CMeasure& measure, DWORD kind, DWORD id, int position);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CreateLongChunkEnd; the span is looked up in its staff, and when
    // it moved since, in every staff of the measure's part (first match in
    // staff order). False when the measure is not found, no staff of the
    // part holds the span, the id already stands in the measure or the span
    // refuses the marker.
    bool Apply() override;

private:
    friend class COpLongChunkEndDel;
    COpLongChunkEndCreate(DWORD kind, int position, const SScorePath& span);

    DWORD m_kind;
    int m_position;
    SScorePath m_span;
};

class COpLongChunkEndDel final : public CScoreAtomOperation {
public:
    explicit COpLongChunkEndDel(CLongChunkEnd& marker);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // DeleteSpanMarkerDirect; false when the marker is not found.
    bool Apply() override;

private:
    friend class COpLongChunkEndCreate;
    COpLongChunkEndDel(DWORD kind, int position, const SScorePath& span);

    DWORD m_kind;
    int m_position;
    SScorePath m_span;
};

// The direct steps of the span atoms, used as they are without an undo
// history. The span leaves its staff and is destroyed (its markers stay,
// without span data); always true.
bool DestroyLongChunkData(CLongChunkData& span);
// A new marker of the kind with the id at the position of the measure,
// attached to the span (none when the span refuses it); the marker's
// removal from its measure. Either way the span rebuilds its pieces once
// both markers stand, or drops them when one is missing.
CLongChunkEnd* CreateLongChunkEnd(CLongChunkData& span, CMeasure& measure, DWORD kind, DWORD id, int position);
void DeleteSpanMarkerDirect(CLongChunkEnd& marker);

// What every span's creation and deletion does: with an undo history the
// atoms are recorded, else the model changes at once.
// A new span of the kind under the id in the staff's span list; none when
// the staff refuses it. Without a recorder the span is made directly.
CLongChunkData* RecordSpanCreation(COperationRecorder* recorder, CStaff& staff, DWORD kind, DWORD id, int subType = 0);
// A new marker of the kind under a new id from the recorder; none when it
// could not be made.
CLongChunkEnd* RecordMarkerCreation(COperationRecorder& recorder, CLongChunkData& span, CMeasure& measure,
                                    DWORD kind, int position);
// The markers that stand, start first (COpLongChunkEndDel).
void RecordMarkersDeletion(COperationRecorder& recorder, CLongChunkData& span);
// The span itself (COpLongChunkDel); true when it went.
bool RecordSpanRemoval(COperationRecorder& recorder, CLongChunkData& span);
// Both: the markers, then the span.
bool RecordSpanDeletion(COperationRecorder& recorder, CLongChunkData& span);

// What the association and the deassociation share: the span's path, the
// chunk's second path and the direction.
class CLongChunkMemberAtom : public CScoreAtomOperation {
public:
    // CLongChunkData::AssociateWithSpan (associate) or DeassociateFromSpan;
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
