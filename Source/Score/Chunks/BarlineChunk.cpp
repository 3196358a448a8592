/*
 * Ties a barline to the measure columns on its two sides and to the jump symbols it owns, through
 * linking, merging, loading and saving. A tie to a column has two ends, which SetSystem and
 * ReleaseSystem change together; losing the last column ends the barline's life. Loading goes in
 * stages: PrepareRead sizes the rows of pending ids, ReadBody or the reference setters fill them,
 * and ResolveReference matches them against the loaded objects.
 */
#include "Score/Chunks/BarlineChunk.h"

#include "Score/Chunks/JumpChunk.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ObjectList.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

namespace {

constexpr DWORD kBarlineKind = MakeKind("brln");
constexpr DWORD kJumpKind = MakeKind("repe");
constexpr DWORD kBarlineSystemKind = MakeKind("syst");
constexpr DWORD kBarlinePartKind = MakeKind("part");
// Older records hold no play count byte, so ReadBody leaves the field as it was, which is 2 in a
// new barline.
constexpr WORD kFirstVersionWithPlayCount = 518;
// Pending rows: the two columns, the part, the jump symbols.
constexpr std::size_t kBarlineSystemRow = 0;
constexpr std::size_t kBarlinePartRow = 1;
constexpr std::size_t kBarlineJumpRow = 2;

} // namespace

CBarlineChunk::CBarlineChunk(DWORD id) : CChunk(kBarlineKind, id) {}

CBarlineChunk::CBarlineChunk(DWORD id, CPart* part, int type) : CChunk(kBarlineKind, id), m_pPart(part), m_type(type)
{
}

CBarlineChunk::~CBarlineChunk()
{
    // The symbols must not reach back into the list being emptied.
    for (CScoreObject* jump : m_jumps)
        static_cast<CJumpChunk*>(jump)->m_pBarline = nullptr;
    DeleteObjects(m_jumps);
}

void CBarlineChunk::SetSystem(CBarlineChunk& barline, CSystem& system, bool asLeft)
{
    // The sides cross over: a column's left barline has that column on its right.
    CBarlineChunk*& held = asLeft ? system.m_pLeftBarline : system.m_pRightBarline;
    // The column already points here, so only the barline's own end is filled in. Going on would
    // release the barline from this column and could destroy it before it is linked again.
    if (held == &barline) {
        (asLeft ? barline.m_pRightSystem : barline.m_pLeftSystem) = &system;
        return;
    }
    // This also clears the column's pointer, and destroys the old barline if no other column holds
    // it.
    if (held != nullptr)
        held->ReleaseSystem(system, nullptr);
    held = &barline;
    (asLeft ? barline.m_pRightSystem : barline.m_pLeftSystem) = &system;
}

void CBarlineChunk::ReleaseSystem(CSystem& system, CScoreObjectList* deleted)
{
    if (m_pLeftSystem == &system) {
        m_pLeftSystem = nullptr;
        // Cleared only while it still names this barline, so that another one set there in the
        // meantime is kept.
        if (system.m_pRightBarline == this)
            system.m_pRightBarline = nullptr;
    }
    if (m_pRightSystem == &system) {
        m_pRightSystem = nullptr;
        if (system.m_pLeftBarline == this)
            system.m_pLeftBarline = nullptr;
    }
    // A barline between columns A and B survives the release of A and goes with the release of B.
    if (m_pLeftSystem != nullptr || m_pRightSystem != nullptr)
        return;
    // Handed to the owner of the list (who deletes it) rather than left
    // there as a dangling pointer.
    if (deleted != nullptr)
        deleted->push_back(this);
    else
        delete this;
}

void CBarlineChunk::MergeFrom(CBarlineChunk& other)
{
    // Endings are bits: 1 on one barline and 2 on the other give 3, which is both. Type, hidden
    // state and layout break stay this barline's own.
    m_endingPasses |= other.m_endingPasses;
    m_playCount = std::max(m_playCount, other.m_playCount);
    m_endingEnd = (m_endingEnd != 0 || other.m_endingEnd != 0) ? 1 : 0;
    // A copy, because a symbol that moves over leaves the other barline's list while the loop
    // runs.
    const CScoreObjectList jumps = other.m_jumps;
    for (CScoreObject* object : jumps) {
        auto* jump = static_cast<CJumpChunk*>(object);
        CJumpChunk::AttachToBarline(*jump, *this);
        // A symbol that did not end up on this barline is detached rather than left with the other
        // one.
        if (jump->GetBarline() != this)
            jump->Detach(true);
    }
}

int CBarlineChunk::GetParam(int index) const
{
    switch (index) {
    case 0:
        return m_type;
    case 1:
        return IsHidden() ? 1 : 0;
    case 2:
        return m_layoutBreak;
    case 3:
        return m_playCount;
    default:
        return 0;
    }
}

void CBarlineChunk::SetParamDirect(int index, int value)
{
    switch (index) {
    case 0:
        m_type = value;
        break;
    case 1:
        SetHiddenState(value != 0);
        break;
    case 2:
        m_layoutBreak = value;
        break;
    case 3:
        m_playCount = value;
        break;
    default:
        break;
    }
}

void CBarlineChunk::SetEndingDirect(bool endingEnd, DWORD passes)
{
    m_endingEnd = endingEnd ? 1 : 0;
    m_endingPasses = passes;
}

