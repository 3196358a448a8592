#pragma once

// CMusicXmlPositionStep: how MusicXML time (divisions, counted from the
// measure's start) maps onto measure positions (fractions of 0x8000 of a
// measure). The step is 0x8000 / (divisions of a whole measure) in integer
// arithmetic; a measure of more divisions than 0x8000 (or of less than
// one) has no whole step and takes the exact fraction instead. A measure
// whose notes run past its time signature is measured by how far they
// reach, so that every one of them keeps a place of its own inside it
// instead of piling up at its end. All arithmetic is 64-bit over values the
// reader has bounded.

#include <QtCore/QtGlobal>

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
    // Where an event at running position d lies: (d + 1) x step - 1.
    int Event(qint64 d) const { return Scaled(d + 1, -1); }
    // Where a clef at running position d lies: d x step - step / 2.
    int Clef(qint64 d) const { return Scaled(d, -(m_num / m_den) / 2); }

private:
    qint64 m_num = kStepWithoutTime;
    qint64 m_den = 1;
};

} // namespace ov
