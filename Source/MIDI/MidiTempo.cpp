/*
 * Converts between microseconds per quarter note and whole beats per minute, and makes the model
 * drop its pointer to a dying tempo event.
 */
#include "MIDI/MidiTempo.h"

#include "MIDI/Midi.h"

namespace ov {

namespace {

constexpr int kMicrosecondsPerMinute = 60000000;

} // namespace

CMidiTempo::CMidiTempo(LONG id, int tempo, CMidi* model)
    : CMidiTrackEvent(id, kMeta), m_tempo(tempo), m_pModel(model)
{
}

CMidiTempo::~CMidiTempo()
{
    if (m_pModel != nullptr && m_pModel->GetTempoEvent() == this)
        m_pModel->ForgetTempoEvent();
}

int CMidiTempo::GetBeatsPerMinute() const
{
    // Integer division drops the fraction: 500000 gives 120, 700000 gives 85.
    return m_tempo > 0 ? kMicrosecondsPerMinute / m_tempo : 0;
}

int CMidiTempo::TempoOfQuarterBpm(int beatsPerMinute)
{
    return beatsPerMinute > 0 ? kMicrosecondsPerMinute / beatsPerMinute : CMidi::kDefaultTempo;
}

} // namespace ov
