/*
 * Trains a four-layer network by gradient descent with momentum, scores it and keeps its state in
 * checkpoints. Train drives the run: each TrainEpoch splits its batches over at most two network
 * copies, sums their Backpropagate gradients and lets Apply change m_net. Evaluate then counts the
 * validation answers, Shortfall turns the counts into one score, and the blob with the lowest
 * score is kept for Restore. Layers are numbered 0 and 1 for the convolutions, 2 and 3 for the
 * full layers, and NetValues uses the same indices. The random start values and shuffles derive
 * from the seed, which lets a resumed run draw the same sample order.
 */
#include "net-trainer/NetTrainer.h"

#include "Recognition/networks/BlobWriter.h"
#include "Recognition/networks/TarvixCImg.h"
#include "Recognition/networks/ClassCodes.h"
#include "net-samples/SampleFraming.h"
#include "net-samples/SampleRandom.h"
#include "net-samples/SampleSet.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <thread>

namespace ov::trainer {

namespace {

constexpr char kCheckpointMagic[8] = { 'O', 'V', 'N', 'T', 'C', 'K', 'P', 'T' };
// Compared for equality on reading, so it must change with any change to the layout in
// SaveCheckpoint. A file with another number is refused and training begins from the start values.
constexpr quint32 kCheckpointVersion = 3;
// The digest of the run's inputs a checkpoint keeps.
constexpr int kInputsDigestSize = 20;
// The largest value count a checkpoint vector may claim.
constexpr quint32 kCheckpointMaxValues = 1u << 24;

// Any layer other than 0 gives the second convolution, so callers must test for `layer < 2` first,
// as Weights and Biases do.
tarvix::ConvLayer& Conv(tarvix::LearnedNet& net, int layer)
{
    return layer == 0 ? net.FirstConvolution() : net.SecondConvolution();
}

tarvix::FullLayer& Full(tarvix::LearnedNet& net, int layer)
{
    return layer == 2 ? net.FirstFull() : net.SecondFull();
}

// Returns the network's own vector, so the constructor, Apply and the copying in TrainEpoch write
// straight into the layer.
std::vector<float>& Weights(tarvix::LearnedNet& net, int layer)
{
    return layer < 2 ? Conv(net, layer).Weights() : Full(net, layer).Weights();
}

std::vector<float>& Biases(tarvix::LearnedNet& net, int layer)
{
    return layer < 2 ? Conv(net, layer).Biases() : Full(net, layer).Biases();
}

// Back-propagates the deltas of a full layer's neurons: weight and bias
// gradients, and (when `inputDeltas`) the deltas of its inputs before their
// tanh.
void FullBackward(const tarvix::FullLayer& layer, const float* input, const std::vector<float>& deltas, std::vector<float>& weightGradients,
                  std::vector<float>& biasGradients, std::vector<float>* inputDeltas)
{
    // The deltas are the loss's slopes at the neurons' sums, before tanh. Neuron j owns the
    // weights from j * fanIn on, and the same offset finds its gradients.
    const int fanIn = layer.FanIn();
    const float* weights = layer.Weights().data();
    // The input deltas belong to a single sample and are reset here, while the weight and bias
    // gradients add up over a batch and must be zeroed by the caller.
    if (inputDeltas)
        inputDeltas->assign(static_cast<std::size_t>(fanIn), 0.0f);
    for (int j = 0; j < layer.Neurons(); ++j) {
        const float delta = deltas[static_cast<std::size_t>(j)];
        biasGradients[static_cast<std::size_t>(j)] += delta;
        // A zero delta adds nothing to any gradient, so both inner loops can be left out. Outputs
        // that OutputDeltas finds low enough arrive here with zero.
        if (delta == 0.0f)
            continue;
        float* gradient = weightGradients.data() + static_cast<std::size_t>(j) * fanIn;
        const float* row = weights + static_cast<std::size_t>(j) * fanIn;
        for (int k = 0; k < fanIn; ++k)
            gradient[k] += delta * input[k];
        if (inputDeltas) {
            float* back = inputDeltas->data();
            for (int k = 0; k < fanIn; ++k)
                back[k] += delta * row[k];
        }
    }
}

// The same for a convolution layer, through its connection lists.
void ConvBackward(const tarvix::ConvLayer& layer, const float* input, const std::vector<float>& deltas, std::vector<float>& weightGradients,
                  std::vector<float>& biasGradients, std::vector<float>* inputDeltas)
{
    const int fanIn = layer.FanIn();
    const int positions = layer.Width() * layer.Height();
    // Null for the first convolution, whose input is the image and has no layer before it to
    // train.
    if (inputDeltas)
        inputDeltas->assign(static_cast<std::size_t>(layer.InputMaps()) * layer.InputWidth() * layer.InputHeight(), 0.0f);
    // The offsets are relative to a position's base, so one list worked out in advance serves all
    // positions of all maps.
    std::vector<int> offsets(static_cast<std::size_t>(fanIn));
    for (int c = 0; c < fanIn; ++c)
        offsets[static_cast<std::size_t>(c)] = layer.ConnectionOffset(c);
    for (int m = 0; m < layer.Maps(); ++m) {
        const float* weights = layer.Weights().data() + static_cast<std::size_t>(m) * fanIn;
        float* gradient = weightGradients.data() + static_cast<std::size_t>(m) * fanIn;
        for (int p = 0; p < positions; ++p) {
            const float delta = deltas[static_cast<std::size_t>(m) * positions + p];
            // All positions of a map share one bias and one row of weights, so their deltas sum
            // into the same gradient entries.
            biasGradients[static_cast<std::size_t>(m)] += delta;
            if (delta == 0.0f)
                continue;
            const int base = layer.InputBase(p);
            const float* in = input + base;
            for (int c = 0; c < fanIn; ++c)
                gradient[c] += delta * in[offsets[static_cast<std::size_t>(c)]];
            // An input under several overlapping windows receives a part from each, which is why
            // the values add up instead of being set.
            if (inputDeltas) {
                float* back = inputDeltas->data() + base;
                for (int c = 0; c < fanIn; ++c)
                    back[offsets[static_cast<std::size_t>(c)]] += delta * weights[c];
            }
        }
    }
}

// Multiplies deltas by the derivative of tanh at the outputs.
void ThroughTanh(std::vector<float>& deltas, const std::vector<float>& outputs)
{
    // Uses the outputs rather than the sums, because the slope of tanh is 1 - y * y: an output of
    // 0.5 scales its delta by 0.75, and one of exactly 1 or -1 wipes it out.
    for (std::size_t i = 0; i < deltas.size(); ++i)
        deltas[i] *= 1.0f - outputs[i] * outputs[i];
}

// Nothing to judge counts as fully right, so an empty class neither lowers a worst-class value nor
// fails a goal.
double Share(int right, int total)
{
    return total == 0 ? 1.0 : static_cast<double>(right) / total;
}

} // namespace

// Backpropagate reads the layers' stored outputs after this call, so no other sample may pass
// through the same network in between. `input` must hold kSampleBytes bytes.
const std::vector<float>& ForwardSample(tarvix::LearnedNet& net, const std::uint8_t* input)
{
    tarvix::Image image(samples::kSampleSide, samples::kSampleSide, 1, 1);
    std::copy_n(input, samples::kSampleBytes, image.data());
    return net.Forward(image);
}

// Sets the sizes as well as the zeros, so it serves both a fresh object and one that is reused for
// the next batch.
void NetValues::ZeroLike(const tarvix::LearnedNet& net)
{
    // The cast is needed only because the layer helpers take a non-const network; nothing but
    // sizes is read through it.
    auto& mutableNet = const_cast<tarvix::LearnedNet&>(net);
    for (int layer = 0; layer < 4; ++layer) {
        weights[static_cast<std::size_t>(layer)].assign(Weights(mutableNet, layer).size(), 0.0f);
        biases[static_cast<std::size_t>(layer)].assign(Biases(mutableNet, layer).size(), 0.0f);
    }
}

// Both objects must have been sized for the same network, as the loops go by this one's lengths.
void NetValues::Add(const NetValues& other)
{
    for (std::size_t layer = 0; layer < 4; ++layer) {
        for (std::size_t i = 0; i < weights[layer].size(); ++i)
            weights[layer][i] += other.weights[layer][i];
        for (std::size_t i = 0; i < biases[layer].size(); ++i)
            biases[layer][i] += other.biases[layer][i];
    }
}

// An empty `judged` means that all classes count. Otherwise only the marked ones do, which
// Evaluate sets to the acted-on classes. Classes without samples add a share of 1 and so leave the
// minimum alone.
double NetEvaluation::WorstClean() const
{
    double worst = 1.0;
    for (int i = 0; i < outputs; ++i)
        if (judged.empty() || judged[static_cast<std::size_t>(i)])
            worst = std::min(worst, Share(cleanRight[static_cast<std::size_t>(i)], cleanTotal[static_cast<std::size_t>(i)]));
    return worst;
}

double NetEvaluation::WorstDegraded() const
{
    double worst = 1.0;
    for (int i = 0; i < outputs; ++i)
        if (judged.empty() || judged[static_cast<std::size_t>(i)])
            worst = std::min(worst, Share(degradedRight[static_cast<std::size_t>(i)], degradedTotal[static_cast<std::size_t>(i)]));
    return worst;
}

// Covers clean samples of acted-on classes that were answered right at probability 0.5 or more,
// and gives 1 when there were none.
double NetEvaluation::ActedSureShare() const
{
    return Share(actedCleanSure, actedCleanTotal);
}

// The alarm lists are empty when no class is acted on, which gives 0. Acted-on classes keep a
// count of zero, so they cannot raise the maximum.
double NetEvaluation::FalseAlarmShare(bool degraded) const
{
    double worst = 0.0;
    const std::vector<int>& alarms = degraded ? degradedAlarms : cleanAlarms;
    const std::vector<int>& totals = degraded ? degradedTotal : cleanTotal;
    for (std::size_t i = 0; i < alarms.size() && i < totals.size(); ++i)
        if (totals[i] > 0)
            worst = std::max(worst, static_cast<double>(alarms[i]) / totals[i]);
    return worst;
}

// Unlike the worst class alone, this mean moves with each judged class below the goal, so progress
// on several weak classes shows in the score.
double NetEvaluation::MeanShortfall(bool degraded, double goal) const
{
    const std::vector<int>& right = degraded ? degradedRight : cleanRight;
    const std::vector<int>& totals = degraded ? degradedTotal : cleanTotal;
    double sum = 0.0;
    int classes = 0;
    for (int i = 0; i < outputs; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        if ((judged.empty() || judged[k]) && totals[k] > 0) {
            // A class above its goal adds zero and cannot make up for another: with a goal of
            // 0.95, shares of 0.90 and 0.99 give (0.05 + 0) / 2 = 0.025.
            sum += std::max(0.0, goal - Share(right[k], totals[k]));
            ++classes;
        }
    }
    return classes == 0 ? 0.0 : sum / classes;
}

// Averages only over classes that are not acted on. Counting the others would thin the mean with
// zeros, as no alarms are recorded for them.
double NetEvaluation::MeanFalseAlarmExcess(bool degraded, double goal) const
{
    const std::vector<int>& alarms = degraded ? degradedAlarms : cleanAlarms;
    const std::vector<int>& totals = degraded ? degradedTotal : cleanTotal;
    double sum = 0.0;
    int classes = 0;
    for (std::size_t i = 0; i < alarms.size() && i < totals.size(); ++i)
        if (totals[i] > 0 && !(i < judged.size() && judged[i])) {
            sum += std::max(0.0, static_cast<double>(alarms[i]) / totals[i] - goal);
            ++classes;
        }
    return classes == 0 ? 0.0 : sum / classes;
}

// Goes by the rank of the true class itself, without regard to look-alike groups.
double NetEvaluation::BestFourShare() const
{
    return Share(cleanBestFour, cleanSamples);
}

// The numerator needs both a right answer and a probability above 0.95, so it falls with wrong
// answers as well as with hesitant ones.
double NetEvaluation::SureShare() const
{
    return Share(cleanLettersDigitsSure, cleanLettersDigits);
}

double NetEvaluation::NoClassLowShare() const
{
    return Share(noClassLow, noClassTotal);
}

// Pools the samples instead of averaging the classes, so large classes weigh more: 90 of 100 and 1
// of 10 give 91 / 110, about 0.83. Classes outside `judged` are included.
double NetEvaluation::Accuracy(bool degraded) const
{
    int right = 0, total = 0;
    for (int i = 0; i < outputs; ++i) {
        right += (degraded ? degradedRight : cleanRight)[static_cast<std::size_t>(i)];
        total += (degraded ? degradedTotal : cleanTotal)[static_cast<std::size_t>(i)];
    }
    return Share(right, total);
}

CNetTrainer::CNetTrainer(std::string name, std::vector<int> codes, TrainerOptions options) : m_options(std::move(options))
{
    // Taken before `codes` is moved into the network below.
    const int outputs = static_cast<int>(codes.size());
    // The zero blob only provides the shape. The weights are drawn below, while the biases start
    // at zero.
    m_net = std::make_unique<CTrainingNet>(std::move(name), std::move(codes), tarvix::MakeBlob(outputs, [] { return 0.0f; }));
    samples::CSampleRandom random(m_options.seed);
    for (int layer = 0; layer < 4; ++layer) {
        const int fanIn = layer < 2 ? Conv(*m_net, layer).FanIn() : Full(*m_net, layer).FanIn();
        // The range narrows with the number of inputs, which keeps a neuron's starting sum from
        // growing with it: 100 inputs give weights between -0.1 and 0.1.
        const double bound = 1.0 / std::sqrt(static_cast<double>(fanIn));
        for (float& weight : Weights(*m_net, layer))
            weight = static_cast<float>(random.Uniform(-bound, bound));
    }
    m_velocity.ZeroLike(*m_net);
    // Each output starts as a group of its own, so without look-alikes RightAnswer comes down to
    // equal outputs.
    m_group.resize(static_cast<std::size_t>(outputs));
    for (int i = 0; i < outputs; ++i)
        m_group[static_cast<std::size_t>(i)] = i;
    // A group is named by the output of its first code. If that code is not in the network the
    // whole group is passed over; other unknown codes are skipped singly. A code listed in two
    // usable groups ends up in the later one.
    for (const std::vector<int>& group : m_options.lookAlikes) {
        const int first = group.empty() ? -1 : OutputOf(group.front());
        for (int code : group)
            if (first >= 0 && OutputOf(code) >= 0)
                m_group[static_cast<std::size_t>(OutputOf(code))] = first;
    }
    m_alikes.resize(static_cast<std::size_t>(outputs));
    for (int i = 0; i < outputs; ++i)
        for (int j = 0; j < outputs; ++j)
            if (j != i && m_group[static_cast<std::size_t>(i)] == m_group[static_cast<std::size_t>(j)])
                m_alikes[static_cast<std::size_t>(i)].push_back(j);
    // -1 marks an output without a small group. The limit of 0 beside it matches no height.
    m_smallGroup.assign(static_cast<std::size_t>(outputs), -1);
    m_smallBelow.assign(static_cast<std::size_t>(outputs), 0);
    for (std::size_t group = 0; group < m_options.smallLookAlikes.size(); ++group)
        for (int code : m_options.smallLookAlikes[group].codes)
            if (OutputOf(code) >= 0) {
                m_smallGroup[static_cast<std::size_t>(OutputOf(code))] = static_cast<int>(group);
                m_smallBelow[static_cast<std::size_t>(OutputOf(code))] = m_options.smallLookAlikes[group].belowHeight;
            }
    // Starts from the ordinary look-alikes, so the list for small glyphs only adds to them; the
    // search below keeps an output from entering twice.
    m_smallAlikes = m_alikes;
    for (int i = 0; i < outputs; ++i)
        for (int j = 0; j < outputs; ++j) {
            std::vector<int>& alikes = m_smallAlikes[static_cast<std::size_t>(i)];
            // Without the test against 0, two outputs outside any small group would share -1 and
            // pass for look-alikes.
            if (j != i && m_smallGroup[static_cast<std::size_t>(i)] >= 0
                && m_smallGroup[static_cast<std::size_t>(i)] == m_smallGroup[static_cast<std::size_t>(j)]
                && std::find(alikes.begin(), alikes.end(), j) == alikes.end())
                alikes.push_back(j);
        }
}

// Lists the classes with fewer than `least` clean or fewer than `least` degraded held-out samples;
// either one is enough. With a limit of 10, a class with 50 clean and 3 degraded samples is
// listed.
QStringList HeldOutShortfalls(const std::vector<int>& codes, const samples::CSampleSet& train, const samples::CSampleSet& heldOut, int least)
{
    std::map<int, std::pair<int, int>> counts;
    for (const samples::NetSample& sample : heldOut.samples)
        ++(sample.degraded ? counts[sample.code].second : counts[sample.code].first);
    const std::map<int, int> trained = train.CountsPerClass();
    QStringList few;
    for (int code : codes) {
        const std::pair<int, int> count = counts[code];
        // A class absent from both sets is passed over, but one that was trained on and has no
        // held-out sample is still reported, with two zeros.
        if (count.first + count.second == 0 && trained.count(code) == 0)
            continue;
        if (count.first < least || count.second < least)
            few << QString("%1: %2 clean, %3 degraded").arg(code).arg(count.first).arg(count.second);
    }
    return few;
}

// Returns a reference to a list that lives as long as the trainer or longer, so the training
// threads can read it without copying.
const std::vector<int>& CNetTrainer::AlikesOf(int output, int height) const
{
    static const std::vector<int> kNone;
    // A target of zero or less turns the softer aims off altogether. Samples of no class arrive
    // with output -1 and must not be used as an index.
    if (m_options.lookAlikeTarget <= 0.0f || output < 0)
        return kNone;
    const auto index = static_cast<std::size_t>(output);
    // The limit itself is excluded: with a limit of 12, a glyph 11 high takes the wider list and
    // one 12 high the ordinary one.
    return m_smallGroup[index] >= 0 && height < m_smallBelow[index] ? m_smallAlikes[index] : m_alikes[index];
}

// Does not depend on lookAlikeTarget, so groups count as right even when training does not soften
// their aims. The height limit is that of the true class, and `truth` must be a valid output.
bool CNetTrainer::RightAnswer(int truth, int answer, int height) const
{
    const auto t = static_cast<std::size_t>(truth);
    const auto a = static_cast<std::size_t>(answer);
    return m_group[t] == m_group[a] || (m_smallGroup[t] >= 0 && m_smallGroup[t] == m_smallGroup[a] && height < m_smallBelow[t]);
}

// Asks more than a low Shortfall does, because it tests the worst class where the score averages
// over classes.
bool CNetTrainer::GoalsMet(const NetEvaluation& evaluation) const
{
    return UnmetGoals(evaluation).isEmpty();
}

QString CNetTrainer::UnmetGoals(const NetEvaluation& evaluation) const
{
    QStringList missed;
    const struct {
        const char* name;
        double value;
        double goal;
    } goals[] = {
        { "worst class clean", evaluation.WorstClean(), m_options.goalClean },
        { "worst class degraded", evaluation.WorstDegraded(), m_options.goalDegraded },
        { "best four", evaluation.BestFourShare(), m_options.goalBestFour },
        { "sure", evaluation.SureShare(), m_options.goalSure },
    };
    // A value equal to its goal counts as met. The comparison uses the full value, so a miss by a
    // hair can print as 0.9500 < 0.95.
    for (const auto& goal : goals)
        if (goal.value < goal.goal)
            missed << QString("%1 %2 < %3").arg(goal.name).arg(goal.value, 0, 'f', 4).arg(goal.goal, 0, 'f', 2);
    // Without acted-on classes these goals are left out of both the message and the verdict of
    // GoalsMet.
    if (evaluation.actedOn) {
        if (evaluation.ActedSureShare() < m_options.goalActedSure)
            missed << QString("acted-on sure %1 < %2").arg(evaluation.ActedSureShare(), 0, 'f', 4).arg(m_options.goalActedSure, 0, 'f', 2);
        const struct {
            const char* name;
            double value;
            double goal;
        } alarms[] = {
            { "worst class false alarms clean", evaluation.FalseAlarmShare(false), m_options.goalFalseAlarm },
            { "worst class false alarms degraded", evaluation.FalseAlarmShare(true), m_options.goalFalseAlarmDegraded },
        };
        // Alarm shares are upper limits, so the comparison runs the other way round from the goals
        // above.
        for (const auto& alarm : alarms)
            if (alarm.value > alarm.goal)
                missed << QString("%1 %2 > %3").arg(alarm.name).arg(alarm.value, 0, 'f', 4).arg(alarm.goal, 0, 'f', 2);
    }
    return missed.join(", ");
}

float CNetTrainer::Loss(CTrainingNet& net, const std::uint8_t* input, int target, float trueWeight, float otherMargin, bool crossEntropy,
                        const std::vector<int>& alikes, float alikeTarget)
{
    // Runs the same forward pass and loss formula as Backpropagate but drops the deltas, so no
    // gradient is touched.
    std::vector<float> deltas;
    return OutputDeltas(ForwardSample(net, input), target, trueWeight, otherMargin, crossEntropy, alikes, alikeTarget, deltas);
}

// Computes the loss of one sample and, in `deltas`, its slopes at the sums of the last layer,
// which is the form FullBackward expects.
float CNetTrainer::OutputDeltas(const std::vector<float>& outputs, int target, float trueWeight, float otherMargin, bool crossEntropy,
                                const std::vector<int>& alikes, float alikeTarget, std::vector<float>& deltas)
{
    float loss = 0;
    deltas.assign(outputs.size(), 0.0f);
    for (std::size_t j = 0; j < outputs.size(); ++j) {
        const bool truth = static_cast<int>(j) == target;
        const bool alike = std::find(alikes.begin(), alikes.end(), static_cast<int>(j)) != alikes.end();
        // A target of -1, used for samples of no class, matches no index, so all outputs outside
        // `alikes` are pushed towards -1.
        const float aim = truth ? 1.0f : alike ? alikeTarget : -1.0f;
        // A wrong class that is low enough is left alone: with a margin of 0.25, outputs below
        // -0.75 get no error. With a margin of 0 the limit is -1, which tanh does not go below.
        const bool loose = !truth && !alike && outputs[j] < otherMargin - 1.0f;
        const float error = loose ? 0.0f : outputs[j] - aim;
        const float weight = truth ? trueWeight : 1.0f;
        if (crossEntropy) {
            // Keeps both logarithms finite when an output has rounded to exactly 1 or -1.
            const float probability = std::clamp((outputs[j] + 1.0f) / 2.0f, 1e-6f, 1.0f - 1e-6f);
            const float wanted = (aim + 1.0f) / 2.0f;
            loss -= weight * (wanted * std::log(probability) + (1.0f - wanted) * std::log(1.0f - probability));
        } else {
            loss += 0.5f * weight * error * error;
        }
        // For the log-loss, an output of 0.2 with aim 1 means probability 0.6 against 1; the slope
        // at the sum is 2 * (0.6 - 1) = -0.8, the same as 0.2 - 1.
        deltas[j] = weight * error;
    }
    // The log-loss's delta at the sum is the error itself (the probability
    // is the logistic function of twice the sum); the squared error's goes
    // through tanh's slope.
    if (!crossEntropy)
        ThroughTanh(deltas, outputs);
    return loss;
}

// Adds one sample's gradients to `gradients` and leaves the weights unchanged, so the samples of a
// batch all see the same network. NetValues must already be sized with ZeroLike.
float CNetTrainer::Backpropagate(CTrainingNet& net, const std::uint8_t* input, int target, NetValues& gradients, float trueWeight, float otherMargin,
                                 bool crossEntropy, const std::vector<int>& alikes, float alikeTarget)
{
    const std::vector<float>& outputs = ForwardSample(net, input);
    std::vector<float> deltas;
    const float loss = OutputDeltas(outputs, target, trueWeight, otherMargin, crossEntropy, alikes, alikeTarget, deltas);
    std::vector<float> hidden, second, first;
    // The layers go from last to first, as the input deltas of one become the output deltas of the
    // one before once they have passed through tanh's slope.
    FullBackward(net.SecondFull(), net.FirstFull().Outputs().data(), deltas, gradients.weights[3], gradients.biases[3], &hidden);
    ThroughTanh(hidden, net.FirstFull().Outputs());
    FullBackward(net.FirstFull(), net.SecondConvolution().Outputs().data(), hidden, gradients.weights[2], gradients.biases[2], &second);
    ThroughTanh(second, net.SecondConvolution().Outputs());
    ConvBackward(net.SecondConvolution(), net.FirstConvolution().Outputs().data(), second, gradients.weights[1], gradients.biases[1], &first);
    ThroughTanh(first, net.FirstConvolution().Outputs());
    ConvBackward(net.FirstConvolution(), net.Input().data(), first, gradients.weights[0], gradients.biases[0], nullptr);
    return loss;
}

// Gives -1 for a code the network does not know, which callers have to test before indexing.
// Samples of no class depend on this result too.
int CNetTrainer::OutputOf(int code) const
{
    const std::vector<int>& codes = m_net->Codes();
    const auto found = std::find(codes.begin(), codes.end(), code);
    return found == codes.end() ? -1 : static_cast<int>(found - codes.begin());
}

void CNetTrainer::Apply(const NetValues& gradients, float rate, int batch)
{
    // The gradients are sums over the batch, so the division makes the step follow their mean:
    // rate 0.01 and 10 samples give 0.001. A short last batch is divided by its own size.
    const float scale = rate / static_cast<float>(std::max(1, batch));
    for (int layer = 0; layer < 4; ++layer) {
        const std::size_t index = static_cast<std::size_t>(layer);
        auto step = [&](std::vector<float>& values, std::vector<float>& velocity, const std::vector<float>& gradient) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                // Momentum carries part of the last step on: with momentum 0.9, velocity 0.1,
                // scale 0.001 and gradient 20 the new step is 0.09 - 0.02 = 0.07.
                velocity[i] = m_options.momentum * velocity[i] - scale * gradient[i];
                values[i] += velocity[i];
            }
        };
        step(Weights(*m_net, layer), m_velocity.weights[index], gradients.weights[index]);
        step(Biases(*m_net, layer), m_velocity.biases[index], gradients.biases[index]);
    }
}

