/*
 * Keeps a part's file record as raw bytes, together with the objects added to it, and writes both
 * back in order. ReadBody fills the bytes and AddRecord the list; WriteRecords then puts the
 * part's own record before its children's. Inclusion concerns staves and systems only, while
 * collecting and deleting take in every child.
 */
#include "Score/Part.h"

#include "Score/Chunks/Chunk.h"
#include "Score/ENFReader.h"
#include "Score/ENFWriter.h"
#include "Score/ObjectList.h"
#include "Score/RawScoreObject.h"
#include "Score/ScoreKind.h"

namespace ov {

namespace {

constexpr DWORD kPartKind = MakeKind("part");
constexpr DWORD kStaffKind = MakeKind("staf");
constexpr DWORD kSystemKind = MakeKind("syst");

bool IsStaffOrSystem(const CScoreObject* object)
{
    return object->GetKind() == kStaffKind || object->GetKind() == kSystemKind;
}

} // namespace

CPart::CPart(DWORD id) : CScoreObject(kPartKind, id) {}

CPart::~CPart()
{
    DeleteObjects(m_records);
}

void CPart::ReadBody(CENFReader& reader)
{
    reader.ReadRecordRest(m_body);
}

bool CPart::KeepsStoredIds() const
{
    return true;
}

void CPart::SetIncluded(bool included)
{
    CScoreObject::SetIncluded(included);
    for (CScoreObject* object : m_records) {
        if (IsStaffOrSystem(object))
            object->SetIncluded(included);
    }
}

bool CPart::IncludeIfSelected()
{
    bool any = false;
    for (CScoreObject* object : m_records) {
        // Does not stop at the first yes, so each staff and system gets asked.
        if (IsStaffOrSystem(object) && object->IncludeIfSelected())
            any = true;
    }
    // Calls the base version on purpose: the part's own SetIncluded would pass the flag down and
    // overwrite what each child just decided.
    CScoreObject::SetIncluded(any);
    return IsIncluded();
}

void CPart::CollectInto(CScoreObjectList& list)
{
    for (CScoreObject* object : m_records)
        object->CollectInto(list);
    list.push_back(this);
}

bool CPart::AddRecord(CScoreObject& object)
{
    // A refused object never enters the list, so the destructor will not delete it.
    if (!AdoptChild(object))
        return false;
    m_records.push_back(&object);
    return true;
}

void CPart::WriteRecords(CENFWriter& writer) const
{
    writer.OpenRecord(GetKind(), GetId());
    writer.WriteRaw(m_body.data(), static_cast<int>(m_body.size()));
    writer.CloseRecord();
    for (CScoreObject* object : m_records) {
        if (auto* chunk = dynamic_cast<CChunk*>(object))
            chunk->WriteRecord(writer, false);
        else if (auto* raw = dynamic_cast<CRawScoreObject*>(object))
            raw->WriteRecord(writer);
    }
}

} // namespace ov
