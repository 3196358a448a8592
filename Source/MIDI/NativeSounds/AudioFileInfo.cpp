/*
 * Probing tries the AIFF reader first and the WAVE reader only when that one fails. Each reader
 * opens the file anew, checks the form ids, looks up the chunks it needs and returns either a
 * complete header or none. Guarded turns a thrown file error into none, and Take alone copies a
 * result into the fields, so a half-read header does not reach them.
 */
#include "MIDI/NativeSounds/AudioFileInfo.h"

#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/IO/File.h"

#include <QtCore/QtEndian>

#include <array>
#include <cstring>
#include <optional>

namespace ov {

namespace {

// Both readers refuse other rates, which is why SProbedHeader carries no rate and Take can store
// this constant.
constexpr UINT kSampleRate = 44100;
// The form id, the form size and the kind take four bytes each, so the first chunk header starts
// at 12.
constexpr ULONGLONG kFirstChunk = 12;
constexpr UINT kChunkHeaderSize = 8;

// 44,100 Hz as the first four bytes of an 80-bit extended number.
constexpr std::array<BYTE, 4> kAiffRate44100 = { 0x40, 0x0E, 0xAC, 0x44 };

bool IsChannelCount(UINT channels)
{
    return channels == 1 || channels == 2 || channels == 3 || channels == 4 || channels == 6;
}

bool IsSampleSize(UINT bits)
{
    return bits >= 1 && bits <= 128;
}

// Exactly `count` bytes at the position, or false.
bool ReadAt(CFile& file, ULONGLONG position, BYTE* bytes, UINT count)
{
    file.Seek(static_cast<LONGLONG>(position), CFile::begin);
    return file.Read(bytes, count) == count;
}

// The offset of the first chunk with the id from offset 12 on, each chunk
// skipped by its size and its pad byte; none when the file ends first.
std::optional<ULONGLONG> FindChunk(CFile& file, const char* id, bool bigEndian)
{
    const ULONGLONG length = file.GetLength();
    ULONGLONG position = kFirstChunk;
    BYTE header[kChunkHeaderSize];
    // A chunk header cut off by the end of the file ends the search. Every pass moves on by at
    // least eight bytes, so a chunk of size 0 cannot hold the loop.
    while (position + kChunkHeaderSize <= length && ReadAt(file, position, header, kChunkHeaderSize)) {
        if (std::memcmp(header, id, 4) == 0)
            return position;
        // The size is widened to 64 bits before the sum, so a huge 32-bit size runs past the end
        // instead of wrapping back. A chunk at 12 with size 25 puts the next one at 12 + 8 + 25 +
        // 1 = 46.
        const ULONGLONG size = bigEndian ? qFromBigEndian<quint32>(header + 4) : qFromLittleEndian<quint32>(header + 4);
        position += kChunkHeaderSize + size + (size & 1);
    }
    return std::nullopt;
}

// The file opened for reading with its first 24 bytes holding the two
// form ids; false otherwise.
bool OpenForm(CFile& file, const CString& path, const char* form, const char* kind)
{
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return false;
    // The form id is at 0 and the kind at 8; the form size between them is not checked. A file
    // shorter than 24 bytes is refused here.
    BYTE head[24];
    return ReadAt(file, 0, head, sizeof head) && std::memcmp(head, form, 4) == 0 && std::memcmp(head + 8, kind, 4) == 0;
}

std::optional<SProbedHeader> ReadAiff(const CString& path)
{
    CFile file;
    if (!OpenForm(file, path, "FORM", "AIFF"))
        return std::nullopt;
    const std::optional<ULONGLONG> common = FindChunk(file, "COMM", true);
    // The 8-byte chunk header is followed by 18 bytes: channels (2), frames (4), bits (2) and the
    // 80-bit rate (10).
    BYTE comm[26];
    if (!common || !ReadAt(file, *common, comm, sizeof comm))
        return std::nullopt;
    const UINT channels = qFromBigEndian<quint16>(comm + 8);
    const UINT frames = qFromBigEndian<quint32>(comm + 10);
    const UINT bits = qFromBigEndian<quint16>(comm + 14);
    // Only the leading four bytes of the ten-byte rate are compared. A file that declares no
    // frames is refused as well.
    if (frames == 0 || std::memcmp(comm + 16, kAiffRate44100.data(), kAiffRate44100.size()) != 0 ||
        !IsSampleSize(bits) || !IsChannelCount(channels))
        return std::nullopt;
    const std::optional<ULONGLONG> sound = FindChunk(file, "SSND", true);
    // The chunk header is followed by two 32-bit numbers, the offset to the first sample and a
    // block size; only the offset is used.
    BYTE ssnd[16];
    if (!sound || !ReadAt(file, *sound, ssnd, sizeof ssnd))
        return std::nullopt;
    // With SSND at 38 and an offset of 0 the samples start at 38 + 16 = 54. The sum is made in 64
    // bits and has to fit the 32-bit field it ends up in.
    const ULONGLONG dataStart = *sound + sizeof ssnd + qFromBigEndian<quint32>(ssnd + 8);
    if (dataStart > 0xFFFFFFFFull)
        return std::nullopt;
    // Samples occupy whole bytes, so 12 bits take (12 + 7) / 8 = 2 bytes and a stereo frame takes
    // 4.
    const UINT bytesPerSample = (bits + 7) / 8;
    return SProbedHeader{ channels, bits, channels * bytesPerSample, static_cast<UINT>(dataStart) };
}

std::optional<SProbedHeader> ReadWave(const CString& path)
{
    CFile file;
    if (!OpenForm(file, path, "RIFF", "WAVE"))
        return std::nullopt;
    const std::optional<ULONGLONG> format = FindChunk(file, "fmt ", false);
    // The chunk header and the 16 bytes of the basic PCM format, so a longer format chunk is read
    // only this far.
    BYTE fmt[24];
    if (!format || !ReadAt(file, *format, fmt, sizeof fmt))
        return std::nullopt;
    const UINT tag = qFromLittleEndian<quint16>(fmt + 8);
    const UINT channels = qFromLittleEndian<quint16>(fmt + 10);
    const UINT rate = qFromLittleEndian<quint32>(fmt + 12);
    const UINT blockAlign = qFromLittleEndian<quint16>(fmt + 20);
    const UINT bits = qFromLittleEndian<quint16>(fmt + 22);
    // Tag 1 is plain PCM; a file with any other tag is refused, whatever its samples hold.
    if (tag != 1 || rate != kSampleRate || !IsSampleSize(bits) || !IsChannelCount(channels))
        return std::nullopt;
    const std::optional<ULONGLONG> data = FindChunk(file, "data", false);
    // The samples follow the chunk header directly: a data chunk at 36 gives a start of 44. The
    // start has to fit 32 bits.
    if (!data || *data + kChunkHeaderSize > 0xFFFFFFFFull)
        return std::nullopt;
    return SProbedHeader{ channels, bits, blockAlign, static_cast<UINT>(*data + kChunkHeaderSize) };
}

// Runs a reader; a file that fails to read counts as not recognised.
template <typename Reader>
std::optional<SProbedHeader> Guarded(Reader reader, const CString& path)
{
    try {
        return reader(path);
    } catch (CException* error) {
        // MFC exceptions are caught by pointer and released through Delete; without it the object
        // would leak.
        error->Delete();
        return std::nullopt;
    }
}

} // namespace

void CAudioFileInfo::ClearNumbers()
{
    m_channels = 0;
    m_sampleRate = 0;
    m_bitsPerSample = 0;
    m_bytesPerSample = 0;
    m_blockSize = 0;
    m_dataStart = 0;
    m_kind = kNone;
}

void CAudioFileInfo::Clear()
{
    ClearNumbers();
    m_path.Empty();
}

bool CAudioFileInfo::Probe(const CString& path)
{
    ClearNumbers();
    m_path = path;
    return ProbeAiff() || ProbeWave();
}

// Reads the path left in m_path by Probe, so a direct call needs that path to be set first.
bool CAudioFileInfo::ProbeAiff()
{
    return Take(Guarded(ReadAiff, m_path), kAiff);
}

bool CAudioFileInfo::ProbeWave()
{
    return Take(Guarded(ReadWave, m_path), kWave);
}

// Clearing first keeps the numbers of an earlier success from surviving a failed probe.
bool CAudioFileInfo::Take(const std::optional<SProbedHeader>& probed, EKind kind)
{
    ClearNumbers();
    if (!probed)
        return false;
    m_channels = probed->channels;
    m_sampleRate = kSampleRate;
    m_bitsPerSample = probed->bits;
    m_bytesPerSample = (probed->bits + 7) / 8;
    m_blockSize = probed->blockSize;
    m_dataStart = probed->dataStart;
    m_kind = kind;
    return true;
}

} // namespace ov
