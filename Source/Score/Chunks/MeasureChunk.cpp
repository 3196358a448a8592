#include "Score/Chunks/MeasureChunk.h"

#include "Score/ENFValues.h"
#include "Score/Measure.h"

namespace ov {

CMeasureChunk::CMeasureChunk(DWORD kind, DWORD id) : CChunk(kind, id) {}

DWORD CMeasureChunk::GetReadMeasureId() const
{
    return !m_pendingIds.empty() && !m_pendingIds[0].empty() ? m_pendingIds[0][0] : 0;
}

void CMeasureChunk::PrepareRead()
{
    CChunk::PrepareRead();
    m_pendingIds[0].assign(1, 0);
}

void CMeasureChunk::ReadBody(CENFReader& reader)
{
    CChunk::ReadBody(reader);
    m_pendingIds[0][0] = ReadEnfU32(reader);
    m_position = ReadEnfI32(reader);
}

void CMeasureChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CChunk::WriteBody(writer, includedOnly);
    WriteEnfU32(writer, m_pMeasure != nullptr ? m_pMeasure->GetId() : 0);
    WriteEnfI32(writer, m_position);
}

void CMeasureChunk::DropLinks()
{
    m_pMeasure = nullptr;
}

} // namespace ov
