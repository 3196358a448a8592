/*
 * Turns a report's text into a record of what made a network, then compares that record with
 * today's recipe, trainer seed, generator version and fonts. ParseReportRecord picks out lines by
 * their prefix, or by a pattern for the seed, and leaves defaults for whatever it doesn't find.
 * ReportChanges takes the record and gathers one readable entry per difference, handing the fonts
 * to FontChanges. An empty list therefore means that nothing compared here differs.
 */
#include "net-trainer/ReportStatus.h"

#include "net-samples/FontRecord.h"
#include "net-samples/SampleRecipe.h"
#include "net-trainer/NetReport.h"

#include <QRegularExpression>

namespace ov::trainer {

namespace {

// The character after "recipe" keeps the prefixes apart: a line starting "recipe-extra " doesn't
// start with "recipe " and its space, so neither test catches the other's lines.
const QString kRecipePrefix = QStringLiteral("recipe ");
const QString kExtraPrefix = QStringLiteral("recipe-extra ");

// The kind of a further recipe line: "look-alike", "goals" or "training".
QString Kind(const QString& line)
{
    return line.section(' ', 0, 0);
}

// Gives the first line of the kind, or an empty string, which ReportChanges reads as the line
// being absent.
QString LineOfKind(const QStringList& lines, const QString& kind)
{
    for (const QString& line : lines)
        if (Kind(line) == kind)
            return line;
    return QString();
}

QString LineOfFile(const QStringList& lines, const QString& file)
{
    for (const QString& line : lines)
        if (samples::FontRecordFile(line) == file)
            return line;
    return QString();
}

// Package and version of a font line, as a change names them.
QString Source(const QString& line)
{
    return line.section(' ', 0, 1);
}

// A report that records no fonts (the reports of start blobs committed
// before reports recorded them) is judged without them.
QStringList FontChanges(const QStringList& then, const QStringList& now)
{
    QStringList changes;
    if (then.isEmpty())
        return changes;
    // The file identifies a font across both lists. Its line is then compared from coarse to fine:
    // no line now, another package or version, and last any other difference in the line, so a
    // font gets at most one entry per recorded line.
    for (const QString& line : then) {
        const QString file = samples::FontRecordFile(line);
        const QString current = LineOfFile(now, file);
        if (current.isEmpty())
            changes << QString("font %1 (%2) missing now").arg(file, Source(line));
        else if (Source(current) != Source(line))
            changes << QString("font %1: %2 in the report, now %3").arg(file, Source(line), Source(current));
        else if (current != line)
            changes << QString("font %1 (%2): another file now").arg(file, Source(line));
    }
    // The first loop sees only recorded fonts, so fonts that are new now need this pass the other
    // way.
    for (const QString& line : now)
        if (LineOfFile(then, samples::FontRecordFile(line)).isEmpty())
            changes << QString("font %1 (%2) added").arg(samples::FontRecordFile(line), Source(line));
    return changes;
}

} // namespace

ReportRecord ParseReportRecord(const QString& reportText)
{
    ReportRecord record;
    static const QRegularExpression trainer(QStringLiteral("^seeds: .*, trainer (\\d+)$"));
    const QString generatorPrefix = QString::fromLatin1(kGeneratorLinePrefix);
    const QString fontPrefix = QString::fromLatin1(kFontLinePrefix);
    for (const QString& line : reportText.split('\n')) {
        if (line.startsWith(fontPrefix)) {
            record.fonts << line.mid(fontPrefix.size());
        } else if (line.startsWith(kExtraPrefix)) {
            record.recipeExtras << line.mid(kExtraPrefix.size());
        } else if (line.startsWith(kRecipePrefix) && record.recipeRow.isEmpty()) {
            // Only the first non-empty recipe row counts; later ones can't replace it.
            record.recipeRow = line.mid(kRecipePrefix.size());
        } else if (line.startsWith(generatorPrefix)) {
            bool ok = false;
            const int version = line.mid(generatorPrefix.size()).toInt(&ok);
            // Text that is no number, or a version of 0 or less, is stored as 0, which
            // ReportChanges words as no version recorded.
            record.generatorVersion = ok && version > 0 ? version : 0;
        } else if (const QRegularExpressionMatch match = trainer.match(line); match.hasMatch()) {
            // The pattern takes the digits that end the line, so "seeds: 5, trainer 7" gives 7.
            // Digits too large for the type leave hasTrainerSeed false, as if no seed were
            // recorded.
            record.trainerSeed = match.captured(1).toUInt(&record.hasTrainerSeed);
        }
    }
    return record;
}

QStringList ReportChanges(const samples::SampleRecipe& recipe, const ReportRecord& report, std::uint32_t trainerSeed,
                          int generatorVersion, const QStringList& fonts)
{
    QStringList changes;
    if (report.recipeRow != recipe.row)
        changes << (report.recipeRow.isEmpty() ? QStringLiteral("no recipe row in the report") : QStringLiteral("recipe row"));
    for (const QString& kind : {QStringLiteral("look-alike"), QStringLiteral("goals"), QStringLiteral("training")}) {
        const QString now = LineOfKind(recipe.extraLines, kind);
        const QString then = LineOfKind(report.recipeExtras, kind);
        if (now == then)
            continue;
        // The two lines differ here, so at most one is empty: that one tells added from dropped,
        // and with neither empty the line was changed.
        changes << (then.isEmpty() ? kind + " line added" : now.isEmpty() ? kind + " line dropped" : kind + " line");
    }
    if (!report.hasTrainerSeed)
        changes << QString("trainer seed: none in the report, now %1").arg(trainerSeed);
    else if (report.trainerSeed != trainerSeed)
        changes << QString("trainer seed %1 in the report, now %2").arg(report.trainerSeed).arg(trainerSeed);
    if (report.generatorVersion != generatorVersion)
        changes << (report.generatorVersion == 0
                        ? QString("generator version: none in the report, now %1").arg(generatorVersion)
                        : QString("generator version %1 in the report, now %2").arg(report.generatorVersion).arg(generatorVersion));
    changes << FontChanges(report.fonts, fonts);
    return changes;
}

} // namespace ov::trainer
