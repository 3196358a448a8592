#include "net-trainer/ReportStatus.h"

#include "net-samples/SampleRecipe.h"
#include "net-trainer/NetReport.h"

#include <QRegularExpression>

namespace ov::trainer {

namespace {

const QString kRecipePrefix = QStringLiteral("recipe ");
const QString kExtraPrefix = QStringLiteral("recipe-extra ");

// The kind of a further recipe line: "look-alike", "goals" or "training".
QString Kind(const QString& line)
{
    return line.section(' ', 0, 0);
}

QString LineOfKind(const QStringList& lines, const QString& kind)
{
    for (const QString& line : lines)
        if (Kind(line) == kind)
            return line;
    return QString();
}

} // namespace

ReportRecord ParseReportRecord(const QString& reportText)
{
    ReportRecord record;
    static const QRegularExpression trainer(QStringLiteral("^seeds: .*, trainer (\\d+)$"));
    const QString generatorPrefix = QString::fromLatin1(kGeneratorLinePrefix);
    for (const QString& line : reportText.split('\n')) {
        if (line.startsWith(kExtraPrefix)) {
            record.recipeExtras << line.mid(kExtraPrefix.size());
        } else if (line.startsWith(kRecipePrefix) && record.recipeRow.isEmpty()) {
            record.recipeRow = line.mid(kRecipePrefix.size());
        } else if (line.startsWith(generatorPrefix)) {
            bool ok = false;
            const int version = line.mid(generatorPrefix.size()).toInt(&ok);
            record.generatorVersion = ok && version > 0 ? version : 0;
        } else if (const QRegularExpressionMatch match = trainer.match(line); match.hasMatch()) {
            record.trainerSeed = match.captured(1).toUInt(&record.hasTrainerSeed);
        }
    }
    return record;
}

QStringList ReportChanges(const samples::SampleRecipe& recipe, const ReportRecord& report, std::uint32_t trainerSeed,
                          int generatorVersion)
{
    QStringList changes;
    if (report.recipeRow != recipe.row)
        changes << (report.recipeRow.isEmpty() ? QStringLiteral("no recipe row in the report") : QStringLiteral("recipe row"));
    for (const QString& kind : {QStringLiteral("look-alike"), QStringLiteral("goals"), QStringLiteral("training")}) {
        const QString now = LineOfKind(recipe.extraLines, kind);
        const QString then = LineOfKind(report.recipeExtras, kind);
        if (now == then)
            continue;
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
    return changes;
}

} // namespace ov::trainer
