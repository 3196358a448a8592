// CMidi as the score's MIDI model (IMidiModel): the tempo note groups, the
// accelerando of a tempo span and the fermata of a duration chunk. The
// model makes and keeps them; the span or chunk that asked holds the
// pointer and hands it back.

#include "MIDI/Model/Midi.h"

#include "MIDI/NoteGroups/MidiAccelerando.h"
#include "MIDI/NoteGroups/MidiFermata.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Spans/Dynamics/TempoChunkData.h"

#include <memory>

namespace ov {

CMidiSyncObject* CMidi::CreateFermataGroup(CMeasure& measure, CChunk& chunk, int /*length*/)
{
    // The group reads the percentage from the chunk whenever it applies.
    auto* duration = dynamic_cast<CDurationChunk*>(&chunk);
    if (AsScoreMidiMeasure(measure) == nullptr || duration == nullptr)
        return nullptr;
    auto* fermata = static_cast<CMidiFermata*>(AdoptNoteGroup(std::make_unique<CMidiFermata>(-1)));
    fermata->SetChunk(duration);
    fermata->MarkMeasuresChanged();
    return fermata;
}

void CMidi::SetFermataGroupLength(CMidiSyncObject& group, int /*length*/)
{
    if (auto* fermata = dynamic_cast<CMidiFermata*>(AsNoteGroup(group)))
        PerformMeasuresAgain(fermata->GetRegisteredMeasures());
}

void CMidi::RefreshFermataGroup(CMidiSyncObject& group)
{
    auto* fermata = dynamic_cast<CMidiFermata*>(AsNoteGroup(group));
    if (fermata == nullptr)
        return;
    fermata->SetChunk(fermata->GetChunk());
    fermata->AttachToMeasures();
    PerformMeasuresAgain(fermata->GetRegisteredMeasures());
}

void CMidi::DeleteFermataGroup(CMidiSyncObject& group)
{
    DeleteNoteGroup(group);
}

CMidiSyncObject* CMidi::CreateAccelerandoGroup(CTempoChunkData& span)
{
    return AdoptLinkedGroup(std::make_unique<CMidiAccelerando>(-1), span);
}

void CMidi::ClearAccelerandoGroup(CMidiSyncObject& group)
{
    ClearNoteGroup(group);
}

void CMidi::AddAccelerandoNote(CMidiSyncObject& group, CChunk& note, CMeasure& /*measure*/)
{
    AddGroupNote(group, note);
}

void CMidi::RecomputeAccelerandoGroup(CMidiSyncObject& group)
{
    RefreshGroupMeasures(group);
}

void CMidi::DeleteAccelerandoGroup(CMidiSyncObject& group)
{
    DeleteNoteGroup(group);
}

} // namespace ov
