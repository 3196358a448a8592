#pragma once

// The undoable changes of a part's grid of staves (rows) and systems
// (columns). The insertions address only the part and keep the new object's
// pre-assigned id as a value; the deletions address the object itself and
// keep what recreating it needs. The measures of a new row or column, and
// the state of one about to go, are recorded by their own atoms around
// these.
//   COpStaffIns / COpStaffDel: a staff at an index, with its ossia kind.
//   COpSystemIns / COpSystemDel: a column at an index with the barline that
//   comes and goes with it, on the side given (1 left, 0 right).
//   COpSwapMeasures: the measures of two cells change places.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CPart;
class CStaff;
class CSystem;

class COpStaffIns final : public CScoreAtomOperation {
public:
    COpStaffIns(CPart& part, int index, DWORD staffId, int ossiaKind);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CSystemManager::InsertStaff; false when a staff with the id stands.
    bool Apply() override;

private:
    friend class COpStaffDel;
    COpStaffIns(DWORD staffId, int index, int ossiaKind);

    DWORD m_staffId;
    int m_index;
    int m_ossiaKind;
};

class COpStaffDel final : public CScoreAtomOperation {
public:
    explicit COpStaffDel(CStaff& staff);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CSystemManager::RemoveStaff.
    bool Apply() override;

private:
    friend class COpStaffIns;
    COpStaffDel(int index, int ossiaKind);

    int m_index;
    int m_ossiaKind;
};

class COpSystemIns final : public CScoreAtomOperation {
public:
    // otherBarlineId: the second barline of the first column of a grid
    // without columns, else 0.
    COpSystemIns(CPart& part, DWORD systemId, DWORD barlineId, int index, int side, DWORD otherBarlineId = 0);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CSystemManager::InsertSystem; false when a system with the id stands
    // or the grid has no column to share a barline with and no second
    // barline was given.
    bool Apply() override;

private:
    friend class COpSystemDel;
    COpSystemIns(DWORD systemId, DWORD barlineId, int index, int side, DWORD otherBarlineId);

    DWORD m_systemId;
    DWORD m_barlineId;
    int m_index;
    int m_side;
    DWORD m_otherBarlineId;
};

class COpSystemDel final : public CScoreAtomOperation {
public:
    // The grid's only column keeps the id of its other barline too, which
    // goes with it.
    COpSystemDel(CSystem& system, int side);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CSystem::Remove: side 1 lets the left barline go, 0 the right one.
    bool Apply() override;

private:
    friend class COpSystemIns;
    COpSystemDel(DWORD barlineId, int index, int side, DWORD otherBarlineId);

    DWORD m_barlineId;
    int m_index;
    int m_side;
    DWORD m_otherBarlineId;
};

class COpSwapMeasures final : public CScoreAtomOperation {
public:
    COpSwapMeasures(CStaff& firstStaff, CSystem& firstSystem, CStaff& secondStaff, CSystem& secondSystem);
    // The same swap: exchanging twice gives the first arrangement back.
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CSystemManager::SwapMeasures at the two systems' indexes in the first
    // part's grid; the second path is resolved on every application.
    bool Apply() override;

private:
    COpSwapMeasures() : CScoreAtomOperation(0u) {}

    SScorePath m_second;
};

} // namespace ov
