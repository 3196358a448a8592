/*
 * Turns the results of a training run into files and reads two of them back. MakeGoldenCases runs
 * the network on samples spread over the held-out set, GoldenText and ReportText only build
 * strings, and WriteTextFile and WriteBlobFile store the results. Both writers build the whole
 * content in memory and put it in place with one commit, so a failed write leaves an earlier file
 * as it was. ParseGolden and ReadBlobFile mirror the layouts written here, so each pair must
 * change together. File failures come back as false, with a message when the caller passed a place
 * for it.
 */
#include "net-trainer/NetReport.h"

#include "net-samples/SampleSet.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace ov::trainer {

namespace {

// The constant false lets a caller store the message and leave in one return statement; a null
// `error` drops the message.
bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The dash keeps a class without samples apart from one that got none right: 3 of 8 gives "37.50",
// 0 of 8 gives "0.00", 0 of 0 gives "-".
QString Percent(int right, int total)
{
    return total == 0 ? QStringLiteral("-") : QString::number(100.0 * right / total, 'f', 2);
}

} // namespace

bool WriteBlobFile(const QString& path, const std::vector<float>& values, QString* error)
{
    QByteArray bytes(static_cast<int>(values.size() * sizeof(float)), '\0');
    // The byte order is fixed here and in ReadBlobFile, so a blob reads the same on a host of
    // either order. Three values fill 12 bytes, the second starting at byte 4.
    for (std::size_t i = 0; i < values.size(); ++i)
        qToLittleEndian(values[i], bytes.data() + i * sizeof(float));
    QSaveFile file(path);
    // The conditions run in order, so commit is reached only when all bytes were taken. Leaving
    // before commit discards the temporary file and keeps the old blob.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Fail(error, "cannot write " + path + ": " + file.errorString());
    return true;
}

// Fills `values` only after the checks, so a failed read leaves the caller's vector as it was. An
// empty file succeeds with no values, and the count is not held against any network here, so the
// caller has to check it.
bool ReadBlobFile(const QString& path, std::vector<float>& values, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, "cannot read " + path + ": " + file.errorString());
    const QByteArray bytes = file.readAll();
    // A file of 10 bytes leaves a remainder of 2 and is refused, rather than losing its tail in
    // the division below.
    if (bytes.size() % static_cast<int>(sizeof(float)) != 0)
        return Fail(error, path + " is no whole number of float32 values");
    values.resize(static_cast<std::size_t>(bytes.size()) / sizeof(float));
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = qFromLittleEndian<float>(bytes.constData() + i * sizeof(float));
    return true;
}

bool WriteTextFile(const QString& path, const QString& text, QString* error)
{
    QSaveFile file(path);
    // Encoded first because the write is checked in bytes, and a text with non-ASCII font names
    // has more UTF-8 bytes than characters.
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Fail(error, "cannot write " + path + ": " + file.errorString());
    return true;
}

