// The WAVE file writer with a producer thread: the header's numbers, every
// block written in order (blocks larger than a buffer and more blocks than
// buffers included), the trailing zeros counted in both sizes, the probe
// finding the data at 44, cancel deleting the file, a producer that
// finishes without a format, a file that cannot be made, and the progress
// following the play position.

#include "MIDI/NativeSounds/WaveFileWriter.h"

#include "MIDI/NativeSounds/AudioFileInfo.h"
#include "MIDI/Playback/SharedPlayState.h"
#include "UI/Progress/ProgressInterface.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>

#include <gtest/gtest.h>

#include <thread>

namespace ov {
namespace {

// A file that cannot be opened reads as empty, so a missing output fails the size check in the
// test instead of ending the program.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The offset is not checked against the length: the array must hold four bytes from it on.
quint32 Number32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 Number16(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// A block of the producer: its index in every byte.
QByteArray Block(int index, int size)
{
    // The index is cut to one byte, so blocks stay distinguishable only below 256 of them; the
    // largest case here uses 200.
    return QByteArray(size, static_cast<char>(index));
}

class WaveFileWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The play state is shared by the whole process. While it says playing, a render has to
        // wait for more blocks or for Finish, so the tests that want it to end by itself clear the
        // flag first, and TearDown resets it for whatever runs next.
        GetSharedPlayState().playing = true;
        GetSharedPlayState().playPosition = 0;
    }
    void TearDown() override
    {
        GetSharedPlayState().playing = false;
        GetSharedPlayState().playPosition = 0;
    }

