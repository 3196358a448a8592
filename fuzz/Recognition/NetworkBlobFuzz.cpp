// Loads arbitrary values as a network blob and classifies with it. The input
// is read two ways:
//  - as raw little-endian float32 values, parsed layer by layer as a blob
//    of any size, and loaded as a whole blob;
//  - as edits of a well-formed blob (so that the fuzzer reaches the later
//    layers without writing half a megabyte): byte 0 picks the output count,
//    bytes 1-2 a change of the blob's length, then per 8 bytes a position
//    and the float written there. A blob that loads then classifies a few
//    rectangles, some reaching outside the page.

#include "Recognition/networks/BlobReader.h"
#include "Recognition/networks/ConvLayer.h"
#include "Recognition/networks/FullLayer.h"
#include "Recognition/networks/SymbolData.h"
#include "Recognition/networks/TarvixCImg.h"
#include "Recognition/networks/TarvixExceptions.h"
#include "Recognition/networks/TestBlobs.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using ov::tarvix::test::BlobNet;

std::vector<float> Floats(const std::uint8_t* data, std::size_t size)
{
    std::vector<float> values(size / 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::uint32_t bits = std::uint32_t{data[4 * i]} | std::uint32_t{data[4 * i + 1]} << 8 |
                                   std::uint32_t{data[4 * i + 2]} << 16 | std::uint32_t{data[4 * i + 3]} << 24;
        std::memcpy(&values[i], &bits, sizeof bits);
    }
    return values;
}

void ReadLayers(const std::vector<float>& values)
{
    ov::tarvix::BlobReader reader(values.data(), values.data() + values.size());
    ov::tarvix::ConvLayer first;
    ov::tarvix::ConvLayer second;
    ov::tarvix::FullLayer full;
    try {
        first.Read(reader, 1, 29, 29);
        second.Read(reader, first.Maps(), first.Width(), first.Height());
        full.Read(reader, second.Maps() * second.Width() * second.Height());
    } catch (const ov::tarvix::FileReadException&) {
    }
}

void Classify(BlobNet& net)
{
    ov::tarvix::Image page(60, 45, 1, 1, 255);
    page.draw_rectangle(10, 10, 30, 20, "\0");
    const ov::tarvix::Rect rects[] = {{-20, 30, 40, 40}, {5, 5, 1, 1}};
    for (const ov::tarvix::Rect& rect : rects) {
        ov::tarvix::SymbolData result;
        net.Classify(page, rect, result);
        ov::tarvix::ComplexSymbolData symbol{rect.x, rect.y, rect.width, rect.height,
                                             std::vector<ov::tarvix::SymbolCandidate>(4)};
        net.ClassifyAll(page, symbol);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const int kOutputs[] = {2, 3, 6, 10, 11, 70, 93};
    const std::vector<float> raw = Floats(data, size);
    ReadLayers(raw);
    BlobNet rawNet(raw, ov::tarvix::test::Codes(2));
    try {
        rawNet.Load();
    } catch (const ov::tarvix::FileReadException&) {
    }

    if (size < 3)
        return 0;
    const int kind = data[0] % 7;
    const int outputs = kOutputs[kind];
    // The well-formed blobs, made once: small weights from a fixed sequence.
    static std::vector<float> wellFormed[7];
    if (wellFormed[kind].empty())
        wellFormed[kind] = ov::tarvix::MakeBlob(outputs, [n = 0u]() mutable {
            n = n * 1103515245u + 12345u;
            return static_cast<float>(static_cast<int>(n >> 16) % 2001 - 1000) * 0.0005f;
        });
    std::vector<float> blob = wellFormed[kind];
    const int lengthChange = static_cast<std::int8_t>(data[1]) * 256 + data[2];
    if (lengthChange < 0 && static_cast<std::size_t>(-lengthChange) <= blob.size())
        blob.resize(blob.size() - static_cast<std::size_t>(-lengthChange));
    else if (lengthChange > 0 && lengthChange < 1000)
        blob.resize(blob.size() + static_cast<std::size_t>(lengthChange), 0.5f);
    for (std::size_t at = 3; at + 8 <= size && !blob.empty(); at += 8) {
        std::uint32_t position = 0;
        std::memcpy(&position, data + at, sizeof position);
        float value = 0;
        std::memcpy(&value, data + at + 4, sizeof value);
        blob[position % blob.size()] = value;
    }
    BlobNet net(blob, ov::tarvix::test::Codes(outputs));
    try {
        if (net.Load())
            Classify(net);
    } catch (const ov::tarvix::FileReadException&) {
    }
    return 0;
}
