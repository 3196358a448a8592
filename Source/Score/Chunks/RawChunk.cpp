#include "Score/Chunks/RawChunk.h"

#include "Score/ENFReader.h"
#include "Score/ENFWriter.h"

namespace ov {

CRawChunk::CRawChunk(DWORD kind, DWORD id) : CChunk(kind, id) {}

void CRawChunk::ReadBody(CENFReader& reader)
{
    CChunk::ReadBody(reader);
    reader.ReadRecordRest(m_body);
}

void CRawChunk::WriteBody(CENFWriter& writer, bool /*includedOnly*/)
{
    writer.WriteRaw(m_body.data(), static_cast<int>(m_body.size()));
}

bool CRawChunk::KeepsStoredIds() const
{
    return true;
}

} // namespace ov
