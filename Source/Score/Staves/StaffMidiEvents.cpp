// CStaff: the MIDI events at the start of the staff that carry staff-wide
// settings: the pan controllers of its voices and its track name.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/MidiEvents/ControlEvChunk.h"
#include "Score/Chunks/MidiEvents/MetaEvChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

constexpr UINT kChangeControllerValueStep = 44147;
constexpr int kPanController = 10;

// Returns the first track name in the measure's chunk order and ignores further ones; null when
// there is none.
CMetaEvChunk* StaffTrackNameChunk(const CMeasure& measure)
{
    for (CScoreObject* object : measure.GetChunks()) {
        auto* meta = dynamic_cast<CMetaEvChunk*>(object);
        if (meta != nullptr && meta->GetMetaType() == CMetaEvChunk::kTrackName)
            return meta;
    }
    return nullptr;
}

} // namespace

// Gives all four voices the same pan in the first measure, and does nothing on a staff without
// one.
void CStaff::SetPan(COperationRecorder& recorder, int pan)
{
    CMeasure* first = GetMeasure(0);
    if (first == nullptr)
        return;
    // Controller values are 14 bits wide with the 7-bit value on top.
    const int value = (pan & 0x7F) << 7;
    // The outer step encloses one inner step for each voice; every Begin needs its End.
    recorder.Begin(kChangeControllerValueStep);
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        recorder.Begin(kChangeControllerValueStep);
        CControlEvChunk::Insert(recorder, *first, recorder.NewId(), 0, voice, kPanController, value);
        recorder.End();
    }
    recorder.End();
}

// Brings the track name event in the first measure in line with the staff's name. With a recorder
// the change is recorded, with null it is made directly. An ossia staff carries no track name, so
// an existing one is removed.
void CStaff::SyncTrackName(COperationRecorder* recorder)
{
    CMeasure* first = GetMeasure(0);
    if (first == nullptr)
        return;
    CMetaEvChunk* existing = StaffTrackNameChunk(*first);
    if (IsOssia()) {
        if (existing == nullptr)
            return;
        if (recorder != nullptr)
            existing->Delete(*recorder);
        else
            existing->DetachFromMeasure(*first, true, nullptr);
        return;
    }
    const CString name = GetName();
    if (existing != nullptr) {
        // An equal name ends here, so repeated calls record nothing.
        if (existing->GetText() == name)
            return;
        if (recorder != nullptr)
            existing->SetText(*recorder, name);
        else
            existing->SetTextDirect(name);
        return;
    }
    if (recorder != nullptr) {
        CMetaEvChunk::InsertText(*recorder, *first, recorder->NewId(), CMetaEvChunk::kTrackName, 0, name);
        return;
    }
    // The direct path needs the manager for a new id.
    if (m_pManager == nullptr)
        return;
    // Text and position are set before attaching, so the measure receives a complete chunk.
    auto* created = new CMetaEvChunk(m_pManager->NewId(), CMetaEvChunk::kTrackName);
    created->SetTextDirect(name);
    created->SetPositionDirect(0);
    created->AttachToMeasure(*first);
}

} // namespace ov
