/*
 * Turns one binary block into typed pointers without copying its numbers. The constructor runs
 * Parse, which checks the header, walks the node records with a running offset and finally places
 * the range table and italic model. Any failed check goes through Refuse, after which the
 * constructor drops whatever was already filled in. Find and GetRangeRow then hand out pointers
 * into the block, or null when the data is invalid.
 */
#include "Recognition/ocr/SVMModelData.h"

#include "Recognition/classification/GlyphFeatures.h"
#include "Recognition/ocr/OcrLogging.h"
#include "Recognition/ocr/SVMModelBlock.h"
#include "Recognition/ocr/SVMNodeTable.h"

#include <cstring>

namespace ov {

namespace {

constexpr char kMagic[4] = {'O', 'V', 'S', 'V'};
constexpr std::uint32_t kVersion = 1;
// The 4 magic bytes and seven 4-byte words make 32.
constexpr std::size_t kHeaderSize = 32;
// Name 8, l 4, labels 8, counts 8 and a reserved word 4 put rho at offset 32; its 8 bytes end the
// header at 40.
constexpr std::size_t kNodeHeaderSize = 40;
constexpr std::size_t kNameSize = 8;

// Copies the bytes in the machine's own order, so the little-endian block needs a little-endian
// host.
std::int32_t ReadInt(const unsigned char* at)
{
    std::int32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

// The position of a name here is also the index of its model in m_models: "CSVM01" is 0 and the
// first leaf, "CSVM1", is 66. Parse and Find both rely on this.
const std::array<const char*, kSvmNodeCount>& CSVMModelData::NodeNames()
{
#define OV_SVM_INNER_NAME(number, a, b) "CSVM" #number,
#define OV_SVM_LEAF_NAME(code, side) "CSVM" #code,
    static const std::array<const char*, kSvmNodeCount> names = {
        OV_SVM_INNER_NODES(OV_SVM_INNER_NAME) OV_SVM_LEAVES(OV_SVM_LEAF_NAME)};
#undef OV_SVM_INNER_NAME
#undef OV_SVM_LEAF_NAME
    return names;
}

CSVMModelData::CSVMModelData(const void* block, std::size_t size)
{
    m_bValid = Parse(static_cast<const unsigned char*>(block), size);
    // Parse may fail after filling some models, so all pointers are reset and no half-read data
    // stays reachable.
    if (!m_bValid) {
        m_models = {};
        m_pRanges = nullptr;
        m_pItalicScales = m_pItalicWeights = m_pItalicBias = nullptr;
    }
}

// Returns false so that Parse can record, log and leave in one statement.
bool CSVMModelData::Refuse(const std::string& why)
{
    m_error = why;
    qCWarning(lcOcr) << "The text classifier's models are refused:" << why.c_str() << "- every glyph is rejected";
    return false;
}

bool CSVMModelData::Parse(const unsigned char* block, std::size_t size)
{
    if (block == nullptr)
        return Refuse("there are none");
    if (size < kHeaderSize)
        return Refuse("no header");
    // The doubles are read in place through cast pointers, which requires an aligned start; every
    // part's size is a multiple of 8, which keeps the later ones aligned.
    if (reinterpret_cast<std::uintptr_t>(block) % alignof(double) != 0)
        return Refuse("the block is not aligned for doubles");
    if (std::memcmp(block, kMagic, sizeof kMagic) != 0)
        return Refuse("not a model file");
    const auto field = [block](int index) { return ReadInt(block + 4 + 4 * static_cast<std::size_t>(index)); };
    if (static_cast<std::uint32_t>(field(0)) != kVersion)
        return Refuse("unknown version");
    if (field(1) != kSvmNodeCount || field(2) != kGlyphFeatureCount || field(3) != kClassRangeRows ||
        field(4) != kItalicFeatureCount)
        return Refuse("unexpected counts");
    std::size_t at = kHeaderSize;
    // Every advance of `at` is checked against this first, so the unsigned subtraction cannot
    // wrap.
    const auto left = [&at, size] { return size - at; };
    const auto& names = NodeNames();
    std::array<bool, kSvmNodeCount> seen{};
    for (int node = 0; node < kSvmNodeCount; ++node) {
        if (left() < kNodeHeaderSize)
            return Refuse("cut short in node " + std::to_string(node));
        const unsigned char* header = block + at;
        // The ninth byte stays zero, so a name filling all 8 bytes is still terminated for strcmp.
        char name[kNameSize + 1] = {};
        std::memcpy(name, header, kNameSize);
        int index = -1;
        for (int i = 0; i < kSvmNodeCount; ++i) {
            if (std::strcmp(names[static_cast<std::size_t>(i)], name) == 0)
                index = i;
        }
        // Records may come in any order. As exactly kSvmNodeCount are read and repeats are
        // refused, every model is filled once the loop ends.
        if (index < 0 || seen[static_cast<std::size_t>(index)])
            return Refuse("unknown or repeated node " + std::to_string(node));
        seen[static_cast<std::size_t>(index)] = true;
        const std::int32_t l = ReadInt(header + 8);
        const std::int32_t count0 = ReadInt(header + 20);
        const std::int32_t count1 = ReadInt(header + 24);
        // The sum is widened first, since two large 32-bit counts could overflow.
        if (l < 1 || count0 < 0 || count1 < 0 || static_cast<long long>(count0) + count1 != l)
            return Refuse(std::string("bad support-vector counts in ") + name);
        // Each support vector brings 183 values and one coefficient: l = 2 gives 368 doubles, so
        // the record takes 40 + 2944 bytes.
        const std::size_t doubles = static_cast<std::size_t>(l) * (kGlyphFeatureCount + 1);
        // Dividing the bytes left, rather than multiplying the count, keeps a huge l from
        // overflowing the check.
        if ((left() - kNodeHeaderSize) / sizeof(double) < doubles)
            return Refuse(std::string("cut short in ") + name);
        TSVMModel& model = m_models[static_cast<std::size_t>(index)];
        model.l = l;
        model.labels = reinterpret_cast<const std::int32_t*>(header + 12);
        model.counts = reinterpret_cast<const std::int32_t*>(header + 20);
        model.rho = reinterpret_cast<const double*>(header + 32);
        model.supportVectors = reinterpret_cast<const double*>(header + kNodeHeaderSize);
        model.coefficients = model.supportVectors + static_cast<std::size_t>(l) * kGlyphFeatureCount;
        at += kNodeHeaderSize + doubles * sizeof(double);
    }
    const std::size_t rangeBytes = sizeof(std::int32_t) * kClassRangeRows * kGlyphFeatureCount;
    const std::size_t italicBytes = sizeof(double) * (2 * kItalicFeatureCount + 1);
    // Must match exactly, 96624 + 2920 bytes, so trailing bytes are refused as well as missing
    // ones.
    if (left() != rangeBytes + italicBytes)
        return Refuse("the range table and italic model do not fill the rest");
    m_pRanges = reinterpret_cast<const std::int32_t*>(block + at);
    at += rangeBytes;
    m_pItalicScales = reinterpret_cast<const double*>(block + at);
    m_pItalicWeights = m_pItalicScales + kItalicFeatureCount;
    m_pItalicBias = m_pItalicWeights + kItalicFeatureCount;
    return true;
}

// Parsed on the first call; the language makes initialisation of a local static safe when several
// threads arrive together.
const CSVMModelData& CSVMModelData::Program()
{
    static const CSVMModelData data(SvmModelBlock(), SvmModelBlockSize());
    return data;
}

const TSVMModel* CSVMModelData::Find(const char* nodeName) const
{
    if (!m_bValid || nodeName == nullptr)
        return nullptr;
    const auto& names = NodeNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (std::strcmp(names[i], nodeName) == 0)
            return &m_models[i];
    }
    return nullptr;
}

const std::int32_t* CSVMModelData::GetRangeRow(int row) const
{
    if (m_pRanges == nullptr || row < 0 || row >= kClassRangeRows)
        return nullptr;
    // Rows lie one after another, so row 2 starts at value 366.
    return m_pRanges + static_cast<std::size_t>(row) * kGlyphFeatureCount;
}

std::int32_t CSVMModelData::FullScale(int feature)
{
    if (feature < 0 || feature >= kGlyphFeatures)
        return 0;
    return kGlyphFeatureUpperBounds[static_cast<std::size_t>(feature)];
}

} // namespace ov