// Builds the report from counts alone and runs no network. `codes` must list the classes in output
// order and hold at least `evaluation.outputs` entries, since the tables use one index for both.
QString ReportText(const QString& name, const std::vector<int>& codes, const NetEvaluation& evaluation, const ReportFacts& facts)
{
    int cleanTotal = 0, degradedTotal = 0;
    for (int i = 0; i < evaluation.outputs; ++i) {
        cleanTotal += evaluation.cleanTotal[static_cast<std::size_t>(i)];
        degradedTotal += evaluation.degradedTotal[static_cast<std::size_t>(i)];
    }
    QString text;
    text += QString("network %1, %2 outputs\n").arg(name).arg(codes.size());
    text += QString("recipe %1\n").arg(facts.recipeRow);
    for (const QString& extra : facts.recipeExtras)
        text += QString("recipe-extra %1\n").arg(extra);
    text += QString("seeds: train samples %1, held-out samples %2, trainer %3\n").arg(facts.trainSeed).arg(facts.heldOutSeed).arg(facts.trainerSeed);
    text += QString("%1%2\n").arg(kGeneratorLinePrefix).arg(facts.generatorVersion);
    for (const QString& font : facts.fonts)
        text += QString("%1%2\n").arg(kFontLinePrefix, font);
    text += QString("trained on %1 samples for %2 epochs in %3 s on %4 threads\n")
                .arg(facts.trainSamples).arg(facts.epochs).arg(facts.seconds, 0, 'f', 0).arg(facts.threads);
    if (!facts.initFrom.isEmpty())
        text += QString("started from the trained blob of SHA-1 %1 at rate %2\n").arg(facts.initFrom).arg(facts.learningRate);
    // A kept epoch of 0 leaves out both lines. Otherwise the wording depends on whether validation
    // chose the epoch or only steered the rate.
    if (facts.keptEpoch > 0 && facts.keptLast)
        text += QString("kept the values of the last epoch, %1; %2 validation samples (seed %3) cut the rate\n")
                    .arg(facts.keptEpoch).arg(facts.validationSamples).arg(facts.validationSeed);
    else if (facts.keptEpoch > 0)
        text += QString("kept the values of epoch %1, the closest to the goals on %2 validation samples (seed %3)\n")
                    .arg(facts.keptEpoch).arg(facts.validationSamples).arg(facts.validationSeed);
    if (!facts.unmetGoals.isEmpty())
        text += QString("goals not met: %1\n").arg(facts.unmetGoals);
    text += QString("held-out: %1 clean, %2 degraded samples\n").arg(cleanTotal).arg(degradedTotal);
    text += QString("accuracy: clean %1 %, degraded %2 %\n")
                .arg(evaluation.Accuracy(false) * 100.0, 0, 'f', 2).arg(evaluation.Accuracy(true) * 100.0, 0, 'f', 2);
    text += QString("clean samples right with top-1 minus top-2 >= 0.5: %1 %\n").arg(Percent(evaluation.cleanGapMet, evaluation.cleanSamples));
    text += QString("clean samples right with (top-1 + 1) / 2 > 0.95: %1 %\n").arg(Percent(evaluation.cleanSureMet, evaluation.cleanSamples));
    // These shares are printed only for a recipe with extra lines, although Evaluate counts them
    // for any recipe.
    if (!facts.recipeExtras.isEmpty()) {
        text += QString("clean samples with the class among the best four: %1 %\n").arg(Percent(evaluation.cleanBestFour, evaluation.cleanSamples));
        text += QString("clean letters and digits right (look-alikes by group) above probability 0.95: %1 %\n")
                    .arg(Percent(evaluation.cleanLettersDigitsSure, evaluation.cleanLettersDigits));
    }
    if (evaluation.actedOn) {
        text += QString("clean samples of the acted-on classes right with probability 0.5 or more: %1 %\n")
                    .arg(Percent(evaluation.actedCleanSure, evaluation.actedCleanTotal));
        text += QString("worst share of another class's samples answered as an acted-on class with probability 0.5 or more: clean %1 %, degraded %2 %\n")
                    .arg(evaluation.FalseAlarmShare(false) * 100.0, 0, 'f', 2).arg(evaluation.FalseAlarmShare(true) * 100.0, 0, 'f', 2);
    }
    if (evaluation.noClassTotal > 0)
        text += QString("samples of no class (pieces, touching glyphs): %1, answered below probability 0.67: %2 %\n")
                    .arg(evaluation.noClassTotal).arg(Percent(evaluation.noClassLow, evaluation.noClassTotal));
    // With classes acted on, another class's false alarms follow its
    // accuracies.
    text += evaluation.actedOn ? "\nclass\tclean %\tdegraded %\tfalse alarms clean %\tfalse alarms degraded %\n" : "\nclass\tclean %\tdegraded %\n";
    for (int i = 0; i < evaluation.outputs; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        text += QString("%1\t%2\t%3").arg(codes[k]).arg(Percent(evaluation.cleanRight[k], evaluation.cleanTotal[k]))
                    .arg(Percent(evaluation.degradedRight[k], evaluation.degradedTotal[k]));
        if (evaluation.actedOn) {
            // Evaluate charges false alarms to the true class and only when that class is not
            // acted on, so an acted-on class shows dashes instead of a misleading zero.
            const bool acted = !evaluation.judged.empty() && evaluation.judged[k];
            text += acted ? QString("\t-\t-")
                          : QString("\t%1\t%2").arg(Percent(evaluation.cleanAlarms[k], evaluation.cleanTotal[k]))
                                .arg(Percent(evaluation.degradedAlarms[k], evaluation.degradedTotal[k]));
        }
        text += "\n";
    }
    text += "\nconfusion (rows: true class, columns: chosen class)\n";
    for (int code : codes)
        text += QString("\t%1").arg(code);
    text += "\n";
    // Rows follow the true class and columns the chosen one, both in the order of `codes`. An
    // answer within a look-alike group stays off the diagonal although the accuracy table counts
    // it as right.
    for (int i = 0; i < evaluation.outputs; ++i) {
        text += QString::number(codes[static_cast<std::size_t>(i)]);
        for (int count : evaluation.confusion[static_cast<std::size_t>(i)])
            text += QString("\t%1").arg(count);
        text += "\n";
    }
    return text;
}