void CBarlineChunk::PrepareRead()
{
    CChunk::PrepareRead();
    // ReadBody writes the column and part ids by index, so their places must exist beforehand.
    m_pendingIds[kBarlineSystemRow].assign(2, 0);
    m_pendingIds[kBarlinePartRow].assign(1, 0);
    m_pendingIds[kBarlineJumpRow].clear();
}

void CBarlineChunk::ReadBody(CENFReader& reader)
{
    CChunk::ReadBody(reader);
    // The order and width of the fields must match WriteBody.
    m_type = ReadEnfI32(reader);
    m_pendingIds[kBarlineSystemRow][0] = ReadEnfU32(reader);
    m_pendingIds[kBarlineSystemRow][1] = ReadEnfU32(reader);
    m_pendingIds[kBarlinePartRow][0] = ReadEnfU32(reader);
    reader.ReadIdList(m_pendingIds[kBarlineJumpRow]);
    m_endingPasses = ReadEnfU32(reader);
    m_endingEnd = ReadEnfU8(reader) != 0 ? 1 : 0;
    if (reader.GetVersion() >= kFirstVersionWithPlayCount)
        m_playCount = ReadEnfU8(reader);
    m_layoutBreak = ReadEnfU8(reader);
    SetHiddenState(ReadEnfU8(reader) != 0);
}

void CBarlineChunk::WriteBody(CENFWriter& writer, bool /*includedOnly*/)
{
    WriteEnfI32(writer, m_type);
    WriteEnfU32(writer, m_pLeftSystem != nullptr ? m_pLeftSystem->GetId() : 0);
    WriteEnfU32(writer, m_pRightSystem != nullptr ? m_pRightSystem->GetId() : 0);
    WriteEnfU32(writer, m_pPart != nullptr ? m_pPart->GetId() : 0);
    std::vector<DWORD> jumpIds;
    for (const CScoreObject* jump : m_jumps)
        jumpIds.push_back(jump->GetId());
    writer.WriteIdList(jumpIds);
    WriteEnfU32(writer, m_endingPasses);
    WriteEnfU8(writer, m_endingEnd);
    // Play count and layout break are ints in memory but take one byte each in the record.
    WriteEnfU8(writer, m_playCount);
    WriteEnfU8(writer, m_layoutBreak);
    WriteEnfU8(writer, IsHidden() ? 1 : 0);
}

void CBarlineChunk::WriteChildren(CENFWriter& writer, bool includedOnly)
{
    for (CScoreObject* jump : m_jumps)
        static_cast<CChunk*>(jump)->WriteRecord(writer, includedOnly);
}

void CBarlineChunk::ResolveReference(CScoreObject* object)
{
    const DWORD id = object->GetId();
    const DWORD kind = object->GetKind();
    // Columns and the part are only checked for their kind here, not linked.
    if ((IsPendingReference(kBarlineSystemRow, id) && kind != kBarlineSystemKind)
        || (IsPendingReference(kBarlinePartRow, id) && kind != kBarlinePartKind)) {
        RefuseLink();
        return;
    }
    if (!IsPendingReference(kBarlineJumpRow, id))
        return;
    auto* jump = dynamic_cast<CJumpChunk*>(object);
    if (kind != kJumpKind || jump == nullptr) {
        RefuseLink();
        return;
    }
    // Meeting the same symbol again must not list it twice, or the destructor would delete it
    // twice.
    if (jump->m_pBarline == this)
        return;
    // The owner is tested first, so a symbol of another barline is never adopted. Pointer and list
    // change only after the adoption has succeeded.
    if (jump->m_pBarline != nullptr || !AdoptChild(*jump)) {
        RefuseLink();
        return;
    }
    jump->m_pBarline = this;
    m_jumps.push_back(jump);
}

void CBarlineChunk::SetReferenceIds(DWORD partId, DWORD leftId, DWORD rightId)
{
    // The rows are set up only if missing, so the two setters can be called in either order
    // without wiping each other's ids.
    if (m_pendingIds.size() <= kBarlineJumpRow)
        PrepareRead();
    // Without the zeros the row no longer tells left from right: ids 0 and 7 leave just 7.
    // ResolveReference only asks whether an id is in the row.
    m_pendingIds[kBarlineSystemRow].clear();
    if (leftId != 0)
        m_pendingIds[kBarlineSystemRow].push_back(leftId);
    if (rightId != 0)
        m_pendingIds[kBarlineSystemRow].push_back(rightId);
    m_pendingIds[kBarlinePartRow].assign(1, partId);
}

void CBarlineChunk::AddJumpReference(DWORD id)
{
    if (m_pendingIds.size() <= kBarlineJumpRow)
        PrepareRead();
    m_pendingIds[kBarlineJumpRow].push_back(id);
}

void CBarlineChunk::CollectInto(CScoreObjectList& list)
{
    for (CScoreObject* jump : m_jumps)
        jump->CollectInto(list);
    list.push_back(this);
}

void CBarlineChunk::DropLinks()
{
    // Forgets the symbols without deleting them; the destructor then finds an empty list, and
    // their deletion falls to someone else.
    m_jumps.clear();
    m_pLeftSystem = nullptr;
    m_pRightSystem = nullptr;
    m_pPart = nullptr;
}

void CBarlineChunk::SetIncluded(bool included)
{
    CChunk::SetIncluded(included);
    for (CScoreObject* jump : m_jumps)
        jump->SetIncluded(included);
}

} // namespace ov
