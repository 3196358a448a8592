// Encoding one minute of rendered stereo samples to MP3: a generated piece
// of 30 measures (two staves of eighth notes at 120 beats per minute, 60
// seconds) rendered once to raw samples with TimGM6mb.sf2 through
// CFluidSynthFileWriter, then encoded in each iteration with the MP3 export's
// default options (224 kbit/s, joint stereo, "Good quality, fast"). The
// counter "x_real_time" is the minute over the encoding time.

#include "MIDI/MP3Encoder/MP3Encoder.h"
#include "MIDI/NativeSounds/FluidSynthDefaults.h"
#include "MIDI/NativeSounds/FluidSynthFileWriter.h"

#include "Resources/PropertiesOwner.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kMeasures = 30;
constexpr int kStaves = 2;
constexpr int kEighth = 240; // ticks at 480 a quarter

void AppendNumber(QByteArray& bytes, std::uint32_t value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
}

// Format 1: staff s plays eighth notes on channel s (each delta below 128
// ticks fits one byte; an eighth is two bytes).
QByteArray MinuteBytes()
{
    QByteArray bytes("MThd", 4);
    AppendNumber(bytes, 6, 4);
    AppendNumber(bytes, 1, 2);
    AppendNumber(bytes, kStaves, 2);
    AppendNumber(bytes, 480, 2);
    for (int staff = 0; staff < kStaves; ++staff) {
        QByteArray track;
        for (int note = 0; note < kMeasures * 8; ++note) {
            const int key = 48 + staff * 12 + (note * 7 + staff) % 12;
            track.append('\0');
            track.append(static_cast<char>(0x90 | staff));
            track.append(static_cast<char>(key));
            track.append(static_cast<char>(64 + note % 40));
            track.append(static_cast<char>(0x80 | (kEighth >> 7)));
            track.append(static_cast<char>(kEighth & 0x7F));
            track.append(static_cast<char>(0x80 | staff));
            track.append(static_cast<char>(key));
            track.append('\0');
        }
        track.append("\x00\xFF\x2F\x00", 4);
        bytes.append("MTrk", 4);
        AppendNumber(bytes, static_cast<std::uint32_t>(track.size()), 4);
        bytes.append(track);
    }
    return bytes;
}

void EncodeOneMinute(benchmark::State& state)
{
    QTemporaryDir folder;
    ov::IPropertiesOwner settings;
    settings.BeginValueDefinitions(false);
    ov::DefineFluidSynthSoundfonts(settings);
    ov::DefineFluidSynthDeviceSettings(settings);
    settings.SetString(ov::kFluidSynthSoundfontsIds[0], OV_TIMGM6MB);
    ov::IPropertiesOwner* const previous = ov::GetAppPropertiesOwner();
    ov::GetAppPropertiesOwner() = &settings;

    const QString midi = folder.filePath("minute.mid");
    QFile file(midi);
    if (!file.open(QIODevice::WriteOnly) || file.write(MinuteBytes()) < 0) {
        state.SkipWithError("the MIDI file cannot be written");
        return;
    }
    file.close();
    const QString raw = folder.filePath("minute.raw");
    {
        ov::CFluidSynthFileWriter writer(ov::kFluidSynthSettingsIds[0], ov::kFluidSynthSoundfontsIds[0],
                                         ov::CString(raw));
        writer.AdoptMidiFile(ov::CString(midi));
        writer.Render(nullptr);
    }
    ov::GetAppPropertiesOwner() = previous;
    const double seconds = static_cast<double>(QFile(raw).size()) / (44100 * 4);
    if (seconds < 60.0) {
        state.SkipWithError("the piece did not render");
        return;
    }

    ov::MP3EncoderParameters parameters;
    parameters.bitrate = 224;
    parameters.mode = ov::MP3EncoderParameters::kJointStereo;
    parameters.quality = 5;
    for (auto _ : state) {
        ov::MP3Encoder encoder(true);
        if (!encoder.SetParameters(parameters) ||
            encoder.Encode(nullptr, ov::CString(raw), ov::CString(folder.filePath("minute.mp3")), 0) !=
                ov::MP3Encoder::EStatus::kDone) {
            state.SkipWithError("the encoder failed");
            return;
        }
    }
    state.counters["audio_seconds"] = seconds;
    state.counters["x_real_time"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["mp3_bytes"] = static_cast<double>(QFile(folder.filePath("minute.mp3")).size());
}
BENCHMARK(EncodeOneMinute)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
