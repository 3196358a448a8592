/*
 * Exercises CNetTrainer on tiny networks and drawn or hand-filled data, from single gradients up
 * to whole runs with checkpoints. The gradient tests call the static Backpropagate and Loss on a
 * trainer's live network. The run tests go through Train or TrainEpoch and compare the float blobs
 * that come out. The judging tests either pin the last layer so that the answer is known
 * beforehand and call Evaluate, or fill a NetEvaluation by hand, and then check the counts, the
 * shortfall or the unmet goals. Fixed seeds and the order of the class codes tie the expected
 * numbers to the inputs.
 */
#include "net-trainer/NetTrainer.h"

#include "net-samples/SampleFraming.h"
#include "net-samples/SampleRandom.h"
#include "net-samples/SampleSet.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace ov::trainer {
namespace {

// These are class codes, not output indices. A code's output is its place in the list given to the
// trainer, so with { kBar, kNothing } the bar is output 0. The held-out test spells 171 out in its
// expected text, which has to follow kNothing.
constexpr int kBar = 191;
constexpr int kNothing = 171;

// Hands out the network's own vector, so writing through the reference changes the network under
// test. Layers count 0 to 3 from the input side, the same order in which NetValues is indexed; any
// other number falls through to the last layer.
std::vector<float>& LayerWeights(tarvix::LearnedNet& net, int layer)
{
    switch (layer) {
    case 0: return net.FirstConvolution().Weights();
    case 1: return net.SecondConvolution().Weights();
    case 2: return net.FirstFull().Weights();
    default: return net.SecondFull().Weights();
    }
}

// Same numbering and same live access as LayerWeights. Layer 3 holds one bias per output, so a
// test that assigns a whole list to it must give exactly as many values as the trainer has codes,
// or the vector changes size.
std::vector<float>& LayerBiases(tarvix::LearnedNet& net, int layer)
{
    switch (layer) {
    case 0: return net.FirstConvolution().Biases();
    case 1: return net.SecondConvolution().Biases();
    case 2: return net.FirstFull().Biases();
    default: return net.SecondFull().Biases();
    }
}

// A dark vertical bar of random width and place, or an empty box.
samples::CSampleSet BarSet(int count, std::uint32_t seed)
{
    // Classes and quality run in a cycle of four: clean bar, clean empty, degraded bar, degraded
    // empty. A count divisible by four thus fills the four kinds equally; BarSet(12, 5) gives
    // three of each, the 3s that the evaluation tests expect.
    samples::CSampleSet set;
    set.net = "Bars";
    samples::CSampleRandom random(seed);
    for (int i = 0; i < count; ++i) {
        samples::NetSample sample;
        sample.input.fill(255);
        sample.code = static_cast<std::int16_t>(i % 2 == 0 ? kBar : kNothing);
        // Only a flag for separate counting: a degraded sample is drawn in the same way as a clean
        // one.
        sample.degraded = i % 4 >= 2;
        if (sample.code == kBar) {
            // The place depends on the width, so the width is drawn first. The bar ends at column
            // 23 at most: width 9 allows left up to 15, width 5 up to 19. It therefore stays
            // inside the 29 by 29 box.
            const int width = random.Int(5, 9), left = random.Int(4, 24 - width);
            for (int y = 2; y < 27; ++y)
                for (int x = left; x < left + width; ++x)
                    sample.input[static_cast<std::size_t>(y * 29 + x)] = static_cast<std::uint8_t>(random.Int(0, 60));
        }
        set.samples.push_back(sample);
    }
    return set;
}

// Each analytic gradient is held against a slope measured by nudging one value and asking Loss
// again, so an error in either function, or a term present in only one of them, shows up as a
// mismatch.
TEST(NetTrainerTest, GradientsMatchCentralDifferencesInAllFourLayers)
{
    // The squared error and the log-loss, a weighted true output, a sample
    // of no class (every output towards -1) and look-alikes aimed high.
    const struct {
        // An output index from 0 to 3, not a class code; -1 stands for no class. The alikes are
        // output indices too.
        int target;
        float trueWeight;
        bool crossEntropy;
        std::vector<int> alikes;
        float alikeTarget;
    } cases[] = {
        { 2, 1.0f, false, {}, -1.0f },
        { 2, 3.0f, false, {}, -1.0f },
        { 2, 1.0f, true, {}, -1.0f },
        { 1, 4.0f, true, {}, -1.0f },
        { -1, 1.0f, true, {}, -1.0f },
        { 2, 1.0f, true, { 0, 3 }, 0.94f },
        { 1, 1.0f, false, { 0 }, 0.8f },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(testing::Message() << "target " << item.target << " weight " << item.trueWeight << " log-loss " << item.crossEntropy);
        TrainerOptions options;
        options.seed = 12;
        CNetTrainer trainer("check", { 17, 18, 19, 20 }, options);
        CTrainingNet& net = trainer.Net();
        // Larger first-layer weights, so that every layer's gradient is well
        // above float rounding.
        for (float& weight : LayerWeights(net, 0))
            weight *= 3.0f;
        // One generator supplies the pixels and then the probe positions, so an extra draw in
        // between moves every later probe.
        samples::CSampleRandom random(5);
        std::vector<std::uint8_t> input(29 * 29);
        for (std::uint8_t& pixel : input)
            pixel = static_cast<std::uint8_t>(random.Int(0, 255));
        NetValues gradients;
        gradients.ZeroLike(net);
        // Loss below must get the same target, weight, margin, error kind and look-alikes.
        // Otherwise the numeric slope belongs to another function than this gradient.
        CNetTrainer::Backpropagate(net, input.data(), item.target, gradients, item.trueWeight, 0.0f, item.crossEntropy, item.alikes, item.alikeTarget);

        // A compromise: a larger step adds curvature error, while a smaller one leaves a
        // difference of losses that drowns in float rounding.
        const float step = 1e-2f;
        int checked = 0;
        for (int layer = 0; layer < 4; ++layer) {
            for (bool bias : { false, true }) {
                std::vector<float>& values = bias ? LayerBiases(net, layer) : LayerWeights(net, layer);
                const std::vector<float>& analytic = bias ? gradients.biases[static_cast<std::size_t>(layer)] : gradients.weights[static_cast<std::size_t>(layer)];
                ASSERT_EQ(values.size(), analytic.size());
                for (int probe = 0; probe < 12; ++probe) {
                    const std::size_t index = static_cast<std::size_t>(random.Int(0, static_cast<int>(values.size()) - 1));
                    // The value is put back from this copy rather than by subtracting the step,
                    // which could leave a rounding residue. The gradients were taken at the
                    // unchanged network, so a value left shifted would falsify the probes after
                    // it.
                    const float kept = values[index];
                    values[index] = kept + step;
                    const double up = CNetTrainer::Loss(net, input.data(), item.target, item.trueWeight, 0.0f, item.crossEntropy, item.alikes, item.alikeTarget);
                    values[index] = kept - step;
                    const double down = CNetTrainer::Loss(net, input.data(), item.target, item.trueWeight, 0.0f, item.crossEntropy, item.alikes, item.alikeTarget);
                    values[index] = kept;
                    // Slope over the full distance of two steps: losses of 1.004 and 1.000 give
                    // 0.004 / 0.02 = 0.2. The tolerance is then 0.002 + 0.03 * 0.2 = 0.008; its
                    // fixed part keeps slopes near zero from demanding an exact match.
                    const double numeric = (up - down) / (2.0 * step);
                    EXPECT_NEAR(analytic[index], numeric, 2e-3 + 0.03 * std::abs(numeric))
                        << "layer " << layer << (bias ? " bias " : " weight ") << index;
                    ++checked;
                }
            }
        }
        // Four layers, weights and biases, twelve probes each: 4 * 2 * 12. It catches a loop that
        // quietly checks less.
        EXPECT_EQ(checked, 96);
    }
}

// Runs the same pass with margin 0 and margin 0.1. With a bias of -3 the last output sits at about
// tanh(-3) = -0.995 if its weights add little, which is within 0.1 of -1.
TEST(NetTrainerTest, OutputsWithinTheMarginOfMinusOneHaveNoError)
{
    TrainerOptions options;
    options.seed = 12;
    CNetTrainer trainer("check", { 17, 18, 19, 20 }, options);
    CTrainingNet& net = trainer.Net();
    // Output 3 answers near -1 for every input: a large negative bias.
    LayerBiases(net, 3)[3] = -3.0f;
    std::vector<std::uint8_t> input(29 * 29, 128);
    NetValues plain, margin;
    plain.ZeroLike(net);
    margin.ZeroLike(net);
    CNetTrainer::Backpropagate(net, input.data(), 0, plain, 1.0f, 0.0f, true);
    CNetTrainer::Backpropagate(net, input.data(), 0, margin, 1.0f, 0.1f, true);
    // Shows that there is an error to suppress; without this the zero expected next could come
    // from an output that had none anyway.
    EXPECT_GT(std::abs(plain.biases[3][3]), 0.0f);
    EXPECT_EQ(margin.biases[3][3], 0.0f);
    // Output 0 is the target, and the margin must leave its error exactly as it was.
    EXPECT_EQ(margin.biases[3][0], plain.biases[3][0]);
}

TEST(NetTrainerTest, ALookAlikeAimedHighIsPulledUpWhereAnotherOutputIsPushedDown)
{
    TrainerOptions options;
    options.seed = 12;
    CNetTrainer trainer("check", { 17, 18, 19, 20 }, options);
    CTrainingNet& net = trainer.Net();
    std::vector<std::uint8_t> input(29 * 29, 128);
    NetValues plain, alike;
    plain.ZeroLike(net);
    alike.ZeroLike(net);
    CNetTrainer::Backpropagate(net, input.data(), 0, plain, 1.0f, 0.0f, true);
    CNetTrainer::Backpropagate(net, input.data(), 0, alike, 1.0f, 0.0f, true, { 1 }, 0.94f);
    // A bias gradient is the output's error: positive pushes it down.
    EXPECT_GT(plain.biases[3][1], 0.0f);
    EXPECT_LT(alike.biases[3][1], 0.0f);
    // Exact equality is meant: naming a look-alike may alter that output's error only, not those
    // of the target or of the remaining classes.
    EXPECT_EQ(alike.biases[3][0], plain.biases[3][0]);
    EXPECT_EQ(alike.biases[3][2], plain.biases[3][2]);
}

TEST(NetTrainerTest, ATinyRunLearnsBarsAndRepeatsItsBlobByteForByte)
{
    const samples::CSampleSet set = BarSet(200, 3);
    TrainerOptions options;
    options.seed = 8;
    // Small batches at a brisk rate: 150 steps in all.
    options.batch = 4;
    options.learningRate = 0.03f;
    // Equal bounds fix the length at three epochs, so an early stop cannot change the step count
    // or the blob.
    options.maxEpochs = 3;
    options.minEpochs = 3;
    std::vector<float> blobs[2];
    for (std::vector<float>& blob : blobs) {
        CNetTrainer trainer("bars", { kBar, kNothing }, options);
        // The set serves for both training and judging, so the perfect accuracy below shows that
        // the bars were learned, not that the network generalises.
        trainer.Train(set, set, nullptr);
        EXPECT_EQ(trainer.EpochsDone(), 3);
        const NetEvaluation evaluation = trainer.Evaluate(set);
        EXPECT_EQ(evaluation.Accuracy(false), 1.0);
        EXPECT_EQ(evaluation.Accuracy(true), 1.0);
        blob = trainer.Blob();
    }
    // Must stop the test on a mismatch, since memcmp reads the first blob's length from both.
    // Comparing bytes is stricter than comparing floats, for which 0 and -0 are equal.
    ASSERT_EQ(blobs[0].size(), tarvix::BlobSize(2));
    EXPECT_EQ(0, std::memcmp(blobs[0].data(), blobs[1].data(), blobs[0].size() * sizeof(float)));
}

// Trains epochs 0 and 1 in one trainer, then epoch 0 in a second and epoch 1 in a third that loads
// the second's checkpoint. The blobs must be equal float for float, so any state that later steps
// read has to survive the file, not just the weights.
TEST(NetTrainerTest, AResumedRunEndsWhereAnUnbrokenOneDoes)
{
    const samples::CSampleSet set = BarSet(64, 4);
    QTemporaryDir folder;
    TrainerOptions options;
    options.seed = 2;
    // One thread, because a different split of the sums can change the last bits, and the blobs
    // are compared exactly.
    options.threads = 1;
    CNetTrainer unbroken("bars", { kBar, kNothing }, options);
    unbroken.TrainEpoch(set, 0);
    unbroken.TrainEpoch(set, 1);

    options.checkpoint = folder.filePath("bars.checkpoint");
    options.inputs = "recipe row\nsamples";
    CNetTrainer first("bars", { kBar, kNothing }, options);
    first.TrainEpoch(set, 0);
    ASSERT_TRUE(first.SaveCheckpoint(options.checkpoint));
    CNetTrainer resumed("bars", { kBar, kNothing }, options);
    ASSERT_TRUE(resumed.LoadCheckpoint(options.checkpoint));
    EXPECT_EQ(resumed.EpochsDone(), 1);
    resumed.TrainEpoch(set, 1);
    EXPECT_EQ(resumed.Blob(), unbroken.Blob());

    // Another seed's checkpoint is not taken, nor one of other inputs (a
    // changed recipe or other samples).
    options.seed = 3;
    CNetTrainer other("bars", { kBar, kNothing }, options);
    EXPECT_FALSE(other.LoadCheckpoint(options.checkpoint));
    // The seed goes back to the matching value so that the changed inputs alone can be the cause
    // of the refusal.
    options.seed = 2;
    options.inputs = "recipe row, changed\nsamples";
    CNetTrainer changed("bars", { kBar, kNothing }, options);
    EXPECT_FALSE(changed.LoadCheckpoint(options.checkpoint));
    // A refused checkpoint must leave the trainer at its start, not half loaded.
    EXPECT_EQ(changed.EpochsDone(), 0);
}

TEST(NetTrainerTest, ADivergedEpochIsUndoneAndAWorseOneIsNotKeptUnlessTheLastIsAskedFor)
{
    // One sane epoch into a checkpoint; then, from it, an epoch at a rate
    // that throws the values far off.
    const samples::CSampleSet set = BarSet(64, 4);
    QTemporaryDir folder;
    TrainerOptions options;
    options.seed = 2;
    options.threads = 1;
    options.batch = 4;
    options.learningRate = 0.03f;
    options.maxEpochs = 1;
    options.checkpoint = folder.filePath("bars.checkpoint");
    std::vector<float> first;
    {
        CNetTrainer trainer("bars", { kBar, kNothing }, options);
        // Train writes the checkpoint itself when options.checkpoint is set; the copies made below
        // rely on that file. Epochs are reported from 1, whereas TrainEpoch's argument starts at
        // 0.
        trainer.Train(set, set, nullptr);
        ASSERT_EQ(trainer.BestEpoch(), 1);
        first = trainer.Blob();
    }
    // With the divergence guard the blown-up epoch goes back to the first
    // at half the rate; without it (a factor no loss reaches) the worse
    // epoch is trained but the first one's values are kept.
    const struct {
        float divergence;
        float rateScale;
    } cases[] = { { 1.5f, 0.5f }, { 1e30f, 1.0f } };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.divergence);
        // Each run gets a copy of its own because Train writes to its checkpoint, and the shared
        // one must stay at epoch 1. The rate scale keeps the names apart (copy0.5, copy1), as
        // QFile::copy refuses to overwrite.
        const QString copy = folder.filePath(QString("copy%1.checkpoint").arg(item.rateScale));
        ASSERT_TRUE(QFile::copy(options.checkpoint, copy));
        TrainerOptions wild = options;
        wild.checkpoint = copy;
        wild.learningRate = 500.0f;
        // The copy already holds one epoch, so a limit of 2 leaves exactly one to train, at the
        // wild rate. The seed and inputs stay as they were, which lets the checkpoint be taken
        // despite the other changes.
        wild.maxEpochs = 2;
        wild.divergence = item.divergence;
        CNetTrainer trainer("bars", { kBar, kNothing }, wild);
        std::vector<QString> lines;
        trainer.Train(set, set, [&lines](const QString& line) { lines.push_back(line); });
        EXPECT_EQ(trainer.EpochsDone(), 2);
        EXPECT_EQ(trainer.BestEpoch(), 1);
        EXPECT_EQ(trainer.RateScale(), item.rateScale);
        EXPECT_EQ(trainer.Blob(), first);
        ASSERT_EQ(lines.size(), 2u);
        // A rate scale below 1 marks the guarded case: its last line must mention the divergence,
        // and the unguarded one's must not.
        EXPECT_EQ(lines.back().contains("diverged"), item.rateScale < 1.0f) << lines.back().toStdString();
    }
    // A recipe that keeps the last epoch ends with the worse values.
    const QString copy = folder.filePath("last.checkpoint");
    ASSERT_TRUE(QFile::copy(options.checkpoint, copy));
    TrainerOptions last = options;
    last.checkpoint = copy;
    last.learningRate = 500.0f;
    last.maxEpochs = 2;
    // The guard is put out of reach here too; otherwise the bad epoch would be undone and there
    // would be no worse values to keep.
    last.divergence = 1e30f;
    last.keepLast = true;
    CNetTrainer trainer("bars", { kBar, kNothing }, last);
    trainer.Train(set, set, nullptr);
    // Judging and keeping part ways under keepLast: epoch 1 remains the best, while the blob comes
    // from epoch 2.
    EXPECT_EQ(trainer.BestEpoch(), 1);
    EXPECT_EQ(trainer.KeptEpoch(), 2);
    EXPECT_NE(trainer.Blob(), first);
}

