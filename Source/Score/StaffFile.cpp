// CStaff: the 'staf' record and the links it asks for after a load.

#include "Score/Staff.h"

#include "Score/ENFValues.h"
#include "Score/Measure.h"
#include "Score/Part.h"
#include "Score/RawScoreObject.h"
#include "Score/ScoreKind.h"
#include "Score/ScoreLogging.h"
#include "Score/TextEncoding.h"

#include <algorithm>

namespace ov {

namespace {

// A file older than one of these versions lacks the part of the record it names, and the reading
// code below fills in or skips that part.
constexpr WORD kFirstVersionWithVoices = 521;
constexpr WORD kFirstVersionWithVoiceMix = 527;
constexpr WORD kFirstVersionWithMixPresence = 530;
constexpr WORD kFirstVersionWithStaffDrumMap = 576;
// Pending rows.
constexpr std::size_t kStaffPartRow = 0;
// Indexes into m_pendingIds, whose lists hold the ids read from the record until ResolveReference
// meets the objects.
constexpr std::size_t kStaffMeasureRow = 1;
constexpr std::size_t kStaffSpanRow = 2;

bool IsSpanDataKind(DWORD kind)
{
    static constexpr DWORD kSpanKinds[] = {
        MakeKind("acc-"), MakeKind("al8-"), MakeKind("bea-"), MakeKind("cre-"), MakeKind("dyn-"),
        MakeKind("gli-"), MakeKind("oss-"), MakeKind("ped-"), MakeKind("slu-"), MakeKind("tie-"),
        MakeKind("tre-"), MakeKind("tri-"), MakeKind("tup-"),
    };
    return std::find(std::begin(kSpanKinds), std::end(kSpanKinds), kind) != std::end(kSpanKinds);
}

// The fields must be read in the order WriteStaffVoice writes them. Before version 527 a voice
// ends after its program, and the remaining fields keep their values. Versions 527 to 529 hold
// volume and pan without a presence byte, and from 530 on that byte tells which of the two follow.
void ReadStaffVoice(CENFReader& reader, SStaffVoice& voice)
{
    const WORD version = reader.GetVersion();
    voice.device = ReadEnfU32(reader);
    voice.channel = ReadEnfU8(reader);
    voice.locked = ReadEnfU8(reader);
    voice.transposition = ReadEnfI32(reader);
    voice.program = ReadEnfU8(reader);
    if (version < kFirstVersionWithVoiceMix)
        return;
    if (version >= kFirstVersionWithMixPresence) {
        voice.presence = ReadEnfU8(reader);
        if ((voice.presence & SStaffVoice::kVolumePresent) != 0)
            voice.volume = ReadEnfU8(reader);
        if ((voice.presence & SStaffVoice::kPanPresent) != 0)
            voice.pan = ReadEnfU8(reader);
    } else {
        // Both values are in the file here, so both are marked as present; otherwise
        // WriteStaffVoice would leave them out when saving.
        voice.presence = SStaffVoice::kVolumePresent | SStaffVoice::kPanPresent;
        voice.volume = ReadEnfU8(reader);
        voice.pan = ReadEnfU8(reader);
    }
    voice.ownChannel = ReadEnfU8(reader);
    voice.leader = ReadEnfU8(reader);
}

// Writes the newest layout, with the presence byte. A volume or pan not marked as present takes no
// space, and the reader skips it by the same bits.
void WriteStaffVoice(CENFWriter& writer, const SStaffVoice& voice)
{
    WriteEnfU32(writer, voice.device);
    WriteEnfU8(writer, voice.channel);
    WriteEnfU8(writer, voice.locked);
    WriteEnfI32(writer, voice.transposition);
    WriteEnfU8(writer, voice.program);
    WriteEnfU8(writer, voice.presence);
    if ((voice.presence & SStaffVoice::kVolumePresent) != 0)
        WriteEnfU8(writer, voice.volume);
    if ((voice.presence & SStaffVoice::kPanPresent) != 0)
        WriteEnfU8(writer, voice.pan);
    WriteEnfU8(writer, voice.ownChannel);
    WriteEnfU8(writer, voice.leader);
}

} // namespace

void CStaff::ReadBody(CENFReader& reader)
{
    const WORD version = reader.GetVersion();
    // One list each for the part, the measures and the spans; starting from empty lists drops ids
    // of an earlier read.
    m_pendingIds.assign(3, {});
    m_pendingIds[kStaffPartRow].push_back(ReadEnfU32(reader));
    m_row = ReadEnfI32(reader);
    reader.ReadString(m_name, kEncodingUtf8);
    reader.ReadString(m_abbreviation, kEncodingUtf8);
    m_groupingFlags = ReadEnfU32(reader);
    m_templateRow = ReadEnfI32(reader);
    // The row indexes the template table and the paste map of 256 entries.
    if (m_templateRow < 0 || m_templateRow >= kMaxTemplateRows) {
        // The rest of the record stays unread, so the measure and span lists are still empty when
        // a corrupt staff returns.
        qCWarning(lcScore) << "staff" << GetId() << "names template row" << m_templateRow;
        reader.SetCorrupt();
        return;
    }
    m_ossiaKind = ReadEnfU8(reader);
    if (version >= kFirstVersionWithVoices) {
        for (SStaffVoice& voice : m_voices)
            ReadStaffVoice(reader, voice);
    }
    if (version >= kFirstVersionWithStaffDrumMap)
        m_drumMap.Read(reader);
    else
        m_drumMap = reader.GetFileDrumMap();
    reader.ReadIdList(m_pendingIds[kStaffMeasureRow]);
    // One null slot per listed id, so that ResolveReference can put each measure into the column
    // its id stands in.
    m_measures.assign(m_pendingIds[kStaffMeasureRow].size(), nullptr);
    reader.ReadIdList(m_pendingIds[kStaffSpanRow]);
}

const std::vector<DWORD>& CStaff::GetListedMeasureIds() const
{
    // Static, so that the returned reference stays valid when there is no list.
    static const std::vector<DWORD> kNone;
    return m_pendingIds.size() > kStaffMeasureRow ? m_pendingIds[kStaffMeasureRow] : kNone;
}

void CStaff::SetPartId(DWORD id)
{
    // Makes the rows exist for a staff that was not read from a record, while ids already held in
    // the other rows are kept.
    m_pendingIds.resize(3);
    m_pendingIds[kStaffPartRow].assign(1, id);
}

void CStaff::AddMeasureId(DWORD id)
{
    m_pendingIds.resize(3);
    m_pendingIds[kStaffMeasureRow].push_back(id);
    m_measures.resize(m_pendingIds[kStaffMeasureRow].size(), nullptr);
}

// Called with a loaded object, it files the object if this staff listed its id. A span is added
// once, even if it arrives again. A measure goes into every column that lists its id, and objects
// of other kinds are ignored.
void CStaff::ResolveReference(CScoreObject* object)
{
    const DWORD id = object->GetId();
    if (IsSpanDataKind(object->GetKind())) {
        if (IsPendingReference(kStaffSpanRow, id)
            && std::find(m_spanData.begin(), m_spanData.end(), object) == m_spanData.end())
            AddSpanData(*object);
        return;
    }
    if (object->GetKind() != MakeKind("meas"))
        return;
    const std::vector<DWORD>& ids = m_pendingIds[kStaffMeasureRow];
    for (std::size_t column = 0; column < ids.size() && column < m_measures.size(); ++column) {
        if (ids[column] == id)
            m_measures[column] = static_cast<CMeasure*>(object);
    }
}

void CStaff::WriteRecord(CENFWriter& writer, bool includedOnly) const
{
    // Chosen once, so that the id list in the record and the loose records after it cover the same
    // spans in the same order.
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
    // The number of voices is not written; the reader relies on m_voices having the same size.
    for (const SStaffVoice& voice : m_voices)
        WriteStaffVoice(writer, voice);
    m_drumMap.Write(writer);
    std::vector<DWORD> ids;
    for (const CMeasure* measure : m_measures)
        ids.push_back(measure != nullptr ? measure->GetId() : 0);
    writer.WriteIdList(ids);
    ids.clear();
    for (const CScoreObject* spanData : spans)
        ids.push_back(spanData->GetId());
    writer.WriteIdList(ids);
    writer.CloseRecord();
    // The spans' own records come after the staff's record is closed, not nested in it.
    for (CScoreObject* spanData : spans)
        WriteLooseRecord(writer, *spanData, includedOnly);
}

} // namespace ov
