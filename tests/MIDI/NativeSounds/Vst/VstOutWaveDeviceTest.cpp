// The VST engine's wave output over the null output: float to PCM, one
// buffer per 882 frames, a full pool refusing the rest, and a file writer
// receiving every block, silent ones too.

#include "MIDI/NativeSounds/Vst/VstOutWaveDevice.h"

#include "MIDI/NativeSounds/WaveFileWriter.h"
#include "UI/Progress/ProgressInterface.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ov {
namespace {

// Feeds blocks of float samples to a CVstOutWaveDevice and checks the PCM values, the buffers in
// use and the bytes in a file. EngineFormat sets the arithmetic behind the numbers: two channels
// of 16 bits make 4 bytes a frame, so 882 frames are 3528 bytes or 20 ms. The tests count on
// written buffers staying busy until the device is closed.
WAVEFORMATEX EngineFormat()
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.nAvgBytesPerSec = 176400;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    return format;
}

class VstOutWaveDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetNullWaveOutput(true);
        // The callback gets the device as a plain integer, so the pointer is first cast to the
        // class whose procedure is called; a derived pointer could have another address.
        ASSERT_TRUE(m_device.Open(EngineFormat(), WAVE_MAPPER, &COutWaveDevice::WaveOutProc,
                                  reinterpret_cast<DWORD_PTR>(static_cast<COutWaveDevice*>(&m_device)),
                                  CALLBACK_FUNCTION));
    }
    void TearDown() override
    {
        // Also runs after the test that closes the device itself, so a second Close must do no
        // harm.
        m_device.Close();
        SetNullWaveOutput(false);
    }
    bool WriteBlock(std::uint32_t frames, float value)
    {
        std::vector<float> left(frames, value);
        std::vector<float> right(frames, value);
        // With 0 frames the vectors are empty and these pointers may be null, so Write must not
        // read through them.
        float* channels[2] = { left.data(), right.data() };
        return m_device.Write(channels, frames);
    }

    CVstOutWaveDevice m_device;
};

TEST_F(VstOutWaveDeviceTest, SamplesBecomePcmAsATable)
{
    // The finite rows agree with scaling positives by 32767 and negatives by 32768, dropping the
    // fraction: 0.5 gives 16383.5, so 16383. Values out of range are clamped, and NaN becomes
    // silence.
    const std::pair<float, std::int16_t> cases16[] = { { 1.0F, 32767 },   { -1.0F, -32768 }, { 0.0F, 0 },
                                                       { 0.5F, 16383 },   { -0.5F, -16384 }, { 2.0F, 32767 },
                                                       { 0.25F, 8191 },   { -7.0F, -32768 },
                                                       { std::numeric_limits<float>::infinity(), 32767 },
                                                       { std::numeric_limits<float>::quiet_NaN(), 0 } };
    for (const auto& [sample, pcm] : cases16)
        EXPECT_EQ(CVstOutWaveDevice::ToPcm16(sample), pcm) << sample;
    // The rows agree with taking the high byte and adding 128: -0.5 is -16384, whose high byte is
    // -64, giving 64.
    const std::pair<float, int> cases8[] = { { 1.0F, 255 }, { -1.0F, 0 }, { 0.0F, 128 }, { -0.5F, 64 } };
    for (const auto& [sample, pcm] : cases8)
        EXPECT_EQ(CVstOutWaveDevice::ToPcm8(CVstOutWaveDevice::ToPcm16(sample)), pcm) << sample;
}

TEST_F(VstOutWaveDeviceTest, BlocksFillBuffersOf882Frames)
{
    ASSERT_EQ(m_device.GetBufferCount(), 10);
    EXPECT_TRUE(WriteBlock(0, 0.5F));
    EXPECT_EQ(m_device.CountBusyBuffers(), 0);
    EXPECT_TRUE(WriteBlock(882, 0.5F));
    EXPECT_EQ(m_device.CountBusyBuffers(), 1);
    EXPECT_TRUE(WriteBlock(1000, 0.5F));
    // 1000 frames need one full buffer and one holding the other 118. The partly filled one is
    // sent at once, so the count goes from 1 to 3.
    EXPECT_EQ(m_device.CountBusyBuffers(), 3);
}

TEST_F(VstOutWaveDeviceTest, AnEleventhBlockWithTenAtTheDeviceFails)
{
    for (int block = 0; block < 10; ++block)
        ASSERT_TRUE(WriteBlock(882, 0.25F)) << block;
    // A full pool makes Write return false at once, and the ten buffers already out are left
    // alone.
    EXPECT_FALSE(WriteBlock(882, 0.25F));
    EXPECT_EQ(m_device.CountBusyBuffers(), 10);
}

TEST_F(VstOutWaveDeviceTest, EveryBlockReachesTheFileSilentOnesToo)
{
    QTemporaryDir folder;
    CWaveFileWriter writer(CString(folder.filePath("out.wav")));
    ASSERT_TRUE(m_device.SetFileWriter(&writer));
    EXPECT_EQ(m_device.GetFileWriter(), &writer);
    ASSERT_TRUE(WriteBlock(882, 0.0F));
    ASSERT_TRUE(WriteBlock(882, 0.5F));
    ASSERT_TRUE(WriteBlock(882, 0.0F));
    // Detached before Render, which here runs on the same thread after all the writing, so the
    // writer has to hold the three blocks until then.
    ASSERT_TRUE(m_device.SetFileWriter(nullptr));
    CProgressInterface progress{ CProgressInterface::Task([](CProgressInterface*) { return true; }) };
    writer.Render(&progress);
    // Three blocks make 10584 bytes before the trailing zeros, so neither silent block was
    // dropped.
    EXPECT_EQ(writer.GetDataByteCount(), 3U * 3528U + CWaveFileWriter::kTrailingZeros);
    EXPECT_EQ(QFileInfo(folder.filePath("out.wav")).size(),
              static_cast<qint64>(CWaveFileWriter::kHeaderSize + 3 * 3528 + CWaveFileWriter::kTrailingZeros));
}

TEST_F(VstOutWaveDeviceTest, ClosingWaitsForNothingAndFreesThePool)
{
    // Fills four of the ten buffers, so that Close meets some still in use.
    ASSERT_TRUE(WriteBlock(882 * 4, 0.5F));
    m_device.Close();
    EXPECT_EQ(m_device.GetBufferCount(), 0);
    EXPECT_EQ(m_device.CountBusyBuffers(), 0);
    EXPECT_FALSE(WriteBlock(882, 0.5F));
}

} // namespace
} // namespace ov
