#pragma once

// CMidiChannelParam: the channel column of a channel event, 0-15, or the
// score voice 0-3 when the event's track is linked to a staff (voice mode).
// GUI thread.

#include "MIDI/MidiNumericBoundParam.h"

namespace ov {

class CMidiChannelParam : public CMidiNumericBoundParam {
public:
    CMidiChannelParam(int value, CMidiTrackEvent* event, int column, const CString& title);

    bool IsVoiceMode() const { return m_bVoiceMode; }
    // The event's channel or voice.
    void Refresh() override;

private:
    bool m_bVoiceMode;
};

} // namespace ov
