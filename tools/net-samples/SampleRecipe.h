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

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace ov::samples {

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
};

// The table's path in the source tree.
QString DefaultRecipePath();

// Parses the table; false with the line and reason for a malformed row.
bool ParseRecipes(const QString& text, std::vector<SampleRecipe>& recipes, QString* error = nullptr);
bool ReadRecipes(const QString& path, std::vector<SampleRecipe>& recipes, QString* error = nullptr);
// The recipe of the network named by class name or blob name; none if absent.
const SampleRecipe* FindRecipe(const std::vector<SampleRecipe>& recipes, const QString& name);

} // namespace ov::samples