// Runs one pass and returns the mean loss per sample. The result is infinity when a batch had to
// be skipped and 0 when no sample belongs to a known class.
double CNetTrainer::TrainEpoch(const samples::CSampleSet& set, int epoch)
{
    // The samples of each output, shuffled from the seed and the epoch.
    std::map<int, std::vector<std::size_t>> byOutput;
    std::vector<std::size_t> noClass;
    for (std::size_t i = 0; i < set.samples.size(); ++i) {
        // Samples whose code is neither in the network nor the no-class code enter no list and are
        // not trained on.
        const int output = OutputOf(set.samples[i].code);
        if (output >= 0)
            byOutput[output].push_back(i);
        else if (set.samples[i].code == samples::kNoClassCode)
            noClass.push_back(i);
    }
    if (byOutput.empty())
        return 0.0;
    // A generator derived from the epoch number gives a resumed run the same shuffle for that
    // epoch, without storing any generator state in the checkpoint.
    samples::CSampleRandom random(samples::CSampleRandom::Derive(m_options.seed, static_cast<std::uint32_t>(epoch)));
    std::vector<std::vector<std::size_t>> lists;
    for (auto& [output, list] : byOutput) {
        // A Fisher-Yates shuffle from the end. The map hands out the classes by rising output, so
        // the random draws fall to them in a fixed order.
        for (std::size_t i = list.size(); i > 1; --i)
            std::swap(list[i - 1], list[static_cast<std::size_t>(random.Int(0, static_cast<int>(i) - 1))]);
        lists.push_back(list);
    }
    // Samples of no class take their turns from one list.
    std::vector<std::size_t> turns;
    std::size_t list = 0;
    for (const auto& entry : byOutput) {
        const auto named = m_options.classTurns.find(m_net->Codes()[static_cast<std::size_t>(entry.first)]);
        // `list` counts in step with the order in which `lists` was filled. Turns of 1, 2 and 1
        // for three classes give the sequence 0, 1, 1, 2; values below 1 are raised so that no
        // class drops out.
        turns.insert(turns.end(), static_cast<std::size_t>(named == m_options.classTurns.end() ? 1 : std::max(1, named->second)), list++);
    }
    if (!noClass.empty()) {
        for (std::size_t i = noClass.size(); i > 1; --i)
            std::swap(noClass[i - 1], noClass[static_cast<std::size_t>(random.Int(0, static_cast<int>(i) - 1))]);
        // Must come after the class lists, because the turns below refer to it as the last one.
        lists.push_back(noClass);
        for (int turn = 0; turn < std::max(1, m_options.noClassTurns); ++turn)
            turns.push_back(lists.size() - 1);
    }
    // The order of the epoch: the classes in turn, each walking its list.
    std::vector<std::size_t> order;
    std::vector<std::size_t> next(lists.size(), 0);
    // The epoch is as long as the set, but classes are drawn by turns and not by size. With lists
    // of 5 and 2 samples and equal turns, the 7 places give the first class 4 samples and the
    // second 3, one of them repeated through the modulo.
    for (std::size_t i = 0; i < set.samples.size(); ++i) {
        const std::size_t which = turns[i % turns.size()];
        order.push_back(lists[which][next[which]++ % lists[which].size()]);
    }

    // The rate falls with the epoch number and is also scaled by the cuts Train has made: 0.01
    // with a fall of 0.9 is 0.0081 in epoch 2, counted from 0.
    const float rate = m_options.learningRate * m_rateScale * std::pow(m_options.rateFall, static_cast<float>(epoch));
    const int batch = std::max(1, m_options.batch);
    // Two is the limit because a batch is split into exactly two halves below. More threads would
    // need another split, join and sum.
    const int threads = std::clamp(m_options.threads, 1, 2);
    // Each thread needs its own network, as a forward pass stores the layers' outputs inside it.
    std::vector<CTrainingNet> workers(static_cast<std::size_t>(threads), *m_net);
    std::vector<NetValues> gradients(static_cast<std::size_t>(threads));
    std::vector<double> losses(static_cast<std::size_t>(threads), 0.0);
    int skipped = 0;
    for (std::size_t start = 0; start < order.size(); start += static_cast<std::size_t>(batch)) {
        const std::size_t end = std::min(order.size(), start + static_cast<std::size_t>(batch));
        // An odd batch gives the extra sample to worker 0: five samples split into three and two.
        // A batch of one leaves worker 1 nothing, but it still zeroes its gradients before they
        // are added.
        const std::size_t half = start + (end - start + 1) / 2;
        auto work = [&](int worker, std::size_t from, std::size_t to) {
            CTrainingNet& net = workers[static_cast<std::size_t>(worker)];
            // Brings in the values Apply changed after the previous batch. Both threads only read
            // m_net here, and Apply runs after the join.
            for (int layer = 0; layer < 4; ++layer) {
                Weights(net, layer) = Weights(*m_net, layer);
                Biases(net, layer) = Biases(*m_net, layer);
            }
            NetValues& gradient = gradients[static_cast<std::size_t>(worker)];
            // Backpropagate only adds, so gradients left from the last batch would otherwise be
            // applied again.
            gradient.ZeroLike(net);
            for (std::size_t i = from; i < to; ++i) {
                const samples::NetSample& sample = set.samples[order[i]];
                const int target = OutputOf(sample.code);
                // The look-alike target is a probability and is mapped to the tanh range for the
                // loss: 0.3 becomes -0.4.
                losses[static_cast<std::size_t>(worker)] += Backpropagate(net, sample.input.data(), target, gradient, m_options.trueWeight,
                                                                              m_options.otherMargin, m_options.crossEntropy, AlikesOf(target, sample.rect.height()),
                                                                              2.0f * m_options.lookAlikeTarget - 1.0f);
            }
        };
        // The workers' losses run on over the epoch, so the sum before the batch is needed to
        // single out the loss of this one.
        const double before = losses[0] + (threads == 2 ? losses[1] : 0.0);
        if (threads == 2) {
            // The two workers share no written data: each touches only the network, gradients and
            // loss at its own index.
            std::thread second(work, 1, half, end);
            work(0, start, half);
            second.join();
            // Possible only after the join. Adding two half sums can round differently from one
            // running sum, so the number of threads may change the last digits of the trained
            // values.
            gradients[0].Add(gradients[1]);
        } else {
            work(0, start, end);
        }
        // A batch that overflowed would carry its infinities into every value.
        const double batchLoss = losses[0] + (threads == 2 ? losses[1] : 0.0) - before;
        // Once a loss is infinite the running sum stays so, and the later differences are NaN. The
        // rest of the epoch is therefore skipped too.
        if (std::isfinite(batchLoss))
            Apply(gradients[0], rate, static_cast<int>(end - start));
        else
            ++skipped;
    }
    // Set even when batches were skipped, so that Train and its checkpoint move on instead of
    // repeating the epoch.
    m_epochsDone = epoch + 1;
    // Tells Train that the epoch diverged, even if the batches applied before the overflow looked
    // sound.
    if (skipped > 0)
        return std::numeric_limits<double>::infinity();
    return (losses[0] + (threads == 2 ? losses[1] : 0.0)) / static_cast<double>(order.size());
}

