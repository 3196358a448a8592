#pragma once

// CMidiNewEvent: an event the model's factory made for an operation
// (IMidiEditModel::CreateMidiEvent), held as the operations' event object
// until a measure takes it (IMidiEditModel::AddEvent). It owns the event
// until then. GUI thread.

#include "MIDI/Events/MidiTrackEvent.h"
#include "Score/Operations/Midi/MidiPath.h"

#include <memory>

namespace ov {

class CMidiNewEvent final : public IMidiEventObject {
public:
    explicit CMidiNewEvent(std::unique_ptr<CMidiTrackEvent> event) : m_pEvent(std::move(event)) {}

    // None once released.
    CMidiTrackEvent* GetEvent() const { return m_pEvent.get(); }
    std::unique_ptr<CMidiTrackEvent> Release() { return std::move(m_pEvent); }

    DWORD GetPathId() const override { return m_pEvent != nullptr ? m_pEvent->GetPathId() : 0; }
    IMidiPathObject* GetPathPart() const override { return nullptr; }
    IMidiPathObject* GetPathTrack() const override { return nullptr; }
    IMidiPathObject* GetPathSystem() const override { return nullptr; }

private:
    std::unique_ptr<CMidiTrackEvent> m_pEvent;
};

} // namespace ov
