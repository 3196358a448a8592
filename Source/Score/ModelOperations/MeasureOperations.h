#pragma once

// The undoable changes of a measure's own values. Each addresses the
// measure by its path (part, system, staff, measure), keeps the value it
// replaces, read from the measure when it is made, and its inverse puts
// that value back.
//   COpMeasureCreate / COpMeasureDel: a measure is created at the crossing
//   of a column and a staff (path: part, system, staff) / deleted; each is
//   the other's inverse, the measure keeping its id.
//   COpMeasureParam: one numbered layout value (0-6; other numbers change
//   nothing and still succeed).
//   COpHideMeasure: the hidden flag (the opposite of the visible flag).
//   COpMeasureMakeRepeatLast: the repeat-last-measure flag.
//   COpMeasureRecogRect: the rectangle on the scanned page.
//   COpMeasureChunkOrder: the order of the chunk list among chunks of equal
//   position, as it was when made. Recorded before an edit that takes
//   chunks out of the measure and brings them back (a split and its undo):
//   a chunk that comes back joins the end of its position's group, and its
//   undo, applied after theirs, gives the list its order back.

#include "Score/ModelOperations/ScoreAtomOperation.h"
#include "Score/RecogRect.h"

#include <vector>

namespace ov {

class CMeasure;
class CStaff;
class CSystem;

// The changes the classes make, for a recorder that keeps no history.
// A new measure with the id in the column's slot of the staff
// (CMeasure::AttachToSystem: the clef and key signature in force come
// along, the MIDI measure is made); false, creating nothing, when the slot
// already holds a measure.
bool CreateMeasure(CStaff& staff, CSystem& system, DWORD id);
// The measure leaves its column and its staff (both slots stay, empty), its
// MIDI measure leaves the MIDI track, and it is destroyed with its chunks.
bool DeleteMeasure(CMeasure& measure);
bool SetMeasureParam(CMeasure& measure, int number, int value);
bool SetMeasureHidden(CMeasure& measure, bool hidden);

// What the measure classes share: the path of the measure, resolved.
class CMeasureAtom : public CScoreAtomOperation {
protected:
    using CScoreAtomOperation::CScoreAtomOperation;
    void CaptureMeasure(CMeasure& measure);
    // The measure of the resolved path; none when it does not resolve.
    CMeasure* ResolveMeasure();
};

class COpMeasureCreate final : public CMeasureAtom {
public:
    COpMeasureCreate(CStaff& staff, CSystem& system, DWORD id);
    // From the ids of the part, column, staff and new measure; the score is
    // the caller's to set.
    COpMeasureCreate(DWORD partId, DWORD systemId, DWORD staffId, DWORD id);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CreateMeasure; false when the part, column or staff does not resolve.
    bool Apply() override;

private:
    DWORD m_id;
};

class COpMeasureDel final : public CMeasureAtom {
public:
    explicit COpMeasureDel(CMeasure& measure);
    // From the ids of the part, column, staff and measure.
    COpMeasureDel(DWORD partId, DWORD systemId, DWORD staffId, DWORD id);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // DeleteMeasure; false when the measure does not resolve.
    bool Apply() override;
};

class COpMeasureParam final : public CMeasureAtom {
public:
    COpMeasureParam(CMeasure& measure, int number, int value);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMeasureParam(int value, int oldValue, int number);

    int m_value;
    int m_oldValue;
    int m_number;
};

class COpHideMeasure final : public CMeasureAtom {
public:
    COpHideMeasure(CMeasure& measure, bool hidden);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpHideMeasure(BYTE oldHidden, BYTE hidden);

    BYTE m_oldHidden;
    BYTE m_hidden;
};

class COpMeasureMakeRepeatLast final : public CMeasureAtom {
public:
    COpMeasureMakeRepeatLast(CMeasure& measure, bool repeat);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMeasureMakeRepeatLast(BYTE repeat, BYTE oldRepeat);

    BYTE m_repeat;
    BYTE m_oldRepeat;
};

class COpMeasureRecogRect final : public CMeasureAtom {
public:
    COpMeasureRecogRect(CMeasure& measure, const CRecogRect& rect);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMeasureRecogRect(const CRecogRect& oldRect, const CRecogRect& rect);

    CRecogRect m_oldRect;
    CRecogRect m_rect;
};

class COpMeasureChunkOrder final : public CMeasureAtom {
public:
    explicit COpMeasureChunkOrder(CMeasure& measure);
    // The same order again: undone or redone, the list takes it.
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CMeasure::RestoreChunkOrder; false when the measure does not resolve.
    bool Apply() override;

private:
    explicit COpMeasureChunkOrder(const std::vector<DWORD>& order);

    std::vector<DWORD> m_order;
};

} // namespace ov
