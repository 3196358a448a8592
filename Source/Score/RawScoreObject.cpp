/*
 * Carries a record through as raw bytes: ReadBody takes what is left of it into m_body, and
 * WriteRecord frames those bytes again with the object's kind and id.
 */
#include "Score/RawScoreObject.h"

#include "Score/ENFReader.h"
#include "Score/ENFWriter.h"

namespace ov {

CRawScoreObject::CRawScoreObject(DWORD kind, DWORD id) : CScoreObject(kind, id) {}

void CRawScoreObject::ReadBody(CENFReader& reader)
{
    reader.ReadRecordRest(m_body);
}

void CRawScoreObject::WriteRecord(CENFWriter& writer) const
{
    writer.OpenRecord(GetKind(), GetId());
    writer.WriteRaw(m_body.data(), static_cast<int>(m_body.size()));
    writer.CloseRecord();
}

bool CRawScoreObject::KeepsStoredIds() const
{
    return true;
}

} // namespace ov
