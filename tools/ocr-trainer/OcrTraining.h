#pragma once

// The character classifier's training: samples of every font, one design
// of each kind kept apart for the held-out report; each inner node of the
// tree trained on its side-A classes against its side-B classes, each leaf
// on its class against the training glyphs the inner nodes route to it; the
// class ranges; the italic model. Writes the model block, its check vectors
// and the report.

#include <QString>

#include <cstdint>

namespace ov::ocrtrainer {

struct TOcrTrainingOptions {
    QString modelFile; // the model block
    QString checkFile; // vectors with every node's decision
    QString reportFile; // held-out accuracy, Markdown
    std::uint32_t seed = 20261216;
};

// 0 on success; prints progress and errors.
int RunOcrTraining(const TOcrTrainingOptions& options);

} // namespace ov::ocrtrainer