TEST(NetTrainerTest, TheShortfallAveragesTheClassesMissesAndRanksNetworksMeetingThem)
{
    TrainerOptions options;
    options.goalClean = 0.9;
    options.goalDegraded = 0.8;
    CNetTrainer trainer("bars", { kBar, kNothing }, options);
    NetEvaluation evaluation;
    // Filled by hand, without Evaluate. The vectors are indexed by output, so the second entry
    // belongs to kNothing.
    evaluation.outputs = 2;
    evaluation.cleanTotal = { 10, 10 };
    evaluation.degradedTotal = { 10, 10 };
    evaluation.cleanRight = { 10, 7 };
    evaluation.degradedRight = { 10, 10 };
    // Clean: one class of two at 0.7 against 0.9; mean accuracy (0.85 + 1) / 2.
    EXPECT_NEAR(trainer.Shortfall(evaluation), 0.2 / 2 - 0.005 * 1.85, 1e-9);
    evaluation.cleanRight = { 10, 10 };
    const double met = trainer.Shortfall(evaluation);
    // With no miss left, only the accuracy term remains: -0.005 * (1 + 1) = -0.01. Lower is
    // better, and networks that meet the goals go below zero.
    EXPECT_NEAR(met, -0.01, 1e-9);
    evaluation.degradedRight = { 10, 9 };
    // 9 of 10 still meets the degraded goal of 0.8, so no miss is added, but the accuracy term
    // shrinks to -0.005 * 1.95 = -0.00975, which ranks behind -0.01.
    EXPECT_GT(trainer.Shortfall(evaluation), met);
}

