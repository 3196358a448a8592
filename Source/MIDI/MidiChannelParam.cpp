/*
 * Edits a channel event's channel or voice, with the upper limit and the mode both fixed at
 * construction by whether the track has a staff.
 */
#include "MIDI/MidiChannelParam.h"

#include "MIDI/MidiTrack.h"
#include "MIDI/MidiTrackEvent.h"

namespace ov {

namespace {

constexpr int kLastChannel = 15;
constexpr int kLastVoice = 3;

bool OnStaffTrack(const CMidiTrackEvent* event)
{
    const CMidiTrack* track = event != nullptr ? event->GetTrack() : nullptr;
    return track != nullptr && track->GetStaff() != nullptr;
}

} // namespace

CMidiChannelParam::CMidiChannelParam(int value, CMidiTrackEvent* event, int column, const CString& title)
    : CMidiNumericBoundParam(value, 0, OnStaffTrack(event) ? kLastVoice : kLastChannel, event, column, title),
      m_bVoiceMode(OnStaffTrack(event))
{
}

// Without a channel event to ask, the parameter returns to its saved value.
void CMidiChannelParam::Refresh()
{
    const CMidiTrackEvent* event = GetEvent();
    Reset(event != nullptr && event->IsChannelEvent() ? event->GetChannelOrVoice() : GetSavedValue());
}

} // namespace ov
