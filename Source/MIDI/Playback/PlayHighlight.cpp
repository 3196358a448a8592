/*
 * Finds the note behind a played event: a duration end is exchanged for its owner, and a tied
 * piece leads to the first piece's score note, so the whole chain lights one note.
 */
#include "MIDI/Playback/PlayHighlight.h"

#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"

namespace ov {

IMPLEMENT_DYNAMIC(CPlayHighlight, CObject)

CPlayHighlight::CPlayHighlight(const TMidiEventPos& position, bool on)
    : m_position(position), m_pEvent(position.event), m_bOn(on)
{
    if (auto* end = dynamic_cast<CMidiDurationEndEvent*>(m_pEvent); end != nullptr && end->GetOwner() != nullptr)
        m_pEvent = end->GetOwner();
    const auto* note = dynamic_cast<const CMidiNote*>(m_pEvent);
    // Other events keep a null score note.
    if (note != nullptr && note->GetStatus() == CMidiTrackEvent::kNoteOn)
        m_pScoreNote = dynamic_cast<CNoteBaseChunk*>(note->GetFirstTiePiece()->GetScoreObject());
}

} // namespace ov
