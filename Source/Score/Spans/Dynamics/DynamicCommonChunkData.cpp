#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/Dynamics/DynamicCommonChunk.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"

#include <algorithm>
#include <iterator>

namespace ov {

namespace {

constexpr WORD kFirstVersionWithSpanVoice = 524;

const CScore* DynamicSpanScore(const CStaff* staff)
{
    const CPart* part = staff != nullptr ? staff->GetPart() : nullptr;
    return part != nullptr ? part->GetScore() : nullptr;
}

} // namespace

CDynamicCommonChunkData::CDynamicCommonChunkData(const ChunkTypes& types, DWORD id, int subType)
    : CLongChunkData(types.DataKind(), id), m_types(types), m_subType(subType)
{
}

CDynamicCommonChunkData::~CDynamicCommonChunkData()
{
    RemoveFromAllStems();
    // The span has left its staff by now: the group goes to the model that
    // made it.
    CMidiSyncObject* group = UnlinkMidi();
    if (group != nullptr && m_pGroupModel != nullptr)
        m_pGroupModel->DeleteCrescendoGroup(*group);
}

void CDynamicCommonChunkData::RebuildChunks()
{
    RebuildMarkerPieces([this](DWORD id) -> CLongChunk* { return CreatePiece(id); });
    UpdateAssociations();
    UpdateGeometry();
}

void CDynamicCommonChunkData::UpdateGeometry()
{
    LayMarkerPieces();
}

bool CDynamicCommonChunkData::IsComplete() const
{
    return true;
}

void CDynamicCommonChunkData::SetVoiceDirect(int voice)
{
    m_voice = voice;
}

int CDynamicCommonChunkData::GetEndHandleOffset(int lineSpacing) const
{
    return lineSpacing * 9 / 8;
}

void CDynamicCommonChunkData::UpdateAssociations()
{
    RebuildMembers();
    RefreshMidi();
}

void CDynamicCommonChunkData::ReleaseMembers()
{
    RemoveFromAllStems();
}

void CDynamicCommonChunkData::RebuildMembers()
{
    RemoveFromAllStems();
    for (CStemChunk* stem : FindCoveredStems())
        stem->AddDynamicSpan(*this);
}

void CDynamicCommonChunkData::AddStem(CStemChunk& stem)
{
    m_stems.push_back(&stem);
}

void CDynamicCommonChunkData::RemoveStem(CStemChunk& stem)
{
    const auto first = std::remove(m_stems.begin(), m_stems.end(), &stem);
    if (first == m_stems.end())
        return;
    m_stems.erase(first, m_stems.end());
    if (GetMidiGroup() != nullptr)
        RefreshMidi();
}

void CDynamicCommonChunkData::RemoveFromAllStems()
{
    // Each stem calls back into RemoveStem, which then finds nothing to do.
    const std::vector<CStemChunk*> stems = std::move(m_stems);
    m_stems.clear();
    for (CStemChunk* stem : stems)
        stem->RemoveDynamicSpan(*this);
}

void CDynamicCommonChunkData::MarkChunks(bool mark)
{
    for (CStemChunk* stem : m_stems) {
        if (mark)
            stem->Mark();
        else
            stem->Unmark();
    }
}

std::vector<CStemChunk*> CDynamicCommonChunkData::FindCoveredStems() const
{
    std::vector<CStemChunk*> stems;
    for (const CVerticalEventChunk* event : GetEventsBetweenMarkers()) {
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            if (m_voice != -1 && slot != m_voice)
                continue;
            CChunk* voice = event->GetVoiceChunk(slot);
            if (voice != nullptr && voice->GetKind() == MakeKind("stem"))
                stems.push_back(static_cast<CStemChunk*>(voice));
        }
    }
    return stems;
}

std::vector<CVerticalEventChunk*> CDynamicCommonChunkData::GetCoveredEvents() const
{
    std::vector<CVerticalEventChunk*> events;
    for (const CStemChunk* stem : m_stems) {
        CVerticalEventChunk* event = stem->GetVerticalEvent();
        // The stems of one event stand together in the list.
        if (event != nullptr && (events.empty() || events.back() != event))
            events.push_back(event);
    }
    return events;
}

bool CDynamicCommonChunkData::StartsAtEvent(const CVerticalEventChunk& event) const
{
    return !m_stems.empty() && m_stems.front()->GetVerticalEvent() == &event;
}

bool CDynamicCommonChunkData::EndsAtEvent(const CVerticalEventChunk& event) const
{
    return !m_stems.empty() && m_stems.back()->GetVerticalEvent() == &event;
}

void CDynamicCommonChunkData::RefreshMidi()
{
    IMidiModel* midi = GetMidiModel();
    CMidiSyncObject* group = EnsureMidiGroup();
    if (midi == nullptr || group == nullptr)
        return;
    midi->ClearCrescendoGroup(*group);
    for (CStemChunk* stem : m_stems) {
        CMeasure* measure = stem->GetMeasure();
        if (measure == nullptr)
            continue;
        for (int index = 0; index < stem->GetNoteCount(); ++index) {
            if (CChunk* note = stem->GetNote(index))
                midi->AddCrescendoNote(*group, *note, *measure);
        }
    }
    midi->RecomputeCrescendoGroup(*group);
}

IMidiModel* CDynamicCommonChunkData::GetMidiModel() const
{
    const CScore* score = DynamicSpanScore(GetStaff());
    return score != nullptr ? score->GetMidi() : nullptr;
}

CMidiSyncObject* CDynamicCommonChunkData::EnsureMidiGroup()
{
    if (GetMidiGroup() == nullptr) {
        m_pGroupModel = GetMidiModel();
        if (m_pGroupModel != nullptr)
            m_pGroupModel->CreateCrescendoGroup(*this);
    }
    return GetMidiGroup();
}

void CDynamicCommonChunkData::ReadBody(CENFReader& reader)
{
    CLongChunkData::ReadBody(reader);
    if (reader.GetVersion() >= kFirstVersionWithSpanVoice)
        m_voice = static_cast<signed char>(ReadEnfU8(reader));
    m_subType = ReadEnfI32(reader);
    m_basePitch = ReadEnfI32(reader);
}

void CDynamicCommonChunkData::WriteBody(CENFWriter& writer)
{
    CLongChunkData::WriteBody(writer);
    WriteEnfU8(writer, m_voice);
    WriteEnfI32(writer, m_subType);
    WriteEnfI32(writer, m_basePitch);
}

} // namespace ov
