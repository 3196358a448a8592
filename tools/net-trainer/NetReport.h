#pragma once

// The files a trained network leaves beside its blob: the blob itself
// (<name>.bin, little-endian float32 values), the report (<name>.txt:
// accuracy per class on the clean and degraded held-out sets, the confusion
// table, the shares above the callers' margins, recipe, seeds, the sample
// generator's version and training time) and the golden file (<name>.golden: held-out inputs with the
// trainer's outputs, which the tests hold the program's network to).

#include "net-samples/GeneratorVersion.h"
#include "net-trainer/NetTrainer.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace ov::samples {
class CSampleSet;
struct SampleRecipe;
} // namespace ov::samples

namespace ov::trainer {

// The report's line of the generator version its samples were made by.
inline constexpr char kGeneratorLinePrefix[] = "samples made by generator version ";
// The report's lines of the font files the samples were drawn from.
inline constexpr char kFontLinePrefix[] = "font ";

// Inputs a golden file holds.
constexpr int kGoldenInputs = 16;

struct GoldenCase {
    std::array<std::uint8_t, 29 * 29> input{};
    std::vector<float> outputs;
};

// What a report states besides the evaluation.
struct ReportFacts {
    QString recipeRow;
    QStringList recipeExtras; // the recipe's look-alike and goals lines
    std::uint32_t trainSeed = 0;
    std::uint32_t heldOutSeed = 0;
    std::uint32_t trainerSeed = 0;
    int generatorVersion = samples::kGeneratorVersion; // of the generator that made the samples
    QStringList fonts; // FontRecordLines of the fonts the samples were drawn from
    int trainSamples = 0;
    int epochs = 0;
    QString initFrom; // SHA-1 of the blob training started from; empty for seeded values
    double learningRate = 0; // of the first epoch; 0 when not told
    int keptEpoch = 0; // the epoch whose values were kept; 0 when not told
    bool keptLast = false; // the last epoch's, by the recipe, not the best one's
    int validationSamples = 0; // of the set that chose it
    std::uint32_t validationSeed = 0;
    double seconds = 0;
    int threads = 0;
    QString unmetGoals; // the goals the network missed, empty when it met them
};

bool WriteBlobFile(const QString& path, const std::vector<float>& values, QString* error = nullptr);
// Reads a blob file of float32 values; false for a missing file or one whose
// length is no whole number of values.
bool ReadBlobFile(const QString& path, std::vector<float>& values, QString* error = nullptr);

QString ReportText(const QString& name, const std::vector<int>& codes, const NetEvaluation& evaluation, const ReportFacts& facts);

// The golden cases of a held-out set: kGoldenInputs samples spread over it,
// with the network's outputs.
std::vector<GoldenCase> MakeGoldenCases(CTrainingNet& net, const samples::CSampleSet& heldOut);
QString GoldenText(const QString& name, const std::vector<GoldenCase>& cases);
// Parses a golden file; false for a malformed one.
bool ParseGolden(const QString& text, QString& name, std::vector<GoldenCase>& cases);

bool WriteTextFile(const QString& path, const QString& text, QString* error = nullptr);

} // namespace ov::trainer
