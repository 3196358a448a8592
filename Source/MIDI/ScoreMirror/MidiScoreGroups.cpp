// CMidi as the score's MIDI model (IMidiModel): the note groups that
// perform the notation. The model makes and keeps them; the chunk or span
// that asked holds the pointer and hands it back. A group that changes
// makes the measures it acts in perform again from the notation.

#include "MIDI/Model/Midi.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/NoteGroups/MidiArpeggio.h"
#include "MIDI/NoteGroups/MidiArticulationGroup.h"
#include "MIDI/NoteGroups/MidiCrescendo.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"
#include "MIDI/NoteGroups/MidiSlur.h"
#include "MIDI/NoteGroups/MidiTrill.h"
#include "MIDI/NoteGroups/MidiVelocityAsMod.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/ScoreObject.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"

#include <algorithm>

namespace ov {

// Tells whether an object the score hands back is a group this model keeps, and returns it as one.
// Entries are compared by address alone, so an object of another model or a group already
// destroyed gives null, and the calls below then do nothing.
CMidiNoteGroup* CMidi::AsNoteGroup(const CMidiSyncObject& object) const
{
    const auto held = std::find_if(m_noteGroups.begin(), m_noteGroups.end(),
                                   [&object](const std::unique_ptr<CMidiNoteGroup>& group) {
                                       return static_cast<const CMidiSyncObject*>(group.get()) == &object;
                                   });
    return held != m_noteGroups.end() ? held->get() : nullptr;
}

// Takes ownership. The returned pointer stays good while m_noteGroups grows, since only the
// unique_ptr entries move and not the groups, and it ends with DestroyNoteGroup.
CMidiNoteGroup* CMidi::AdoptNoteGroup(std::unique_ptr<CMidiNoteGroup> group)
{
    m_noteGroups.push_back(std::move(group));
    return m_noteGroups.back().get();
}

void CMidi::DestroyNoteGroup(CMidiNoteGroup& group)
{
    const auto held = std::find_if(m_noteGroups.begin(), m_noteGroups.end(),
                                   [&group](const std::unique_ptr<CMidiNoteGroup>& kept) { return kept.get() == &group; });
    if (held == m_noteGroups.end())
        return;
    // Taken out first: what the group does as it goes finds no entry.
    std::unique_ptr<CMidiNoteGroup> going = std::move(*held);
    // The entry is empty by now. The group itself dies at the closing brace, when going leaves
    // scope, so the caller's reference must not be used after this call.
    m_noteGroups.erase(held);
}

// Expects measures that still exist. RefreshMeasure marks the measure and updates it itself, so
// only a measure without a score partner needs the two calls in the else branch.
void CMidi::PerformMeasuresAgain(const std::vector<CMidiMeasure*>& measures)
{
    for (CMidiMeasure* measure : measures) {
        // A measure of the score takes its notated values first.
        if (CMeasure* scoreMeasure = measure->GetScoreMeasure())
            RefreshMeasure(*scoreMeasure);
        else {
            // Marked first, because UpdateChanged then processes what has been marked.
            measure->MarkChanged(false);
            measure->UpdateChanged(true);
        }
    }
}

// Adopts the group before the owner learns of it, so that AsNoteGroup already finds the pointer
// the owner stores.
CMidiNoteGroup* CMidi::AdoptLinkedGroup(std::unique_ptr<CMidiNoteGroup> group, CScoreObject& owner)
{
    CMidiNoteGroup* adopted = AdoptNoteGroup(std::move(group));
    owner.SetMidiGroup(adopted);
    return adopted;
}

// The slur starts without notes: they come one by one through AddGroupNote, and
// RefreshGroupMeasures then makes the result heard. The trill and the arpeggio below are made the
// same way.
CMidiSyncObject* CMidi::CreateSlurGroup(CScoreObject& slur)
{
    return AdoptLinkedGroup(std::make_unique<CMidiSlur>(-1), slur);
}

CMidiSyncObject* CMidi::CreateTrillGroup(CScoreObject& trill)
{
    return AdoptLinkedGroup(std::make_unique<CMidiTrill>(-1), trill);
}

CMidiSyncObject* CMidi::CreateArpeggioGroup(CScoreObject& arpeggio)
{
    return AdoptLinkedGroup(std::make_unique<CMidiArpeggio>(-1), arpeggio);
}

// The crescendo calls down to DeleteCrescendoGroup only pass on to the general group calls, so a
// change to those changes crescendos too.
CMidiSyncObject* CMidi::CreateCrescendoGroup(CDynamicCommonChunkData& span)
{
    return AdoptLinkedGroup(std::make_unique<CMidiCrescendo>(-1), span);
}

void CMidi::ClearCrescendoGroup(CMidiSyncObject& group)
{
    ClearNoteGroup(group);
}

// The measure is not needed, since the note is found through the chunk's own MIDI object.
void CMidi::AddCrescendoNote(CMidiSyncObject& group, CChunk& note, CMeasure& /*measure*/)
{
    AddGroupNote(group, note);
}

// Has to follow ClearCrescendoGroup and AddCrescendoNote, which change the group's notes without
// asking any measure to perform again.
void CMidi::RecomputeCrescendoGroup(CMidiSyncObject& group)
{
    RefreshGroupMeasures(group);
}

void CMidi::DeleteCrescendoGroup(CMidiSyncObject& group)
{
    DeleteNoteGroup(group);
}

// Gives null for a measure outside this model or when no group is made for the kind and variant;
// both are settled before adoption, so a refusal leaves nothing in m_noteGroups. Unlike
// AdoptLinkedGroup it does not link the group to the chunk: the caller has to keep the returned
// pointer.
CMidiSyncObject* CMidi::CreateArticulationGroup(CMeasure& measure, CDurationChunk& chunk, EArticulationGroup group,
                                               int variant)
{
    if (AsScoreMidiMeasure(measure) == nullptr)
        return nullptr;
    std::unique_ptr<CMidiArticulationGroup> made = CreateMidiArticulationGroup(group, variant);
    if (made == nullptr)
        return nullptr;
    // Kept before the move, because made is empty afterwards and AdoptNoteGroup returns only the
    // base type.
    CMidiArticulationGroup* articulation = made.get();
    AdoptNoteGroup(std::move(made));
    articulation->SetChunk(&chunk);
    return articulation;
}

void CMidi::RefreshArticulationGroup(CMidiSyncObject& group)
{
    auto* articulation = dynamic_cast<CMidiArticulationGroup*>(AsNoteGroup(group));
    if (articulation == nullptr)
        return;
    // The chunk is set again although it is the same one, and the registered measures are read
    // only after that, so the list is the one that holds after the renewal.
    articulation->SetChunk(articulation->GetChunk());
    PerformMeasuresAgain(articulation->GetRegisteredMeasures());
}

void CMidi::DeleteArticulationGroup(CMidiSyncObject& group)
{
    if (CMidiNoteGroup* going = AsNoteGroup(group)) {
        // A copy, because the group and any list inside it are gone when the measures perform.
        // They perform after the destruction so that the notation sounds without the group.
        const std::vector<CMidiMeasure*> measures = going->GetRegisteredMeasures();
        DestroyNoteGroup(*going);
        PerformMeasuresAgain(measures);
    }
}

// A chunk that is no CDurationChunk gets no group. As with articulations, the checks come before
// adoption and the caller keeps the pointer.
CMidiSyncObject* CMidi::CreateVelocityGroup(CMeasure& measure, CChunk& chunk)
{
    auto* duration = dynamic_cast<CDurationChunk*>(&chunk);
    if (AsScoreMidiMeasure(measure) == nullptr || duration == nullptr)
        return nullptr;
    // The static cast holds because the adopted object is the CMidiVelocityAsMod made in the same
    // expression.
    auto* velocity = static_cast<CMidiVelocityAsMod*>(AdoptNoteGroup(std::make_unique<CMidiVelocityAsMod>(-1)));
    // The chunk comes first and the measures last: the group must know its chunk before it
    // attaches, and be attached before it marks its measures.
    velocity->SetChunk(duration);
    velocity->AttachToMeasures();
    velocity->MarkMeasuresChanged();
    return velocity;
}

void CMidi::RefreshVelocityGroup(CMidiSyncObject& group)
{
    auto* velocity = dynamic_cast<CMidiVelocityAsMod*>(AsNoteGroup(group));
    if (velocity == nullptr)
        return;
    velocity->SetChunk(velocity->GetChunk());
    // Attached again before the registered measures are read, so that the measures performed are
    // those of the renewed group.
    velocity->AttachToMeasures();
    PerformMeasuresAgain(velocity->GetRegisteredMeasures());
}

void CMidi::DeleteVelocityGroup(CMidiSyncObject& group)
{
    if (CMidiNoteGroup* going = AsNoteGroup(group))
        DestroyNoteGroup(*going);
}

// Returns -1 for a group this model does not keep.
int CMidi::GetNoteGroupKind(const CMidiSyncObject& group) const
{
    const CMidiNoteGroup* held = AsNoteGroup(group);
    return held != nullptr ? held->GetKind() : -1;
}

// Changes only the membership; the caller finishes with RefreshGroupMeasures once all notes are
// in. A chunk without a MIDI note in this model is passed over.
void CMidi::AddGroupNote(CMidiSyncObject& group, CChunk& note)
{
    CMidiNoteGroup* held = AsNoteGroup(group);
    CMidiNote* midiNote = AsScoreMidiNote(note.GetMidiObject());
    if (held != nullptr && midiNote != nullptr)
        held->AddEvent(*midiNote);
}

void CMidi::RemoveGroupNote(CMidiSyncObject& group, CChunk& note)
{
    CMidiNoteGroup* held = AsNoteGroup(group);
    CMidiNote* midiNote = AsScoreMidiNote(note.GetMidiObject());
    // Reached only for a note that belongs to this group, so removing a note twice or one never
    // added has no effect.
    if (held != nullptr && midiNote != nullptr && midiNote->HasNoteGroup(*held))
        held->RemoveEvent(*midiNote);
}

void CMidi::ClearNoteGroup(CMidiSyncObject& group)
{
    if (CMidiNoteGroup* held = AsNoteGroup(group))
        held->RemoveAllEvents();
}

void CMidi::RefreshGroupMeasures(CMidiSyncObject& group)
{
    CMidiNoteGroup* held = AsNoteGroup(group);
    if (held == nullptr)
        return;
    // Notes may have been added or removed since the last refresh, so the group attaches again
    // before its measures are asked for.
    held->AttachToMeasures();
    PerformMeasuresAgain(held->GetMeasures());
}

// Performs one measure alone. The group serves only as a condition: one this model does not keep
// stops the call.
void CMidi::RefreshGroupMeasure(CMidiSyncObject& group, CMeasure& measure)
{
    CMidiMeasure* midiMeasure = AsScoreMidiMeasure(measure);
    if (AsNoteGroup(group) != nullptr && midiMeasure != nullptr)
        PerformMeasuresAgain({ midiMeasure });
}

void CMidi::DeleteNoteGroup(CMidiSyncObject& group)
{
    if (CMidiNoteGroup* going = AsNoteGroup(group)) {
        // Copied for the same reason as in DeleteArticulationGroup: the list has to outlive the
        // group.
        const std::vector<CMidiMeasure*> measures = going->GetRegisteredMeasures();
        DestroyNoteGroup(*going);
        PerformMeasuresAgain(measures);
    }
}

} // namespace ov
