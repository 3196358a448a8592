#pragma once

// CMidiChannelParam: the channel column of a channel event, 0-15, or the
// score voice 0-3 when the event's track is linked to a staff (voice mode).
// GUI thread.

#include "MIDI/Params/MidiNumericBoundParam.h"

namespace ov {

class CMidiChannelParam : public CMidiNumericBoundParam {
public:
    CMidiChannelParam(int value, CMidiTrackEvent* event, int column, const CString& title);

    bool IsVoiceMode() const { return m_bVoiceMode; }
    // The event's channel or voice.
    void Refresh() override;
    // A list of the channels (or voices) counted from 1, each in its note
    // colour (settings 1284 + channel, or 1554 + voice in voice mode).
    std::unique_ptr<CWnd> CreateEditor(const CRect& rect, CWnd* parent, UINT id) override;

private:
    bool m_bVoiceMode;
};

} // namespace ov