// Works on copies of the network and leaves the trained values alone. It only gathers counts; the
// methods of NetEvaluation turn them into shares.
NetEvaluation CNetTrainer::Evaluate(const samples::CSampleSet& set)
{
    const int outputs = m_net->GetOutputCount();
    // Stays empty when no class is acted on, which `judged` then passes on as the sign that all
    // classes are judged. If codes are given but none is known, it is filled with false and no
    // class is judged.
    std::vector<bool> acted;
    for (int code : m_options.actedOn) {
        acted.resize(static_cast<std::size_t>(outputs), false);
        if (OutputOf(code) >= 0)
            acted[static_cast<std::size_t>(OutputOf(code))] = true;
    }
    auto fresh = [outputs, &acted] {
        NetEvaluation evaluation;
        evaluation.outputs = outputs;
        for (auto* list : { &evaluation.cleanTotal, &evaluation.cleanRight, &evaluation.degradedTotal, &evaluation.degradedRight })
            list->assign(static_cast<std::size_t>(outputs), 0);
        evaluation.confusion.assign(static_cast<std::size_t>(outputs), std::vector<int>(static_cast<std::size_t>(outputs), 0));
        evaluation.judged = acted;
        evaluation.actedOn = !acted.empty();
        if (evaluation.actedOn) {
            evaluation.cleanAlarms.assign(static_cast<std::size_t>(outputs), 0);
            evaluation.degradedAlarms.assign(static_cast<std::size_t>(outputs), 0);
        }
        return evaluation;
    };
    const int threads = std::clamp(m_options.threads, 1, 2);
    // Each worker counts into its own part, so no locking is needed; the parts are added up after
    // the join.
    std::vector<NetEvaluation> parts(static_cast<std::size_t>(threads), fresh());
    std::vector<CTrainingNet> nets(static_cast<std::size_t>(threads), *m_net);
    auto work = [&](int worker, std::size_t from, std::size_t to) {
        NetEvaluation& evaluation = parts[static_cast<std::size_t>(worker)];
        CTrainingNet& net = nets[static_cast<std::size_t>(worker)];
        for (std::size_t i = from; i < to; ++i) {
            const samples::NetSample& sample = set.samples[i];
            const int truth = OutputOf(sample.code);
            // A code the network does not know is counted once and left out of the other figures,
            // while samples of no class go on to their own test below.
            if (truth < 0 && sample.code != samples::kNoClassCode) {
                ++evaluation.unknownCodes;
                continue;
            }
            const std::vector<float>& out = ForwardSample(net, sample.input.data());
            int best = 0;
            // The strict comparison lets the lowest index win a tie.
            for (int j = 1; j < outputs; ++j)
                if (out[static_cast<std::size_t>(j)] > out[static_cast<std::size_t>(best)])
                    best = j;
            if (truth < 0) {
                ++evaluation.noClassTotal;
                // The tanh output is read as a probability: a best output of 0.3 means 0.65 and
                // counts as low, 0.4 means 0.70 and does not. These samples then skip the
                // per-class tables, as they have no row.
                evaluation.noClassLow += (out[static_cast<std::size_t>(best)] + 1.0f) / 2.0f < 0.67f ? 1 : 0;
                continue;
            }
            const bool right = RightAnswer(truth, best, sample.rect.height());
            if (evaluation.actedOn) {
                // Probability 0.5 is the same as an output of 0, so an answer is sure here when
                // its tanh value is not negative.
                const bool sure = (out[static_cast<std::size_t>(best)] + 1.0f) / 2.0f >= 0.5f;
                if (acted[static_cast<std::size_t>(truth)]) {
                    if (!sample.degraded) {
                        ++evaluation.actedCleanTotal;
                        evaluation.actedCleanSure += right && sure ? 1 : 0;
                    }
                } else if (acted[static_cast<std::size_t>(best)] && sure) {
                    // The alarm is booked under the true class, not the one answered, so its share
                    // can be taken from that class's own samples.
                    ++(sample.degraded ? evaluation.degradedAlarms : evaluation.cleanAlarms)[static_cast<std::size_t>(truth)];
                }
            }
            // Starts below the range of tanh, so the first other output replaces it. In a network
            // with one output it stays at -2.
            float second = -2.0f;
            for (int j = 0; j < outputs; ++j)
                if (j != best)
                    second = std::max(second, out[static_cast<std::size_t>(j)]);
            const std::size_t t = static_cast<std::size_t>(truth);
            // Records the chosen output as it is; an answer that is right only through a
            // look-alike group appears in the other column.
            ++evaluation.confusion[t][static_cast<std::size_t>(best)];
            if (sample.degraded) {
                ++evaluation.degradedTotal[t];
                evaluation.degradedRight[t] += right ? 1 : 0;
            } else {
                ++evaluation.cleanSamples;
                ++evaluation.cleanTotal[t];
                // Counts the outputs strictly above the true one. Up to three leave it among the
                // best four, and ties go in its favour.
                int above = 0;
                for (int j = 0; j < outputs; ++j)
                    above += out[static_cast<std::size_t>(j)] > out[t] ? 1 : 0;
                evaluation.cleanBestFour += above < 4 ? 1 : 0;
                if (tarvix::IsAlphanumericCode(sample.code)) {
                    ++evaluation.cleanLettersDigits;
                    evaluation.cleanLettersDigitsSure += right && (out[static_cast<std::size_t>(best)] + 1.0f) / 2.0f > 0.95f ? 1 : 0;
                }
                // The margins are counted only for right answers. A top of 0.75 and a second of
                // 0.25 just meet the gap of 0.5, even when the second is a look-alike.
                if (right) {
                    ++evaluation.cleanRight[t];
                    const float top = out[static_cast<std::size_t>(best)];
                    evaluation.cleanGapMet += top - second >= 0.5f ? 1 : 0;
                    evaluation.cleanSureMet += (top + 1.0f) / 2.0f > 0.95f ? 1 : 0;
                }
            }
        }
    };
    const std::size_t half = set.samples.size() / 2;
    if (threads == 2) {
        std::thread second(work, 1, half, set.samples.size());
        work(0, 0, half);
        second.join();
    } else {
        work(0, 0, set.samples.size());
    }
    // The sums are of whole numbers, so the result does not depend on how the samples were split.
    // The judged classes are the same in all parts and come along with the first.
    NetEvaluation total = parts[0];
    for (std::size_t part = 1; part < parts.size(); ++part) {
        const NetEvaluation& other = parts[part];
        for (int i = 0; i < outputs; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            total.cleanTotal[k] += other.cleanTotal[k];
            total.cleanRight[k] += other.cleanRight[k];
            total.degradedTotal[k] += other.degradedTotal[k];
            total.degradedRight[k] += other.degradedRight[k];
            if (total.actedOn) {
                total.cleanAlarms[k] += other.cleanAlarms[k];
                total.degradedAlarms[k] += other.degradedAlarms[k];
            }
            for (int j = 0; j < outputs; ++j)
                total.confusion[k][static_cast<std::size_t>(j)] += other.confusion[k][static_cast<std::size_t>(j)];
        }
        // A counter added to NetEvaluation has to be summed in this block too, or the second
        // thread's share of it is lost.
        total.cleanSamples += other.cleanSamples;
        total.cleanGapMet += other.cleanGapMet;
        total.cleanSureMet += other.cleanSureMet;
        total.unknownCodes += other.unknownCodes;
        total.cleanBestFour += other.cleanBestFour;
        total.cleanLettersDigits += other.cleanLettersDigits;
        total.cleanLettersDigitsSure += other.cleanLettersDigitsSure;
        total.noClassTotal += other.noClassTotal;
        total.noClassLow += other.noClassLow;
        total.actedCleanTotal += other.actedCleanTotal;
        total.actedCleanSure += other.actedCleanSure;
    }
    return total;
}

