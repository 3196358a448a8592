/*
 * Holds a trill's stored state and the stems it covers, and keeps a MIDI note group in step with
 * them. The MIDI model is reached through the staff, so group work depends on the trill still
 * having one. Stems and trill refer to each other: a stem that drops the trill calls back into
 * RemoveStem, which also takes its notes out of the group. ReadBody and WriteBody share one field
 * order, with fields skipped for older versions.
 */
#include "Score/Spans/TrillChunkData.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/TrillChunk.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

namespace {

constexpr WORD kTrillFirstVersionWithAccidental = 520;
constexpr WORD kTrillFirstVersionWithVoiceAndHeight = 529;

// The -1 used without settings fails the range test just as a bad setting does, so both end in the
// default of 8.
int TrillInitialValue()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    const int value = settings != nullptr ? settings->GetInt(CTrillChunkData::kValueSetting) : -1;
    return value >= 0 && value <= 0xFFFF ? value : CTrillChunkData::kDefaultValue;
}

} // namespace

CTrillChunkData::CTrillChunkData(DWORD id)
    : CLongChunkData(MakeKind("tri-"), id), m_value(TrillInitialValue()), m_midiGroup(&IMidiModel::CreateTrillGroup)
{
}

CTrillChunkData::~CTrillChunkData()
{
    // Stems go first, so that their notes are taken out while the group still exists.
    RemoveFromAllStems();
    DeleteMidiGroup();
}

CLongChunk* CTrillChunkData::MakePiece(DWORD id)
{
    return new CTrillChunk(id, this);
}

void CTrillChunkData::SetTrillValue(int value)
{
    // The value is kept to the 16 bits WriteBody stores: 0x10008 becomes 8.
    m_value = value & 0xFFFF;
    // A group is refreshed only if there is one; this does not create it. A group in hand implies
    // a reachable model, hence no null test on the model.
    if (CMidiSyncObject* group = ExistingMidiGroup())
        GetMidiModel()->RefreshGroupMeasures(*group);
    if (IMidiModel* model = GetMidiModel(); model != nullptr && GetStaff() != nullptr)
        model->RefreshTrack(*GetStaff());
}

void CTrillChunkData::SetAccidentalDirect(int accidental)
{
    m_accidental = accidental & 0xFF;
    if (CMidiSyncObject* group = ExistingMidiGroup())
        GetMidiModel()->RefreshGroupMeasures(*group);
}

void CTrillChunkData::AddStem(CStemChunk& stem)
{
    // Duplicates are not checked for; RemoveStem erases each entry of the stem.
    m_stems.push_back(&stem);
    m_midiGroup.AddStemNotes(GetMidiModel(), *this, stem);
}

void CTrillChunkData::RemoveStem(CStemChunk& stem)
{
    const auto first = std::remove(m_stems.begin(), m_stems.end(), &stem);
    // A stem that is not listed leaves the group untouched.
    if (first == m_stems.end())
        return;
    m_stems.erase(first, m_stems.end());
    m_midiGroup.RemoveStemNotes(GetMidiModel(), stem);
}

void CTrillChunkData::RemoveFromAllStems()
{
    // Each stem calls back into RemoveStem; work on a copy.
    const std::vector<CStemChunk*> stems = m_stems;
    // RemoveStem changes m_stems during this loop, which would invalidate iterators into the
    // member.
    for (CStemChunk* stem : stems)
        stem->RemoveTrill(*this);
    m_stems.clear();
}

void CTrillChunkData::RefreshMidi()
{
    CMidiSyncObject* group = EnsureMidiGroup();
    IMidiModel* model = GetMidiModel();
    if (group == nullptr || model == nullptr)
        return;
    // Emptying the group first keeps notes from being entered twice; the measures are refreshed
    // once, after the last note.
    model->ClearNoteGroup(*group);
    for (const CStemChunk* stem : m_stems) {
        for (int index = 0; index < stem->GetNoteCount(); ++index)
            model->AddGroupNote(*group, *stem->GetNote(index));
    }
    model->RefreshGroupMeasures(*group);
}

void CTrillChunkData::MarkChunks(bool mark)
{
    for (CStemChunk* stem : m_stems) {
        if (mark)
            stem->Mark();
        else
            stem->Unmark();
    }
}

bool CTrillChunkData::IsComplete() const
{
    return true;
}

int CTrillChunkData::GetEndHandleOffset(int lineSpacing) const
{
    // Multiplying before dividing keeps the fraction: a spacing of 10 gives 90 / 8 = 11.
    return 9 * lineSpacing / 8;
}

void CTrillChunkData::ReadBody(CENFReader& reader)
{
    CLongChunkData::ReadBody(reader);
    const bool recent = reader.GetVersion() >= kTrillFirstVersionWithVoiceAndHeight;
    // The signed cast turns a stored 0xFF back into -1, the value for all voices.
    if (recent)
        m_voice = static_cast<signed char>(ReadEnfU8(reader));
    m_value = ReadEnfU16(reader);
    // Version 525, for example, reads the value and the accidental but keeps the constructor's
    // voice 0 and default height.
    if (reader.GetVersion() >= kTrillFirstVersionWithAccidental)
        m_accidental = ReadEnfU8(reader);
    if (recent)
        m_height = ReadEnfI32(reader);
}

void CTrillChunkData::WriteBody(CENFWriter& writer)
{
    CLongChunkData::WriteBody(writer);
    WriteEnfU8(writer, m_voice & 0xFF);
    WriteEnfU16(writer, m_value);
    WriteEnfU8(writer, m_accidental);
    WriteEnfI32(writer, m_height);
}

void CTrillChunkData::DropLinks()
{
    CLongChunkData::DropLinks();
    // The list is emptied without calling the stems, unlike RemoveFromAllStems.
    m_stems.clear();
}

IMidiModel* CTrillChunkData::GetMidiModel() const
{
    return GetStaffMidiModel(GetStaff());
}

CMidiSyncObject* CTrillChunkData::EnsureMidiGroup()
{
    return m_midiGroup.Ensure(GetMidiModel(), *this);
}

CMidiSyncObject* CTrillChunkData::ExistingMidiGroup()
{
    return m_midiGroup.Existing(GetMidiModel());
}

void CTrillChunkData::DeleteMidiGroup()
{
    m_midiGroup.Delete(GetMidiModel());
}

} // namespace ov
