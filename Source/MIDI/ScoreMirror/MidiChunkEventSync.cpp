// The events of the MIDI event chunks (pitch bends, pressures, program
// changes, meta and system-exclusive events) kept in step with them.

#include "MIDI/ScoreMirror/MidiChunkEventSync.h"

#include "MIDI/Events/MidiChannelPressure.h"
#include "MIDI/Events/MidiEventFactory.h"
#include "MIDI/Events/MidiKeyPressure.h"
#include "MIDI/Events/MidiPitchBend.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Events/MidiSysExEvent.h"
#include "MIDI/MetaEvents/MidiMetaEvent.h"
#include "MIDI/ScoreMirror/MidiEventSyncSupport.h"
#include "Score/Chunks/MidiEvents/ChanPressureChunk.h"
#include "Score/Chunks/MidiEvents/KeyPressureChunk.h"
#include "Score/Chunks/MidiEvents/MetaEvChunk.h"
#include "Score/Chunks/MidiEvents/PitchBendChunk.h"
#include "Score/Chunks/MidiEvents/ProgramChangeChunk.h"
#include "Score/Chunks/MidiEvents/SysExEvChunk.h"

#include <algorithm>
#include <memory>

namespace ov {

namespace {

// The highest value of a seven-bit MIDI data byte.
constexpr int kChunkSyncMaxData = 127;

// A new, unplaced event of the chunk's kind; none for a kind without one.
std::unique_ptr<CMidiTrackEvent> ChunkSyncCreate(const CMidiChunk& chunk, LONG id)
{
    if (dynamic_cast<const CKeyPressureChunk*>(&chunk) != nullptr)
        return std::make_unique<CMidiKeyPressure>(id);
    if (dynamic_cast<const CChanPressureChunk*>(&chunk) != nullptr)
        return std::make_unique<CMidiChannelPressure>(id);
    if (dynamic_cast<const CPitchBendChunk*>(&chunk) != nullptr)
        return std::make_unique<CMidiPitchBend>(id);
    if (dynamic_cast<const CProgramChangeChunk*>(&chunk) != nullptr)
        return std::make_unique<CMidiProgramChange>(id);
    // The meta type chooses the event's class. ChunkSyncValues later compares the same type before
    // it hands over the data.
    if (const auto* meta = dynamic_cast<const CMetaEvChunk*>(&chunk))
        return CreateMidiEvent(id, CMidiTrackEvent::kMeta, meta->GetMetaType());
    if (const auto* sysEx = dynamic_cast<const CSysExEvChunk*>(&chunk)) {
        if (sysEx->GetStatus() == CSysExEvChunk::kSysEx)
            return std::make_unique<CMidiSysExEvent>(id);
        // Any status but kSysEx goes through the factory as a system escape, chosen by the first
        // data byte or by 0 when there is no data.
        const std::vector<BYTE>& data = sysEx->GetData();
        return CreateMidiEvent(id, CMidiTrackEvent::kSystemEscape, data.empty() ? 0 : data.front());
    }
    // SyncMidiChunkEvent answers a chunk of another kind with null and leaves the measure alone.
    return nullptr;
}

// The chunk's values on the event; false when the event is not of the
// chunk's kind.
bool ChunkSyncValues(const CMidiChunk& chunk, CMidiTrackEvent& event)
{
    // Each branch tests the event's class before it stores anything, so a false result leaves the
    // event as it was. Key and pressure are held to 0..127: 130 is stored as 127 and -1 as 0.
    if (const auto* key = dynamic_cast<const CKeyPressureChunk*>(&chunk)) {
        auto* target = dynamic_cast<CMidiKeyPressure*>(&event);
        if (target == nullptr)
            return false;
        target->StoreKey(std::clamp(key->GetKey(), 0, kChunkSyncMaxData));
        target->StoreValue(std::clamp(key->GetPressure(), 0, kChunkSyncMaxData));
        return true;
    }
    if (const auto* pressure = dynamic_cast<const CChanPressureChunk*>(&chunk)) {
        auto* target = dynamic_cast<CMidiChannelPressure*>(&event);
        // The class alone does not decide; the status must be channel pressure as well.
        if (target == nullptr || target->GetStatus() != CMidiTrackEvent::kChannelPressure)
            return false;
        target->StoreValue(std::clamp(pressure->GetPressure(), 0, kChunkSyncMaxData));
        return true;
    }
    if (const auto* bend = dynamic_cast<const CPitchBendChunk*>(&chunk)) {
        auto* target = dynamic_cast<CMidiPitchBend*>(&event);
        if (target == nullptr)
            return false;
        target->StoreValue(bend->GetBend());
        return true;
    }
    if (const auto* program = dynamic_cast<const CProgramChangeChunk*>(&chunk)) {
        auto* target = dynamic_cast<CMidiProgramChange*>(&event);
        if (target == nullptr)
            return false;
        // One that follows its instrument gives the instrument the program.
        target->StoreProgram(std::clamp(program->GetProgram(), 0, CMidiProgramChange::kHighestProgram));
        return true;
    }
    if (const auto* meta = dynamic_cast<const CMetaEvChunk*>(&chunk)) {
        auto* target = dynamic_cast<CMidiMetaEvent*>(&event);
        // An existing event of another meta type is refused and does not receive data meant for a
        // different kind.
        if (target == nullptr || target->GetMetaType() != meta->GetMetaType())
            return false;
        target->SetData(meta->GetData());
        return true;
    }
    if (const auto* sysEx = dynamic_cast<const CSysExEvChunk*>(&chunk)) {
        // This also applies to an event just made by the factory: unless it is a CMidiSysExEvent
        // it is turned down, and its owner in SyncMidiChunkEvent frees it.
        auto* target = dynamic_cast<CMidiSysExEvent*>(&event);
        if (target == nullptr)
            return false;
        target->SetData(sysEx->GetData());
        return true;
    }
    return false;
}

} // namespace

// Returns the placed event, or null when the chunk's kind has no event or the event at hand does
// not fit. An unsuitable event is not replaced by a new one.
CMidiTrackEvent* SyncMidiChunkEvent(CMidiChunk& chunk, CMidiMeasure& measure, CMidiTrackEvent* event)
{
    // The event given by the caller goes before the one the chunk is linked with.
    CMidiTrackEvent* target = event != nullptr ? event : dynamic_cast<CMidiTrackEvent*>(chunk.GetMidiObject());
    std::unique_ptr<CMidiTrackEvent> made;
    if (target == nullptr) {
        // A new id is asked for only when an event really has to be made. Until its values are
        // accepted the event belongs to this pointer, so an early return frees it.
        made = ChunkSyncCreate(chunk, SyncNewEventId(measure));
        target = made.get();
    }
    if (target == nullptr || !ChunkSyncValues(chunk, *target))
        return nullptr;
    // The measure owns a new event once it holds it.
    CMidiTrackEvent& placed = made != nullptr ? *made.release() : *target;
    // The values and the voice are on the event before it is placed at the ticks worked out from
    // the chunk's event time.
    SyncEventVoice(placed, chunk.GetStaff(), chunk.GetParams().voice);
    SyncPlaceEvent(placed, measure, SyncTicksOf(measure, chunk.GetEventTime()));
    // Through this link ResyncFromScore gets from the event back to its chunk.
    placed.LinkScoreObject(&chunk);
    return &placed;
}

} // namespace ov