// Runs epochs until the goals are met or the limit is reached and returns whether they are met.
// Unless keepLast is set, the network then holds the kept values, not those of the last epoch.
bool CNetTrainer::Train(const samples::CSampleSet& train, const samples::CSampleSet& validation, const std::function<void(const QString&)>& log)
{
    // A checkpoint that is absent or does not fit this run is passed over without a message, and
    // training begins from the values the trainer already has.
    if (!m_options.checkpoint.isEmpty() && LoadCheckpoint(m_options.checkpoint) && log)
        log(QString("resumed after epoch %1").arg(m_epochsDone));
    bool met = false;
    // The checkpoint stores no verdict on the goals, so it is found anew from the loaded values
    // before the loop tests it.
    if (m_epochsDone > 0) {
        const NetEvaluation evaluation = Evaluate(validation);
        met = GoalsMet(evaluation);
    }
    // Before any epoch is kept, a diverged one goes back to the start.
    if (m_best.empty())
        m_best = Blob();
    // Meeting the goals ends the run only once minEpochs are done. A checkpoint that already
    // reached maxEpochs skips the loop.
    for (int epoch = m_epochsDone; epoch < m_options.maxEpochs && !(met && epoch >= m_options.minEpochs); ++epoch) {
        const double loss = TrainEpoch(train, epoch);
        // A loss counts as diverged against the lowest one so far: with a factor of 3 and a lowest
        // loss of 0.2, anything above 0.6. The negative start value switches this test off until
        // an epoch has succeeded.
        if (!std::isfinite(loss) || (m_lowestLoss >= 0.0 && loss > m_options.divergence * m_lowestLoss)) {
            // Diverged: back to the kept values at a lower rate.
            Restore(m_best);
            // The old velocity stems from the steps that led astray and would push the restored
            // values the same way again.
            m_velocity.ZeroLike(*m_net);
            // The cut remains in force for all later epochs and is kept in the checkpoint, so
            // repeated divergence lowers the rate further each time.
            m_rateScale *= m_options.rateCut;
            m_sinceBest = 0;
            if (log)
                log(QString("epoch %1: loss %2 diverged; back to epoch %3, rate scaled by %4").arg(epoch + 1).arg(loss, 0, 'f', 5)
                        .arg(m_bestEpoch).arg(m_rateScale));
        } else {
            m_lowestLoss = m_lowestLoss < 0.0 ? loss : std::min(m_lowestLoss, loss);
            const NetEvaluation evaluation = Evaluate(validation);
            // The caller may add a penalty worked out from the blob. It steers which epoch is kept
            // and when the rate is cut, but not whether the goals count as met.
            const double further = m_options.furtherShortfall ? m_options.furtherShortfall(Blob()) : 0.0;
            const double score = Shortfall(evaluation) + further;
            // The first epoch that does not diverge is kept whatever its score, as bestEpoch 0
            // means that m_best holds only the start values.
            if (m_bestEpoch == 0 || score < m_bestScore) {
                m_best = Blob();
                m_bestScore = score;
                m_bestEpoch = epoch + 1;
                m_sinceBest = 0;
                // Renewed in this loop only together with m_best, so a later, worse epoch does not
                // clear it.
                met = GoalsMet(evaluation);
            } else if (++m_sinceBest >= std::max(1, m_options.patience)) {
                // After `patience` epochs without a better score the rate is cut, but training
                // goes on from the present values; only divergence returns to the kept ones.
                m_rateScale *= m_options.rateCut;
                m_sinceBest = 0;
            }
            if (log)
                log(QString("epoch %1: loss %2, validation clean %3 (worst class %4), degraded %5 (worst class %6), margin %7")
                        .arg(epoch + 1).arg(loss, 0, 'f', 5)
                        .arg(evaluation.Accuracy(false), 0, 'f', 4).arg(evaluation.WorstClean(), 0, 'f', 4)
                        .arg(evaluation.Accuracy(true), 0, 'f', 4).arg(evaluation.WorstDegraded(), 0, 'f', 4)
                        .arg(Share(evaluation.cleanGapMet, evaluation.cleanSamples), 0, 'f', 4)
                    + (evaluation.cleanLettersDigits + evaluation.noClassTotal > 0
                           ? QString(", best four %1, sure %2, no class low %3")
                                 .arg(evaluation.BestFourShare(), 0, 'f', 4).arg(evaluation.SureShare(), 0, 'f', 4)
                                 .arg(evaluation.NoClassLowShare(), 0, 'f', 4)
                           : QString())
                    + (evaluation.actedOn ? QString(", acted-on sure %1, worst class false alarms %2 clean, %3 degraded")
                                                .arg(evaluation.ActedSureShare(), 0, 'f', 4).arg(evaluation.FalseAlarmShare(false), 0, 'f', 4)
                                                .arg(evaluation.FalseAlarmShare(true), 0, 'f', 4)
                                          : QString())
                    + (m_options.furtherShortfall ? QString(", further shortfall %1").arg(further, 0, 'f', 4) : QString())
                    + QString(", shortfall %1 (best epoch %2), rate scale %3").arg(score, 0, 'f', 4).arg(m_bestEpoch).arg(m_rateScale));
        }
        // Saved after diverged epochs as well, so a restart also takes over the lowered rate. A
        // failed save is logged and does not stop the training.
        if (!m_options.checkpoint.isEmpty()) {
            QString error;
            if (!SaveCheckpoint(m_options.checkpoint, &error) && log)
                log(error);
        }
    }
    // The last epoch's values stay in the network, so the goals are tested on them afresh; `met`
    // may speak for an earlier epoch.
    if (m_options.keepLast)
        return GoalsMet(Evaluate(validation));
    Restore(m_best);
    return met;
}

