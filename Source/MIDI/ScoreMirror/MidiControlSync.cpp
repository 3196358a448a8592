// The controller events of the chunks that yield controller messages
// (controller chunks, pedal marks, pedal-line steps and their proxies)
// kept in step with their messages.

#include "MIDI/ScoreMirror/MidiChunkEventSync.h"
#include "MIDI/ScoreMirror/MidiEventSync.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/ScoreMirror/MidiEventSyncSupport.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Chunks/MidiEvents/ControlChange.h"
#include "Score/Format/ScoreKind.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// Controllers with a fine part hold 14 bits, up to 16383; the others hold 7 bits, up to 127.
constexpr int kControlSyncMaxFine = 0x3FFF;
constexpr int kControlSyncMaxCoarse = 0x7F;

// The event plays message index of the source: time, controller, value
// within its bits, the voice's instrument; then it takes its place.
void ControlSyncUpdate(CMidiControlEvent& event, IControlChange& source, int index, CStaff* staff,
                       CMidiMeasure& measure)
{
    const int controller = std::clamp(source.GetController(index), 0, kControlSyncMaxCoarse);
    // Binds the event to its message index, which SyncControlEvents later reads back to update a
    // single event.
    event.SetSource(&source, index);
    event.StoreController(controller);
    // HasFinePart is asked after the controller is stored. A value of 200 stays 200 with a fine
    // part and becomes 127 without one.
    event.StoreValue(std::clamp(source.GetValue(index), 0,
                                event.HasFinePart() ? kControlSyncMaxFine : kControlSyncMaxCoarse));
    SyncEventVoice(event, staff, source.GetMessageVoice(index));
    SyncPlaceEvent(event, measure, SyncTicksOf(measure, source.GetTicks(index)));
}

// The event is gone afterwards: its measure removes and deletes it, or it is deleted here when no
// measure holds it. The measure is marked as changed while it still has the event.
void ControlSyncDrop(CMidiControlEvent& event)
{
    if (CMidiMeasure* holder = event.GetMeasure()) {
        holder->MarkChanged(false);
        holder->RemoveEvent(event, true);
    } else {
        delete &event;
    }
}

} // namespace

CMidiTrackEvent* SyncControlEvents(CChunk& chunk, CMidiMeasure& measure, CMidiTrackEvent* event)
{
    auto* source = dynamic_cast<IControlChange*>(&chunk);
    if (source == nullptr)
        return nullptr;
    const auto* placed = dynamic_cast<const CMeasureChunk*>(&chunk);
    // A chunk that is not a CMeasureChunk has no staff to offer, so null goes on to
    // SyncEventVoice.
    CStaff* staff = placed != nullptr ? placed->GetStaff() : nullptr;
    const int count = std::max(source->GetMessageCount(), 0);
    // With a controller event given, only that one is brought up to date. If it belongs to another
    // source, or its index is no longer among the messages, it is returned unchanged.
    if (auto* given = dynamic_cast<CMidiControlEvent*>(event)) {
        const int index = given->GetIndex();
        if (given->GetSource() == source && index >= 0 && index < count)
            ControlSyncUpdate(*given, *source, index, staff, measure);
        return given;
    }
    // Copies: updating and dropping change the source's list.
    const std::vector<CMidiControlEvent*> events = source->GetEvents();
    // Events and messages are paired by index. Three events for two messages update the first two
    // and drop the third; one event for two messages leaves the second to the loop below.
    for (std::size_t index = 0; index < events.size(); ++index) {
        if (static_cast<int>(index) < count)
            ControlSyncUpdate(*events[index], *source, static_cast<int>(index), staff, measure);
        else
            ControlSyncDrop(*events[index]);
    }
    for (int index = static_cast<int>(events.size()); index < count; ++index)
        ControlSyncUpdate(*new CMidiControlEvent(SyncNewEventId(measure)), *source, index, staff, measure);
    return source->GetFirstEvent();
}

// Takes the chunk's controller events out of their measures; deleteEvents decides whether they are
// destroyed as well. Events that no measure holds are left alone.
void DetachMidiEvents(CChunk& chunk, bool deleteEvents)
{
    const DWORD kind = chunk.GetKind();
    // Only these kinds are handled. A chunk of any other kind returns early, even if it implements
    // IControlChange.
    const bool yieldsControllers = kind == MakeKind("ctrl") || kind == MakeKind("dyns") || kind == MakeKind("lpv~")
        || kind == MakeKind("pdv~") || kind == MakeKind("ped^") || kind == MakeKind("pedl");
    auto* source = yieldsControllers ? dynamic_cast<IControlChange*>(&chunk) : nullptr;
    if (source == nullptr)
        return;
    // The list is copied because removing events may change the source's own.
    const std::vector<CMidiControlEvent*> events = source->GetEvents();
    for (CMidiControlEvent* event : events) {
        if (CMidiMeasure* holder = event->GetMeasure()) {
            holder->MarkChanged(false);
            holder->RemoveEvent(*event, deleteEvents);
        }
    }
}

} // namespace ov
