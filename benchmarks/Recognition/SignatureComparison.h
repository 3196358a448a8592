#pragma once

// The clefs, keys and time signatures of a recognised score judged against
// the score read from the file it was printed from, measure by measure (the
// measure columns of each in order, a multi-measure rest counting as the
// measures it stands for) and staff by staff (the staves of all parts in
// order): where a staff's clef at the measure's start, the key signature
// in force or the measure's meter differ (a C and a 4/4, a cut C and a
// 2/2 are one meter: an engraver prints either for the file's fraction).
// Measures or staves one score has and the other lacks are counted, not
// compared.

#include <QtCore/QString>

#include <vector>

namespace ov {

class CScore;

namespace test {

struct SSignatureDifference {
    // From 1.
    int measure = 0;
    int staff = 0;
    // "clef", "key" or "time".
    QString sign;
    QString file;
    QString read;
};

struct SSignatureComparison {
    int fileMeasures = 0;
    int readMeasures = 0;
    int fileStaves = 0;
    int readStaves = 0;
    // The measure and staff pairs both scores have.
    int compared = 0;
    int clefs = 0;
    int keys = 0;
    int times = 0;
    std::vector<SSignatureDifference> differences;
};

SSignatureComparison CompareSignatures(const CScore& file, const CScore& read);

} // namespace test
} // namespace ov
