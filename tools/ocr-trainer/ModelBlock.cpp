/*
 * Serialises the trained models and the range and italic tables into one byte array, with numbers
 * in little-endian order through PutInt and PutDouble. A header with the counts comes first, then
 * one record per node, then the tables. Wrong sizes or a missing node raise an exception, so no
 * partial block is returned.
 */
#include "ocr-trainer/ModelBlock.h"

#include "Recognition/ocr/SVMModelData.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ov::ocrtrainer {

namespace {

void PutInt(QByteArray& out, std::int32_t value)
{
    const qint32 little = qToLittleEndian<qint32>(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void PutDouble(QByteArray& out, double value)
{
    // The bits are copied unchanged into an integer of the same size, which can then be put in
    // byte order.
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const quint64 little = qToLittleEndian<quint64>(bits);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

} // namespace

QByteArray WriteModelBlock(const TModelBlockContents& contents)
{
    if (contents.ranges.size() != std::size_t(kClassRangeRows) * kGlyphFeatureCount ||
        contents.italicScales.size() != std::size_t(kItalicFeatureCount) ||
        contents.italicWeights.size() != std::size_t(kItalicFeatureCount))
        throw std::invalid_argument("model block contents of the wrong size");
    QByteArray out;
    out.append("OVSV", 4);
    for (std::int32_t value : {1, kSvmNodeCount, kGlyphFeatureCount, kClassRangeRows, kItalicFeatureCount, 0, 0})
        PutInt(out, value);
    // Records follow the order of NodeNames, not the map's; entries under other names are ignored.
    for (const char* name : CSVMModelData::NodeNames()) {
        const auto found = contents.nodes.find(name);
        if (found == contents.nodes.end() || found->second.weights.size() != std::size_t(kGlyphFeatureCount))
            throw std::invalid_argument(std::string("no model for ") + name);
        char padded[8] = {};
        // The name fills 8 bytes: "CSVM66" is followed by two zero bytes, and a longer name is
        // cut.
        std::memcpy(padded, name, std::min(std::strlen(name), sizeof padded));
        out.append(padded, sizeof padded);
        // l, the labels (+1 first), the counts, a reserved word, rho.
        for (std::int32_t value : {1, 1, -1, 1, 0, 0})
            PutInt(out, value);
        PutDouble(out, found->second.rho);
        for (double weight : found->second.weights)
            PutDouble(out, weight);
        // The coefficient follows the weights it multiplies.
        PutDouble(out, 1.0);
    }
    // The tables carry no lengths of their own, so their order and sizes must agree with the
    // header.
    for (std::int32_t value : contents.ranges)
        PutInt(out, value);
    for (double value : contents.italicScales)
        PutDouble(out, value);
    for (double value : contents.italicWeights)
        PutDouble(out, value);
    PutDouble(out, contents.italicBias);
    return out;
}

} // namespace ov::ocrtrainer
