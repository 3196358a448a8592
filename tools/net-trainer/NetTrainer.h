#pragma once

// CNetTrainer: trains a network of the library's architecture on labelled
// cut-outs (net-samples' CSampleSet). Every sample goes through LearnedNet's
// own forward pass; the backward pass reads the layers' outputs and weights
// in their own layouts and back-propagates the mean squared error through
// tanh (targets +1 for the true output, -1 for the others; -1 for every
// output for a sample of no class, kNoClassCode). Mini-batch SGD
// with momentum and a rate that falls by epoch; batches take the classes in
// turn. The values of the epoch that came closest to the goals on the
// validation set are kept; an epoch whose loss blows up is undone and the
// rate cut, and so is a rate under which the validation score stops
// improving. A batch whose loss is not finite is not applied. A batch is split over the worker threads in fixed halves whose
// gradients are summed in thread order, and all shuffles come from the
// seed, so a rerun on the same build gives the same values. After every
// epoch a checkpoint can be written, from which a stopped run resumes.
// The thread that owns the trainer (it starts its workers per batch).

#include "net-samples/SampleRecipe.h"
#include "net-trainer/TrainingNet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ov::samples {
class CSampleSet;
}

namespace ov::trainer {

// The least held-out samples of every class, clean and degraded each, on
// which a network's goals are judged: with fewer, one miss moves a class by
// more than a point, and a network right 99 % of the time on every class
// fails somewhere by chance.
constexpr int kLeastHeldOutPerClass = 600;

// The classes of the network's codes that either set holds (a class drawn
// by no source is neither trained nor judged) with fewer held-out samples
// than `least`, clean or degraded, each as "169: 79 clean, 80 degraded";
// empty when none.
QStringList HeldOutShortfalls(const std::vector<int>& codes, const samples::CSampleSet& train, const samples::CSampleSet& heldOut,
                              int least = kLeastHeldOutPerClass);

struct TrainerOptions {
    std::uint32_t seed = 1;
    int minEpochs = 3; // epochs trained even when the goals are met earlier
    int maxEpochs = 40;
    int batch = 32;
    float learningRate = 0.05f; // of the first epoch
    float rateFall = 0.9f; // factor per epoch
    float momentum = 0.9f;
    int threads = 2;
    double goalClean = 0.98; // least accuracy of every class, clean held-out
    double goalDegraded = 0.95; // and degraded held-out
    double goalBestFour = 0.0; // least share of clean samples with the class among the best four
    double goalSure = 0.0; // least share of clean letters and digits right above probability 0.95
    // Classes the callers act on (codes; empty for all): the per-class
    // goals judge them alone, and the shares below are asked of them.
    std::vector<int> actedOn;
    double goalActedSure = 0.0; // least share of their clean samples right at probability 0.5 or more
    double goalFalseAlarm = 1.0; // most share of another class's clean samples answered as one of them at 0.5 or more
    double goalFalseAlarmDegraded = 1.0; // the same, degraded
    // Groups of class codes the network cannot tell apart: an answer in the
    // true class's group counts as right.
    std::vector<std::vector<int>> lookAlikes;
    // Groups that hold for samples lower than their height alone (the
    // height of the sample's rectangle, the object's box for text objects).
    std::vector<samples::SmallLookAlike> smallLookAlikes;
    // The weight of the true output's error against each other output's: a
    // network of many outputs that starts with every error alike first
    // learns to answer -1 everywhere and leaves that only slowly.
    float trueWeight = 1.0f;
    // Another output answering within this distance of -1 has no error:
    // outputs are not pushed deep into tanh's flat end, from where the
    // true output of a later sample climbs only slowly. 0 for none.
    float otherMargin = 0.0f;
    // Trains each output as the log-loss of its probability (output + 1) / 2
    // instead of the squared error: the output's delta is then its error
    // alone, not damped by tanh's slope, so an output stuck at the flat end
    // still learns. For networks of many outputs.
    bool crossEntropy = false;
    // The probability the other members of a sample's look-alike group are
    // trained towards (0: -1 like every other output). Members that cannot
    // be told apart then all answer high instead of sharing one sample's
    // probability, while a member that can be told apart still ranks its
    // own class first.
    float lookAlikeTarget = 0.0f;
    // Samples of no class take this many turns among the classes' turns.
    int noClassTurns = 6;
    // Turns of the named classes (by code) per round; 1 for the others.
    std::map<int, int> classTurns;
    // An epoch whose mean loss is not finite or above this factor times the
    // lowest so far has diverged: the kept values come back, the velocity
    // is cleared and the rate is cut.
    float divergence = 1.5f;
    // Epochs without a better validation score before the rate is cut.
    int patience = 4;
    float rateCut = 0.5f; // factor of a cut
    // Ends with the last epoch's values instead of the best one's (the
    // validation score still cuts the rate): for a network whose
    // validation classes are too few samples to choose an epoch by.
    bool keepLast = false;
    // A further shortfall of the network's values, measured apart from the
    // validation set (the character network's reading of text lines), added
    // to the validation score; none when empty.
    std::function<double(const std::vector<float>& blob)> furtherShortfall;
    QString checkpoint; // file written after every epoch; empty for none
    // What the run is made of (the recipe and the sample sets, in any form):
    // the checkpoint keeps its digest and is resumed only by a run of the
    // same inputs, so that a changed recipe or changed samples start afresh.
    QByteArray inputs;
};

// The trainable values (or their gradients) of the four layers in the
// layers' own layouts: 0 and 1 the convolutions, 2 and 3 the full layers.
struct NetValues {
    std::array<std::vector<float>, 4> weights;
    std::array<std::vector<float>, 4> biases;

