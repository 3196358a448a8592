/*
 * Places a note in its score by climbing from stem to vertical event to measure, and keeps its
 * linked MIDI note in step through the score's MIDI model. Pitch goes both ways: one refresh pulls
 * the model's pitch into the cache, the other pushes the sounding pitch out to the model. Velocity
 * is only pushed. Each MIDI operation does nothing to the model when the note, the score or the
 * model is missing.
 */
#include "Score/Chunks/Notes/NoteBaseChunk.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/Score.h"

#include <typeinfo>

namespace ov {

CNoteBaseChunk::CNoteBaseChunk(DWORD kind, DWORD id) : CChunk(kind, id) {}

CChunk* CNoteBaseChunk::GetStemChunk() const
{
    // A head hangs on a stem or a tablature stem: their exact types answer
    // without the run-time type search that every pitch and layout step
    // made for every head.
    CScoreObject* owner = GetOwner();
    // This test must come first, because typeid on a dereferenced null pointer throws.
    if (owner == nullptr)
        return nullptr;
    const std::type_info& type = typeid(*owner);
    // The comparison matches the exact class only; an object of a class derived from either stem
    // goes on to the dynamic cast below.
    if (type == typeid(CStemChunk) || type == typeid(CTabulatureStemChunk))
        return static_cast<CDurationChunk*>(owner);
    return dynamic_cast<CChunk*>(owner);
}

CVerticalEventChunk* CNoteBaseChunk::GetVerticalEvent() const
{
    const CChunk* stem = GetStemChunk();
    return stem != nullptr ? AsVerticalEvent(stem->GetOwner()) : nullptr;
}

CMeasure* CNoteBaseChunk::GetMeasure() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    return event != nullptr ? event->GetMeasure() : nullptr;
}

bool CNoteBaseChunk::IsMarked() const
{
    const CChunk* stem = GetStemChunk();
    return CChunk::IsMarked() || (stem != nullptr && stem->IsMarked());
}

// Only the stem decides: unlike IsMarked, this does not ask the base class for the note's own
// state.
bool CNoteBaseChunk::IsHidden() const
{
    const CChunk* stem = GetStemChunk();
    return stem != nullptr && stem->IsHidden();
}

int CNoteBaseChunk::GetVoice() const
{
    const CChunk* stem = GetStemChunk();
    return stem != nullptr ? stem->GetVoice() : -1;
}

int CNoteBaseChunk::GetDurationCode() const
{
    const CChunk* stem = GetStemChunk();
    return stem != nullptr ? stem->GetDurationCode() : 0;
}

int CNoteBaseChunk::GetGraceKind() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    return event != nullptr ? event->GetGraceKind() : 0;
}

int CNoteBaseChunk::GetEffectiveVelocity() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    const auto* dynamic =
        event != nullptr ? dynamic_cast<const CDynaSymbolChunk*>(event->GetDynamicInForce()) : nullptr;
    // Multiplying before dividing keeps precision, and each step rounds down: velocity 80 under a
    // dynamic of 100 gives 8000 / 85 = 94, and grace kind 1 then makes it 470 / 4 = 117.
    const int velocity =
        dynamic != nullptr ? m_velocity * dynamic->GetVelocity() / CDynaSymbolChunk::kNeutralVelocity : m_velocity;
    return GetGraceKind() == 1 ? velocity * 5 / 4 : velocity;
}

CMidiSyncObject* CNoteBaseChunk::GetMidiNote() const
{
    return GetMidiObject();
}

IMidiModel* CNoteBaseChunk::GetMidiModel() const
{
    const CMeasure* measure = GetMeasure();
    const CScore* score = measure != nullptr ? measure->GetScore() : nullptr;
    return score != nullptr ? score->GetMidi() : nullptr;
}

void CNoteBaseChunk::RefreshMidiPitch()
{
    CMidiSyncObject* note = GetMidiNote();
    IMidiModel* model = note != nullptr ? GetMidiModel() : nullptr;
    // The value -1 stands for no note or no model, so those cases and a negative answer from the
    // model share one fallback, the sounding pitch.
    const int pitch = model != nullptr ? model->GetMidiNotePitch(*note) : -1;
    m_midiPitch = pitch >= 0 ? pitch : GetSoundingPitch();
}

void CNoteBaseChunk::RefreshMidiNote()
{
    const int pitch = GetSoundingPitch();
    // The cache is set before the model is looked up, so it is current even for a note without a
    // MIDI note.
    m_midiPitch = pitch;
    CMidiSyncObject* note = GetMidiNote();
    IMidiModel* model = note != nullptr ? GetMidiModel() : nullptr;
    // The model is written to only on a real difference, so repeated refreshes cause no needless
    // changes.
    if (model != nullptr && model->GetMidiNotePitch(*note) != pitch)
        model->SetMidiNotePitch(*note, pitch);
}

void CNoteBaseChunk::RefreshMidiVelocity()
{
    CMidiSyncObject* note = GetMidiNote();
    if (IMidiModel* model = note != nullptr ? GetMidiModel() : nullptr)
        model->SetMidiNoteVelocity(*note, GetEffectiveVelocity(), false);
}

void CNoteBaseChunk::PlayPreview() const
{
    const CMidiSyncObject* note = GetMidiNote();
    if (IMidiModel* model = note != nullptr ? GetMidiModel() : nullptr)
        model->PlayMidiNotePreview(*note);
}

// The measure comes from the caller, so the model is found without the note's owner chain. A note
// that has no MIDI note yet is still passed on, while DetachMidiNote requires one.
void CNoteBaseChunk::AttachMidiNote(CMeasure& measure)
{
    const CScore* score = measure.GetScore();
    IMidiModel* model = score != nullptr ? score->GetMidi() : nullptr;
    if (model != nullptr && measure.GetMidiObject() != nullptr)
        model->AttachMidiNote(measure, *this);
}

void CNoteBaseChunk::DetachMidiNote(CMeasure& measure)
{
    const CScore* score = measure.GetScore();
    IMidiModel* model = score != nullptr ? score->GetMidi() : nullptr;
    if (model != nullptr && measure.GetMidiObject() != nullptr && GetMidiNote() != nullptr)
        model->DetachMidiNote(measure, *this);
}

void CNoteBaseChunk::DeleteMidiNote()
{
    if (GetMidiNote() == nullptr)
        return;
    // The model is reached through stem, event and measure, so this must run while the note still
    // hangs in its measure; once it is taken out, no model is found and nothing is deleted.
    if (IMidiModel* model = GetMidiModel())
        model->DeleteMidiNote(*this);
}

} // namespace ov
