#pragma once

// The undoable changes of a barline's jump symbols. Each addresses the
// jump symbol by its barline's part, the barline id on the chunk level and
// the jump symbol id on the sub-chunk level; it fails when the barline is
// not among the part's barlines or the jump symbol not in its list.
//   COpJumpSymbolIns / COpJumpSymbolDel: a jump symbol of a type attached
//   to the barline under an id, or detached and deleted; each is the
//   other's inverse.
//   COpJumpSymbolPos: the horizontal offset and the vertical position; the
//   moves of one drag merge into one atom.
//   COpHideJumpSymbol: the hidden flag.

#include "Score/ModelOperations/Chunks/BarlineOperations.h"

namespace ov {

class CJumpChunk;

// The changes of the classes' Apply, for a recorder that keeps no history.
// A new jump symbol of the type under the id, attached to the barline; none
// when the barline already lists the id or the type is not one a record
// can hold (0-255).
CJumpChunk* InsertJumpSymbol(CBarlineChunk& barline, DWORD id, int type);
// Detaches the jump symbol and deletes it; the caller must not touch it
// afterwards.
void DeleteJumpSymbol(CJumpChunk& jump);

// What the jump symbol classes share: the barline's path with the jump
// symbol's id below it.
class CJumpSymbolAtom : public CBarlineAtom {
protected:
    using CBarlineAtom::CBarlineAtom;
    void CaptureJump(CJumpChunk& jump);
    // The jump symbol of the resolved path; none when the path does not
    // resolve or the barline does not list it.
    CJumpChunk* ResolveJump();
};

class COpJumpSymbolIns final : public CJumpSymbolAtom {
public:
    COpJumpSymbolIns(CBarlineChunk& barline, DWORD id, int type);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpJumpSymbolDel;
    explicit COpJumpSymbolIns(int type);

    int m_type;
};

class COpJumpSymbolDel final : public CJumpSymbolAtom {
public:
    explicit COpJumpSymbolDel(CJumpChunk& jump);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpJumpSymbolIns;
    explicit COpJumpSymbolDel(int type);

    int m_type;
};

class COpJumpSymbolPos final : public CJumpSymbolAtom {
public:
    // offset: layout units added to the barline's x; verticalPosition: a
    // staff-step code.
    COpJumpSymbolPos(CJumpChunk& jump, int offset, DWORD verticalPosition);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;
    // A later move of the same jump symbol that starts where this one ends,
    // in both coordinates.
    bool CanMerge(const COperation& later) const override;
    void Merge(std::unique_ptr<COperation> later) override;

private:
    COpJumpSymbolPos(int oldOffset, int offset, DWORD oldVerticalPosition, DWORD verticalPosition);

    int m_oldOffset;
    int m_offset;
    DWORD m_oldVerticalPosition;
    DWORD m_verticalPosition;
};

class COpHideJumpSymbol final : public CJumpSymbolAtom {
public:
    COpHideJumpSymbol(CJumpChunk& jump, bool hidden);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpHideJumpSymbol(BYTE oldHidden, BYTE hidden);

    BYTE m_oldHidden;
    BYTE m_hidden;
};

} // namespace ov
