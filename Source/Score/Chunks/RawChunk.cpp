/*
 * Carries a record of unknown structure through load and save by keeping its bytes. ReadBody
 * stores the rest of the record and WriteBody emits it again; trailing records are adopted one by
 * one and written in that order. The chunk owns them until DropLinks.
 */
#include "Score/Chunks/RawChunk.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ObjectList.h"
#include "Score/Format/RawScoreObject.h"
#include "Score/Format/ScoreKind.h"

namespace ov {

CRawChunk::CRawChunk(DWORD kind, DWORD id) : CChunk(kind, id) {}

CRawChunk::~CRawChunk()
{
    DeleteObjects(m_trailing);
}

void CRawChunk::ReadBody(CENFReader& reader)
{
    CChunk::ReadBody(reader);
    reader.ReadRecordRest(m_body);
}

void CRawChunk::WriteBody(CENFWriter& writer, bool /*includedOnly*/)
{
    writer.WriteRaw(m_body.data(), static_cast<int>(m_body.size()));
}

void CRawChunk::WriteChildren(CENFWriter& writer, bool /*includedOnly*/)
{
    // The children go with their chunk: a chunk that is written is written
    // whole.
    for (CScoreObject* object : m_trailing)
        WriteLooseRecord(writer, *object, false);
}

bool CRawChunk::KeepsStoredIds() const
{
    return true;
}

void CRawChunk::CollectInto(CScoreObjectList& list)
{
    for (CScoreObject* object : m_trailing)
        object->CollectInto(list);
    list.push_back(this);
}

void CRawChunk::DropLinks()
{
    // Forgets the records without deleting them, so the destructor no longer touches objects
    // gathered by CollectInto.
    m_trailing.clear();
}

bool CRawChunk::IsSpanMarker() const
{
    const DWORD last = GetKind() & 0xFF;
    return last == '[' || last == ']' || GetKind() == MakeKind("ped^");
}

bool CRawChunk::AddTrailingRecord(CScoreObject& object)
{
    // Adoption comes first, so a refused object never enters the list the destructor deletes.
    if (!AdoptChild(object))
        return false;
    m_trailing.push_back(&object);
    return true;
}

} // namespace ov
