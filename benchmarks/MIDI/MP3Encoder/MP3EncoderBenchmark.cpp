// Encoding one minute of rendered stereo samples to MP3: a generated piece
// of 30 measures (two staves of eighth notes at 120 beats per minute, 60
// seconds) rendered once to raw samples with TimGM6mb.sf2 through
// CFluidSynthFileWriter, then encoded in each iteration with the MP3 export's
// default options (224 kbit/s, joint stereo, "Good quality, fast"). The
// counter "x_real_time" is the minute over the encoding time.

#include "MIDI/EighthNotePiece.h"

#include "MIDI/MP3Encoder/MP3Encoder.h"
#include "MIDI/NativeSounds/FluidSynthFileWriter.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Two staves of eighth notes for 30 measures at 120 beats per minute.
constexpr ov::bench::SEighthNotePiece kMinute{30, 2};

void EncodeOneMinute(benchmark::State& state)
{
    QTemporaryDir folder;
    const ov::bench::CSynthesizerSettingsScope synthesizer(OV_TIMGM6MB);
    const QString midi = folder.filePath("minute.mid");
    if (!ov::bench::WriteFileBytes(midi, ov::bench::EighthNotePieceBytes(kMinute))) {
        state.SkipWithError("the MIDI file cannot be written");
        return;
    }
    const QString raw = folder.filePath("minute.raw");
    {
        ov::CFluidSynthFileWriter writer(ov::kFluidSynthSettingsIds[0], ov::kFluidSynthSoundfontsIds[0],
                                         ov::CString(raw));
        writer.AdoptMidiFile(ov::CString(midi));
        writer.Render(nullptr);
    }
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
