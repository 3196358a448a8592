// CStaff: the 'staf' record and the links it asks for after a load.

#include "Score/Staves/Staff.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreLogging.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Texts/TextEncoding.h"

#include <algorithm>

namespace ov {

namespace {

// Records below this version hold no voice blocks, so ReadBody leaves the voice settings as they
// were.
constexpr WORD kFirstVersionWithVoices = 521;
constexpr WORD kFirstVersionWithStaffDrumMap = 576;
// Pending rows.
constexpr std::size_t kStaffPartRow = 0;
// Row n of m_pendingIds holds the ids read for one kind of link, and ResolveReferenceAt gets the
// same row number back with the object found.
constexpr std::size_t kStaffMeasureRow = 1;
constexpr std::size_t kStaffSpanRow = 2;

// Tells span data from other objects by its four-character kind, because a span can be answered
// for any row and is handled apart from the measures.
bool IsSpanDataKind(DWORD kind)
{
    static constexpr DWORD kSpanKinds[] = {
        MakeKind("acc-"), MakeKind("al8-"), MakeKind("bea-"), MakeKind("cre-"), MakeKind("dyn-"),
        MakeKind("gli-"), MakeKind("oss-"), MakeKind("ped-"), MakeKind("slu-"), MakeKind("tie-"),
        MakeKind("tre-"), MakeKind("tri-"), MakeKind("tup-"),
    };
    return std::find(std::begin(kSpanKinds), std::end(kSpanKinds), kind) != std::end(kSpanKinds);
}

} // namespace

// The order of the reads is the file format and has to match WriteRecord field by field.
// WriteRecord puts out the voice blocks and the drum map unconditionally, while here both depend
// on the version of the file.
void CStaff::ReadBody(CENFReader& reader)
{
    const WORD version = reader.GetVersion();
    // All three rows must exist before the first push_back, and ids left from an earlier read are
    // dropped.
    m_pendingIds.assign(3, {});
    m_pendingIds[kStaffPartRow].push_back(ReadEnfU32(reader));
    m_row = ReadEnfI32(reader);
    reader.ReadString(m_name, kEncodingUtf8);
    reader.ReadString(m_abbreviation, kEncodingUtf8);
    m_groupingFlags = ReadEnfU32(reader);
    m_templateRow = ReadEnfI32(reader);
    // The row indexes the template table and the paste map of 256 entries.
    if (m_templateRow < 0 || m_templateRow >= kMaxTemplateRows) {
        qCWarning(lcScore) << "staff" << GetId() << "names template row" << m_templateRow;
        reader.SetCorrupt();
        return;
    }
    m_ossiaKind = ReadEnfU8(reader);
    if (version >= kFirstVersionWithVoices) {
        ReadVoiceBlocks(reader);
    }
    if (version >= kFirstVersionWithStaffDrumMap)
        m_drumMap.Read(reader);
    else
        m_drumMap = reader.GetFileDrumMap();
    reader.ReadIdList(m_pendingIds[kStaffMeasureRow]);
    // One null slot per listed id, so that ResolveReferenceAt can store each measure at its own
    // column whatever the order in which they arrive.
    m_measures.assign(m_pendingIds[kStaffMeasureRow].size(), nullptr);
    reader.ReadIdList(m_pendingIds[kStaffSpanRow]);
}

const std::vector<DWORD>& CStaff::GetListedMeasureIds() const
{
    static const std::vector<DWORD> kNone;
    // Before a read or one of the id setters there are no rows yet, and the caller gets a shared
    // empty list.
    return m_pendingIds.size() > kStaffMeasureRow ? m_pendingIds[kStaffMeasureRow] : kNone;
}

void CStaff::SetPartId(DWORD id)
{
    // Grows the table to three rows on first use; ids already in the other rows stay.
    m_pendingIds.resize(3);
    m_pendingIds[kStaffPartRow].assign(1, id);
}

void CStaff::AddMeasureId(DWORD id)
{
    m_pendingIds.resize(3);
    m_pendingIds[kStaffMeasureRow].push_back(id);
    // Keeps one slot per id. The new slot is null until its measure is resolved, and filled slots
    // keep their pointers.
    m_measures.resize(m_pendingIds[kStaffMeasureRow].size(), nullptr);
}

void CStaff::AddSpanDataId(DWORD id)
{
    m_pendingIds.resize(3);
    m_pendingIds[kStaffSpanRow].push_back(id);
}

void CStaff::ResolveReferenceAt(std::size_t row, std::size_t index, CScoreObject* object)
{
    if (IsSpanDataKind(object->GetKind())) {
        // Several objects can share an id, so the whole range is searched for this very object and
        // a second answer does not add it twice.
        const auto [first, last] = SpanIds().equal_range(object->GetId());
        const bool held = std::any_of(first, last, [object](const auto& entry) { return entry.second == object; });
        // An object found through another row is still taken when its id is pending in the span
        // row.
        if (!held && (row == kStaffSpanRow || IsPendingReference(kStaffSpanRow, object->GetId())))
            AddSpanData(*object);
        return;
    }
    if (row == kStaffMeasureRow && object->GetKind() == MakeKind("meas") && index < m_measures.size())
        m_measures[index] = static_cast<CMeasure*>(object);
}

void CStaff::WriteRecord(CENFWriter& writer, bool includedOnly) const
{
    // Filtered once up front, so that the id list in the staff record and the span records after
    // it name the same objects in the same order.
    std::vector<CScoreObject*> spans;
    for (CScoreObject* spanData : m_spanData) {
        if (!includedOnly || spanData->IsIncluded())
            spans.push_back(spanData);
    }
    writer.OpenRecord(GetKind(), GetId());
    CPart* part = GetPart();
    WriteEnfU32(writer, part != nullptr ? part->GetId() : 0);
    WriteEnfI32(writer, m_row);
    writer.WriteString(m_name, kEncodingUtf8);
    writer.WriteString(m_abbreviation, kEncodingUtf8);
    WriteEnfU32(writer, m_groupingFlags);
    WriteEnfI32(writer, m_templateRow);
    WriteEnfU8(writer, m_ossiaKind);
    WriteVoiceBlocks(writer);
    m_drumMap.Write(writer);
    std::vector<DWORD> ids;
    // An empty slot is written as id 0 instead of being left out; otherwise the measures after it
    // would move one column to the left on loading.
    for (const CMeasure* measure : m_measures)
        ids.push_back(measure != nullptr ? measure->GetId() : 0);
    writer.WriteIdList(ids);
    ids.clear();
    for (const CScoreObject* spanData : spans)
        ids.push_back(spanData->GetId());
    writer.WriteIdList(ids);
    writer.CloseRecord();
    // The spans are records of their own and can only be written after the staff's record is
    // closed.
    for (CScoreObject* spanData : spans) {
        if (CLongChunkData* span = spanData->AsSpanData())
            span->WriteRecord(writer);
    }
}

} // namespace ov
