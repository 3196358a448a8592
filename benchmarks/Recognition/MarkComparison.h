#pragma once

// The marks of a recognised score that change what is played or stand for
// printed text, counted against the file it was printed from: first and
// second endings, repeat barlines (each direction of each barline), jumps
// (D.C., D.S., Fine, To Coda, segno and coda signs), multi-measure rests and
// text words of one character. The program's MusicXML reader keeps no
// jumps, so the file is counted as its elements stand (each
// measure's marks once, however many parts repeat them; a fingering is a
// word of one character, as the recogniser reads it). A multi-measure rest
// is judged measure by measure: a measure it stands for is wrong where the
// file's measure of that number holds a note in some part, or the file has
// no such measure (an engraver prints a run of resting measures as one
// multi-measure rest, so the file's own rest elements do not count them).

#include <QtCore/QString>

namespace ov {

class CScore;

namespace test {

struct SMarkCounts {
    int endings = 0;
    int repeats = 0;
    int jumps = 0;
    int words = 0;
    // Multi-measure rests and the measures they stand for.
    int multiRests = 0;
    int multiRestMeasures = 0;
};

struct SMarkComparison {
    SMarkCounts file;
    SMarkCounts read;
    // Measures of the recognised multi-measure rests where the file's
    // measure holds a note or is missing.
    int multiRestMeasuresWrong = 0;
    // False, with the reason, when the file could not be counted.
    bool fileCounted = false;
    QString error;

    int Invented(int SMarkCounts::*kind) const { return read.*kind > file.*kind ? read.*kind - file.*kind : 0; }
    int Lost(int SMarkCounts::*kind) const { return file.*kind > read.*kind ? file.*kind - read.*kind : 0; }
};

SMarkComparison CompareMarks(const QString& musicXmlFile, const CScore& read);

} // namespace test
} // namespace ov
