/*
 * Trains a binary tree of linear classifiers, per-class feature ranges and an italic test from
 * drawn glyphs, then judges the result on font designs it has not trained on. RunOcrTraining works
 * in a fixed order: inner nodes come first, because their decisions choose the strangers each leaf
 * is trained against. The finished block is then loaded back through the program's own tree for
 * the report, and the check vectors are written last. The samples live in one vector, and the
 * class lists, picks and routes hold pointers into it. One random generator serves each choice in
 * turn, so adding or moving a pick changes the later ones.
 */
#include "ocr-trainer/OcrTraining.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/Vector.h"
#include "Recognition/ocr/SVMModelData.h"
#include "Recognition/ocr/SVMNodeTable.h"
#include "Recognition/ocr/SVMTree.h"
#include "ocr-trainer/LinearSvm.h"
#include "ocr-trainer/ModelBlock.h"
#include "ocr-trainer/OcrSamples.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace ov::ocrtrainer {

namespace {

// One design of each kind is kept out of training for the report.
const char* const kHeldOutDesigns[] = {"Liberation Sans", "P052"};

// Per class and node at most this many glyphs train an inner node, and a
// leaf's own class; a leaf takes at most kLeafOthers routed strangers.
constexpr std::size_t kPerClass = 150;
constexpr std::size_t kLeafOthers = 900;
// Upper limit on the glyphs, italic and upright together, that train the italic model.
constexpr std::size_t kItalicSamples = 6000;
constexpr double kNodeCost = 10.0;
constexpr double kItalicCost = 0.1;
// Index of the feature left out of the italic test. Features after it move down one place there,
// so 147 becomes entry 146.
constexpr int kItalicSkipped = 146;
// An upper limit: fewer are written when fewer glyphs are held out.
constexpr int kCheckVectors = 12;

// Two kinds of node in one record: an inner node uses the names of its two children, a leaf uses
// its class.
struct TTreeNode {
    bool leaf = false;
    std::string a; // children (inner nodes)
    std::string b;
    int glyphClass = -1; // leaves
    bool codeOnA = true;
};

// Expands the node lists of the program's tree into a map, so trainer and program share one
// description of its shape. The map iterates in name order, which fixes the order in which nodes
// are trained and draw on the random generator.
std::map<std::string, TTreeNode> TreeShape()
{
    std::map<std::string, TTreeNode> shape;
// The arguments are turned into text and joined to the prefix, so number 66 becomes the key
// "CSVM66". A leaf with code a would become "CSVMa" with class 9.
#define OV_TRAIN_INNER(number, sideA, sideB)                                                                           \
    shape["CSVM" #number] = TTreeNode{false, "CSVM" #sideA, "CSVM" #sideB, -1, true};
#define OV_TRAIN_LEAF(code, side) shape["CSVM" #code] = TTreeNode{true, "", "", ClassOfCode(#code), #side[0] == 'A'};
    OV_SVM_INNER_NODES(OV_TRAIN_INNER)
    OV_SVM_LEAVES(OV_TRAIN_LEAF)
#undef OV_TRAIN_INNER
#undef OV_TRAIN_LEAF
    return shape;
}

// Collects by recursion the classes of the leaves below a node, or the node's own class if it is a
// leaf. Results are added to the set without clearing it, so the caller passes an empty one. A
// name that is not in the tree throws from at().
void ClassesUnder(const std::map<std::string, TTreeNode>& shape, const std::string& name, std::set<int>& classes)
{
    const TTreeNode& node = shape.at(name);
    if (node.leaf) {
        classes.insert(node.glyphClass);
        return;
    }
    ClassesUnder(shape, node.a, classes);
    ClassesUnder(shape, node.b, classes);
}

// Finds the least value and the spread of each feature. A feature with the same value in every
// sample gets range 0, and an empty list gives zeros throughout.
TFeatureScaling ScalingOf(const std::vector<const TGlyphSample*>& samples, int features)
{
    TFeatureScaling scaling;
    scaling.minimum.assign(static_cast<std::size_t>(features), 0.0);
    scaling.range.assign(static_cast<std::size_t>(features), 0.0);
    std::vector<double> maximum(static_cast<std::size_t>(features), 0.0);
    // The first sample sets both limits. Starting from 0 instead would be wrong for values 5 and
    // 9: the minimum would be 0 and the range 9, not 5 and 4.
    bool first = true;
    for (const TGlyphSample* sample : samples) {
        for (std::size_t k = 0; k < std::size_t(features); ++k) {
            const double value = sample->features[k];
            scaling.minimum[k] = first ? value : std::min(scaling.minimum[k], value);
            maximum[k] = first ? value : std::max(maximum[k], value);
        }
        first = false;
    }
    for (std::size_t k = 0; k < std::size_t(features); ++k)
        scaling.range[k] = maximum[k] - scaling.minimum[k];
    return scaling;
}

// At most `limit` of the vectors, chosen by the generator, in their order.
std::vector<const std::vector<double>*> Pick(const std::vector<const TGlyphSample*>& samples, std::size_t limit,
                                             std::mt19937& random)
{
    // Positions are shuffled instead of samples, so the caller's list stays untouched and the
    // original order can be restored.
    std::vector<std::size_t> order(samples.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The generator is used only when something must be left out. With 5 samples and a limit of 3,
    // a shuffle to 4 1 3 0 2 keeps 4 1 3, which is sorted to 1 3 4.
    if (order.size() > limit) {
        std::shuffle(order.begin(), order.end(), random);
        order.resize(limit);
        std::sort(order.begin(), order.end());
    }
    std::vector<const std::vector<double>*> picked;
    for (std::size_t i : order)
        picked.push_back(&samples[i]->features);
    // The pointers lead into the samples' own feature vectors and are valid only while those
    // samples stay in place.
    return picked;
}

// The leaf an inner-node walk reaches.
std::string RouteToLeaf(const std::map<std::string, TTreeNode>& shape, const std::map<std::string, TLinearModel>& models,
                        const std::vector<double>& features)
{
    // CSVM66 is the root. Each inner node on the way must already have a model, since at() throws
    // for a missing one.
    std::string name = "CSVM66";
    while (!shape.at(name).leaf) {
        const TTreeNode& node = shape.at(name);
        // Above 0 means side A, while exactly 0 goes to side B. This matches the training below,
        // where side A is passed first.
        name = LinearDecision(models.at(name), features) > 0.0 ? node.a : node.b;
    }
    return name;
}

// Copies the features into the vector type that the program's tree and range test take.
CVector ToVector(const std::vector<double>& features)
{
    CVector vector(static_cast<int>(features.size()));
    for (std::size_t k = 0; k < features.size(); ++k)
        vector.SetAt(static_cast<int>(k), features[k]);
    return vector;
}

// The code the program reads, or an empty text for a rejection.
std::string ProgramReading(CSVMTree& tree, const CSVMModelData& data, const std::vector<double>& features)
{
    const CVector vector = ToVector(features);
    const CString code = tree.Classify(vector);
    const std::string text(static_cast<const char*>(code), static_cast<std::size_t>(code.GetLength()));
    // This single byte stands for class "gs". It is returned before the range test, because that
    // class comes after the ones in the range table.
    if (text == "\xA7")
        return "gs";
    if (text.empty() || text[0] == '*')
        return std::string();
    // A one-character code is passed as 0 and the character, a longer one as its first two
    // characters: "a" gives 0 and 'a', "_A" gives '_' and 'A'.
    const bool outside = text.size() == 1 ? IsOutsideClassRanges(vector, 0, text[0], data)
                                          : IsOutsideClassRanges(vector, text[0], text[1], data);
    return outside ? std::string() : text;
}

// QSaveFile replaces the target only on commit, so a failed or short write leaves an existing file
// as it was.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "ocr-trainer: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

// Returns 1 after printing the reason when fonts, a class or a file fail. The model file is
// written before the report and check vectors, so it stays in place if one of those later steps
// fails.
int RunOcrTraining(const TOcrTrainingOptions& options)
{
    const std::vector<TTrainingFont> fonts = TrainingFonts();
    if (fonts.empty()) {
        std::fprintf(stderr, "ocr-trainer: no training fonts are installed\n");
        return 1;
    }
    std::vector<TGlyphSample> all;
    for (int f = 0; f < static_cast<int>(fonts.size()); ++f) {
        std::vector<TGlyphSample> some = MakeSamples(fonts, f, options.seed);
        std::printf("%s (%s): %zu glyphs\n", qPrintable(fonts[std::size_t(f)].design),
                    qPrintable(fonts[std::size_t(f)].path.section('/', -1)), some.size());
        std::fflush(stdout);
        // Moves the samples, so their feature vectors are handed over instead of copied.
        all.insert(all.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
    }
    // Decides by design, not by file, so the regular, italic and bold files of a held-out design
    // are all kept away from training.
    const auto heldOut = [&fonts](const TGlyphSample& sample) {
        const QString& design = fonts[std::size_t(sample.font)].design;
        return std::any_of(std::begin(kHeldOutDesigns), std::end(kHeldOutDesigns),
                           [&design](const char* name) { return design == QLatin1String(name); });
    };
    // From here on pointers into all are kept, so that vector must not grow or be reordered any
    // more.
    std::vector<const TGlyphSample*> training;
    std::vector<const TGlyphSample*> testing;
    std::vector<std::vector<const TGlyphSample*>> byClass(kClassCount);
    for (const TGlyphSample& sample : all) {
        if (heldOut(sample)) {
            testing.push_back(&sample);
            continue;
        }
        training.push_back(&sample);
        byClass[std::size_t(sample.glyphClass)].push_back(&sample);
    }
    // Each class needs at least one training glyph, because its leaf and its ranges are built from
    // this list. An empty held-out list is accepted, and the report then shows dashes.
    for (int c = 0; c < kClassCount; ++c) {
        if (byClass[std::size_t(c)].empty()) {
            std::fprintf(stderr, "ocr-trainer: no training glyph of class %s\n", GlyphClasses()[std::size_t(c)].code);
            return 1;
        }
    }
    std::printf("%zu training glyphs, %zu held out\n", training.size(), testing.size());
    // Measured on the training glyphs alone, so the held-out designs have no influence on the
    // models. Every tree node is trained with this same scaling.
    const TFeatureScaling scaling = ScalingOf(training, kGlyphFeatureCount);
    const std::map<std::string, TTreeNode> shape = TreeShape();
    std::mt19937 random(options.seed);
    TModelBlockContents contents;

    // Inner nodes: the classes of side A against those of side B.
    for (const auto& [name, node] : shape) {
        if (node.leaf)
            continue;
        std::set<int> sideA;
        std::set<int> sideB;
        ClassesUnder(shape, node.a, sideA);
        ClassesUnder(shape, node.b, sideB);
        std::vector<const std::vector<double>*> first;
        std::vector<const std::vector<double>*> second;
        for (int c : sideA) {
            // The limit applies per class, so the sides may be unequal: three classes against one
            // give up to 450 glyphs against 150.
            const auto picked = Pick(byClass[std::size_t(c)], kPerClass, random);
            first.insert(first.end(), picked.begin(), picked.end());
        }
        for (int c : sideB) {
            const auto picked = Pick(byClass[std::size_t(c)], kPerClass, random);
            second.insert(second.end(), picked.begin(), picked.end());
        }
        // The order of the arguments sets the sign: first is side A, which RouteToLeaf takes for
        // decisions above 0. Swapping them would send glyphs down the wrong branch.
        contents.nodes[name] = TrainLinearSvm(first, second, scaling, kNodeCost);
        std::printf("%s: %zu against %zu\n", name.c_str(), first.size(), second.size());
        std::fflush(stdout);
    }

    // Leaves: the class against the strangers the inner nodes send there.
    std::map<std::string, std::vector<const TGlyphSample*>> routed;
    // Walks every training glyph down the tree, not just the ones picked above. All inner nodes
    // must be trained by now.
    for (const TGlyphSample* sample : training)
        routed[RouteToLeaf(shape, contents.nodes, sample->features)].push_back(sample);
    // Lets a leaf find its sibling when it has no strangers. The root gets no entry, which does no
    // harm because only leaves are looked up.
    std::map<std::string, std::string> parentOf;
    for (const auto& [name, node] : shape) {
        if (!node.leaf) {
            parentOf[node.a] = name;
            parentOf[node.b] = name;
        }
    }
    for (const auto& [name, node] : shape) {
        if (!node.leaf)
            continue;
        std::vector<const TGlyphSample*> strangers;
        // The lookup creates an empty list for a leaf that no glyph reached, so such a leaf also
        // takes the fallback below.
        for (const TGlyphSample* sample : routed[name]) {
            if (sample->glyphClass != node.glyphClass)
                strangers.push_back(sample);
        }
        if (strangers.empty()) {
            // Nothing strays here: the classes beside it in the tree stand in.
            const TTreeNode& parent = shape.at(parentOf.at(name));
            // The other child of the parent may be a single leaf or a whole subtree; the glyphs of
            // all its classes are used. As each class has a training glyph, the second side is not
            // left empty.
            std::set<int> beside;
            ClassesUnder(shape, parent.a == name ? parent.b : parent.a, beside);
            for (int c : beside)
                strangers.insert(strangers.end(), byClass[std::size_t(c)].begin(), byClass[std::size_t(c)].end());
        }
        // The leaf's own side is drawn from all glyphs of its class, including those the inner
        // nodes sent elsewhere: at most 300, against up to 900 strangers.
        const auto first = Pick(byClass[std::size_t(node.glyphClass)], 2 * kPerClass, random);
        const auto second = Pick(strangers, kLeafOthers, random);
        contents.nodes[name] = TrainLinearSvm(first, second, scaling, kNodeCost);
        std::printf("%s: %zu against %zu routed here\n", name.c_str(), first.size(), second.size());
        std::fflush(stdout);
    }

    // Ranges: each class's least and greatest value of every feature.
    contents.ranges.assign(std::size_t(kClassRangeRows) * kGlyphFeatureCount, 0);
    // Each class owns two rows, 2c for the least values and 2c + 1 for the greatest. Class 9 uses
    // rows 18 and 19, so its least value of feature 5 is at 18 * 183 + 5 = 3299. Class "gs" comes
    // after the table's classes and gets no rows.
    for (int c = 0; c < kClassRangeRows / 2; ++c) {
        for (int k = 0; k < kGlyphFeatureCount; ++k) {
            double low = 0.0;
            double high = 0.0;
            bool first = true;
            for (const TGlyphSample* sample : byClass[std::size_t(c)]) {
                const double value = sample->features[std::size_t(k)];
                low = first ? value : std::min(low, value);
                high = first ? value : std::max(high, value);
                first = false;
            }
            contents.ranges[std::size_t(2 * c) * kGlyphFeatureCount + std::size_t(k)] = static_cast<std::int32_t>(low);
            contents.ranges[std::size_t(2 * c + 1) * kGlyphFeatureCount + std::size_t(k)] =
                static_cast<std::int32_t>(high);
        }
    }

    // Italics: upright against italic renderings, features scaled by their
    // maxima as the program's test reads them.
    const auto italicFeatures = [](const std::vector<double>& features) {
        // Drops the one skipped feature and closes the gap, so the result is one entry shorter
        // than its input.
        std::vector<double> kept;
        for (int k = 0; k < kGlyphFeatureCount; ++k) {
            if (k != kItalicSkipped)
                kept.push_back(features[std::size_t(k)]);
        }
        return kept;
    };
    // Starting at 0 keeps each maximum from being negative, so the divisor maximum + 1 below is at
    // least 1.
    std::vector<double> maxima(kItalicFeatureCount, 0.0);
    for (const TGlyphSample* sample : training) {
        const std::vector<double> kept = italicFeatures(sample->features);
        for (std::size_t k = 0; k < kept.size(); ++k)
            maxima[k] = std::max(maxima[k], kept[k]);
    }
    for (double maximum : maxima)
        contents.italicScales.push_back(1.0 / (maximum + 1.0));
    // Brings the greatest training value to 1: with a maximum of 9 the scale is 0.1, so 9 gives 1
    // and 4 gives 0.5. A held-out glyph may exceed 1. The scales must be complete before this is
    // called.
    const auto italicInput = [&](const TGlyphSample& sample) {
        std::vector<double> z = italicFeatures(sample.features);
        for (std::size_t k = 0; k < z.size(); ++k)
            z[k] = (z[k] + 1.0) * contents.italicScales[k];
        return z;
    };
    // A copy, so shuffling does not disturb the order of the training list.
    std::vector<const TGlyphSample*> italicPool = training;
    std::shuffle(italicPool.begin(), italicPool.end(), random);
    if (italicPool.size() > kItalicSamples)
        italicPool.resize(kItalicSamples);
    // Holds the scaled vectors for as long as the italic and upright lists point to them. The
    // pointers are taken in a second loop, after the last push, so they cannot be left dangling by
    // growth.
    std::vector<std::vector<double>> italicVectors;
    italicVectors.reserve(italicPool.size());
    std::vector<const std::vector<double>*> italic;
    std::vector<const std::vector<double>*> upright;
    for (const TGlyphSample* sample : italicPool) {
        italicVectors.push_back(italicInput(*sample));
    }
    // Bold counts as upright, together with regular.
    for (std::size_t i = 0; i < italicPool.size(); ++i) {
        (fonts[std::size_t(italicPool[i]->font)].style == EGlyphStyle::Italic ? italic : upright)
            .push_back(&italicVectors[i]);
    }
    // Minimum 0 and range 1 for each entry, because italicInput has already scaled these vectors.
    TFeatureScaling unit;
    unit.minimum.assign(kItalicFeatureCount, 0.0);
    unit.range.assign(kItalicFeatureCount, 1.0);
    // Italic is passed first, so a result of 0 or more means italic in the report's test below.
    const TLinearModel italicModel = TrainLinearSvm(italic, upright, unit, kItalicCost);
    contents.italicWeights = italicModel.weights;
    contents.italicBias = italicModel.rho;
    std::printf("italic model: %zu italic against %zu upright\n", italic.size(), upright.size());

    const QByteArray block = WriteModelBlock(contents);
    if (!WriteFile(options.modelFile, block))
        return 1;

    // The held-out report, read through the program's own tree.
    std::vector<double> aligned((static_cast<std::size_t>(block.size()) + 7) / 8);
    // The bytes are copied into doubles to give the block the alignment of a double. The size is
    // rounded up, so 17 bytes take 3 doubles.
    std::memcpy(aligned.data(), block.constData(), static_cast<std::size_t>(block.size()));
    const CSVMModelData data(aligned.data(), static_cast<std::size_t>(block.size()));
    if (!data.IsValid()) {
        std::fprintf(stderr, "ocr-trainer: the written block is refused: %s\n", data.GetError().c_str());
        return 1;
    }
    CSVMTree tree(data);
    std::vector<std::array<int, 4>> counts(kClassCount); // clean right, clean all, degraded right, degraded all
    int italicRight = 0;
    for (const TGlyphSample* sample : testing) {
        // A rejection comes back as an empty text, which equals no class code, and so counts as a
        // wrong reading.
        const bool right = ProgramReading(tree, data, sample->features) == GlyphClasses()[std::size_t(sample->glyphClass)].code;
        auto& count = counts[std::size_t(sample->glyphClass)];
        // Clean glyphs use slots 0 and 1, degraded ones slots 2 and 3; the first of each pair
        // counts correct readings, the second all glyphs.
        count[sample->degraded ? 2 : 0] += right ? 1 : 0;
        count[sample->degraded ? 3 : 1] += 1;
        const std::vector<double> z = italicInput(*sample);
        // The italic test is worked out here from the weights and bias stored in the block's
        // contents. Exactly 0 counts as italic, unlike the tree nodes, which need more than 0 for
        // their first side.
        double sum = 0.0;
        for (std::size_t k = 0; k < z.size(); ++k)
            sum += contents.italicWeights[k] * z[k];
        const bool isItalic = sum - contents.italicBias >= 0.0;
        italicRight += isItalic == (fonts[std::size_t(sample->font)].style == EGlyphStyle::Italic) ? 1 : 0;
    }
    QString report;
    QTextStream stream(&report);
    stream << "| Class | Clean | Degraded |\n|---|---|---|\n";
    int right = 0;
    int total = 0;
    for (int c = 0; c < kClassCount; ++c) {
        const auto& count = counts[std::size_t(c)];
        // Gives a dash for a class without held-out glyphs instead of dividing by zero; 7 of 8
        // gives 87.5%.
        const auto share = [](int part, int whole) {
            return whole == 0 ? QStringLiteral("-") : QString::number(100.0 * part / whole, 'f', 1) + QLatin1Char('%');
        };
        stream << "| " << GlyphClasses()[std::size_t(c)].code << " | " << share(count[0], count[1]) << " | "
               << share(count[2], count[3]) << " |\n";
        right += count[0] + count[2];
        total += count[1] + count[3];
    }
    // The lower limit of 1 in both divisors yields 0.0% when nothing was held out.
    stream << "\nAll held-out glyphs: " << QString::number(100.0 * right / std::max(1, total), 'f', 1)
           << "% read right (" << total << " glyphs); italic test: "
           << QString::number(100.0 * italicRight / std::max<std::size_t>(1, testing.size()), 'f', 1) << "% right.\n";
    stream.flush();
    // The report contains percent signs, so it is passed as an argument and not as the format.
    std::printf("%s", qPrintable(report));
    if (!WriteFile(options.reportFile, report.toUtf8()))
        return 1;

    // Check vectors: held-out glyphs with every node's decision.
    QString check;
    QTextStream checkStream(&check);
    checkStream << "# ocr-trainer check vectors: a line of 183 features, then the 133 node decisions in "
                   "node-name order (1 first class, -1 second)\n";
    // Spreads the picks over the whole held-out list. With 100 glyphs the stride is 8 and the
    // picks are 0, 8 and so on to 88; the second loop condition stops 96 from becoming a
    // thirteenth. With 5 glyphs the stride is 1 and all 5 are written.
    const std::size_t stride = std::max<std::size_t>(1, testing.size() / kCheckVectors);
    for (std::size_t i = 0; i < testing.size() && i / stride < std::size_t(kCheckVectors); i += stride) {
        for (int k = 0; k < kGlyphFeatureCount; ++k)
            checkStream << (k == 0 ? "" : " ") << testing[i]->features[std::size_t(k)];
        checkStream << "\n";
        bool firstDecision = true;
        // Evaluates every node on the glyph, leaves included, and not just those on its path.
        // NodeNames sets the order of the columns, and at() throws if one of its names has no
        // trained model.
        for (const char* name : CSVMModelData::NodeNames()) {
            checkStream << (firstDecision ? "" : " ")
                        << (LinearDecision(contents.nodes.at(name), testing[i]->features) > 0.0 ? 1 : -1);
            firstDecision = false;
        }
        checkStream << "\n";
    }
    checkStream.flush();
    return WriteFile(options.checkFile, check.toUtf8()) ? 0 : 1;
}

} // namespace ov::ocrtrainer
