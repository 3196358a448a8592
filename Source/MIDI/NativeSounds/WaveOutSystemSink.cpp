// The system's wave output devices: a QAudioOutput in pull mode on a thread
// with its own event loop, reading the stream's queue and sounding silence
// while it is empty.

#include "MIDI/NativeSounds/WaveOutStream.h"

#include <QtCore/QIODevice>
#include <QtCore/QThread>
#include <QtMultimedia/QAudioDeviceInfo>
#include <QtMultimedia/QAudioFormat>
#include <QtMultimedia/QAudioOutput>

#include <algorithm>
#include <cstring>

namespace ov {

namespace {

QAudioFormat ToAudioFormat(const WAVEFORMATEX& format)
{
    QAudioFormat audio;
    audio.setSampleRate(static_cast<int>(format.nSamplesPerSec));
    audio.setChannelCount(format.nChannels);
    audio.setSampleSize(format.wBitsPerSample);
    audio.setCodec(QStringLiteral("audio/pcm"));
    audio.setByteOrder(QAudioFormat::LittleEndian);
    // PCM wave data is unsigned at 8 bits and signed at 16.
    audio.setSampleType(format.wBitsPerSample == 8 ? QAudioFormat::UnSignedInt : QAudioFormat::SignedInt);
    return audio;
}

QList<QAudioDeviceInfo> OutputDevices()
{
    return QAudioDeviceInfo::availableDevices(QAudio::AudioOutput);
}

bool DeviceOf(UINT deviceId, QAudioDeviceInfo& device)
{
    if (deviceId == WAVE_MAPPER) {
        device = QAudioDeviceInfo::defaultOutputDevice();
        return !device.isNull();
    }
    // An id is a position in the list Qt gives at this moment, so it can mean another device after
    // one is plugged in or removed.
    const QList<QAudioDeviceInfo> devices = OutputDevices();
    if (deviceId >= static_cast<UINT>(devices.size()))
        return false;
    device = devices[static_cast<int>(deviceId)];
    return true;
}

// What the audio output reads: the stream's bytes, then silence.
class CWavePullSource final : public QIODevice {
public:
    explicit CWavePullSource(WaveOutStream& stream) : m_stream(stream) {}
    // A stream without size or seeking, so Qt does not look for an end of the data.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Runs on the sink's thread, so the WOM_DONE callbacks inside Read hold up the audio until
        // they return.
        const std::size_t read = m_stream.Read(data, static_cast<std::size_t>(maxSize));
        // Unsigned 8-bit samples rest at 0x80, signed 16-bit ones at 0. Filling the whole request
        // keeps the output from running dry while the queue is empty.
        std::memset(data + read, m_stream.format.wBitsPerSample == 8 ? 0x80 : 0,
                    static_cast<std::size_t>(maxSize) - read);
        return maxSize;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    WaveOutStream& m_stream;
};

// Keeps the device and format from creation and opens the output only in run, on its own thread.
// The stream must outlive that thread, which is why Stop waits for it.
class CSystemWaveSink final : public IWaveSink, private QThread {
public:
    CSystemWaveSink(const QAudioDeviceInfo& device, const QAudioFormat& format) : m_device(device), m_format(format) {}
    // Stops here, while the members that run uses still exist; a QThread must not be destroyed
    // while running.
    ~CSystemWaveSink() override { Stop(); }

    bool Start(WaveOutStream& stream) override
    {
        m_stream = &stream;
        // Only starts the thread. The output is opened later in run, so the true returned here
        // does not mean that sound has begun.
        start();
        return true;
    }
    void Stop() override
    {
        if (!isRunning())
            return;
        // quit ends the event loop in run, and wait returns once run has stopped the output and
        // left.
        quit();
        wait();
    }

private:
    void run() override
    {
        // Created in run so that it belongs to this thread and its events are handled by the loop
        // in exec.
        QAudioOutput output(m_device, m_format);
        CWavePullSource source(*m_stream);
        source.open(QIODevice::ReadOnly);
        output.start(&source);
        exec();
        // Stopped explicitly because source, declared later, is destroyed before output and must
        // no longer be read by then.
        output.stop();
    }

    QAudioDeviceInfo m_device;
    QAudioFormat m_format;
    WaveOutStream* m_stream = nullptr;
};

// The format bits of the eleven, 22 and 44 kHz mono and stereo formats of
// 8 and 16 bits.
DWORD FormatBits(const QAudioDeviceInfo& device)
{
    DWORD bits = 0;
    DWORD bit = 1;
    for (const int rate : { 11025, 22050, 44100 }) {
        for (const int channels : { 1, 2 }) {
            for (const int size : { 8, 16 }) {
                // The block size and byte rate can stay 0, since ToAudioFormat reads only the
                // rate, channels and sample size.
                WAVEFORMATEX format{ WAVE_FORMAT_PCM, static_cast<WORD>(channels), static_cast<DWORD>(rate), 0, 0,
                                     static_cast<WORD>(size), 0 };
                if (device.isFormatSupported(ToAudioFormat(format)))
                    bits |= bit;
                // Moves on for unsupported formats too, so each combination keeps its place: 22050
                // Hz mono at 16 bits is the sixth, 0x20.
                bit <<= 1;
            }
        }
    }
    return bits;
}

} // namespace

std::unique_ptr<IWaveSink> MakeSystemWaveSink(UINT deviceId, const WAVEFORMATEX& format)
{
    QAudioDeviceInfo device;
    const QAudioFormat audio = ToAudioFormat(format);
    // The format is asked of the device here, so an unsuitable one is refused before any thread
    // exists.
    if (!DeviceOf(deviceId, device) || !device.isFormatSupported(audio))
        return nullptr;
    return std::make_unique<CSystemWaveSink>(device, audio);
}

UINT GetSystemWaveDeviceCount()
{
    return static_cast<UINT>(OutputDevices().size());
}

bool GetSystemWaveCaps(UINT deviceId, WAVEOUTCAPSA& caps)
{
    QAudioDeviceInfo device;
    if (!DeviceOf(deviceId, device))
        return false;
    caps = WAVEOUTCAPSA{};
    // Cut to 31 bytes of UTF-8, which leaves the last byte of the cleared field as the final zero.
    const QByteArray name = device.deviceName().toUtf8().left(sizeof caps.szPname - 1);
    std::memcpy(caps.szPname, name.constData(), static_cast<std::size_t>(name.size()));
    caps.vDriverVersion = 0x0500;
    caps.dwFormats = FormatBits(device);
    const QList<int> counts = device.supportedChannelCounts();
    // A device that lists no channel counts is taken as stereo.
    caps.wChannels = static_cast<WORD>(counts.isEmpty() ? 2 : *std::max_element(counts.begin(), counts.end()));
    return true;
}

} // namespace ov
