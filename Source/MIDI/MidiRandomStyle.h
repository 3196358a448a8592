#pragma once

// CMidiRandomStyle: the random performance style (kind 21): the onsets and
// velocities of the tracks that hold it vary at random within two spreads,
// the largest move of an onset and the largest change of a velocity (in
// percent). GUI thread.

#include "MIDI/MidiStyle.h"

namespace ov {

class CMidiRandomStyle : public CMidiStyle {
public:
    static constexpr int kKind = 21;

    CMidiRandomStyle(int timeSpread, int velocitySpread)
        : CMidiStyle(kKind), m_timeSpread(timeSpread), m_velocitySpread(velocitySpread)
    {
    }

    int GetTimeSpread() const { return m_timeSpread; }
    int GetVelocitySpread() const { return m_velocitySpread; }
    void SetSpreads(int timeSpread, int velocitySpread)
    {
        m_timeSpread = timeSpread;
        m_velocitySpread = velocitySpread;
    }

    void MeasureChanged(CMidiMeasure& measure) override;

private:
    int m_timeSpread;
    int m_velocitySpread;
};

} // namespace ov
