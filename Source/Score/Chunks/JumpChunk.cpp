#include "Score/Chunks/JumpChunk.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"

#include <algorithm>
#include <iterator>

namespace ov {

namespace {

constexpr DWORD kJumpChunkKind = MakeKind("repe");
constexpr DWORD kJumpBarlineKind = MakeKind("brln");
constexpr std::size_t kJumpBarlineRow = 0;

struct JumpTypeRow {
    const char* text;
    UINT command;
};

// Types 1 to 12.
constexpr JumpTypeRow kJumpTypes[] = {
    { "d.c. al coda", 16462 }, { "d.s. al coda", 16464 }, { "d.c. al fine", 16463 }, { "d.c. al segno", 16465 },
    { "Fine", 16466 },         { "", 16467 },             { "d.s. al fine", 16470 }, { "", 16471 },
    { "To Coda", 16472 },      { "", 16473 },             { "D.C.", 16559 },         { "D.S.", 16560 },
};
constexpr UINT kJumpUnknownCommand = 16467;

const JumpTypeRow* JumpTypeRowOf(int type)
{
    if (type < 1 || type > static_cast<int>(std::size(kJumpTypes)))
        return nullptr;
    return &kJumpTypes[type - 1];
}

} // namespace

CJumpChunk::CJumpChunk(DWORD id, int type) : CChunk(kJumpChunkKind, id), m_type(type) {}

CJumpChunk::~CJumpChunk()
{
    Detach(false);
}

void CJumpChunk::AttachToBarline(CJumpChunk& jump, CBarlineChunk& barline)
{
    if (jump.m_pBarline == &barline)
        return;
    jump.Detach(false);
    if (barline.AdoptChild(jump)) {
        jump.m_pBarline = &barline;
        barline.m_jumps.push_back(&jump);
    }
}

void CJumpChunk::Detach(bool destroy)
{
    if (m_pBarline != nullptr) {
        CScoreObjectList& jumps = m_pBarline->m_jumps;
        jumps.erase(std::remove(jumps.begin(), jumps.end(), this), jumps.end());
        m_pBarline->ReleaseChild(*this);
        m_pBarline = nullptr;
    }
    if (destroy)
        delete this;
}

const char* CJumpChunk::GetTypeText(int type)
{
    const JumpTypeRow* row = JumpTypeRowOf(type);
    return row != nullptr ? row->text : "";
}

bool CJumpChunk::HasCodaSign(int type)
{
    return type == kCoda || type == kToCoda;
}

UINT CJumpChunk::GetCommandIdOfType(int type)
{
    const JumpTypeRow* row = JumpTypeRowOf(type);
    return row != nullptr ? row->command : kJumpUnknownCommand;
}

UINT CJumpChunk::GetCommandId() const
{
    return GetCommandIdOfType(m_type);
}

void CJumpChunk::SetPositionDirect(DWORD verticalPosition, int offset)
{
    m_verticalPosition = verticalPosition;
    m_offset = offset;
}

void CJumpChunk::SetBarlineReference(DWORD barlineId)
{
    PrepareRead();
    m_pendingIds[kJumpBarlineRow][0] = barlineId;
}

void CJumpChunk::PrepareRead()
{
    CChunk::PrepareRead();
    m_pendingIds[kJumpBarlineRow].assign(1, 0);
}

void CJumpChunk::ReadBody(CENFReader& reader)
{
    CChunk::ReadBody(reader);
    m_type = ReadEnfU8(reader);
    m_pendingIds[kJumpBarlineRow][0] = ReadEnfU32(reader);
    m_offset = ReadEnfI32(reader);
    m_verticalPosition = ReadEnfU32(reader);
    SetHiddenState(ReadEnfU8(reader) != 0);
}

void CJumpChunk::WriteBody(CENFWriter& writer, bool /*includedOnly*/)
{
    WriteEnfU8(writer, m_type);
    WriteEnfU32(writer, m_pBarline != nullptr ? m_pBarline->GetId() : 0);
    WriteEnfI32(writer, m_offset);
    WriteEnfU32(writer, m_verticalPosition);
    WriteEnfU8(writer, IsHidden() ? 1 : 0);
}

void CJumpChunk::ResolveReference(CScoreObject* object)
{
    if (object->GetKind() != kJumpBarlineKind && IsPendingReference(kJumpBarlineRow, object->GetId()))
        RefuseLink();
}

void CJumpChunk::DropLinks()
{
    m_pBarline = nullptr;
}

} // namespace ov