// Depends only on the order of the set and the network's values, so the same two give the same
// cases. An empty set gives none.
std::vector<GoldenCase> MakeGoldenCases(CTrainingNet& net, const samples::CSampleSet& heldOut)
{
    std::vector<GoldenCase> cases;
    const std::size_t count = heldOut.samples.size();
    for (int i = 0; i < kGoldenInputs && count > 0; ++i) {
        // Spreads the picks evenly by integer division: of 40 samples it takes 0, 2, 5 and so on
        // up to 37. With fewer than 16 samples some are taken more than once.
        const samples::NetSample& sample = heldOut.samples[static_cast<std::size_t>(i) * count / kGoldenInputs];
        GoldenCase golden;
        std::copy(sample.input.begin(), sample.input.end(), golden.input.begin());
        // The assignment copies the outputs out of the network, so the next forward pass cannot
        // change a case already stored.
        golden.outputs = ForwardSample(net, sample.input.data());
        cases.push_back(golden);
    }
    return cases;
}

// Writes one head line, then an input line and an outputs line for each case. The output count in
// the head comes from the first case, so all cases must stem from the same network.
QString GoldenText(const QString& name, const std::vector<GoldenCase>& cases)
{
    QString text = QString("network %1 %2\n").arg(name).arg(cases.empty() ? 0 : cases.front().outputs.size());
    for (const GoldenCase& golden : cases) {
        text += "input " + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(golden.input.data()), static_cast<int>(golden.input.size())).toHex()) + "\n";
        text += "outputs";
        // Nine significant digits are enough to bring a float32 back to the same value when the
        // text is parsed.
        for (float value : golden.outputs)
            text += " " + QString::number(static_cast<double>(value), 'g', 9);
        text += "\n";
    }
    return text;
}

// Clears `cases` at once and sets `name` before the cases are read, so after a false return both
// may hold partial results and must not be used.
bool ParseGolden(const QString& text, QString& name, std::vector<GoldenCase>& cases)
{
    cases.clear();
    // Skipping empty parts drops the piece after the final newline, which would otherwise upset
    // the line count tested at the end.
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return false;
    const QStringList head = lines.front().split(' ');
    bool ok = false;
    // A missing third word reads as an empty string, which fails the conversion and so clears
    // `ok`.
    const int outputs = head.value(2).toInt(&ok);
    if (head.size() != 3 || head.front() != "network" || !ok || outputs < 1)
        return false;
    name = head[1];
    // Takes the lines in pairs after the head. A last line without a partner ends the loop unread
    // and is caught by the final test.
    for (int i = 1; i + 1 < lines.size(); i += 2) {
        GoldenCase golden;
        if (!lines[i].startsWith("input ") || !lines[i + 1].startsWith("outputs "))
            return false;
        // The hex decoder skips characters that are no hex digits instead of failing, so the
        // length test of 841 bytes is what exposes a damaged line.
        const QByteArray bytes = QByteArray::fromHex(lines[i].mid(6).toLatin1());
        if (bytes.size() != static_cast<int>(golden.input.size()))
            return false;
        std::copy(bytes.begin(), bytes.end(), golden.input.begin());
        const QStringList values = lines[i + 1].mid(8).split(' ');
        if (values.size() != outputs)
            return false;
        for (const QString& value : values) {
            golden.outputs.push_back(value.toFloat(&ok));
            if (!ok)
                return false;
        }
        cases.push_back(golden);
    }
    // One head line and two per case make an odd count, 33 for sixteen cases. An even count means
    // an unpaired line.
    return lines.size() % 2 == 1 && !cases.empty();
}

} // namespace ov::trainer