// Float sums depend on their grouping, and two threads group them differently, so the blobs are
// compared within 1e-5 and not bit for bit.
TEST(NetTrainerTest, OneThreadAndTwoGiveTheSameGradientsWithinRounding)
{
    const samples::CSampleSet set = BarSet(32, 9);
    TrainerOptions options;
    options.seed = 6;
    options.threads = 1;
    CNetTrainer one("bars", { kBar, kNothing }, options);
    options.threads = 2;
    CNetTrainer two("bars", { kBar, kNothing }, options);
    one.TrainEpoch(set, 0);
    two.TrainEpoch(set, 0);
    const std::vector<float> a = one.Blob(), b = two.Blob();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1e-5) << i;
}

TEST(NetTrainerTest, LookAlikesCountAsRightAndSamplesOfNoClassAreCountedApart)
{
    // A network that answers its first class for every input, sure or not,
    // asked about samples of each class and of no class.
    constexpr int kTwin = 192;
    samples::CSampleSet set = BarSet(12, 5);
    for (int i = 0; i < 6; ++i) {
        // Even places hold the bars, so the twins are pictures of bars under another code, three
        // clean and three degraded. The sample is copied because push_back may move the vector's
        // storage.
        samples::NetSample twin = set.samples[static_cast<std::size_t>(2 * i)];
        twin.code = kTwin;
        set.samples.push_back(twin);
        samples::NetSample none = twin;
        none.code = samples::kNoClassCode;
        set.samples.push_back(none);
    }
    for (float sure : { 5.0f, -5.0f }) {
        SCOPED_TRACE(sure);
        TrainerOptions options;
        options.seed = 3;
        CNetTrainer alone("bars", { kBar, kTwin, kNothing }, options);
        // Set only after the first trainer is built, so that the two differ in the look-alike
        // group alone.
        options.lookAlikes = { { kBar, kTwin } };
        CNetTrainer grouped("bars", { kBar, kTwin, kNothing }, options);
        for (CNetTrainer* trainer : { &alone, &grouped }) {
            // With zero weights the picture no longer matters and each output follows from its
            // bias. The falling biases make output 0 the highest at 5 and at -5 alike; only its
            // probability changes, from about 0.99995 to 0.00005.
            std::fill(LayerWeights(trainer->Net(), 3).begin(), LayerWeights(trainer->Net(), 3).end(), 0.0f);
            LayerBiases(trainer->Net(), 3) = { sure, sure - 1.0f, sure - 2.0f };
        }
        const NetEvaluation apart = alone.Evaluate(set);
        const NetEvaluation together = grouped.Evaluate(set);
        // Bars right; twins right only as look-alikes; empty boxes wrong.
        EXPECT_EQ(apart.cleanRight, (std::vector<int> { 3, 0, 0 }));
        EXPECT_EQ(together.cleanRight, (std::vector<int> { 3, 3, 0 }));
        EXPECT_EQ(together.cleanTotal, (std::vector<int> { 3, 3, 3 }));
        EXPECT_EQ(together.degradedRight, (std::vector<int> { 3, 3, 0 }));
        // Every sample's class is among the best four of three outputs.
        EXPECT_EQ(together.BestFourShare(), 1.0);
        // Clean and degraded ones together. They stay out of the per-class totals above and do not
        // count as unknown codes either.
        EXPECT_EQ(together.noClassTotal, 6);
        EXPECT_EQ(together.unknownCodes, 0);
        // Answered at probability (tanh(5) + 1) / 2 or (tanh(-5) + 1) / 2.
        EXPECT_EQ(together.noClassLow, sure > 0 ? 0 : 6);
    }
}

