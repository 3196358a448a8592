// CMidiPlayer: scrub mode, where the position follows the pointer in a MIDI
// view: the events between the last and the new position are put, forward
// or backward, each with its undoing message for the way back. Scrub
// entries carry no records, so scrubbing moves no highlight. Times are
// model ticks (the walk follows no play order).

#include "MIDI/Playback/MidiPlayer.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Playback/MidiFlatIterator.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiTransport.h"
#include "MIDI/Timer/Timer16Facade.h"

#include <algorithm>

namespace ov {

void CMidiPlayer::ScrubTo(LONG tick)
{
    tick = std::max<LONG>(tick, 0);
    if (m_transport.GetModel() == nullptr || m_pIterator == nullptr) {
        m_scrubPosition = tick;
        return;
    }
    const LONG position = m_scrubPosition;
    const bool forward = tick >= position;
    if (tick != position && forward != m_pIterator->IsForward()) {
        ClearCircularBuffer(m_buffer);
        if (CMidiPlayback* playback = CMidiPlayback::GetExisting())
            playback->GoToTime(position);
        CBufSetDir(m_buffer, forward ? 1 : -1);
        m_pIterator->ChangeDirection(forward);
        m_resumeIndex = 0;
    }
    m_scrubLow = std::min(tick, position);
    m_scrubHigh = std::max(tick, position);
    m_scrubPosition = tick;
    ScrubFill();
}

bool CMidiPlayer::ScrubFill()
{
    if (m_transport.GetModel() == nullptr || m_pIterator == nullptr || (m_pIterator->IsAtEnd() && m_resumeIndex == 0))
        return false;
    if (IsFull())
        return true;
    bool put = false;
    bool resume = m_resumeIndex > 0 && m_pIterator->IsValid();
    for (;;) {
        if (!resume && !m_pIterator->Next())
            return put;
        const int first = resume ? m_resumeIndex : 1;
        resume = false;
        m_resumeIndex = 0;
        CMidiTrackEvent* event = m_pIterator->GetPosition().event;
        if (event == nullptr)
            continue;
        const LONG time = m_pIterator->GetCurrentTime();
        if (time < m_scrubLow || time > m_scrubHigh) {
            // Beyond the window in the way of travel: it waits for the
            // window to reach it.
            if (m_pIterator->IsForward() ? time > m_scrubHigh : time < m_scrubLow) {
                m_resumeIndex = 1;
                return put;
            }
            continue;
        }
        const auto* note = dynamic_cast<const CMidiNote*>(event);
        if (event->GetStatus() == CMidiTrackEvent::kMeta || !event->CanEdit(false)
            || (note != nullptr && note->GetPrevTie() != nullptr))
            continue;
        for (int index = first; index <= event->GetMessageCount(); ++index) {
            if (IsFull()) {
                m_resumeIndex = index;
                return true;
            }
            Put(time, event->GetMessage(index), event->GetMessage(-index), nullptr, false);
            put = true;
        }
    }
}

} // namespace ov
