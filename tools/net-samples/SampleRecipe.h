#pragma once

// The recipe table: for every network, where its samples come from, how a
// sample's rectangle is framed, the mix of classes and how many samples and
// which seeds each split takes. One text file for all networks
// (tools/net-samples/recipes.txt), a table of '|'-separated columns:
//   | network | blob name | family | class codes | sources | framing |
//   | degraded share | train count | held-out count | train seed |
//   | held-out seed | held-out design |
// Class codes are numbers and ranges ("17-26", "169,170,171"); sources and
// framing are the generator's words (SampleGenerator.h); the held-out design
// is a font family that training leaves out ("-" for none). Lines that do
// not start with '|', the header row and separator rows are skipped.
//
// Two kinds of line add to a network's row (anywhere in the file):
//   look-alike NAME: 68 36 | 17 48 80 | ...
// groups of classes that the network cannot tell apart once a glyph is
// fitted to 29 x 29: an answer in the true class's group counts as right;
// a group ending in "below N" ("13 15 below 8") holds only for a sample
// whose rectangle (the object's box, for text objects) is less than N
// pixels high, and a class is in at most one such group;
//   goals NAME: clean 0.97, degraded 0.93, best-four 0.99, sure 0.90
// the network's goals on the held-out set (default clean 0.98 and degraded
// 0.95 per class, the others not asked): the least accuracy of every class,
// clean and degraded; the share of clean samples whose class is among the
// best four answers; the share of clean letters and digits answered right
// above probability 0.95. A network whose callers act on some classes and
// reject the others names them:
//   goals NAME: acted-on 112 114-124, acted-sure 0.95, false-alarm 0.02, false-alarm-degraded 0.04
// the per-class accuracies then judge the acted-on classes alone; the
// least share of their clean samples answered right with probability 0.5
// or more; the most share of any other class's samples, clean and
// degraded, answered as an acted-on class with probability 0.5 or more.
// A network of text objects names the share of characters right in text
// lines read through the engine, clean and degraded:
//   goals NAME: lines-clean 0.95, lines-degraded 0.90
// And the training settings:
//   training NAME: rate 0.05, true-weight 8, other-margin 0.1, loss cross-entropy,
//                  look-alike-target 0.97, class-turns 102:3 103:3, epochs 30, min-epochs 8, keep last
// the first epoch's learning rate, the weight of the true output's error,
// the distance from -1 within which another output has no error, the
// loss (squared-error, the default, or cross-entropy), the probability the
// other members of a sample's look-alike group are trained towards (none:
// -1 like every other output), the turns a class takes in the balanced
// batches (1 for a class not named), the most epochs trained and the
// fewest (trained even when the validation set meets the goals sooner,
// since a small validation set of few pages can meet them by chance); "keep
// last" ends with the last epoch's values instead of those of the epoch
// closest to the goals on the validation set.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace ov::samples {

struct RecipeGoals {
    double clean = 0.98;
    double degraded = 0.95;
    double bestFour = 0.0;
    double sure = 0.0;
    std::vector<int> actedOn; // classes the callers act on; empty for all
    double actedSure = 0.0; // least share of their clean samples right at probability 0.5 or more
    double falseAlarm = 1.0; // most share of another class's clean samples answered as one of them
    double falseAlarmDegraded = 1.0; // the same, degraded
    double linesClean = 0.0; // least share of characters right in clean text lines
    double linesDegraded = 0.0; // and in degraded ones
    double rate = 0.05; // the trainer's first learning rate
    double trueWeight = 1.0; // the weight of the true output's error
    double otherMargin = 0.0; // no error for other outputs this close to -1
    bool crossEntropy = false; // the log-loss of each output's probability
    double lookAlikeTarget = 0.0; // the group's other members' probability; 0 for none
    std::map<int, int> classTurns; // class code -> turns per round of the batches
    int epochs = 0; // the most epochs; 0 for the trainer's default
    int minEpochs = 0; // the epochs trained even when the validation set meets the goals; 0 for the trainer's default
    bool keepLast = false; // the last epoch's values, not the best one's on the validation set
    QString startFrom; // SHA-1 of the trained blob training goes on from; empty for seeded values
};

// A look-alike group that holds for samples lower than a height alone.
struct SmallLookAlike {
    std::vector<int> codes;
    int belowHeight = 0;
};

struct SampleRecipe {
    QString net; // class name, e.g. "NetDigits"
    QString blob; // the network's name string, e.g. "digitRecognitionNet"
    QString family; // the networks trained together, e.g. "digits"
    std::vector<int> codes; // class codes of the outputs, in output order
    QStringList sources;
    QString framing;
    double degradedShare = 0.5;
    int trainCount = 0;
    int heldOutCount = 0;
    std::uint32_t trainSeed = 0;
    std::uint32_t heldOutSeed = 0;
    QString heldOutDesign; // empty for none
    QString row; // the table row as written, for reports and change checks
    std::vector<std::vector<int>> lookAlikes; // groups of class codes
    std::vector<SmallLookAlike> smallLookAlikes; // groups of small samples alone
    RecipeGoals goals;
    QStringList extraLines; // the look-alike and goals lines as written
};

// The table's path in the source tree.
QString DefaultRecipePath();

// Parses the table; false with the line and reason for a malformed row.
bool ParseRecipes(const QString& text, std::vector<SampleRecipe>& recipes, QString* error = nullptr);
bool ReadRecipes(const QString& path, std::vector<SampleRecipe>& recipes, QString* error = nullptr);
// The recipe of the network named by class name or blob name; none if absent.
const SampleRecipe* FindRecipe(const std::vector<SampleRecipe>& recipes, const QString& name);

} // namespace ov::samples
