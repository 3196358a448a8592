#pragma once

// CSampleSet: the labelled cut-outs of one network and split, as the sample
// generator writes them and the trainer reads them. One binary file per
// set, little-endian:
//   "OVNETSMP", version (uint32 = 1), network name length (uint32, at most
//   256) and its UTF-8 bytes, split (uint8: 0 train, 1 held-out), sample
//   count (uint32), then per sample 865 bytes: the 29 x 29 input bytes row
//   by row, class code (int16), source (uint8), degraded (uint8: 0 clean,
//   1 degraded), the rectangle x, y, width, height (int32 each) and the
//   page seed (uint32).
// Any thread that owns the set.

#include "net-samples/TrainingPage.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace ov::samples {

constexpr int kSampleSide = 29;
constexpr int kSampleBytes = kSampleSide * kSampleSide;

enum class ESampleSplit : std::uint8_t { Train = 0, HeldOut = 1 };

struct NetSample {
    std::array<std::uint8_t, kSampleBytes> input{}; // row by row, 0 black, 255 white
    std::int16_t code = 0;
    ESampleSource source = ESampleSource::Font;
    bool degraded = false;
    QRect rect; // the caller's rectangle on the page
    std::uint32_t pageSeed = 0;
};

class CSampleSet {
public:
    QString net; // the network's class name, e.g. "NetDigits"
    ESampleSplit split = ESampleSplit::Train;
    std::vector<NetSample> samples;

    // Writes the file through a temporary file and a rename; false with the
    // reason in `error` when it could not.
    bool Write(const QString& path, QString* error = nullptr) const;
    // Reads a file written by Write; false with the reason for a file that
    // is missing, of another kind, truncated or longer than its count says,
    // or holds a name that is not UTF-8 or a rectangle no cut could have
    // (a side outside 1 to 32767, a corner beyond 2^20): the set is then
    // left empty.
    bool Read(const QString& path, QString* error = nullptr);
    // The same from bytes in memory.
    bool FromBytes(const QByteArray& bytes, QString* error = nullptr);
    QByteArray ToBytes() const;

    // Samples per class code; per class, clean and degraded.
    std::map<int, int> CountsPerClass() const;
    // One line per class: code, count, clean, degraded; then the total.
    QString Summary() const;
};

} // namespace ov::samples
