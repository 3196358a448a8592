#pragma once

// The network's answer to each sample of a set, one tab-separated line per
// sample: class code, 1 for degraded (0 clean), the cut-out's width and
// height on the page, the answered code, its probability ((output + 1) / 2)
// and the rank of the true class among the outputs (1 for the best; 0 for
// a sample of no class). To look into which samples fail, by size or by
// class, outside the trainer.

#include <QString>

namespace ov::samples {
class CSampleSet;
} // namespace ov::samples

namespace ov::trainer {

class CTrainingNet;

QString SampleAnswers(CTrainingNet& net, const samples::CSampleSet& set);

} // namespace ov::trainer
