#include "Recognition/ocr/SVMTree.h"

#include "Recognition/Vector.h"
#include "Recognition/ocr/SVMModelData.h"

#include <algorithm>
#include <cstring>

namespace ov {

namespace {

constexpr const char* kCapitalClasses = "ABDEFGHIJKLMNQRTY";
constexpr const char* kPunctuationClasses = "adefhijlmnqrst";
// The mean normalised excess from which a code is implausible.
constexpr double kImplausible = 0.001;

int PositionIn(const char* list, char c)
{
    const char* found = c != '\0' ? std::strchr(list, c) : nullptr;
    return found != nullptr ? static_cast<int>(found - list) : -1;
}

int ClassIndex(char first, char second)
{
    if (first == 0) {
        if (second >= '1' && second <= '9')
            return second - '1';
        if (second >= 'a' && second <= 'z')
            return 9 + (second - 'a');
        return 0;
    }
    if (first == '_') {
        const int position = PositionIn(kCapitalClasses, second);
        return position >= 0 ? 35 + position : 0;
    }
    if (first == 's') {
        const int position = PositionIn(kPunctuationClasses, second);
        return position >= 0 ? 52 + position : 0;
    }
    return 0;
}

} // namespace

CSVMTree::CSVMTree(const CSVMModelData& data) : m_data(data), m_root(data), m_bMarkRejects(true) {}

CString CSVMTree::Classify(const CVector& features)
{
    if (!m_data.IsValid())
        return CString("*");
    CString result = m_root.Walk(features, m_bMarkRejects);
    if (result.GetLength() > 1 && (result[0] == 'g' || result[0] == 'G'))
        result = "\xA7";
    return result;
}

bool IsOutsideClassRanges(const CVector& features, char first, char second, const CSVMModelData& data)
{
    if (first == 'g')
        return false;
    const int k = ClassIndex(first, second);
    const std::int32_t* lower = data.GetRangeRow(2 * k);
    const std::int32_t* upper = data.GetRangeRow(2 * k + 1);
    if (lower == nullptr || upper == nullptr)
        return true;
    const int count = std::min(features.GetSize(), kGlyphFeatureCount);
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const double f = features.GetAt(i);
        const double excess = std::max(0.0, lower[i] - f) + std::max(0.0, f - upper[i]);
        if (excess <= 0.0)
            continue;
        // The part of the feature's full scale outside the class's range;
        // bounds that span the whole scale leave none, and any excess there
        // is implausible at once (instead of a division by zero).
        // 64-bit: bounds far outside the scale must not wrap around.
        const long long outside = static_cast<long long>(CSVMModelData::FullScale(i)) - upper[i] + lower[i];
        if (outside == 0)
            return true;
        sum += excess / static_cast<double>(outside);
    }
    return sum / kGlyphFeatureCount >= kImplausible;
}

} // namespace ov
