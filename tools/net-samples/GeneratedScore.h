#pragma once

// A score written as MusicXML from a seed, for the training pages the
// program draws: one part on one staff (now and then a second staff in the
// bass clef), a clef, key and time signature of the seed, and measures
// filled with notes and rests of every value from the breve to the 128th,
// dotted or not, chords of two or three notes, accidentals, ties to the
// next note and staccato marks. The program chooses the stems' directions
// unless the score writes them. The same seed writes the same bytes, and
// the extras change nothing else.

#include <QByteArray>

namespace ov::samples {

class CSampleRandom;

// What a generated score shows besides its notes and rests.
struct ScoreExtras {
    // Now and then a measure opens or closes with a repeat barline.
    bool repeats = false;
    // Every chord's stem direction written as engravers choose it: down
    // when its note furthest from the middle line lies on or above it, up
    // otherwise.
    bool stems = false;
};

QByteArray GenerateScoreXml(CSampleRandom& random, const ScoreExtras& extras = {});

} // namespace ov::samples