// Gives one number to compare epochs by, lower being better. Each part is the distance to its
// goal, and a goal that is met adds nothing.
double CNetTrainer::Shortfall(const NetEvaluation& evaluation) const
{
    const auto below = [](double value, double goal) { return std::max(0.0, goal - value); };
    double shortfall = evaluation.MeanShortfall(false, m_options.goalClean) + evaluation.MeanShortfall(true, m_options.goalDegraded)
        + below(evaluation.BestFourShare(), m_options.goalBestFour) + below(evaluation.SureShare(), m_options.goalSure);
    if (evaluation.actedOn)
        shortfall += below(evaluation.ActedSureShare(), m_options.goalActedSure)
            + evaluation.MeanFalseAlarmExcess(false, m_options.goalFalseAlarm)
            + evaluation.MeanFalseAlarmExcess(true, m_options.goalFalseAlarmDegraded);
    // The small accuracy term ranks epochs that reach the same goals, and it can take the score
    // below zero. One percentage point of either accuracy counts 0.00005, far less than a missed
    // goal of the same size.
    return shortfall - 0.005 * (evaluation.Accuracy(false) + evaluation.Accuracy(true));
}

// Replaces the values under the same name and codes. The velocity is left as it is, so a caller
// that goes on training has to reset it.
void CNetTrainer::Restore(const std::vector<float>& blob)
{
    *m_net = CTrainingNet(m_net->GetName(), m_net->Codes(), blob);
}

