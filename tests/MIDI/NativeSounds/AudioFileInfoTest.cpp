// The WAVE and AIFF header probe over headers the cases write: the formats
// taken and refused, chunks in any order (an odd-sized one with its pad
// byte), the sound-data offset of AIFF, and files cut short.

#include "MIDI/NativeSounds/AudioFileInfo.h"

#include "MIDI/NativeSounds/AudioHeaderFixtures.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::AiffFile;
using test::Chunk;
using test::WaveFile;
using test::WaveFormat;

// Each case pairs the bytes of a whole file with the values the header probe must report for it.
// The fixture writes the bytes to a real file, because the probe takes a path, and the loop then
// compares every public field with the row. Rows that must be refused expect zeros throughout. A
// second test reuses one probe object to check that a failure clears what an earlier success had
// filled in.
struct ProbeCase {
    const char* name;
    QByteArray bytes;
    // 1 for WAVE, 2 for AIFF and 0 for a file that must be refused; the expected result of Probe
    // and the expected sample rate both follow from it.
    UINT kind;
    UINT channels;
    UINT bits;
    UINT blockSize;
    // Byte offset of the first sample from the start of the file, past any bytes an AIFF offset
    // skips.
    UINT dataStart;
};

class AudioFileInfoTest : public testing::Test {
protected:
    // Files are named "1", "2" and so on, so no case overwrites another. The QFile closes when the
    // function returns, which puts the bytes on disk before the caller probes them.
    QString Write(const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(QString::number(++m_files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    QTemporaryDir m_folder;
    int m_files = 0;
};

TEST_F(AudioFileInfoTest, HeadersTakenAndRefused)
{
    const QByteArray samples(64, '\x11');
    // A plain WAVE has its samples at 44: 12 bytes of file header, 24 of format chunk, 8 of data
    // header. Odd chunks count their pad byte, so the 3-byte LIST takes 8 + 3 + 1 = 12. In the
    // AIFF sum, 16 is the SSND header with its offset and block size, and 8 the skipped bytes. The
    // chunk size 0xFFFFFFF0 added to its body's position, 44, would wrap in 32 bits to 28, back
    // inside the file.
    const ProbeCase cases[] = {
        { "WAVE 44,100 Hz stereo", WaveFile({ WaveFormat(1, 2, 44100, 16), Chunk("data", samples) }), 1, 2, 16, 4, 44 },
        { "WAVE mono 8 bits", WaveFile({ WaveFormat(1, 1, 44100, 8), Chunk("data", samples) }), 1, 1, 8, 1, 44 },
        { "WAVE six channels 24 bits", WaveFile({ WaveFormat(1, 6, 44100, 24), Chunk("data", samples) }), 1, 6, 24, 18,
          44 },
        { "WAVE 48 kHz", WaveFile({ WaveFormat(1, 2, 48000, 16), Chunk("data", samples) }), 0, 0, 0, 0, 0 },
        { "WAVE five channels", WaveFile({ WaveFormat(1, 5, 44100, 16), Chunk("data", samples) }), 0, 0, 0, 0, 0 },
        { "WAVE floating point", WaveFile({ WaveFormat(3, 2, 44100, 32), Chunk("data", samples) }), 0, 0, 0, 0, 0 },
        { "WAVE odd-sized chunk before the data",
          WaveFile({ Chunk("LIST", QByteArray(3, 'x')), WaveFormat(1, 2, 44100, 16), Chunk("junk", QByteArray(5, 'y')),
                     Chunk("data", samples) }),
          1, 2, 16, 4, 12 + 12 + 24 + 14 + 8 },
        { "WAVE without data", WaveFile({ WaveFormat(1, 2, 44100, 16) }), 0, 0, 0, 0, 0 },
        { "WAVE whose chunk size points past the end",
          WaveFile({ WaveFormat(1, 2, 44100, 16), Chunk("big ", QByteArray(4, 'z'), 0xFFFFFFF0u, false),
                     Chunk("data", samples) }),
          0, 0, 0, 0, 0 },
        { "AIFF behind other chunks, with an offset",
          AiffFile({ Chunk("COMT", QByteArray(7, 'c'), 7, true), test::AiffCommon(2, 44100, 16, 10),
                     Chunk("MARK", QByteArray(2, 'm'), 2, true), test::AiffSound(8, samples) }),
          2, 2, 16, 4, 12 + 16 + 26 + 10 + 16 + 8 },
        { "AIFF 48 kHz", AiffFile({ test::AiffCommon(2, 48000, 16, 10), test::AiffSound(0, samples) }), 0, 0, 0, 0, 0 },
        { "AIFF without frames", AiffFile({ test::AiffCommon(2, 44100, 16, 0), test::AiffSound(0, samples) }), 0, 0,
          0, 0, 0 },
        { "AIFF without sound data", AiffFile({ test::AiffCommon(2, 44100, 16, 10) }), 0, 0, 0, 0, 0 },
        { "truncated WAVE", WaveFile({ WaveFormat(1, 2, 44100, 16), Chunk("data", samples) }).left(30), 0, 0, 0, 0, 0 },
        { "truncated AIFF", AiffFile({ test::AiffCommon(2, 44100, 16, 10), test::AiffSound(0, samples) }).left(40), 0,
          0, 0, 0, 0 },
        { "shorter than a header", QByteArray("RIFF\0\0\0\0WAVE", 12), 0, 0, 0, 0, 0 },
        { "empty", QByteArray(), 0, 0, 0, 0, 0 },
    };
    for (const ProbeCase& row : cases) {
        SCOPED_TRACE(row.name);
        CAudioFileInfo info;
        const QString path = Write(row.bytes);
        EXPECT_EQ(info.Probe(CString(path)), row.kind != 0);
        EXPECT_EQ(info.GetKind(), row.kind);
        EXPECT_EQ(info.m_channels, row.channels);
        // Each accepted row uses 44,100 Hz, so the rate needs no column of its own.
        EXPECT_EQ(info.m_sampleRate, row.kind != 0 ? 44100u : 0u);
        EXPECT_EQ(info.m_bitsPerSample, row.bits);
        // Rounds up to whole bytes: 24 bits give 31 / 8 = 3, and the 0 of a refused row stays 0.
        EXPECT_EQ(info.m_bytesPerSample, (row.bits + 7) / 8);
        EXPECT_EQ(info.m_blockSize, row.blockSize);
        EXPECT_EQ(info.m_dataStart, row.dataStart);
        // The path is kept for refused files too, unlike the other fields.
        EXPECT_EQ(info.m_path.ToQString(), path);
    }
}

TEST_F(AudioFileInfoTest, AFailedProbeAfterAGoodOneLeavesNothingBehind)
{
    CAudioFileInfo info;
    ASSERT_TRUE(info.Probe(CString(Write(WaveFile({ WaveFormat(1, 2, 44100, 16), Chunk("data", QByteArray(8, 0)) })))));
    EXPECT_FALSE(info.Probe(CString(m_folder.filePath("missing.wav"))));
    EXPECT_EQ(info.GetKind(), 0u);
    EXPECT_EQ(info.m_dataStart, 0u);
    EXPECT_EQ(info.m_channels, 0u);
    // Clear is what must empty the path, since a refused probe may keep it.
    info.Clear();
    EXPECT_TRUE(info.m_path.IsEmpty());
}

} // namespace
} // namespace ov
