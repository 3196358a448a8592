#pragma once

// CMidiRandomStyle: the random variation style. Every note of the track's
// score measures (tied pieces following their first) is moved by up to the
// time spread in ticks and its velocity changed by up to the velocity
// spread in percent of 127, both drawn anew at every rebuild; small moves
// are likelier than large ones (the draw is squared). The style owns its
// generator, seeded once, so that a seed given for tests repeats the
// variation. GUI thread.

#include "MIDI/MidiStyle.h"

#include <QRandomGenerator>

namespace ov {

class CMidiNote;

class CMidiRandomStyle : public CMidiStyle {
public:
    // Seeded from the clock.
    CMidiRandomStyle(LONG timeSpread, LONG velocitySpread);
    CMidiRandomStyle(LONG timeSpread, LONG velocitySpread, quint32 seed);

    LONG GetTimeSpread() const { return m_timeSpread; }
    LONG GetVelocitySpread() const { return m_velocitySpread; }
    void SetSpreads(LONG timeSpread, LONG velocitySpread);

    void ApplyBefore(CMidiMeasure& measure) override;
    // A tied note's later pieces follow where its first was moved: a
    // measure that begins with a piece tied from the measure before plays
    // again with that measure, one that ends with a note tied on with the
    // next.
    void MeasureChanged(CMidiMeasure& measure) override;

    // The largest draw.
    static constexpr int kMaxDraw = 32767;

private:
    // One draw mapped into -1 <= x < 1.
    double Draw();
    // The note's onset and velocity varied inside the measure's system.
    void Vary(CMidiMeasure& measure, CMidiNote& note);

    LONG m_timeSpread;
    LONG m_velocitySpread;
    QRandomGenerator m_generator;
};

} // namespace ov
