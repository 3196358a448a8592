// Reads arbitrary bytes as the character classifier's model data (copied to
// an 8-aligned block first, as the program's data is), and when they pass
// the checks, classifies a glyph and tests its ranges with them.

#include "Recognition/Vector.h"
#include "Recognition/ocr/SVMModelData.h"
#include "Recognition/ocr/SVMTree.h"

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every refused block is logged; the log would drown the output.
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("ov.ocr.warning=false"));
        return true;
    }();
    (void)quiet;
    std::vector<double> block(size / sizeof(double) + 1);
    if (size > 0)
        std::memcpy(block.data(), data, size);
    const ov::CSVMModelData models(block.data(), size);
    if (!models.IsValid())
        return 0;
    ov::CVector features(ov::kGlyphFeatureCount);
    for (int i = 0; i < ov::kGlyphFeatureCount; ++i)
        features.SetAt(i, i % 7);
    ov::CSVMTree tree(models);
    tree.Classify(features);
    ov::IsOutsideClassRanges(features, 's', 'a', models);
    return 0;
}
