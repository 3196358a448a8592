/*
 * Inserts, deletes, moves and hides jump symbols on a barline through operations that can be
 * undone. An operation holds a path of ids and plain values instead of a chunk pointer, and Apply
 * looks the target up again on each run, so it still works after the symbol was deleted and
 * created anew under the same id. CreateAtomInverse builds the opposite operation from the stored
 * values and then copies the path into it. Insertion and deletion are each other's inverse and
 * both carry the type, because the deleted chunk can no longer be asked for it.
 */
#include "Score/ModelOperations/Chunks/JumpSymbolOperations.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/JumpChunk.h"

namespace ov {

namespace {

// A record keeps the type in 8 bits.
constexpr int kJumpOpMaxType = 255;

} // namespace

CJumpChunk* InsertJumpSymbol(CBarlineChunk& barline, DWORD id, int type)
{
    // The type comes from the operation's own fields; one a record cannot
    // hold names no jump symbol.
    if (type < 0 || type > kJumpOpMaxType || barline.FindJumpById(id) != nullptr)
        return nullptr;
    auto* jump = new CJumpChunk(id, type);
    CJumpChunk::AttachToBarline(*jump, barline);
    // Whether the attachment took effect is read from the jump's own barline pointer. A jump left
    // without a barline is deleted here, so the caller gets either an attached symbol or null.
    if (jump->GetBarline() == nullptr) {
        delete jump;
        return nullptr;
    }
    return jump;
}

void DeleteJumpSymbol(CJumpChunk& jump)
{
    jump.Detach(true);
}

void CJumpSymbolAtom::CaptureJump(CJumpChunk& jump)
{
    if (CBarlineChunk* barline = jump.GetBarline())
        CaptureBarline(*barline);
    Path().ids[SScorePath::kSubChunk] = jump.GetId();
}

CJumpChunk* CJumpSymbolAtom::ResolveJump()
{
    // The barline has to resolve first, since the sub-chunk id is looked up among that barline's
    // jumps only.
    CBarlineChunk* barline = ResolveBarline();
    return barline != nullptr ? barline->FindJumpById(GetPath().ids[SScorePath::kSubChunk]) : nullptr;
}

// --- COpJumpSymbolIns ---

COpJumpSymbolIns::COpJumpSymbolIns(CBarlineChunk& barline, DWORD id, int type) : CJumpSymbolAtom(0u), m_type(type)
{
    CaptureBarline(barline);
    Path().ids[SScorePath::kSubChunk] = id;
}

// Leaves the path unset; CreateAtomInverse of the deletion fills it in before the operation is
// used.
COpJumpSymbolIns::COpJumpSymbolIns(int type) : CJumpSymbolAtom(0u), m_type(type) {}

std::unique_ptr<CAtomOperation> COpJumpSymbolIns::CreateAtomInverse() const
{
    std::unique_ptr<COpJumpSymbolDel> inverse(new COpJumpSymbolDel(m_type));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpJumpSymbolIns::Apply()
{
    CBarlineChunk* barline = ResolveBarline();
    return barline != nullptr && InsertJumpSymbol(*barline, GetPath().ids[SScorePath::kSubChunk], m_type) != nullptr;
}

// --- COpJumpSymbolDel ---

COpJumpSymbolDel::COpJumpSymbolDel(CJumpChunk& jump) : CJumpSymbolAtom(0u), m_type(jump.GetType())
{
    CaptureJump(jump);
}

COpJumpSymbolDel::COpJumpSymbolDel(int type) : CJumpSymbolAtom(0u), m_type(type) {}

std::unique_ptr<CAtomOperation> COpJumpSymbolDel::CreateAtomInverse() const
{
    std::unique_ptr<COpJumpSymbolIns> inverse(new COpJumpSymbolIns(m_type));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpJumpSymbolDel::Apply()
{
    CJumpChunk* jump = ResolveJump();
    if (jump == nullptr)
        return false;
    DeleteJumpSymbol(*jump);
    return true;
}

// --- COpJumpSymbolPos ---

COpJumpSymbolPos::COpJumpSymbolPos(CJumpChunk& jump, int offset, DWORD verticalPosition)
    : CJumpSymbolAtom(0u),
      m_oldOffset(jump.GetOffset()),
      m_offset(offset),
      m_oldVerticalPosition(jump.GetVerticalPosition()),
      m_verticalPosition(verticalPosition)
{
    SetMergeKind(kMergeShapePoint);
    CaptureJump(jump);
}

COpJumpSymbolPos::COpJumpSymbolPos(int oldOffset, int offset, DWORD oldVerticalPosition, DWORD verticalPosition)
    : CJumpSymbolAtom(0u),
      m_oldOffset(oldOffset),
      m_offset(offset),
      m_oldVerticalPosition(oldVerticalPosition),
      m_verticalPosition(verticalPosition)
{
    SetMergeKind(kMergeShapePoint);
}

std::unique_ptr<CAtomOperation> COpJumpSymbolPos::CreateAtomInverse() const
{
    // Old and new trade places: a move from offset 10 to 25 gives an inverse from 25 to 10.
    std::unique_ptr<COpJumpSymbolPos> inverse(
        new COpJumpSymbolPos(m_offset, m_oldOffset, m_verticalPosition, m_oldVerticalPosition));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpJumpSymbolPos::Apply()
{
    CJumpChunk* jump = ResolveJump();
    if (jump == nullptr)
        return false;
    // The setter takes the vertical position first, the reverse of this class's constructors.
    jump->SetPositionDirect(m_verticalPosition, m_offset);
    return true;
}

// Two moves join only when the later one starts exactly where this one ends, in both offset and
// vertical position. Offsets 0 to 5 and then 5 to 12 can merge; 0 to 5 and then 6 to 12 cannot.
bool COpJumpSymbolPos::CanMerge(const COperation& later) const
{
    const auto* move = dynamic_cast<const COpJumpSymbolPos*>(&later);
    return move != nullptr && ContinuesOnSameTarget(later) && move->m_oldOffset == m_offset
        && move->m_oldVerticalPosition == m_verticalPosition;
}

void COpJumpSymbolPos::Merge(std::unique_ptr<COperation> later)
{
    if (const auto* move = dynamic_cast<const COpJumpSymbolPos*>(later.get())) {
        // Only the end values are taken over. The old values stay, so the inverse of the merged
        // move returns to the position before the first one.
        m_offset = move->m_offset;
        m_verticalPosition = move->m_verticalPosition;
    }
}

// --- COpHideJumpSymbol ---

COpHideJumpSymbol::COpHideJumpSymbol(CJumpChunk& jump, bool hidden)
    : CJumpSymbolAtom(0u), m_oldHidden(jump.IsHidden() ? 1 : 0), m_hidden(hidden ? 1 : 0)
{
    CaptureJump(jump);
}

COpHideJumpSymbol::COpHideJumpSymbol(BYTE oldHidden, BYTE hidden)
    : CJumpSymbolAtom(0u), m_oldHidden(oldHidden), m_hidden(hidden)
{
}

std::unique_ptr<CAtomOperation> COpHideJumpSymbol::CreateAtomInverse() const
{
    std::unique_ptr<COpHideJumpSymbol> inverse(new COpHideJumpSymbol(m_hidden, m_oldHidden));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpHideJumpSymbol::Apply()
{
    CJumpChunk* jump = ResolveJump();
    if (jump == nullptr)
        return false;
    jump->SetHiddenState(m_hidden != 0);
    return true;
}

} // namespace ov
