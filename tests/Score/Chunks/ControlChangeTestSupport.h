#pragma once

// A MIDI model that plays the controller messages of the chunks it is
// handed: every chunk that yields controller messages (IControlChange)
// gets one controller event per message while it stands in a measure with
// a MIDI measure, and the events played can be listed per staff row.

#include "MIDI/MidiControlEvent.h"
#include "Score/Chunks/ControlChange.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ov::test {

class ControlRecordingMidiModel : public FakeMidiModel {
public:
    void AttachChunk(CMeasure& measure, CMeasureChunk& chunk) override
    {
        FakeMidiModel::AttachChunk(measure, chunk);
        SyncEvents(chunk);
    }
    void DetachChunk(CMeasure& measure, CMeasureChunk& chunk, bool deleteEvent) override
    {
        FakeMidiModel::DetachChunk(measure, chunk, deleteEvent);
        m_events.erase(&chunk);
    }
    void UpdateChunkEvent(CMeasure& measure, CMeasureChunk& chunk) override
    {
        FakeMidiModel::UpdateChunkEvent(measure, chunk);
        SyncEvents(chunk);
    }

    // Mirrors every column and measure of the part that has none yet (the
    // columns once the part has its MIDI part) and hands the
    // model the chunks already standing there, as the document's model
    // does when it takes a loaded score.
    void Mirror(CPart& part)
    {
        CSystemManager* grid = part.GetSystemManager();
        for (int column = 0; grid != nullptr && column < grid->GetSystemCount(); ++column) {
            CSystem* system = grid->GetSystem(column);
            if (system->GetMidiObject() == nullptr && part.GetMidiObject() != nullptr)
                InsertSystem(*part.GetMidiObject(), *system, column);
        }
        for (int row = 0; grid != nullptr && row < grid->GetStaffCount(); ++row) {
            for (int column = 0; column < grid->GetSystemCount(); ++column) {
                CMeasure* measure = grid->GetSystem(column)->GetMeasure(row);
                if (measure == nullptr || measure->GetMidiObject() != nullptr)
                    continue;
                InsertMeasure(*measure);
                for (CScoreObject* object : measure->GetChunks()) {
                    if (auto* chunk = dynamic_cast<CMeasureChunk*>(object))
                        AttachChunk(*measure, *chunk);
                }
            }
        }
    }

    // "row R voice V ctl C = value @ ticks" for every event that still has
    // its source, sorted.
    std::vector<std::string> Played() const
    {
        std::vector<std::string> played;
        for (const auto& [chunk, events] : m_events) {
            for (const auto& event : events) {
                if (event->GetSource() != nullptr)
                    played.push_back(Describe(*event));
            }
        }
        std::sort(played.begin(), played.end());
        return played;
    }
    // The events of a staff row that still have their source.
    int CountInRow(int row) const
    {
        int count = 0;
        for (const auto& [chunk, events] : m_events) {
            for (const auto& event : events) {
                if (event->GetSource() != nullptr && RowOf(*event) == row)
                    ++count;
            }
        }
        return count;
    }
    // "vV=value" of the chunk's events in event order.
    static std::vector<std::string> MessagesOf(const IControlChange& chunk)
    {
        std::vector<std::string> messages;
        for (const CMidiControlEvent* event : chunk.GetEvents()) {
            const int index = event->GetIndex();
            messages.push_back("v" + std::to_string(chunk.GetMessageVoice(index)) + "="
                               + std::to_string(chunk.GetValue(index)));
        }
        return messages;
    }

private:
    // One event per message: missing ones are made, surplus ones go.
    void SyncEvents(CMeasureChunk& chunk)
    {
        auto* source = dynamic_cast<IControlChange*>(&chunk);
        if (source == nullptr)
            return;
        auto& events = m_events[&chunk];
        const auto count = static_cast<std::size_t>(std::max(source->GetMessageCount(), 0));
        events.resize(count);
        for (std::size_t index = 0; index < count; ++index) {
            if (events[index] == nullptr)
                events[index] = std::make_unique<CMidiControlEvent>(static_cast<LONG>(index) + 1);
            source->AddEvent(*events[index], static_cast<int>(index));
        }
    }
    static int RowOf(const CMidiControlEvent& event)
    {
        const auto* chunk = dynamic_cast<const CMeasureChunk*>(event.GetSource());
        return chunk != nullptr && chunk->GetStaff() != nullptr ? chunk->GetStaff()->GetIndex() : -1;
    }
    static std::string Describe(const CMidiControlEvent& event)
    {
        const IControlChange& source = *event.GetSource();
        const int index = event.GetIndex();
        return "row " + std::to_string(RowOf(event)) + " voice " + std::to_string(source.GetMessageVoice(index))
            + " ctl " + std::to_string(source.GetController(index)) + " = " + std::to_string(source.GetValue(index))
            + " @ " + std::to_string(source.GetTicks(index));
    }

    std::map<const CMeasureChunk*, std::vector<std::unique_ptr<CMidiControlEvent>>> m_events;
};

} // namespace ov::test
