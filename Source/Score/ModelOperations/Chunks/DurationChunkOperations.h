#pragma once

// The undoable changes of a duration chunk (a rest, note stem or tablature
// stem in a voice slot of a vertical event). Each addresses the chunk by the
// path of its event's measure, the event on the chunk level and the chunk on
// the sub-chunk level; each keeps the value it replaces, read from the live
// chunk when it is made, and its inverse puts that value back.
//   COpStemParamChg: one numbered parameter (SetParamRaw).
//   COpDurationChunkVoice: the chunk goes to another slot of its event, the
//   chunk that held that slot to the chunk's old one.
//   COpDurationChunkPermanentVoice: the permanent voice.
//   COpHideDurationChunk: the hidden flag.
//   COpRestBasePitch: a rest's staff position (mergeable, kind 5).
//   COpStemHeight: a note stem's stored length (mergeable, kind 4).
//   COpStemArticulationChg: a note stem's articulation record.
//   COpDurationChunkChangeVe: the chunk moves into a slot of another event
//   (named by a second path).
//   COpStemIns / COpStemDel: a chunk is created in / deleted from a slot;
//   each is the other's inverse.

#include "Score/Chunks/Durations/ArticulationSet.h"
#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CDurationChunk;
class CRestChunk;
class CStemChunk;
class CVerticalEventChunk;

// The change of COpDurationChunkVoice, for a recorder without a history:
// the chunk goes to the slot of its event (0..3), whatever held that slot to
// the chunk's old one; the system's timing reruns. False, changing nothing,
// for an unplaced chunk or a slot outside 0..3.
bool SetDurationChunkVoice(CDurationChunk& chunk, int voice);

// What the atoms of duration chunks share: the capture of their paths.
class CDurationChunkAtom : public CScoreAtomOperation {
protected:
    using CScoreAtomOperation::CScoreAtomOperation;
    // The own path to the chunk (depth 2).
    void CaptureDurationChunk(CDurationChunk& chunk);
    // A path to the event (its measure's path and the event on the chunk
    // level).
    void CaptureEvent(CVerticalEventChunk& event, SScorePath& path);
};

class COpStemParamChg final : public CDurationChunkAtom {
public:
    COpStemParamChg(CDurationChunk& chunk, int number, int value);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpStemParamChg(int number, int value, int oldValue);

    int m_number;
    int m_value;
    int m_oldValue;
};

class COpDurationChunkVoice final : public CDurationChunkAtom {
public:
    COpDurationChunkVoice(CDurationChunk& chunk, int voice);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // SetDurationChunkVoice; false when the chunk level is empty or the
    // chunk no longer stands in the old slot.
    bool Apply() override;

private:
    COpDurationChunkVoice(int oldVoice, int voice);

    int m_oldVoice;
    int m_voice;
};

class COpDurationChunkPermanentVoice final : public CDurationChunkAtom {
public:
    COpDurationChunkPermanentVoice(CDurationChunk& chunk, int voice);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpDurationChunkPermanentVoice(int voice, int oldVoice);

    int m_voice;
    int m_oldVoice;
};

class COpHideDurationChunk final : public CDurationChunkAtom {
public:
    COpHideDurationChunk(CDurationChunk& chunk, bool hidden);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpHideDurationChunk(bool hidden, bool oldHidden);

    bool m_hidden;
    bool m_oldHidden;
};

class COpRestBasePitch final : public CDurationChunkAtom {
public:
    COpRestBasePitch(CRestChunk& rest, int position);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;
    // A later change of the same rest's position that starts where this one
    // ends continues it.
    bool CanMerge(const COperation& later) const override;
    // Takes the later atom's position.
    void Merge(std::unique_ptr<COperation> later) override;

private:
    COpRestBasePitch(int position, int oldPosition);

    int m_position;
    int m_oldPosition;
};

class COpStemHeight final : public CDurationChunkAtom {
public:
    COpStemHeight(CStemChunk& stem, int length);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CStemChunk::SetStemLengthRaw.
    bool Apply() override;
    // A later change of the same stem's length that starts where this one
    // ends continues it (the steps of one drag become one undo step).
    bool CanMerge(const COperation& later) const override;
    // Takes the later atom's length.
    void Merge(std::unique_ptr<COperation> later) override;

private:
    COpStemHeight(int length, int oldLength);

    int m_length;
    int m_oldLength;
};

class COpStemArticulationChg final : public CDurationChunkAtom {
public:
    COpStemArticulationChg(CStemChunk& stem, const CArticulationSet& record);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CStemChunk::ApplyArticulations.
    bool Apply() override;

private:
    COpStemArticulationChg(const CArticulationSet& record, const CArticulationSet& oldRecord);

    CArticulationSet m_record;
    CArticulationSet m_oldRecord;
};

class COpDurationChunkChangeVe final : public CDurationChunkAtom {
public:
    COpDurationChunkChangeVe(CDurationChunk& chunk, CVerticalEventChunk& target, int slot);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CDurationChunk::ChangeVerticalEvent into the target's slot.
    bool Apply() override;

private:
    COpDurationChunkChangeVe() : CDurationChunkAtom(kMergeNone) {}

    // The target event: its measure's path and the event on the chunk level.
    SScorePath m_target;
    int m_slot = -1;
    int m_oldSlot = -1;
};

class COpStemIns final : public CDurationChunkAtom {
public:
    // The event, the slot (-1: the first free one), the kind tag ('rest',
    // 'stem' or 'tstm'), the duration code and the id the chunk gets.
    COpStemIns(CVerticalEventChunk& event, int slot, DWORD kind, int durationCode, DWORD id);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CreateDurationChunk, keeping the slot the chunk took; false, creating
    // nothing, when the kind has no class or the event refuses the chunk (a
    // taken slot, or slot -1 in a full event).
    bool Apply() override;

private:
    friend class COpStemDel;
    COpStemIns(int slot, DWORD kind, int durationCode, DWORD id);

    int m_slot;
    DWORD m_kind;
    int m_durationCode;
    DWORD m_id;
};

class COpStemDel final : public CDurationChunkAtom {
public:
    COpStemDel(CDurationChunk& chunk);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // Detaches the chunk from its event and destroys it.
    bool Apply() override;

private:
    friend class COpStemIns;
    COpStemDel(int slot, DWORD kind, int durationCode, DWORD id);

    int m_slot;
    DWORD m_kind;
    int m_durationCode;
    DWORD m_id;
};

} // namespace ov
