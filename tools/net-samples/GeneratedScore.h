#pragma once

// A score written as MusicXML from a seed, for the training pages the
// program draws: one part on one staff (now and then a second staff in the
// bass clef), a clef, key and time signature of the seed, and measures
// filled with notes and rests of every value from the breve to the 128th,
// dotted or not, chords of two or three notes, accidentals, ties to the
// next note and staccato marks; with repeats, now and then a measure opens
// or closes with a repeat barline. The same seed writes the same bytes.

#include <QByteArray>

namespace ov::samples {

class CSampleRandom;

QByteArray GenerateScoreXml(CSampleRandom& random, bool repeats = false);

} // namespace ov::samples
