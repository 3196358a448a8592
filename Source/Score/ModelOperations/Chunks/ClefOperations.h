#pragma once

// The undoable changes of clefs: insertion (COpClefIns) and deletion
// (COpClefDel), each the other's inverse, the kind (COpClefChg) and one
// string pitch of a tablature clef (COpClefTabStringPitch). A clef is
// addressed by its measure's path and its id on the chunk level. After an
// insertion, a deletion or a kind change the staff recomputes its clefs in
// force.
//
// The direct forms make the change of each class's Apply; model setters
// call them when the recorder keeps no history.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CClefChunk;
class CMeasure;

// A treble clef with the id at the position of the measure; the staff
// relinks its clefs. False when the measure already holds a chunk with
// the id.
bool InsertClef(CMeasure& measure, int position, DWORD id);
// Detaches and destroys the clef; the staff of its measure relinks its
// clefs.
bool DeleteClef(CClefChunk& clef);
// Stores the kind and relinks the clefs of the clef's staff; false, changing
// nothing, for a kind outside the clef tables.
bool ChangeClefKind(CClefChunk& clef, int kind);

class COpClefDel;

class COpClefIns final : public CScoreAtomOperation {
public:
    COpClefIns(CMeasure& measure, int position, DWORD id);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpClefDel;
    // The inverse of a deletion: the same path and position.
    explicit COpClefIns(const COpClefDel& deletion);

    int m_position;
};

class COpClefDel final : public CScoreAtomOperation {
public:
    explicit COpClefDel(CClefChunk& clef);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpClefIns;
    explicit COpClefDel(const COpClefIns& insertion);

    int m_position;
};

class COpClefChg final : public CScoreAtomOperation {
public:
    COpClefChg(CClefChunk& clef, int kind);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpClefChg(const COpClefChg& inverted, int oldKind, int newKind);

    int m_oldKind;
    int m_newKind;
};

// Stores the pitch of one string. It also keeps the length of the string
// list before and after, so that undoing a store beyond the end shortens
// the list again instead of leaving the strings it added at pitch 0.
class COpClefTabStringPitch final : public CScoreAtomOperation {
public:
    // The old pitch is the clef's stored one, or the default tuning of its
    // measure for a string beyond the list.
    COpClefTabStringPitch(CClefChunk& clef, int string, int pitch);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    // An empty atom that CreateAtomInverse fills.
    COpClefTabStringPitch();

    int m_string = 0;
    int m_newPitch = 0;
    int m_oldPitch = 0;
    int m_newCount = 0;
    int m_oldCount = 0;
};

} // namespace ov
