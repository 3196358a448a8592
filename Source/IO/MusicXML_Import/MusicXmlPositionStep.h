#pragma once

// CMusicXmlPositionStep: how MusicXML time (divisions, counted from the
// measure's start) maps onto measure positions (fractions of 0x8000 of a
// measure). The step is 0x8000 / (divisions of a whole measure) in integer
// arithmetic. A measure of more divisions than 0x4000 (or of less than
// one) has no step of two units or more and takes the exact fraction
// instead, kept one unit inside the measure at either end, so that every
// event has a unit free before it for a tuplet's start or a grace note and
// one after it for a tuplet's end. A measure whose notes run past its time
// signature is measured by how far they reach, so that every one of them
// keeps a place of its own inside it instead of piling up at its end. All
// arithmetic is 64-bit over values the reader has bounded.

#include <QtCore/QtGlobal>

#include <algorithm>

namespace ov {

class CMusicXmlPositionStep {
public:
    static constexpr qint64 kMeasureUnits = 0x8000;
    // Before any time signature the step is 8 units per division.
    static constexpr qint64 kStepWithoutTime = 8;

    // Divisions per quarter and the time signature (beat type 0: none
    // read yet); every value at least 1 but the beat type. reach is the
    // running position the measure's content ends at (0: unknown); beyond
    // the measure's length it takes the length's place.
    void Set(qint64 divisions, qint64 beats, qint64 beatType, qint64 reach = 0);

    // d x step + offset, within 0 to 0x8000.
    int Scaled(qint64 d, qint64 offset) const;
    // Where an event at running position d lies: (d + 1) x step - 1, or
    // one unit after the exact fraction.
    int Event(qint64 d) const { return Scaled(d, m_eventOffset); }
    // Where the grace note `counter` (from 1) of a run before the event at
    // running position d lies, with `following` grace notes after it:
    // `counter` units after d x step, but always before the event's own
    // place, in reading order (where steps are short, on it at the most).
    int Grace(qint64 d, qint64 counter, qint64 following) const
    {
        return std::min(Scaled(d, counter), Scaled(d, m_eventOffset - 1 - following));
    }
    // Where a clef at running position d lies: d x step - step / 2.
    int Clef(qint64 d) const { return Scaled(d, -m_clefBack); }

private:
    // Takes the exact fraction: a measure of num / den divisions.
    void SetFraction(qint64 num, qint64 den);

    qint64 m_num = kStepWithoutTime;
    qint64 m_den = 1;
    qint64 m_eventOffset = kStepWithoutTime - 1;
    qint64 m_clefBack = kStepWithoutTime / 2;
};

} // namespace ov
