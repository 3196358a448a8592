/*
 * Turns the mean velocity of a stem's sounding heads into one modulation controller event at the
 * stem's onset. SetChunk ties the group to its chunk, registers the measures and takes the heads'
 * notes as members; Apply then creates or moves the controller and writes its value. The group
 * owns m_pController, and DeleteController sets m_busy so that OnEventDestroyed ignores a deletion
 * begun here.
 */
#include "MIDI/NoteGroups/MidiVelocityAsMod.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/NoteGroups/MidiGroupScore.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kModulationRange = 16383;
constexpr int kVelocitySteps = 128;

} // namespace

CMidiVelocityAsMod::~CMidiVelocityAsMod()
{
    DeleteController();
    if (m_pChunk != nullptr)
        m_pChunk->ForgetVelocityGroup(*this);
    m_pChunk = nullptr;
}

CMidiMeasure* CMidiVelocityAsMod::GetChunkMeasure() const
{
    return m_pChunk != nullptr ? MidiMeasureOf(m_pChunk->GetMeasure()) : nullptr;
}

void CMidiVelocityAsMod::SetChunk(CDurationChunk* chunk)
{
    // A new chunk first undoes everything bound to the old one. GetMeasures derives its answer
    // from m_pChunk, so the new registrations must follow the assignment. The same chunk again
    // only refreshes the members.
    if (chunk != m_pChunk) {
        DeleteController();
        if (m_pChunk != nullptr)
            m_pChunk->ForgetVelocityGroup(*this);
        RemoveAllMeasures();
        m_pChunk = chunk;
        for (CMidiMeasure* measure : GetMeasures())
            AddMeasure(*measure);
    }
    ReaddChunkNotes();
}

void CMidiVelocityAsMod::ForgetChunk(const CChunk& chunk)
{
    if (static_cast<const CChunk*>(m_pChunk) != &chunk)
        return;
    // Cleared first, so that GetMeasures is already empty during the removals below and nothing
    // calls back into the chunk.
    m_pChunk = nullptr;
    DeleteController();
    RemoveAllEvents();
    RemoveAllMeasures();
}

std::vector<CMidiMeasure*> CMidiVelocityAsMod::GetMeasures() const
{
    CMidiMeasure* measure = GetChunkMeasure();
    if (measure == nullptr)
        return {};
    std::vector<CMidiMeasure*> measures{ measure };
    const CMidiSystem* system = measure->GetSystem();
    CMidiMeasure* conductor = system != nullptr ? system->GetFirstMeasure() : nullptr;
    // In the first track both are the same measure, which is then listed once.
    if (conductor != nullptr && conductor != measure)
        measures.push_back(conductor);
    return measures;
}

void CMidiVelocityAsMod::AttachToMeasures()
{
    CMidiNoteGroup::AttachToMeasures();
    ReaddChunkNotes();
}

void CMidiVelocityAsMod::ReaddChunkNotes()
{
    // Emptying the members also gives up the measure they lay in; the first note added back
    // registers it again.
    RemoveAllEvents();
    for (CNoteBaseChunk* head : ChunkHeads(m_pChunk)) {
        CMidiNote* note = MidiNoteOf(head);
        if (note != nullptr && note->GetMeasure() != nullptr)
            AddEvent(*note);
    }
}

// The argument is ignored: whichever registered measure is being rebuilt, the controller goes to
// the chunk's own track.
void CMidiVelocityAsMod::Apply(CMidiMeasure& /*measure*/)
{
    CMidiMeasure* measure = GetChunkMeasure();
    const std::vector<CNoteBaseChunk*> heads = ChunkHeads(m_pChunk);
    CMidiTrack* track = measure != nullptr ? measure->GetTrack() : nullptr;
    const CMidiSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
    CMidiPart* part = track != nullptr ? track->GetPart() : nullptr;
    // The mean over the heads that sound; none sounding has no mean.
    long long sum = 0;
    int sounding = 0;
    const CMidiNote* first = nullptr;
    for (CNoteBaseChunk* head : heads) {
        if (const CMidiNote* note = MidiNoteOf(head)) {
            sum += note->GetVelocity();
            ++sounding;
            first = first != nullptr ? first : note;
        }
    }
    // Without a place or a sounding head an earlier controller must not linger; this also keeps
    // the division by sounding from meeting zero.
    if (system == nullptr || part == nullptr || sounding == 0) {
        DeleteController();
        return;
    }
    // A negative offset counts as 0, so the controller never falls before the system's start.
    const long long onset = static_cast<long long>(system->GetStartTick())
        + measure->UnitsToTicks(std::max(m_pChunk->GetTimeOffset(), 0));
    // Later calls reuse the event and only move it, keeping its id.
    if (m_pController == nullptr) {
        m_pController = new CMidiControlEvent(part->GetModel().NewId());
        m_pController->SetGeneratingGroup(this);
    }
    // A failed move is accepted while the controller still lies in some measure; one that lies
    // nowhere is deleted.
    if (!track->MoveEventTo(*m_pController, static_cast<LONG>(onset), false) && m_pController->GetMeasure() == nullptr) {
        DeleteController();
        return;
    }
    m_pController->StoreController(kModulationController);
    m_pController->SetInstrument(first->GetInstrument());
    const long long mean = sum / sounding;
    // The product is formed before dividing, which keeps the precision: a mean of 64 gives 8191
    // and 127 gives 16255, just short of the full range.
    m_pController->StoreValue(static_cast<int>(mean * kModulationRange / kVelocitySteps));
}

void CMidiVelocityAsMod::OnEventDestroyed(CMidiTrackEvent& event)
{
    if (!m_busy && &event == m_pController)
        m_pController = nullptr;
}

void CMidiVelocityAsMod::DeleteController()
{
    CMidiControlEvent* controller = m_pController;
    // Cleared before the deletion, so nothing reached from it can find the dying event here. A
    // placed controller goes through its measure, an unplaced one is deleted directly.
    m_pController = nullptr;
    if (controller == nullptr)
        return;
    m_busy = true;
    if (CMidiMeasure* holder = controller->GetMeasure())
        holder->RemoveEvent(*controller, true);
    else
        delete controller;
    m_busy = false;
}

} // namespace ov
