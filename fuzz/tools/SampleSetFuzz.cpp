// Reads arbitrary bytes as the training tools' files: a sample set
// (CSampleSet::FromBytes), a recipe table and a golden file. A set that
// reads must write back the same bytes.

#include "net-samples/SampleRecipe.h"
#include "net-samples/SampleSet.h"
#include "net-trainer/NetReport.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    ov::samples::CSampleSet set;
    if (set.FromBytes(bytes) && set.ToBytes() != bytes)
        std::abort();
    const QString text = QString::fromUtf8(bytes);
    std::vector<ov::samples::SampleRecipe> recipes;
    ov::samples::ParseRecipes(text, recipes);
    QString name;
    std::vector<ov::trainer::GoldenCase> cases;
    ov::trainer::ParseGolden(text, name, cases);
    return 0;
}