// The order of the values is that of the network's Write, which is also the order its constructor
// takes them in, so Restore can rebuild the network from the result.
std::vector<float> CNetTrainer::Blob() const
{
    tarvix::BlobWriter writer;
    m_net->Write(writer);
    return writer.Take();
}

// ReadCheckpoint reads the fields in exactly this order, so the two must be changed together. The
// file is replaced only at commit, so an interrupted save keeps the last checkpoint.
bool CNetTrainer::SaveCheckpoint(const QString& path, QString* error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = "cannot write " + path + ": " + file.errorString();
        return false;
    }
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    // Applies to doubles too: the lowest loss and best score are stored as 32-bit floats, so a
    // resumed run compares with slightly rounded values.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out.writeRawData(kCheckpointMagic, sizeof kCheckpointMagic);
    out << kCheckpointVersion << static_cast<quint32>(m_options.seed) << static_cast<qint32>(m_epochsDone);
    // Written as raw bytes, without the length that the stream operator would put in front,
    // because the reader takes a fixed 20 bytes.
    out.writeRawData(InputsDigest().constData(), kInputsDigestSize);
    auto vector = [&out](const std::vector<float>& values) {
        // The count in front lets the reader check the length before it makes room for the values.
        out << static_cast<quint32>(values.size());
        for (float value : values)
            out << value;
    };
    vector(Blob());
    for (std::size_t layer = 0; layer < 4; ++layer) {
        vector(m_velocity.weights[layer]);
        vector(m_velocity.biases[layer]);
    }
    out << m_rateScale << m_lowestLoss << m_bestScore << static_cast<qint32>(m_bestEpoch) << static_cast<qint32>(m_sinceBest);
    vector(m_best);
    // The stream remembers an earlier write error, so one test before commit covers all fields. On
    // failure the temporary file is dropped.
    if (out.status() != QDataStream::Ok || !file.commit()) {
        if (error)
            *error = "cannot write " + path + ": " + file.errorString();
        return false;
    }
    return true;
}

