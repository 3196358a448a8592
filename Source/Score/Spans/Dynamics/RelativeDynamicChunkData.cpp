/*
 * Keeps the two per-mille factors of a relative dynamic span and turns them into velocities. A new
 * crescendo or decrescendo starts from the settings, and ReadBody replaces those values with the
 * stored ones. SetBeginEndPermille is the undoable way to change the pair, while
 * SetBeginEndPermilleDirect stores it and passes the change on to playback. Velocities are
 * computed on request from the covered notes and are not stored, so they follow later edits of
 * those notes.
 */
#include "Score/Spans/Dynamics/RelativeDynamicChunkData.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/MidiModel.h"
#include "Score/ModelOperations/Chunks/DynamicsOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

namespace {

constexpr WORD kFirstVersionWithWidePermille = 586;
constexpr UINT kRelativePropertiesStep = 44104;

struct RelativeDefault {
    UINT setting;
    int percent;
};

// The built-in pairs mirror each other: a crescendo runs from 70 to 130 percent, a decrescendo
// from 130 to 70.
constexpr RelativeDefault kCrescendoBegin = { 1028, 70 };
constexpr RelativeDefault kCrescendoEnd = { 1029, 130 };
constexpr RelativeDefault kDecrescendoBegin = { 1024, 130 };
constexpr RelativeDefault kDecrescendoEnd = { 1023, 70 };

// The option's percentage x 10; the built-in percentage when the option is
// missing.
int RelativeDefaultPermille(const RelativeDefault& entry)
{
    return CDrawSettings(GetAppPropertiesOwner()).Int(entry.setting, entry.percent) * 10;
}

} // namespace

CRelativeDynamicChunkData::CRelativeDynamicChunkData(const ChunkTypes& types, DWORD id, int subType)
    : CDynamicCommonChunkData(types, id, subType)
{
    if (subType == kCrescendo) {
        m_beginPermille = RelativeDefaultPermille(kCrescendoBegin);
        m_endPermille = RelativeDefaultPermille(kCrescendoEnd);
    } else if (subType == kDecrescendo) {
        m_beginPermille = RelativeDefaultPermille(kDecrescendoBegin);
        m_endPermille = RelativeDefaultPermille(kDecrescendoEnd);
    }
}

void CRelativeDynamicChunkData::SetBeginEndPermilleDirect(int begin, int end)
{
    // Stored before the model is looked up, so a span that has no MIDI model yet still keeps its
    // values.
    m_beginPermille = begin;
    m_endPermille = end;
    IMidiModel* midi = GetMidiModel();
    if (midi == nullptr)
        return;
    // The group is recomputed before the track is refreshed, so that the refresh comes after the
    // change. Either part is skipped when the group or the staff is missing.
    if (CMidiSyncObject* group = GetMidiGroup())
        midi->RecomputeCrescendoGroup(*group);
    if (GetStaff() != nullptr)
        midi->RefreshTrack(*GetStaff());
}

bool CRelativeDynamicChunkData::SetBeginEndPermille(COperationRecorder& recorder, int begin, int end)
{
    recorder.Begin(kRelativePropertiesStep);
    const bool done = RecordOrApply(
        &recorder, [&] { return std::make_unique<COpDynamicsBeginEndPermill>(*this, begin, end); },
        [&] { SetBeginEndPermilleDirect(begin, end); });
    recorder.End();
    return done;
}

int CRelativeDynamicChunkData::GetBeginVelocity() const
{
    return VelocityOf(m_beginPermille);
}

int CRelativeDynamicChunkData::GetEndVelocity() const
{
    return VelocityOf(m_endPermille);
}

int CRelativeDynamicChunkData::VelocityOf(int permille) const
{
    int base = kNoNoteVelocity;
    for (const CStemChunk* stem : GetCoveredStems()) {
        // Stems without notes are passed over, and in a chord the note at index 0 alone decides.
        // The search stops at the first match, so later notes have no influence.
        if (const auto* note = dynamic_cast<const CNoteChunk*>(stem->GetNoteCount() > 0 ? stem->GetNote(0) : nullptr)) {
            base = note->GetVelocity();
            break;
        }
    }
    // Adding 500 rounds to the nearest value: 700 per mille of 85 is (59500 + 500) / 1000 = 60.
    // The wide type keeps the product from overflowing. A base of 100 at 1300 per mille gives 130,
    // which is then cut to 127.
    const long long velocity = (static_cast<long long>(permille) * base + 500) / 1000;
    return static_cast<int>(std::clamp<long long>(velocity, 0, 127));
}

void CRelativeDynamicChunkData::ReadBody(CENFReader& reader)
{
    CDynamicCommonChunkData::ReadBody(reader);
    if (reader.GetVersion() >= kFirstVersionWithWidePermille) {
        // Read as unsigned and cast to short, so that a negative value gets its sign back.
        m_beginPermille = static_cast<short>(ReadEnfU16(reader));
        m_endPermille = static_cast<short>(ReadEnfU16(reader));
    } else {
        // A byte of 85 gives 1000 and 255 gives 3000; 60 gives 705, because the integer division
        // drops the fraction.
        m_beginPermille = ReadEnfU8(reader) * 1000 / kNoNoteVelocity;
        m_endPermille = ReadEnfU8(reader) * 1000 / kNoNoteVelocity;
    }
}

void CRelativeDynamicChunkData::WriteBody(CENFWriter& writer)
{
    CDynamicCommonChunkData::WriteBody(writer);
    // The 16-bit form is written even for a span read from an older file. A value outside the
    // range of a short would not read back the same.
    WriteEnfU16(writer, m_beginPermille);
    WriteEnfU16(writer, m_endPermille);
}

} // namespace ov
