#pragma once

// Whether a committed network was made by today's tools from its recipe as
// it stands: its report must name the recipe's row and its look-alike,
// goals and training lines as they are written now, the trainer's seed and
// the version of the sample generator that made its samples, and the font
// files the samples were drawn from (package, version and file hash). A
// report that
// differs in any of them is out of date, and what differs is named, so
// that the training script trains it again and says why. Any thread.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace ov::samples {
struct SampleRecipe;
} // namespace ov::samples

namespace ov::trainer {

// What a report records of what made it; each part missing from the report
// stays empty (the generator version 0, the trainer seed unset).
struct ReportRecord {
    QString recipeRow;
    QStringList recipeExtras;
    int generatorVersion = 0;
    bool hasTrainerSeed = false;
    std::uint32_t trainerSeed = 0;
    QStringList fonts; // the font lines, without their prefix
};

ReportRecord ParseReportRecord(const QString& reportText);

// What changed since the report was made, one entry per change (empty when
// the network is up to date): the recipe row, each further line of the
// recipe added, changed or dropped, the trainer's seed, the generator
// version, and each font file that is missing, differs or was added now
// (`fonts`: the FontRecordLines of the fonts the recipe draws from now; a
// report recording no fonts is judged without them).
QStringList ReportChanges(const samples::SampleRecipe& recipe, const ReportRecord& report, std::uint32_t trainerSeed,
                          int generatorVersion, const QStringList& fonts);

} // namespace ov::trainer
