// MP3Encoder: encoding a file block by block, then the flush and the tags.

#include "MIDI/MP3Encoder/MP3Encoder.h"

#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/IO/File.h"
#include "Score/Progress.h"

#include <QtCore/QtEndian>

#include <lame/lame.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <vector>

namespace ov {

namespace {

// Sizes one read: 8192 frames of 16-bit samples, so 32768 bytes with two channels and 16384 with
// one.
constexpr int kFramesPerBlock = 8192;
constexpr int kOutputSize = 8192;
// The least time between two looks at the cancel flag; an encoding that ends sooner is not asked
// at all.
constexpr auto kCancelInterval = std::chrono::milliseconds(201);

// The fixed buffers of one encoding: no allocation per block.
struct SBuffers {
    // Input is counted in bytes (channels times frames times 2), left and right in samples. Split
    // writes both sides even for one channel, so right has its full length there too.
    explicit SBuffers(int channels)
        : input(static_cast<std::size_t>(channels) * kFramesPerBlock * 2), left(kFramesPerBlock),
          right(kFramesPerBlock), output(kOutputSize)
    {
    }
    std::vector<unsigned char> input;
    std::vector<short> left;
    std::vector<short> right;
    std::vector<unsigned char> output;
};

// Reads two bytes in the file's byte order and gives the sample in the host's. The address needs
// no alignment, which suits a raw byte buffer.
short SampleAt(const unsigned char* bytes, bool littleEndian)
{
    return littleEndian ? qFromLittleEndian<qint16>(bytes) : qFromBigEndian<qint16>(bytes);
}

// Splits the interleaved samples of the frames into left and right: with
// two channels sample 2i is left and 2i + 1 right; otherwise every sample
// is left and right is silent.
void Split(SBuffers& buffers, int frames, int channels, bool littleEndian)
{
    const unsigned char* bytes = buffers.input.data();
    for (int i = 0; i < frames; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (channels == 2) {
            // A two-channel frame takes 4 bytes: frame 3 has its left sample at bytes 12 and 13
            // and its right one at 14 and 15.
            buffers.left[at] = SampleAt(bytes + 4 * at, littleEndian);
            buffers.right[at] = SampleAt(bytes + 4 * at + 2, littleEndian);
        } else {
            buffers.left[at] = SampleAt(bytes + 2 * at, littleEndian);
            buffers.right[at] = 0;
        }
    }
}

void WriteBytes(CFile& output, const std::vector<unsigned char>& bytes, std::size_t count)
{
    // The library may hold samples back and return 0 bytes for a block, which is no error and
    // writes nothing.
    if (count > 0)
        output.Write(bytes.data(), static_cast<UINT>(count));
}

// A tag or frame the library copied: nothing when it is empty or did not
// fit (the library then gives the size it needs).
void WriteTag(CFile& output, const std::vector<unsigned char>& bytes, std::size_t size)
{
    // A size above the buffer's means that nothing was copied, so writing here would put leftover
    // bytes of an earlier call into the file.
    if (size <= bytes.size())
        WriteBytes(output, bytes, size);
}

// The steps of the progress for a file size, which may pass an int.
int ProgressSteps(ULONGLONG bytes)
{
    // The comparison is made in 64 bits before the cast: 3,000,000,000 bytes give 2,147,483,647
    // steps instead of a negative number.
    return static_cast<int>(std::min<ULONGLONG>(bytes, INT_MAX));
}

} // namespace

// Runs the whole encoding on the calling thread and reports failure through the status. MFC
// exceptions are caught here; others, such as a failed allocation of the buffers, pass through to
// the caller.
MP3Encoder::EStatus MP3Encoder::Encode(IProgress* progress, const CString& inputPath, const CString& outputPath,
                                       ULONGLONG offset)
{
    if (!m_ready)
        return EStatus::kLibraryError;
    CFile input;
    CFile output;
    if (!input.Open(inputPath, CFile::modeRead | CFile::typeBinary) ||
        !output.Open(outputPath, CFile::modeWrite | CFile::typeBinary))
        return EStatus::kFileNotOpened;

    EStatus status = EStatus::kDone;
    // Set once PushRange has returned, because GetLength or Seek may throw before it; PopRange
    // then runs just for a range that was opened.
    bool rangeOpen = false;
    try {
        const ULONGLONG size = input.GetLength();
        // An offset past the end is cut to the file size, so the first read gives 0 and the loop
        // is skipped.
        input.Seek(static_cast<LONGLONG>(std::min(offset, size)), CFile::begin);
        if (progress != nullptr) {
            progress->PushRange(ProgressSteps(size));
            rangeOpen = true;
        }
        const int channels = lame_get_num_channels(m_encoder);
        SBuffers buffers(channels);
        const int frameBytes = 2 * channels;
        auto lastLook = std::chrono::steady_clock::now();
        for (UINT n = input.Read(buffers.input.data(), static_cast<UINT>(buffers.input.size())); n > 0;
             n = input.Read(buffers.input.data(), static_cast<UINT>(buffers.input.size()))) {
            // Whole frames only: 10 bytes of two-channel data make 2 frames, and the last 2 bytes
            // are dropped.
            const int frames = static_cast<int>(n) / frameBytes;
            Split(buffers, frames, channels, m_littleEndian);
            const int encoded = lame_encode_buffer(m_encoder, buffers.left.data(), buffers.right.data(), frames,
                                                   buffers.output.data(), kOutputSize);
            // A negative result is an error code and must not reach the cast to size_t, where it
            // would become a huge count.
            if (encoded < 0)
                status = EStatus::kLibraryError;
            else
                WriteBytes(output, buffers.output, static_cast<std::size_t>(encoded));
            if (progress != nullptr)
                progress->Step(static_cast<int>(n));
            const auto now = std::chrono::steady_clock::now();
            // Looks at the flag at most once per interval; lastLook moves only when a look was
            // due, so short blocks add up until the interval is reached.
            if (now - lastLook >= kCancelInterval) {
                if (progress != nullptr && progress->IsCancelled()) {
                    status = EStatus::kCancelled;
                    break;
                }
                lastLook = now;
            }
        }
        // A cancelled encoding gets neither flush nor tags, but its output is still closed below
        // with the blocks written so far.
        if (status != EStatus::kCancelled) {
            // The flush must come before the tags: it hands out the last frames, and the ID3v1 tag
            // belongs behind them at the very end of the file.
            const int flushed = lame_encode_flush(m_encoder, buffers.output.data(), kOutputSize);
            if (flushed < 0)
                status = EStatus::kLibraryError;
            else
                WriteBytes(output, buffers.output, static_cast<std::size_t>(flushed));
            // The library fills the buffer while the arguments are evaluated; WriteTag takes the
            // vector by reference and so sees the new bytes.
            WriteTag(output, buffers.output, lame_get_id3v1_tag(m_encoder, buffers.output.data(), kOutputSize));
            // Back to the start: the ID3v2 tag overwrites the file from byte 0 and the library's
            // info frame follows right behind it. That frame holds totals of the stream, so it is
            // fetched after the flush.
            output.Seek(0, CFile::begin);
            WriteTag(output, buffers.output, lame_get_id3v2_tag(m_encoder, buffers.output.data(), kOutputSize));
            WriteTag(output, buffers.output, lame_get_lametag_frame(m_encoder, buffers.output.data(), kOutputSize));
        }
        output.Close();
    } catch (CException* error) {
        // MFC exceptions are thrown by pointer and must be released with Delete. Abort then closes
        // the output without throwing again.
        error->Delete();
        output.Abort();
        status = EStatus::kFileError;
    }
    if (rangeOpen)
        progress->PopRange();
    return status;
}

} // namespace ov
