/*
 * Keeps a slur's list of covered stems and its MIDI note group in step, and stores the lengthening
 * byte used in playback. Stems come and go through AddStem and RemoveStem, which change the list
 * and the group together. The list keeps the order of the AddStem calls, so its front and back
 * stand for the two ends of the slur. The model is looked up through the staff at each use, not
 * kept here.
 */
#include "Score/Spans/Arcs/SlurChunkData.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/Arcs/SlurChunk.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

namespace {

constexpr SArcPoint kSlurDefaultControl{ 600, 375 };

// The setting is a whole byte, off bit included: 153 (0x80 | 25) gives new slurs 25 percent,
// switched off. Without settings, or outside 0 to 255, the default 25 applies.
int SlurInitialExtendDuration()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    const int value = settings != nullptr ? settings->GetInt(CSlurChunkData::kExtendDurationSetting) : -1;
    return value >= 0 && value <= 0xFF ? value : CSlurChunkData::kDefaultExtendDuration;
}

} // namespace

CSlurChunkData::CSlurChunkData(DWORD id)
    : CArcChunkData(MakeKind("slu-"), id), m_extendDuration(SlurInitialExtendDuration()),
      m_midiGroup(&IMidiModel::CreateSlurGroup)
{
    SetArcPoint(0, SArcPoint{ 0, kDefaultHeight });
    // The positive control height makes a new slur arch upwards, since IsBelow tests the sign of
    // point 1's y.
    SetArcPoint(1, kSlurDefaultControl);
    SetArcPoint(2, kSlurDefaultControl);
    SetArcPoint(3, SArcPoint{ 1, kDefaultHeight });
}

CSlurChunkData::~CSlurChunkData()
{
    RemoveFromAllStems();
    DeleteMidiGroup();
}

void CSlurChunkData::ReleaseMembers()
{
    RemoveFromAllStems();
    DeleteMidiGroup();
}

CLongChunk* CSlurChunkData::MakePiece(DWORD id)
{
    return new CSlurChunk(id, this);
}

void CSlurChunkData::AddStem(CStemChunk& stem)
{
    m_stems.push_back(&stem);
    m_midiGroup.AddStemNotes(GetMidiModel(), *this, stem);
}

void CSlurChunkData::RemoveStem(CStemChunk& stem)
{
    // Takes out every entry of the stem, duplicates included. A stem that is not listed leaves the
    // group untouched.
    const auto first = std::remove(m_stems.begin(), m_stems.end(), &stem);
    if (first == m_stems.end())
        return;
    m_stems.erase(first, m_stems.end());
    m_midiGroup.RemoveStemNotes(GetMidiModel(), stem);
}

void CSlurChunkData::RemoveFromAllStems()
{
    // Each stem calls back into RemoveStem; work on a copy.
    const std::vector<CStemChunk*> stems = m_stems;
    for (CStemChunk* stem : stems)
        stem->RemoveSlur(*this);
    m_stems.clear();
}

bool CSlurChunkData::StartsAtEvent(const CVerticalEventChunk* event) const
{
    return !m_stems.empty() && m_stems.front()->GetVerticalEvent() == event;
}

bool CSlurChunkData::EndsAtEvent(const CVerticalEventChunk* event) const
{
    return !m_stems.empty() && m_stems.back()->GetVerticalEvent() == event;
}

int CSlurChunkData::CountEvents() const
{
    int count = 0;
    const CVerticalEventChunk* previous = nullptr;
    for (const CStemChunk* stem : m_stems) {
        const CVerticalEventChunk* event = stem->GetVerticalEvent();
        // The count test lets a first stem without an event count too, as its null equals the
        // initial previous. Events A, A, B give 2; A, B, A give 3.
        if (count == 0 || event != previous)
            ++count;
        previous = event;
    }
    return count;
}

void CSlurChunkData::SetExtendDuration(int value, bool on)
{
    // 25 is stored as 25 when on and as 153 when off, so the percentage survives switching off.
    // Bit 7 of value must be clear for on to take effect.
    m_extendDuration = on ? (value & 0xFF) : ((value | kExtendOffBit) & 0xFF);
    if (CMidiSyncObject* group = ExistingMidiGroup())
        GetMidiModel()->RefreshGroupMeasures(*group);
}

void CSlurChunkData::RefreshMidi()
{
    // Makes the group if there is none yet, whereas SetExtendDuration only refreshes an existing
    // one.
    CMidiSyncObject* group = EnsureMidiGroup();
    IMidiModel* model = GetMidiModel();
    if (group == nullptr || model == nullptr)
        return;
    model->ClearNoteGroup(*group);
    for (const CStemChunk* stem : m_stems) {
        for (int index = 0; index < stem->GetNoteCount(); ++index)
            model->AddGroupNote(*group, *stem->GetNote(index));
    }
    model->RefreshGroupMeasures(*group);
}

void CSlurChunkData::MarkChunks(bool mark)
{
    for (CStemChunk* stem : m_stems) {
        if (mark)
            stem->Mark();
        else
            stem->Unmark();
    }
}

bool CSlurChunkData::IsComplete() const
{
    return GetStartMarker() != nullptr && GetEndMarker() != nullptr;
}

void CSlurChunkData::ReadBody(CENFReader& reader)
{
    CArcChunkData::ReadBody(reader);
    // Voice -1 (every voice) is written as 255; the signed cast turns it back into -1.
    m_voice = static_cast<signed char>(ReadEnfU8(reader));
    m_extendDuration = ReadEnfU8(reader);
    m_storedFlag = ReadEnfU8(reader) != 0;
}

void CSlurChunkData::WriteBody(CENFWriter& writer)
{
    CArcChunkData::WriteBody(writer);
    WriteEnfU8(writer, m_voice & 0xFF);
    WriteEnfU8(writer, m_extendDuration);
    WriteEnfU8(writer, m_storedFlag ? 1 : 0);
}

void CSlurChunkData::DropLinks()
{
    CArcChunkData::DropLinks();
    // Forgets the stems without calling them, so a later RemoveFromAllStems has none left to
    // visit.
    m_stems.clear();
}

IMidiModel* CSlurChunkData::GetMidiModel() const
{
    return GetStaffMidiModel(GetStaff());
}

CMidiSyncObject* CSlurChunkData::EnsureMidiGroup()
{
    return m_midiGroup.Ensure(GetMidiModel(), *this);
}

CMidiSyncObject* CSlurChunkData::ExistingMidiGroup()
{
    return m_midiGroup.Existing(GetMidiModel());
}

void CSlurChunkData::DeleteMidiGroup()
{
    m_midiGroup.Delete(GetMidiModel());
}

} // namespace ov