// A group of small samples alone: a twin answered as the bar is right when
// its rectangle is lower than the group's height, wrong when not.
TEST(NetTrainerTest, ASmallSamplesGroupHoldsBelowItsHeightAlone)
{
    constexpr int kTwin = 192;
    samples::CSampleSet set;
    // The limit of 8 is exclusive: heights 5 and 7 are forgiven, 8 and 12 are not, which gives the
    // 2 right of 4 below. The pictures are the same blank box, since the zeroed weights ignore
    // them.
    for (const int height : { 5, 7, 8, 12 }) {
        samples::NetSample twin;
        twin.input.fill(255);
        twin.code = kTwin;
        twin.rect = QRect(0, 0, 4, height);
        set.samples.push_back(twin);
    }
    TrainerOptions options;
    options.seed = 3;
    options.smallLookAlikes = { { { kBar, kTwin }, 8 } };
    CNetTrainer trainer("bars", { kBar, kTwin, kNothing }, options);
    std::fill(LayerWeights(trainer.Net(), 3).begin(), LayerWeights(trainer.Net(), 3).end(), 0.0f);
    LayerBiases(trainer.Net(), 3) = { 5.0f, 4.0f, 3.0f };
    const NetEvaluation evaluation = trainer.Evaluate(set);
    EXPECT_EQ(evaluation.cleanTotal, (std::vector<int> { 0, 4, 0 }));
    EXPECT_EQ(evaluation.cleanRight, (std::vector<int> { 0, 2, 0 }));
}

