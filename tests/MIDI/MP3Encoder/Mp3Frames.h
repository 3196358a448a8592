#pragma once

// Reads an MP3 file back frame by frame for the encoder tests: each MPEG-1
// Layer III frame header with its bit rate, sample rate and length, an ID3
// version 2 tag skipped at the start and an ID3 version 1 tag at the end;
// and decodes it with LAME's own decoder.

#include <QtCore/QByteArray>

#include <lame/lame.h>

#include <cstdint>
#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace ov::test {

struct Mp3Frame {
    int offset;
    int bitrate;    // kbit/s
    int sampleRate; // Hz
    int length;     // bytes
    int channelMode;
};

struct Mp3Stream {
    std::vector<Mp3Frame> frames;
    // False when bytes that are no frame were met before the end (or an
    // ID3 version 1 tag).
    bool clean = true;
    bool id3v1 = false;
};

inline Mp3Stream ReadMp3Frames(const QByteArray& bytes)
{
    static const int kBitrates[16] = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1 };
    static const int kRates[4] = { 44100, 48000, 32000, -1 };
    Mp3Stream stream;
    const auto byteAt = [&bytes](int at) { return static_cast<unsigned char>(bytes[at]); };
    int at = 0;
    if (bytes.startsWith("ID3") && bytes.size() >= 10)
        at = 10 + (byteAt(6) << 21 | byteAt(7) << 14 | byteAt(8) << 7 | byteAt(9));
    while (at + 4 <= bytes.size()) {
        if (bytes.size() - at == 128 && bytes.mid(at, 3) == "TAG") {
            stream.id3v1 = true;
            return stream;
        }
        const bool sync = byteAt(at) == 0xFF && (byteAt(at + 1) & 0xE0) == 0xE0;
        const bool mpeg1Layer3 = ((byteAt(at + 1) >> 3) & 3) == 3 && ((byteAt(at + 1) >> 1) & 3) == 1;
        const int bitrate = kBitrates[byteAt(at + 2) >> 4];
        const int rate = kRates[(byteAt(at + 2) >> 2) & 3];
        if (!sync || !mpeg1Layer3 || bitrate <= 0 || rate <= 0) {
            stream.clean = false;
            return stream;
        }
        const int length = 144000 * bitrate / rate + ((byteAt(at + 2) >> 1) & 1);
        stream.frames.push_back({ at, bitrate, rate, length, byteAt(at + 3) >> 6 });
        at += length;
    }
    stream.clean = at == bytes.size();
    return stream;
}

// Whether the frame holds the encoder's stream-information tag ("Info" for
// a constant bit rate, "Xing" otherwise) after its side information.
inline bool HasStreamInformation(const QByteArray& bytes, const Mp3Frame& frame)
{
    const QByteArray head = bytes.mid(frame.offset, 4 + 32 + 4);
    return head.contains("Info") || head.contains("Xing");
}

// The left channel's samples as LAME's decoder gives them back (with the
// encoder's delay and padding); empty when the bytes do not decode.
inline std::vector<std::int16_t> DecodeMp3Left(const QByteArray& bytes)
{
    std::vector<std::int16_t> samples;
    const std::unique_ptr<std::remove_pointer_t<hip_t>, int (*)(hip_t)> decoder(hip_decode_init(), &hip_decode_exit);
    if (decoder == nullptr)
        return samples;
    // One frame at most comes out of each call.
    constexpr int kFrameSamples = 1152;
    constexpr int kFeedBytes = 1024;
    std::vector<short> left(2 * kFrameSamples);
    std::vector<short> right(2 * kFrameSamples);
    auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.constData()));
    for (int at = 0; at < bytes.size(); at += kFeedBytes) {
        const int length = std::min(kFeedBytes, static_cast<int>(bytes.size()) - at);
        int count = hip_decode1(decoder.get(), data + at, static_cast<size_t>(length), left.data(), right.data());
        while (count > 0) {
            samples.insert(samples.end(), left.begin(), left.begin() + count);
            count = hip_decode1(decoder.get(), data, 0, left.data(), right.data());
        }
        if (count < 0)
            return {};
    }
    return samples;
}

} // namespace ov::test
