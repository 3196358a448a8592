// Reads arbitrary bytes as the training tools' files: a sample set
// (CSampleSet::FromBytes), a recipe table, a golden file, a report (set
// against the recipes read) and a trainer's checkpoint. A set that reads
// must write back the same bytes.

#include "net-samples/SampleRecipe.h"
#include "net-samples/SampleSet.h"
#include "net-trainer/NetReport.h"
#include "net-trainer/NetTrainer.h"
#include "net-trainer/ReportStatus.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    ov::samples::CSampleSet set;
    if (set.FromBytes(bytes) && set.ToBytes() != bytes)
        std::abort();
    const QString text = QString::fromUtf8(bytes);
    std::vector<ov::samples::SampleRecipe> recipes;
    ov::samples::ParseRecipes(text, recipes);
    const ov::trainer::ReportRecord report = ov::trainer::ParseReportRecord(text);
    for (const ov::samples::SampleRecipe& recipe : recipes)
        ov::trainer::ReportChanges(recipe, report, 1, 1, report.fonts);
    QString name;
    std::vector<ov::trainer::GoldenCase> cases;
    ov::trainer::ParseGolden(text, name, cases);
    // One small network for every input: a checkpoint that reads replaces
    // its values, which the next input may replace again.
    static ov::trainer::CNetTrainer trainer("fuzz", { 191, 171 }, ov::trainer::TrainerOptions());
    trainer.ReadCheckpoint(bytes);
    return 0;
}