// SHA-1 gives 20 bytes, which kInputsDigestSize must match. Different `inputs` make ReadCheckpoint
// refuse the file, so a run does not go on from a state trained on something else.
QByteArray CNetTrainer::InputsDigest() const
{
    return QCryptographicHash::hash(m_options.inputs, QCryptographicHash::Sha1);
}

bool CNetTrainer::LoadCheckpoint(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return ReadCheckpoint(file.readAll());
}

// Reads into local variables and sets the members only at the end, so a refused checkpoint leaves
// the trainer as it was and Train can begin from the start.
bool CNetTrainer::ReadCheckpoint(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    char magic[sizeof kCheckpointMagic] = {};
    quint32 version = 0, seed = 0;
    qint32 epochs = 0;
    if (in.readRawData(magic, sizeof magic) != static_cast<int>(sizeof magic) || !std::equal(magic, magic + sizeof magic, kCheckpointMagic))
        return false;
    in >> version >> seed >> epochs;
    // The seed must agree because the shuffles of the coming epochs are derived from it.
    if (in.status() != QDataStream::Ok || version != kCheckpointVersion || seed != m_options.seed || epochs < 0)
        return false;
    QByteArray inputs(kInputsDigestSize, '\0');
    if (in.readRawData(inputs.data(), kInputsDigestSize) != kInputsDigestSize || inputs != InputsDigest())
        return false;
    // A vector of the expected count (or none at all, when `orEmpty`).
    auto vector = [&in](std::vector<float>& values, std::size_t expected, bool orEmpty = false) {
        quint32 count = 0;
        in >> count;
        // The count is tested before the vector is resized, so a damaged file cannot ask for a
        // huge allocation.
        if (in.status() != QDataStream::Ok || (count != expected && !(orEmpty && count == 0)) || count > kCheckpointMaxValues)
            return false;
        values.resize(count);
        for (float& value : values)
            in >> value;
        return in.status() == QDataStream::Ok;
    };
    std::vector<float> blob;
    NetValues velocity;
    // Sizes the vectors to this network, as their lengths serve as the expected counts below.
    velocity.ZeroLike(*m_net);
    // A blob of another length, as from a network with a different number of outputs, is refused
    // here.
    if (!vector(blob, Blob().size()))
        return false;
    for (std::size_t layer = 0; layer < 4; ++layer)
        if (!vector(velocity.weights[layer], velocity.weights[layer].size()) || !vector(velocity.biases[layer], velocity.biases[layer].size()))
            return false;
    float rateScale = 1.0f;
    double lowestLoss = -1.0, bestScore = 0.0;
    qint32 bestEpoch = 0, sinceBest = 0;
    in >> rateScale >> lowestLoss >> bestScore >> bestEpoch >> sinceBest;
    std::vector<float> best;
    // The best values come last in the file and last in this condition, so they are read only
    // after the fields before them were accepted. They may be empty only with best epoch 0, and
    // Train then fills them in. A lowest loss of -1 is valid and means that no epoch has
    // succeeded.
    if (in.status() != QDataStream::Ok || !(rateScale > 0.0f && rateScale <= 1.0f) || !std::isfinite(lowestLoss) || !std::isfinite(bestScore)
        || bestEpoch < 0 || bestEpoch > epochs || sinceBest < 0 || !vector(best, blob.size(), bestEpoch == 0))
        return false;
    // The network is built in full before it replaces the present one, so an exception from its
    // constructor leaves m_net unchanged.
    try {
        CTrainingNet loaded(m_net->GetName(), m_net->Codes(), blob);
        *m_net = loaded;
    } catch (const std::exception&) {
        return false;
    }
    // From here on the checkpoint is accepted, and the remaining members are set together with the
    // network to match it.
    m_velocity = velocity;
    m_epochsDone = epochs;
    m_rateScale = rateScale;
    m_lowestLoss = lowestLoss;
    m_bestScore = bestScore;
    m_bestEpoch = bestEpoch;
    m_sinceBest = sinceBest;
    m_best = std::move(best);
    return true;
}

} // namespace ov::trainer
