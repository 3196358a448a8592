// Rendering a generated 64-measure, four-staff piece (format 1, four tracks
// of eighth notes at 120 beats per minute, 128 seconds) to raw samples with
// TimGM6mb.sf2: through CFluidSynthFileWriter with the first synthesizer
// device's default settings, and in the same iteration by a bare loop over
// the library's own MIDI player and file renderer with the same SoundFont,
// settings and file type. The counter "bare_over_writer" is the bare loop's
// time over the writer's (goal: at least 0.95).

#include "MIDI/EighthNotePiece.h"

#include "MIDI/NativeSounds/FluidSynthFileWriter.h"
#include "MIDI/NativeSounds/FluidSynthSettingsManager.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <chrono>

namespace {

// Four staves of eighth notes for 64 measures, each around its own register
// with an instrument of its own.
constexpr ov::bench::SEighthNotePiece kPiece{64, 4, 36, 5, 70, 30, true};

void ApplyStoredSettings(fluid_settings_t* settings)
{
    ov::CFluidSynthSettingsManager stored(ov::kFluidSynthSettingsIds[0]);
    stored.Load();
    for (const auto& [name, value] : stored.GetSettings()) {
        switch (fluid_settings_get_type(settings, name.c_str())) {
        case FLUID_NUM_TYPE:
            fluid_settings_setnum(settings, name.c_str(), ov::SettingTextToDouble(value));
            break;
        case FLUID_INT_TYPE:
            fluid_settings_setint(settings, name.c_str(), ov::SettingTextToInt(value));
            break;
        case FLUID_STR_TYPE:
            fluid_settings_setstr(settings, name.c_str(), value.c_str());
            break;
        default:
            break;
        }
    }
}

void RenderBare(const QByteArray& midi, const QByteArray& output)
{
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = new_fluid_player(synth);
    fluid_synth_sfload(synth, OV_TIMGM6MB, 1);
    fluid_player_add(player, midi.constData());
    ApplyStoredSettings(settings);
    fluid_settings_setstr(settings, "audio.file.name", output.constData());
    fluid_settings_setstr(settings, "audio.file.type", "raw");
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_file_renderer_t* renderer = new_fluid_file_renderer(synth);
    fluid_player_play(player);
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING) {
        if (fluid_file_renderer_process_block(renderer) != FLUID_OK)
            break;
    }
    fluid_player_stop(player);
    fluid_player_join(player);
    delete_fluid_file_renderer(renderer);
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}

void RenderPieceWithTheWriter(benchmark::State& state)
{
    QTemporaryDir folder;
    const ov::bench::CSynthesizerSettingsScope synthesizer(OV_TIMGM6MB);
    const QString midi = folder.filePath("piece.mid");
    if (!ov::bench::WriteFileBytes(midi, ov::bench::EighthNotePieceBytes(kPiece))) {
        state.SkipWithError("the MIDI file cannot be written");
        return;
    }
    const QByteArray bareOutput = folder.filePath("bare.raw").toUtf8();

    double writerSeconds = 0.0;
    double bareSeconds = 0.0;
    for (auto _ : state) {
        // The writer removes its MIDI file when it goes: it gets a copy.
        const QString copy = folder.filePath("copy.mid");
        QFile::remove(copy);
        QFile::copy(midi, copy);
        ov::CFluidSynthFileWriter writer(ov::kFluidSynthSettingsIds[0], ov::kFluidSynthSoundfontsIds[0],
                                         ov::CString(folder.filePath("writer.raw")));
        writer.AdoptMidiFile(ov::CString(copy));
        const auto start = std::chrono::steady_clock::now();
        writer.Render(nullptr);
        const auto middle = std::chrono::steady_clock::now();
        RenderBare(midi.toUtf8(), bareOutput);
        const auto end = std::chrono::steady_clock::now();
        const double writerTime = std::chrono::duration<double>(middle - start).count();
        writerSeconds += writerTime;
        bareSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(writerTime);
    }
    state.counters["bare_over_writer"] = writerSeconds > 0.0 ? bareSeconds / writerSeconds : 0.0;
    state.counters["raw_bytes"] = static_cast<double>(QFile(folder.filePath("writer.raw")).size());
}
BENCHMARK(RenderPieceWithTheWriter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
