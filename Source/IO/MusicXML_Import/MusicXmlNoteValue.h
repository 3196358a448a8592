#pragma once

// Written note values and how they measure against MusicXML durations: the
// value (duration code and dots) and, where no value alone is exact, the
// tuplet ratio that makes a duration exact; and the ratio of a tuplet whose
// actual and normal notes are counted in different values.

#include <QtCore/QtGlobal>

#include <vector>

namespace ov {

// A written value: duration code (1 breve .. 9 128th) and dots, played in
// the ratio actual : normal (1 : 1 when no tuplet is needed).
struct TXmlNoteValue {
    int code = 4;
    int dots = 0;
    qint64 actual = 1;
    qint64 normal = 1;
};

// Length of a value in 256ths of a quarter: exact for every code with up
// to three dots (a triple-dotted 128th is 15 of them).
qint64 NoteValueUnits(int code, int dots);

// The value of a duration in divisions at divisions per quarter (both at
// least 1), scaled by scale (the ratio a time-modification gives the
// note): first the value the standard table gives when it is exact, then
// any code with up to three dots that is exact, then the shortest plain
// value not shorter than the duration in a tuplet of at most 32
// notes; when none fits, the table's value, which is not exact.
TXmlNoteValue ExactNoteValue(qint64 duration, qint64 divisions, qint64 scaleActual = 1, qint64 scaleNormal = 1);

// The rests that write a duration (scaled as above): one rest when one
// value is exact; else rests of ever shorter values one after the other
// (at most eight) when they add up exactly; else one rest in the
// tuplet that makes it exact; none for a duration of 0. When longest (in
// divisions) is above 0, no breve, whole or half rest of the run lasts
// longer: the score counts a long rest at most one measure of its time
// signature, so a measure its notes stretch past the signature is written
// in rests that fit.
std::vector<TXmlNoteValue> RestValues(qint64 duration, qint64 divisions, qint64 scaleActual = 1,
                                      qint64 scaleNormal = 1, qint64 longest = 0);

// Whether the value played in its ratio lasts exactly the duration.
bool IsExactNoteValue(const TXmlNoteValue& value, qint64 duration, qint64 divisions);

// A tuplet of `actual` notes of the actual type in the time of `normal`
// notes of the normal type (codes 0 when absent, dots of each), as a ratio
// counted in one value: 5 sixteenths in the time of 2 eighths is 5 : 4.
// Without both types the numbers stay as they are.
void TupletRatioInOneValue(qint64& actual, qint64& normal, int actualCode, int actualDots, int normalCode,
                           int normalDots);

} // namespace ov