    void ZeroLike(const tarvix::LearnedNet& net);
    void Add(const NetValues& other);
};

// What a network makes of a sample set.
struct NetEvaluation {
    int outputs = 0;
    // Per output index: samples and correct ones, clean and degraded.
    std::vector<int> cleanTotal, cleanRight, degradedTotal, degradedRight;
    // confusion[true output][chosen output], all samples.
    std::vector<std::vector<int>> confusion;
    int cleanSamples = 0;
    int cleanGapMet = 0; // clean samples right with top-1 - top-2 >= 0.5
    int cleanSureMet = 0; // clean samples right with (top-1 + 1) / 2 > 0.95
    int unknownCodes = 0; // samples whose code is no output of the network
    int cleanBestFour = 0; // clean samples whose class is among the best four
    int cleanLettersDigits = 0; // clean samples of letters and digits
    int cleanLettersDigitsSure = 0; // of them right above probability 0.95
    int noClassTotal = 0; // samples of no class
    int noClassLow = 0; // of them answered below probability 0.67
    // Per output, whether the per-class goals judge it (all when empty).
    std::vector<bool> judged;
    // With classes acted on: their clean samples and those right at
    // probability 0.5 or more; per output of another class, its samples
    // answered as an acted-on class at probability 0.5 or more.
    bool actedOn = false;
    int actedCleanTotal = 0, actedCleanSure = 0;
    std::vector<int> cleanAlarms, degradedAlarms;

    double WorstClean() const;
    double WorstDegraded() const;
    double Accuracy(bool degraded) const;
    double BestFourShare() const;
    double SureShare() const;
    double NoClassLowShare() const;
    double ActedSureShare() const;
    // The worst share of false alarms among the classes not acted on.
    double FalseAlarmShare(bool degraded) const;
    // The mean over the judged classes of how far each falls short of the
    // goal (0 for one that meets it); and over the classes not acted on, of
    // how far each one's false alarms pass theirs.
    double MeanShortfall(bool degraded, double goal) const;
    double MeanFalseAlarmExcess(bool degraded, double goal) const;
};

class CNetTrainer {
public:
    // A network of `codes.size()` outputs from seeded values: weights
    // uniform in +-1/sqrt(fan-in), biases 0.
    CNetTrainer(std::string name, std::vector<int> codes, TrainerOptions options);

    CTrainingNet& Net() { return *m_net; }
    const TrainerOptions& Options() const { return m_options; }

    // One sample through the network: forward, then the gradients of
    // 0.5 x sum (output - target)^2 added to `gradients`; answers that loss.
    // `target` is an output index (-1 for none), its error weighted by
    // `trueWeight`; other outputs below -1 + otherMargin have no error; the
    // outputs of `alikes` (the target's look-alikes) aim at `alikeTarget`
    // (an output value, -1 to 1) instead of -1.
    static float Backpropagate(CTrainingNet& net, const std::uint8_t* input, int target, NetValues& gradients, float trueWeight = 1.0f,
                               float otherMargin = 0.0f, bool crossEntropy = false, const std::vector<int>& alikes = {},
                               float alikeTarget = -1.0f);
    // The loss alone (forward pass only).
    static float Loss(CTrainingNet& net, const std::uint8_t* input, int target, float trueWeight = 1.0f, float otherMargin = 0.0f,
                      bool crossEntropy = false, const std::vector<int>& alikes = {}, float alikeTarget = -1.0f);

