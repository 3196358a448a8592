/*
 * Supplies the notes an ornament plays after its main note, refilling notes the group already
 * holds before it makes new ones. Generate walks m_next towards m_end and inserts fresh notes at
 * m_end once that range is used up; Finish comes after the last Generate and trims the part of the
 * range not reached. DetachNextTie and RelinkPiece free a note from its tie before the ornament
 * and hook the tied piece on behind its last note.
 */
#include "MIDI/NoteGroups/MidiNoteGenerator.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"

namespace ov {

CMidiNoteGenerator::CMidiNoteGenerator(CMidiNoteGroup& group, CMidiAddedNotes& added, CMidiMeasure& measure)
    : m_group(group), m_added(added), m_next(added.FirstReusable(measure)), m_end(added.RunEnd(measure)),
      m_prune(true)
{
}

CMidiNoteGenerator::CMidiNoteGenerator(CMidiNoteGroup& group, CMidiAddedNotes& added)
    : m_group(group), m_added(added), m_next(added.Begin()), m_end(added.End()), m_prune(false)
{
}

CMidiNote* CMidiNoteGenerator::Generate(const CMidiNote& from, LONG tick, LONG length)
{
    CMidiTrack* track = from.GetTrack();
    CMidiPart* part = track != nullptr ? track->GetPart() : nullptr;
    // Tested before m_next moves, so a source note without a part uses up no reusable note.
    if (part == nullptr)
        return nullptr;
    CMidiNote* note = nullptr;
    if (m_next != m_end) {
        note = *m_next++;
        note->CopyFrom(from);
    } else {
        note = new CMidiNote(part->GetModel().NewId(), from);
        note->SetInstrument(from.GetInstrument());
        m_added.Insert(m_end, *note);
    }
    note->SetGeneratingGroup(&m_group);
    track->MoveNoteTo(*note, tick, length);
    return note;
}

void CMidiNoteGenerator::Finish()
{
    m_added.Trim(m_next, m_end, true);
    if (m_prune)
        m_added.Prune(m_group.GetMeasures(), true);
    m_next = m_end;
}

CMidiNote* DetachNextTie(CMidiNote& note)
{
    CMidiNote* piece = note.GetNextTie();
    if (piece != nullptr)
        note.SetNextTie(nullptr);
    return piece;
}

void RelinkPiece(CMidiNote& last, CMidiNote* piece)
{
    if (piece == nullptr)
        return;
    // A tie needs the same pitch: a trill that ends on its upper note gets the plain piece link
    // instead.
    if (piece->GetPitch() == last.GetPitch() && IsMidiNoteContinuation(&last, piece))
        last.SetNextTie(piece);
    else
        last.SetNextPiece(piece);
}

} // namespace ov