// Goals are judged on at least 600 held-out samples of each class the sets
// hold, clean and degraded each.
TEST(NetTrainerTest, HeldOutSetsOfTooFewSamplesOfAClassAreNamed)
{
    const auto samplesOf = [](int code, int clean, int degraded) {
        std::vector<samples::NetSample> made(static_cast<std::size_t>(clean + degraded));
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i].code = static_cast<std::int16_t>(code);
            // The first samples are clean and the rest degraded, so the two counts come out
            // exactly as asked.
            made[i].degraded = static_cast<int>(i) >= clean;
        }
        return made;
    };
    samples::CSampleSet train, heldOut;
    // 599 is one short of the limit, while 600 passes. The samples of no class are far too few,
    // yet go unnamed because their code is not in the list of classes asked about.
    for (const auto& part : { samplesOf(kBar, 600, 600), samplesOf(kNothing, 600, 599), samplesOf(samples::kNoClassCode, 3, 3) })
        heldOut.samples.insert(heldOut.samples.end(), part.begin(), part.end());
    // 192 is in neither set: drawn by no source, it is not judged.
    EXPECT_EQ(HeldOutShortfalls({ kBar, kNothing, 192 }, train, heldOut), QStringList { "171: 600 clean, 599 degraded" });
    // A single training sample is enough for 192 to be judged, and it is then named with zero
    // counts.
    train.samples = samplesOf(192, 1, 0);
    EXPECT_EQ(HeldOutShortfalls({ kBar, kNothing, 192 }, train, heldOut),
              (QStringList { "171: 600 clean, 599 degraded", "192: 0 clean, 0 degraded" }));
    EXPECT_TRUE(HeldOutShortfalls({ kBar, kNothing }, train, heldOut, 599).isEmpty());
}

