#pragma once

// CMidiControlEvent: a controller event of the MIDI model made from one
// message of a chunk that hands controller messages to the model (a pedal
// mark or step, their proxies, a controller chunk; IControlChange). It
// knows its source chunk and the message index; the source keeps the list
// of its events, and either side going clears the other's link. The MIDI
// model owns the event. GUI thread.

#include "Score/MidiSyncObject.h"

namespace ov {

class IControlChange;

class CMidiControlEvent : public CMidiSyncObject {
public:
    CMidiControlEvent() = default;
    // Leaves its source's list.
    ~CMidiControlEvent() override;

    IControlChange* GetSource() const { return m_pSource; }
    // The message of the source the event plays; -1 without source.
    int GetIndex() const { return m_index; }
    // Set by the source when it takes or drops the event.
    void SetSource(IControlChange* source, int index);

private:
    IControlChange* m_pSource = nullptr;
    int m_index = -1;
};

} // namespace ov
