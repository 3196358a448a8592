/*
 * Runs each sample of the set through the network and writes its best answer and the rank of its
 * true class as a row of text under a header line.
 */
#include "net-trainer/SampleAnswers.h"

#include "net-samples/SampleSet.h"
#include "net-trainer/NetTrainer.h"
#include "net-trainer/TrainingNet.h"

#include <algorithm>

namespace ov::trainer {

QString SampleAnswers(CTrainingNet& net, const samples::CSampleSet& set)
{
    QString text = QStringLiteral("code\tdegraded\twidth\theight\tanswer\tprobability\trank\n");
    const int outputs = net.GetOutputCount();
    for (const samples::NetSample& sample : set.samples) {
        const std::vector<float>& out = ForwardSample(net, sample.input.data());
        int best = 0, truth = -1;
        for (int j = 0; j < outputs; ++j) {
            // Only a strictly greater output replaces the best, so a tie goes to the lower index.
            best = out[static_cast<std::size_t>(j)] > out[static_cast<std::size_t>(best)] ? j : best;
            truth = net.GetClassCode(j) == sample.code ? j : truth;
        }
        int rank = 0;
        if (truth >= 0) {
            const float value = out[static_cast<std::size_t>(truth)];
            // The rank is one more than the number of outputs strictly above the true class's:
            // with outputs 0.9, 0.2 and 0.5 and the third true, it is 2. Equal outputs share a
            // rank.
            rank = 1 + static_cast<int>(std::count_if(out.begin(), out.begin() + outputs, [value](float o) { return o > value; }));
        }
        text += QString("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                    .arg(sample.code).arg(sample.degraded ? 1 : 0).arg(sample.rect.width()).arg(sample.rect.height())
                    .arg(net.GetClassCode(best)).arg((out[static_cast<std::size_t>(best)] + 1.0f) / 2.0f, 0, 'f', 4).arg(rank);
    }
    return text;
}

} // namespace ov::trainer