    QString Path(const char* name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    CProgressInterface m_progress{ CProgressInterface::Task([](CProgressInterface*) { return true; }) };
};

TEST_F(WaveFileWriterTest, AProducersBlocksAllReachTheFileBehindTheHeader)
{
    // In the first row a buffer of 7056 bytes has room for four blocks of 1764. In the second, 200
    // blocks pass through 3 buffers, so buffers must be emptied and used again. In the third, a
    // block of 1000 bytes needs at least four buffers of 256, so a single WriteData has to split
    // it.
    const struct {
        const char* name;
        int buffers;
        UINT capacity;
        int blocks;
        int blockSize;
    } cases[] = {
        { "blocks that fit", 100, 4 * 441 * 4, 50, 1764 },
        { "more blocks than buffers", 3, 1024, 200, 1000 },
        { "blocks larger than a buffer", 4, 256, 30, 1000 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QString path = Path("out.wav");
        CWaveFileWriter writer{ CString(path) };
        writer.AddBuffers(row.buffers, row.capacity);
        // The producer needs its own thread: WriteData waits when no buffer is free, and only
        // Render, running on this thread, empties them.
        std::thread producer([&] {
            writer.SetFormat(2, 44100, 16, 0);
            for (int i = 0; i < row.blocks; ++i) {
                const QByteArray block = Block(i, row.blockSize);
                EXPECT_TRUE(writer.WriteData(block.constData(), static_cast<UINT>(block.size())));
            }
            // Playing stays true in this test, so it is Finish that tells the render no further
            // block will come.
            writer.Finish();
        });
        writer.Render(&m_progress);
        producer.join();
        EXPECT_FALSE(m_progress.IsCancelled());

        const QByteArray bytes = ReadAll(path);
        const quint32 music = static_cast<quint32>(row.blocks * row.blockSize);
        // For the first row the music is 50 * 1764 = 88200 bytes. The trailing zeros count as
        // data, so both header sizes include them: the data size itself, and the RIFF size, which
        // is 36 more because it leaves out the first 8 of the 44 header bytes.
        const quint32 data = music + CWaveFileWriter::kTrailingZeros;
        ASSERT_EQ(bytes.size(), static_cast<int>(44 + data));
        EXPECT_EQ(bytes.left(4), "RIFF");
        EXPECT_EQ(Number32(bytes, 4), 36 + data);
        EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(Number32(bytes, 16), 16u);
        EXPECT_EQ(Number16(bytes, 20), 1u);
        EXPECT_EQ(Number16(bytes, 22), 2u);
        EXPECT_EQ(Number32(bytes, 24), 44100u);
        // 44100 frames of 2 channels with 2 bytes each make 176400 bytes a second.
        EXPECT_EQ(Number32(bytes, 28), 176400u) << "byte rate";
        EXPECT_EQ(Number16(bytes, 32), 4u) << "block align";
        EXPECT_EQ(Number16(bytes, 34), 16u);
        EXPECT_EQ(bytes.mid(36, 4), "data");
        EXPECT_EQ(Number32(bytes, 40), data);
        EXPECT_EQ(writer.GetDataByteCount(), data);
        for (int i = 0; i < row.blocks; ++i)
            ASSERT_EQ(bytes.mid(44 + i * row.blockSize, row.blockSize), Block(i, row.blockSize)) << "block " << i;
        EXPECT_EQ(bytes.mid(static_cast<int>(44 + music)), QByteArray(CWaveFileWriter::kTrailingZeros, '\0'));

        // The program's own reader must accept the file too, which checks the header independently
        // of the offsets used above.
        CAudioFileInfo info;
        ASSERT_TRUE(info.Probe(CString(path)));
        EXPECT_EQ(info.GetKind(), CAudioFileInfo::kWave);
        EXPECT_EQ(info.m_dataStart, 44u);
        EXPECT_EQ(info.m_blockSize, 4u);
    }
}

TEST_F(WaveFileWriterTest, PlaybackThatStopsEndsTheRenderOnceEveryBlockIsWritten)
{
    CWaveFileWriter writer{ CString(Path("stopped.wav")) };
    // Eight buffers of 400 bytes take the eight blocks exactly, so no write has to wait and the
    // test needs no second thread.
    writer.AddBuffers(8, 400);
    writer.SetFormat(1, 44100, 16, 0);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(writer.WriteData(Block(i, 400).constData(), 400));
    // Finish is not called here. The stopped playback alone ends the render, but only after the
    // blocks already queued are in the file.
    GetSharedPlayState().playing = false;
    writer.Render(&m_progress);
    EXPECT_FALSE(m_progress.IsCancelled());
    EXPECT_EQ(writer.GetDataByteCount(), 8 * 400 + CWaveFileWriter::kTrailingZeros);
    const QByteArray bytes = ReadAll(Path("stopped.wav"));
    EXPECT_EQ(Number16(bytes, 32), 2u) << "mono 16 bits";
    // After the render nobody empties buffers any more, so a write must return false at once;
    // waiting would hang the caller.
    EXPECT_FALSE(writer.WriteData(Block(9, 10).constData(), 10)) << "the render is over";
}

TEST_F(WaveFileWriterTest, CancelDeletesTheFileAndFreesAWaitingProducer)
{
    CWaveFileWriter writer{ CString(Path("cancelled.wav")) };
    writer.AddBuffers(2, 100);
    writer.SetFormat(2, 44100, 16, 0);
    std::thread producer([&] {
        // Never finishes: only the cancel ends the render and the waits.
        while (writer.WriteData(Block(1, 100).constData(), 100)) {
        }
    });
    // The cancel comes before Render starts, so the render meets it at any point of the producer's
    // work, even while both buffers are full. It must wake the producer and make WriteData return
    // false, or the join below would never return.
    m_progress.Cancel();
    writer.Render(&m_progress);
    producer.join();
    EXPECT_FALSE(QFile::exists(Path("cancelled.wav")));
}

TEST_F(WaveFileWriterTest, WithoutAFormatNoFileIsWrittenAndTheRenderFails)
{
    CWaveFileWriter writer{ CString(Path("formatless.wav")) };
    writer.AddBuffers(2, 100);
    // Finish without SetFormat must still wake the render. It has no header to write, so it leaves
    // no file and reports the failure by cancelling the progress.
    writer.Finish();
    writer.Render(&m_progress);
    EXPECT_TRUE(m_progress.IsCancelled()) << "the export hears of the failure";
    EXPECT_FALSE(QFile::exists(Path("formatless.wav")));
}

TEST_F(WaveFileWriterTest, AFileThatCannotBeCreatedFailsTheRender)
{
    // The folders in this path do not exist and the writer is expected not to make them, so
    // opening the file fails although the format and the buffers are in order.
    CWaveFileWriter writer{ CString(Path("no/such/folder.wav")) };
    writer.AddBuffers(2, 100);
    writer.SetFormat(2, 44100, 16, 0);
    writer.Render(&m_progress);
    EXPECT_TRUE(m_progress.IsCancelled());
    EXPECT_FALSE(writer.WriteData(Block(1, 10).constData(), 10));
}

TEST_F(WaveFileWriterTest, WithoutBuffersOrProgressNothingHappens)
{
    CWaveFileWriter writer{ CString(Path("none.wav")) };
    EXPECT_FALSE(writer.WriteData(Block(1, 10).constData(), 10)) << "no buffer to wait for";
    writer.Render(nullptr);
    EXPECT_FALSE(QFile::exists(Path("none.wav")));
    // The total is 1 rather than 0 even when nothing was set up, matching the range that ends at
    // tick 1 without a document.
    EXPECT_EQ(writer.GetTotal(), 1);
}

TEST_F(WaveFileWriterTest, TheProgressFollowsThePlayPosition)
{
    CWaveFileWriter writer{ CString(Path("progress.wav")) };
    writer.AddBuffers(2, 100);
    writer.SetFormat(2, 44100, 16, 0);
    ASSERT_TRUE(writer.WriteData(Block(1, 100).constData(), 100));
    // Without a document the range ends at tick 1: the position is its end.
    GetSharedPlayState().playPosition = 1;
    // With playback stopped, Render writes the one queued block and returns on this same thread.
    // Position 1 in a range that ends at 1 must be shown as 1.0, the full bar.
    GetSharedPlayState().playing = false;
    writer.Render(&m_progress);
    EXPECT_NEAR(m_progress.GetDialog().GetShownPosition(), 1.0, 1e-9);
}

} // namespace
} // namespace ov
