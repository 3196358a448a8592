// One 882-frame block (20 ms) rendered by the VST engine through four of
// the tests' plug-ins with 100 queued events, the wave output being the
// null output: the host's work per block (goal: under 1 ms).

#include "MIDI/NativeSounds/Vst/PlayerEngine.h"
#include "MIDI/NativeSounds/Vst/VstHost.h"
#include "MIDI/NativeSounds/Vst/VstPluginImpl.h"
#include "MIDI/NativeSounds/Vst/VstPluginsModel.h"
#include "MIDI/NativeSounds/WaveOut.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string VstRecord(const char* name, const char* variant)
{
    return std::string(name) + "|" + OV_TEST_VST_FOLDER + "/" + variant + ".so|2";
}

void BM_VstRenderBlock(benchmark::State& state)
{
    ov::SetNullWaveOutput(true);
    ov::IPropertiesOwner settings;
    settings.BeginValueDefinitions(false);
    // The second row is never loaded: four plug-ins play.
    settings.DefineString(ov::kVstPluginsInUseId, false,
                          ov::CString(VstRecord("a", "TestVstInstrument") + ";b|/none.so|2;" +
                                      VstRecord("c", "TestVstEditor") + ";" + VstRecord("d", "TestVstMono") + ";" +
                                      VstRecord("e", "TestVstOnlyMain")),
                          false);
    ov::IPropertiesOwner* previous = ov::GetAppPropertiesOwner();
    ov::GetAppPropertiesOwner() = &settings;
    {
        ov::CVstHost host;
        host.LoadPlugins();
        for (const auto& plugin : host.GetPlugins())
            plugin->Instantiate(true);
        if (host.GetPlugins().size() != 4 || !host.InitEffects() || !host.GetEngine().Initialize(&host)) {
            state.SkipWithError("the tests' plug-ins did not load");
        } else {
            ov::CPlayerEngine& engine = host.GetEngine();
            engine.StartWithoutTimer();
            std::uint32_t blockTime = 0;
            for (auto _ : state) {
                for (std::uint32_t event = 0; event < 100; ++event)
                    engine.QueueMessage(0x403C90 + (event << 8), blockTime + event % 20);
                engine.RenderBlock(nullptr, 882, 2, blockTime);
                blockTime += 20;
            }
            engine.Stop();
        }
    }
    ov::GetAppPropertiesOwner() = previous;
    ov::SetNullWaveOutput(false);
}

BENCHMARK(BM_VstRenderBlock)->Unit(benchmark::kMicrosecond);

} // namespace