TEST(NetTrainerTest, ClassesActedOnAreJudgedAloneAndOthersAnsweredAsThemAreFalseAlarms)
{
    // A network that answers the bar for every input, sure or not; the bar
    // is acted on, the empty box and its look-alike twin are rejected.
    constexpr int kTwin = 192;
    samples::CSampleSet set = BarSet(12, 5);
    for (int i = 0; i < 6; ++i) {
        // Odd places hold the empty boxes, so the twins are empty boxes under another code, three
        // clean and three degraded.
        samples::NetSample twin = set.samples[static_cast<std::size_t>(2 * i + 1)];
        twin.code = kTwin;
        set.samples.push_back(twin);
    }
    const struct {
        float bias;
        double actedSure;
        double alarms;
    } cases[] = {
        { 5.0f, 1.0, 1.0 },
        { -0.5f, 0.0, 0.0 }, // probability (tanh(-0.5) + 1) / 2, below 0.5
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.bias);
        TrainerOptions options;
        options.seed = 3;
        options.lookAlikes = { { kNothing, kTwin } };
        options.actedOn = { kBar };
        options.goalClean = 0.9;
        options.goalActedSure = 0.95;
        options.goalFalseAlarm = 0.02;
        options.goalFalseAlarmDegraded = 0.04;
        CNetTrainer trainer("bars", { kBar, kNothing, kTwin }, options);
        std::fill(LayerWeights(trainer.Net(), 3).begin(), LayerWeights(trainer.Net(), 3).end(), 0.0f);
        // The bar wins in both cases. At -0.5 its probability is about 0.27, so the answer is
        // neither a sure bar nor a false alarm, although it is still the highest output.
        LayerBiases(trainer.Net(), 3) = { item.bias, item.bias - 1.0f, item.bias - 2.0f };
        const NetEvaluation evaluation = trainer.Evaluate(set);
        EXPECT_TRUE(evaluation.actedOn);
        // The rejected classes, all wrong, do not count for the worst class.
        EXPECT_EQ(evaluation.WorstClean(), 1.0);
        EXPECT_EQ(evaluation.actedCleanTotal, 3);
        EXPECT_EQ(evaluation.ActedSureShare(), item.actedSure);
        EXPECT_EQ(evaluation.cleanAlarms, (std::vector<int> { 0, item.alarms > 0 ? 3 : 0, item.alarms > 0 ? 3 : 0 }));
        EXPECT_EQ(evaluation.FalseAlarmShare(false), item.alarms);
        EXPECT_EQ(evaluation.FalseAlarmShare(true), item.alarms);
        // Values are written with four decimals and goals with two, and the misses are joined by
        // commas. The wrong answers for the rejected classes do not trip goalClean, because only
        // the bar is judged for it.
        EXPECT_EQ(trainer.UnmetGoals(evaluation),
                  item.bias > 0 ? QString("worst class false alarms clean 1.0000 > 0.02, worst class false alarms degraded 1.0000 > 0.04")
                                : QString("acted-on sure 0.0000 < 0.95"));
    }
}

