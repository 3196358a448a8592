/*
 * Carries a record through load and save as raw bytes: ReadBody fills the body, AddTrailingRecord
 * gathers records behind it, and WriteRecord puts out both, recursing through WriteLooseRecord
 * when a trailing object is itself raw.
 */
#include "Score/Format/RawScoreObject.h"

#include "Score/Chunks/Chunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ObjectList.h"
#include "Score/Spans/LongChunkData.h"

namespace ov {

CRawScoreObject::CRawScoreObject(DWORD kind, DWORD id) : CScoreObject(kind, id) {}

CRawScoreObject::~CRawScoreObject()
{
    DeleteObjects(m_trailing);
}

void CRawScoreObject::ReadBody(CENFReader& reader)
{
    reader.ReadRecordRest(m_body);
}

void CRawScoreObject::WriteRecord(CENFWriter& writer) const
{
    writer.OpenRecord(GetKind(), GetId());
    writer.WriteRaw(m_body.data(), static_cast<int>(m_body.size()));
    writer.CloseRecord();
    for (CScoreObject* object : m_trailing)
        WriteLooseRecord(writer, *object, false);
}

bool CRawScoreObject::KeepsStoredIds() const
{
    // One such object in a loaded list makes RenumberLoadedObjects leave the whole list's ids as
    // stored.
    return true;
}

void CRawScoreObject::CollectInto(CScoreObjectList& list)
{
    for (CScoreObject* object : m_trailing)
        object->CollectInto(list);
    list.push_back(this);
}

void CRawScoreObject::DropLinks()
{
    // Forgets without deleting: the loader's DeleteLoose deletes each listed object itself, and a
    // pointer kept here would delete it twice.
    m_trailing.clear();
}

bool CRawScoreObject::AddTrailingRecord(CScoreObject& object)
{
    // Adoption comes first, so a refused object never enters m_trailing, which the destructor
    // deletes.
    if (!AdoptChild(object))
        return false;
    m_trailing.push_back(&object);
    return true;
}

void WriteLooseRecord(CENFWriter& writer, CScoreObject& object, bool includedOnly)
{
    if (auto* chunk = dynamic_cast<CChunk*>(&object))
        chunk->WriteRecord(writer, includedOnly);
    else if (auto* raw = dynamic_cast<CRawScoreObject*>(&object))
        raw->WriteRecord(writer);
    else if (auto* span = dynamic_cast<CLongChunkData*>(&object))
        span->WriteRecord(writer);
}

} // namespace ov