    // One epoch over the set (its length in samples, in balanced batches);
    // answers the mean loss.
    double TrainEpoch(const samples::CSampleSet& set, int epoch);
    NetEvaluation Evaluate(const samples::CSampleSet& set);

    // Trains until the goals are met on the validation set (after
    // minEpochs) or maxEpochs have passed, resuming from the checkpoint when
    // it holds this network, and ends with the values of the best epoch.
    // `log` receives a line per epoch. Answers whether the kept values met
    // the goals.
    bool Train(const samples::CSampleSet& train, const samples::CSampleSet& validation, const std::function<void(const QString&)>& log);
    int EpochsDone() const { return m_epochsDone; }
    // The epoch with the best validation score (0 before any).
    int BestEpoch() const { return m_bestEpoch; }
    // The epoch whose values the network ends with.
    int KeptEpoch() const { return m_options.keepLast ? m_epochsDone : m_bestEpoch; }
    // How far the evaluation falls short of the goals: the sum of each
    // goal's shortfall, less a hundredth of the mean accuracy so that a
    // network meeting them all still ranks. Lower is better. The per-class
    // goals count by their mean shortfall over the classes, not by the
    // worst class: a class of a few dozen validation samples moves its
    // share by several points from one epoch to the next, and the epoch
    // kept would follow that noise.
    double Shortfall(const NetEvaluation& evaluation) const;
    // The factor the rate cuts have left (1 without any).
    float RateScale() const { return m_rateScale; }
    // The goals the evaluation misses, as the report names them
    // ("clean 0.9123 < 0.97, ..."); empty when it meets them all.
    QString UnmetGoals(const NetEvaluation& evaluation) const;

    // The network's values in blob order.
    std::vector<float> Blob() const;
    // Sets the network's values from a blob; raises
    // tarvix::FileReadException for one of another size.
    void Restore(const std::vector<float>& blob);

    bool SaveCheckpoint(const QString& path, QString* error = nullptr) const;
    // False (nothing changed) for a missing file or one of another network.
    bool LoadCheckpoint(const QString& path);
    // The same for a checkpoint's bytes.
    bool ReadCheckpoint(const QByteArray& bytes);

private:
    // The SHA-1 digest of the options' inputs.
    QByteArray InputsDigest() const;
    // The loss of the outputs and the deltas at the output sums.
    static float OutputDeltas(const std::vector<float>& outputs, int target, float trueWeight, float otherMargin, bool crossEntropy,
                              const std::vector<int>& alikes, float alikeTarget, std::vector<float>& deltas);
    // The other outputs of the output's look-alike group for a sample of
    // that height when the options train them towards a target; empty
    // otherwise.
    const std::vector<int>& AlikesOf(int output, int height) const;
    // The output index of a class code; -1 for none.
    int OutputOf(int code) const;
    // Whether the output answers the true output's class or a look-alike,
    // for a sample of that height.
    bool RightAnswer(int truth, int answer, int height) const;
    bool GoalsMet(const NetEvaluation& evaluation) const;
    void Apply(const NetValues& gradients, float rate, int batch);

    TrainerOptions m_options;
    std::unique_ptr<CTrainingNet> m_net;
    NetValues m_velocity;
    int m_epochsDone = 0;
    float m_rateScale = 1.0f;
    double m_lowestLoss = -1.0; // below 0 before any epoch
    // The kept epoch: its values and score, and the epochs since.
    std::vector<float> m_best;
    double m_bestScore = 0.0;
    int m_bestEpoch = 0;
    int m_sinceBest = 0;
    // Per output, the look-alike group's id (the output itself when alone).
    std::vector<int> m_group;
    // Per output, the other outputs of its group.
    std::vector<std::vector<int>> m_alikes;
    // Per output, its group of small samples (-1 for none), the height
    // samples must stay below for it, and the other outputs of both groups.
    std::vector<int> m_smallGroup;
    std::vector<int> m_smallBelow;
    std::vector<std::vector<int>> m_smallAlikes;
};

// Classifies the 29 x 29 bytes with the network's forward pass.
const std::vector<float>& ForwardSample(tarvix::LearnedNet& net, const std::uint8_t* input);

} // namespace ov::trainer
