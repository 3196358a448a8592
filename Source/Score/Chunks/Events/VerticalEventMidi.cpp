// What a vertical event does for the MIDI model: the MIDI notes of its
// notes follow it into and out of measures, and its MIDI measure performs
// again when the arpeggio comes or goes.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/Score.h"

namespace ov {

namespace {

// The note heads of a note stem or the notes of a tablature stem.
void VeMidiNotesOf(const CChunk* voice, std::vector<CNoteBaseChunk*>& notes)
{
    if (const auto* stem = dynamic_cast<const CStemChunk*>(voice)) {
        for (int index = 0; index < stem->GetNoteCount(); ++index) {
            if (auto* note = dynamic_cast<CNoteBaseChunk*>(stem->GetNote(index)))
                notes.push_back(note);
        }
    } else if (const auto* tabStem = dynamic_cast<const CTabulatureStemChunk*>(voice)) {
        for (int index = 0; index < tabStem->GetNoteCount(); ++index) {
            if (CTabulatureNoteChunk* note = tabStem->GetNote(index))
                notes.push_back(note);
        }
    }
}

} // namespace

std::vector<CNoteBaseChunk*> CVerticalEventChunk::GetVoiceNotes() const
{
    std::vector<CNoteBaseChunk*> notes;
    for (const CChunk* voice : m_voices)
        VeMidiNotesOf(voice, notes);
    return notes;
}

void CVerticalEventChunk::AttachVoiceMidiNotes(const CChunk& voice)
{
    CMeasure* measure = GetMeasure();
    if (measure == nullptr)
        return;
    std::vector<CNoteBaseChunk*> notes;
    VeMidiNotesOf(&voice, notes);
    for (CNoteBaseChunk* note : notes)
        note->AttachMidiNote(*measure);
}

void CVerticalEventChunk::ReleaseVoiceMidiNotes(const CChunk& voice, bool deleteNotes)
{
    CMeasure* measure = GetMeasure();
    if (measure == nullptr)
        return;
    std::vector<CNoteBaseChunk*> notes;
    VeMidiNotesOf(&voice, notes);
    for (CNoteBaseChunk* note : notes) {
        if (deleteNotes)
            note->DeleteMidiNote();
        else
            note->DetachMidiNote(*measure);
    }
}

bool CVerticalEventChunk::AttachToMeasure(CMeasure& measure)
{
    if (GetMeasure() == &measure)
        return false;
    // Leaving the former measure takes the MIDI notes out of its MIDI
    // measure first.
    if (CMeasure* former = GetMeasure())
        DetachFromMeasure(*former, false, nullptr);
    for (CNoteBaseChunk* note : GetVoiceNotes())
        note->AttachMidiNote(measure);
    CVeBaseChunk::AttachToMeasure(measure);
    measure.UpdatePitchContext();
    return true;
}

void CVerticalEventChunk::RefreshMidiMeasure()
{
    CMeasure* measure = GetMeasure();
    const CScore* score = measure != nullptr ? measure->GetScore() : nullptr;
    IMidiModel* model = score != nullptr ? score->GetMidi() : nullptr;
    if (model != nullptr && measure->GetMidiObject() != nullptr)
        model->RefreshMeasure(*measure);
}

} // namespace ov
