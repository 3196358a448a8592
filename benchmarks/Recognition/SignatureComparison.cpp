/*
 * Turns each score into a table of sign names by measure and staff, then walks the two tables side
 * by side and records where the names differ. MeasureSigns builds a table with the help of the
 * naming functions, and CompareSignatures calls it once per score and reads only the cells both
 * tables fill. Signs are compared as text, so the words written into a difference come from the
 * same functions that fill the tables. Rows may have different lengths, and a cell that no measure
 * filled stays marked as not present.
 */
#include "SignatureComparison.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <array>

namespace ov::test {

namespace {

// What one staff shows in one measure.
struct SMeasureSigns {
    // Stays false for a cell added only as padding, which keeps its empty strings from being
    // compared as signs.
    bool present = false;
    QString clef;
    QString key;
    // The sign as printed, used only to describe a difference; whether there is one is decided on
    // the meter below.
    QString time;
    // The measure's length and beat as the fraction gives them: a C and a
    // 4/4 are one meter, however the engraver prints it.
    QString meter;
};

QString ClefName(const CClefChunk* clef)
{
    // Indexed by the clef kind, so the order must follow the numbering of GetClefKind. Kind 0
    // gives the same name as a missing clef, and the two therefore compare as equal.
    static const std::array<const char*, CClefChunk::kKindCount + 1> names = {
        "none", "treble", "bass", "mezzo-soprano", "alto", "tenor", "treble 8va", "treble 8vb",
        "bass 8va", "bass 8vb", "percussion", "tablature"};
    if (clef == nullptr)
        return QStringLiteral("none");
    const int kind = clef->GetClefKind();
    // A kind outside the table is written with its number, so an unexpected value neither reads
    // past the array nor passes for a known clef.
    return kind >= 0 && kind <= CClefChunk::kKindCount ? QString::fromLatin1(names[std::size_t(kind)])
                                                       : QStringLiteral("kind %1").arg(kind);
}

// Positive counts are sharps and negative ones flats: 2 gives "2 sharps" and -3 gives "3 flats". A
// missing key signature and one of 0 both give "none", so they do not count as a difference.
QString KeyName(const CKeySignatureChunk* key)
{
    const int fifths = key != nullptr ? key->GetMidiKey() : 0;
    if (fifths == 0)
        return QStringLiteral("none");
    return fifths > 0 ? QStringLiteral("%1 sharps").arg(fifths) : QStringLiteral("%1 flats").arg(-fifths);
}

QString MeterOf(const CChunk* chunk)
{
    // The cast gives null both for a null chunk and for a chunk of another type, so either case
    // reads as "none".
    const auto* time = dynamic_cast<const CTimeSignatureChunk*>(chunk);
    if (time == nullptr)
        return QStringLiteral("none");
    int numerator = 0;
    int denominator = 0;
    time->GetFraction(numerator, denominator);
    return QStringLiteral("%1/%2").arg(numerator).arg(denominator);
}

QString TimeName(const CChunk* chunk)
{
    const auto* time = dynamic_cast<const CTimeSignatureChunk*>(chunk);
    if (time == nullptr)
        return QStringLiteral("none");
    // A denominator of 0 marks a sign printed as a letter: numerator 2 gives "cut C", any other
    // gives "C". The rest are written as numbers, such as "3/4".
    if (time->GetDenominator() == 0)
        return time->GetNumerator() == 2 ? QStringLiteral("cut C") : QStringLiteral("C");
    return QStringLiteral("%1/%2").arg(time->GetNumerator()).arg(time->GetDenominator());
}

// The signs of every measure (outer, in order) and staff (inner, the
// staves of all parts in order).
std::vector<std::vector<SMeasureSigns>> MeasureSigns(const CScore& score, int& staves)
{
    std::vector<std::vector<SMeasureSigns>> measures;
    staves = 0;
    for (int p = 0; p < score.GetPartCount(); ++p) {
        const CPart* part = score.GetPart(p);
        const CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
        if (grid == nullptr)
            continue;
        // The most staves any system of this part has; it becomes the part's share of the staff
        // numbering once its columns are done.
        int rows = 0;
        // Restarts at 0 for each part, so the parts lie over the same measures and differ only in
        // their staff offset. A null system does not advance it.
        std::size_t measure = 0;
        for (int column = 0; column < grid->GetSystemCount(); ++column) {
            const CSystem* system = grid->GetSystem(column);
            if (system == nullptr)
                continue;
            rows = std::max(rows, system->GetMeasureCount());
            // A value below 1 counts as one ordinary measure. A rest of 4 fills four entries with
            // the same signs, which keeps later measures level with a score that writes the four
            // out.
            const int repeats = std::max(1, system->GetMultiRest());
            for (int k = 0; k < repeats; ++k, ++measure) {
                if (measures.size() <= measure)
                    measures.resize(measure + 1);
                std::vector<SMeasureSigns>& signs = measures[measure];
                // Pads the entry for staves of earlier parts that had no measure here. It cannot
                // drop filled cells, since earlier parts wrote only below this offset.
                signs.resize(std::size_t(staves));
                for (int row = 0; row < system->GetMeasureCount(); ++row) {
                    const CMeasure* staffMeasure = system->GetMeasure(row);
                    if (staffMeasure == nullptr)
                        continue;
                    signs.resize(std::max(signs.size(), std::size_t(staves + row + 1)));
                    // The time signature belongs to the system, so all its staves get the same
                    // one, and a single misread meter counts once for each staff compared.
                    signs[std::size_t(staves + row)] = {true, ClefName(staffMeasure->GetStartClef()),
                                                        KeyName(staffMeasure->GetKeySignature()),
                                                        TimeName(system->GetTimeSignature()),
                                                        MeterOf(system->GetTimeSignature())};
                }
            }
        }
        // Moves on by the part's largest staff count, not the last system's, so the next part
        // starts at the same staff index in every measure. After parts of 2 and 1 staves, a third
        // starts at index 2 + 1 = 3.
        staves += rows;
    }
    return measures;
}

} // namespace

SSignatureComparison CompareSignatures(const CScore& file, const CScore& read)
{
    SSignatureComparison comparison;
    // The staff totals are filled in through the reference argument; the measure totals below are
    // the table sizes, so they follow the longest part.
    const std::vector<std::vector<SMeasureSigns>> fileSigns = MeasureSigns(file, comparison.fileStaves);
    const std::vector<std::vector<SMeasureSigns>> readSigns = MeasureSigns(read, comparison.readStaves);
    comparison.fileMeasures = static_cast<int>(fileSigns.size());
    comparison.readMeasures = static_cast<int>(readSigns.size());
    const std::size_t measures = std::min(fileSigns.size(), readSigns.size());
    for (std::size_t m = 0; m < measures; ++m) {
        // Taken anew for each measure, because rows of one table can differ in length.
        const std::size_t staves = std::min(fileSigns[m].size(), readSigns[m].size());
        for (std::size_t s = 0; s < staves; ++s) {
            const SMeasureSigns& want = fileSigns[m][s];
            const SMeasureSigns& got = readSigns[m][s];
            if (!want.present || !got.present)
                continue;
            // Counts pairs of cells, not signs: one pair can add up to three differences, one each
            // for clef, key and time.
            ++comparison.compared;
            const int measure = static_cast<int>(m) + 1;
            const int staff = static_cast<int>(s) + 1;
            if (want.clef != got.clef) {
                ++comparison.clefs;
                comparison.differences.push_back({measure, staff, QStringLiteral("clef"), want.clef, got.clef});
            }
            if (want.key != got.key) {
                ++comparison.keys;
                comparison.differences.push_back({measure, staff, QStringLiteral("key"), want.key, got.key});
            }
            // Decides on the meter but reports the printed signs, so a "C" against a "3/4" is
            // listed in those words while a "C" against a "4/4" is not listed at all.
            if (want.meter != got.meter) {
                ++comparison.times;
                comparison.differences.push_back({measure, staff, QStringLiteral("time"), want.time, got.time});
            }
        }
    }
    return comparison;
}

} // namespace ov::test
