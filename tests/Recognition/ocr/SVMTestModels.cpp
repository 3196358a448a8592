/*
 * Builds in-memory classifier models whose outcome a test can dictate. A search through a tree
 * made without data finds the turns from the root to a wanted leaf, and each node on that way gets
 * a threshold that forces its turn. The node models and range rows are then serialised into bytes
 * and copied into storage of doubles. Edits to the models or ranges reach that storage only
 * through another Build.
 */
#include "Recognition/ocr/SVMTestModels.h"

#include "Recognition/ocr/SVMTree.h"

#include <algorithm>
#include <cstring>

namespace ov::test {

namespace {

template <typename T>
void Put(std::vector<unsigned char>& bytes, const T& value)
{
    const auto* from = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), from, from + sizeof value);
}

// The class name of a node as its parent's text gives it.
std::string ClassName(const CString& text)
{
    return "CSVM" + std::string(text);
}

// Searches depth first and writes the turns while returning from a hit, so branches that failed
// leave no entries in the path. A leaf has no child A and is matched by either of its two texts,
// since one of them may be the rejection mark.
bool Find(const CSVM& node, const std::string& code, std::map<std::string, bool>& path, const std::string& name)
{
    if (node.GetChildA() == nullptr)
        return std::string(node.GetTextA()) == code || std::string(node.GetTextB()) == code;
    if (Find(*node.GetChildA(), code, path, ClassName(node.GetTextA()))) {
        path[name] = true;
        return true;
    }
    if (Find(*node.GetChildB(), code, path, ClassName(node.GetTextB()))) {
        path[name] = false;
        return true;
    }
    return false;
}

} // namespace

const std::vector<unsigned char>& CModelBlock::Build()
{
    m_bytes.clear();
    m_bytes.insert(m_bytes.end(), {'O', 'V', 'S', 'V'});
    for (const std::uint32_t value : {1u, 133u, 183u, 132u, 182u, 0u, 0u})
        Put(m_bytes, value);
    for (const char* name : CSVMModelData::NodeNames()) {
        const auto found = models.find(name);
        const SNodeModel model = found != models.end() ? found->second : SNodeModel();
        char field[8] = {};
        // The name field is zero-padded, and a name of eight or more characters fills it without a
        // terminator.
        std::memcpy(field, name, std::min(std::strlen(name), sizeof field));
        m_bytes.insert(m_bytes.end(), field, field + sizeof field);
        const std::int32_t l = model.supportVectors;
        for (const std::int32_t value : {l, model.labels[0], model.labels[1], l, 0, 0})
            Put(m_bytes, value);
        Put(m_bytes, model.rho);
        for (int k = 0; k < l; ++k) {
            for (const double weight : model.weights)
                Put(m_bytes, weight);
        }
        // Equal coefficients keep the sum independent of the count: 4 vectors at 0.25 each add up
        // to the weights once.
        for (int k = 0; k < l; ++k)
            Put(m_bytes, 1.0 / l);
    }
    for (const std::int32_t value : ranges)
        Put(m_bytes, value);
    for (int i = 0; i < 2 * kItalicFeatureCount + 1; ++i)
        Put(m_bytes, 0.0);
    m_size = m_bytes.size();
    // Rounds up to whole doubles, so 17 bytes take 3; m_size keeps the unpadded length.
    m_storage.assign((m_size + sizeof(double) - 1) / sizeof(double), 0.0);
    std::memcpy(m_storage.data(), m_bytes.data(), m_size);
    return m_bytes;
}

std::map<std::string, bool> PathTo(const std::string& code)
{
    const CSVMModelData none(nullptr, 0);
    const CSVMTree tree(none);
    std::map<std::string, bool> path;
    Find(tree.GetRoot(), code, path, "CSVM66");
    return path;
}

void WideRanges(CModelBlock& block)
{
    for (int k = 0; k < kClassRangeRows / 2; ++k) {
        for (int i = 0; i < kGlyphFeatureCount; ++i)
            block.ranges[std::size_t(2 * k + 1) * kGlyphFeatureCount + std::size_t(i)] = CSVMModelData::FullScale(i);
    }
}

std::unique_ptr<CModelBlock> RoutedModels(const std::string& code, const SNodeModel& leaf)
{
    auto block = std::make_unique<CModelBlock>();
    for (const auto& [name, sideA] : PathTo(code)) {
        SNodeModel model;
        // With zero weights the sum is -rho: -1.0 gives +1 and side A, 1.0 gives -1 and side B.
        model.rho = sideA ? -1.0 : 1.0;
        block->models[name] = model;
    }
    block->models["CSVM" + code] = leaf;
    WideRanges(*block);
    block->Build();
    return block;
}

SNodeModel AcceptingLeaf()
{
    SNodeModel leaf;
    leaf.rho = -1.0;
    return leaf;
}

SNodeModel RejectingLeaf()
{
    SNodeModel leaf;
    leaf.rho = 1.0;
    return leaf;
}

} // namespace ov::test