// The goals an evaluation misses are named with their values; none when
// it meets them all.
TEST(NetTrainerTest, UnmetGoalsNameTheGoalsMissed)
{
    TrainerOptions options;
    options.goalClean = 0.9;
    options.goalDegraded = 0.8;
    options.goalSure = 0.5;
    CNetTrainer trainer("bars", { kBar, kNothing }, options);
    NetEvaluation evaluation;
    evaluation.outputs = 2;
    evaluation.cleanTotal = { 10, 10 };
    evaluation.cleanRight = { 10, 8 };
    evaluation.degradedTotal = { 10, 10 };
    evaluation.degradedRight = { 9, 9 };
    evaluation.cleanLettersDigits = 4;
    evaluation.cleanLettersDigitsSure = 2;
    // Clean is 8 of 10 against 0.9. The sure share is 2 of 4, exactly its goal of 0.5, and is not
    // named: reaching a goal meets it.
    EXPECT_EQ(trainer.UnmetGoals(evaluation), QString("worst class clean 0.8000 < 0.90"));
    // 9 of 10 now equals the clean goal, which leaves the sure share of 1 in 4 as the only miss.
    evaluation.cleanRight = { 10, 9 };
    evaluation.cleanLettersDigitsSure = 1;
    EXPECT_EQ(trainer.UnmetGoals(evaluation), QString("sure 0.2500 < 0.50"));
    evaluation.cleanLettersDigitsSure = 3;
    EXPECT_TRUE(trainer.UnmetGoals(evaluation).isEmpty());
}

} // namespace
} // namespace ov::trainer
