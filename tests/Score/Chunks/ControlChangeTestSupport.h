#pragma once

// What a real MIDI model plays for the chunks that yield controller
// messages (IControlChange): the controller events its MIDI measures hold
// for them, listed per staff row.

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/MidiModelWalk.h"
#include "MIDI/Model/Midi.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Chunks/MidiEvents/ControlChange.h"
#include "Score/Staves/Staff.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ov::test {

// Calls visit for every controller event a measure of the model holds for
// a chunk.
inline void ForEachPlayedController(const CMidi& model, const std::function<void(const CMidiControlEvent&)>& visit)
{
    ForEachModelEvent(model, [&visit](int, const CMidiTrackEvent& event) {
        const auto* control = dynamic_cast<const CMidiControlEvent*>(&event);
        if (control != nullptr && control->GetSource() != nullptr)
            visit(*control);
    });
}

// The staff row of the chunk an event plays a message of; -1 without one.
inline int PlayedControllerRow(const CMidiControlEvent& event)
{
    const auto* chunk = dynamic_cast<const CMeasureChunk*>(event.GetSource());
    return chunk != nullptr && chunk->GetStaff() != nullptr ? chunk->GetStaff()->GetIndex() : -1;
}

// "row R voice V ctl C = value @ ticks" of every played message, sorted.
inline std::vector<std::string> PlayedControllers(const CMidi& model)
{
    std::vector<std::string> played;
    ForEachPlayedController(model, [&](const CMidiControlEvent& event) {
        const IControlChange& source = *event.GetSource();
        const int index = event.GetIndex();
        played.push_back("row " + std::to_string(PlayedControllerRow(event)) + " voice "
                         + std::to_string(source.GetMessageVoice(index)) + " ctl "
                         + std::to_string(source.GetController(index)) + " = " + std::to_string(source.GetValue(index))
                         + " @ " + std::to_string(source.GetTicks(index)));
    });
    std::sort(played.begin(), played.end());
    return played;
}

// The played messages of the chunks of a staff row.
inline int CountControllersInRow(const CMidi& model, int row)
{
    int count = 0;
    ForEachPlayedController(model, [&](const CMidiControlEvent& event) { count += PlayedControllerRow(event) == row; });
    return count;
}

// "vV=value" of the chunk's events in event order.
inline std::vector<std::string> ControlMessagesOf(const IControlChange& chunk)
{
    std::vector<std::string> messages;
    for (const CMidiControlEvent* event : chunk.GetEvents()) {
        const int index = event->GetIndex();
        messages.push_back("v" + std::to_string(chunk.GetMessageVoice(index)) + "=" + std::to_string(chunk.GetValue(index)));
    }
    return messages;
}

} // namespace ov::test
