// The VST player engine with blocks requested by hand: where queued events
// land in a block, the queue's limit, the chain of effects and its gain,
// bypassed and mono effects, the time record, and starting and stopping.

#include "MIDI/NativeSounds/Vst/PlayerEngine.h"

#include "MIDI/NativeSounds/Vst/VstEffect.h"
#include "MIDI/NativeSounds/Vst/VstHost.h"
#include "MIDI/NativeSounds/Vst/VstOutWaveDevice.h"
#include "MIDI/NativeSounds/Vst/VstPluginImpl.h"
#include "MIDI/NativeSounds/Vst/VstTestSupport.h"
#include "MIDI/NativeSounds/WaveOut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ov {
namespace {

using test::VstPluginPath;
using test::VstPluginProbe;

// One block is 20 ms at 44,100 Hz, which is why successive block times in these tests are 20
// apart.
constexpr std::uint32_t kFrames = 882;

class PlayerEngineTest : public testing::Test {
protected:
    void SetUp() override { SetNullWaveOutput(true); }
    void TearDown() override
    {
        // The host goes first because its engine holds the wave output that was opened while the
        // null output was switched on.
        m_host.reset();
        SetNullWaveOutput(false);
    }

    // The host with the variants loaded in this order (the in-use list's
    // second row is never loaded, so the records skip it), prepared, and
    // the engine initialised and running without its timer.
    void Prepare(const std::vector<const char*>& variants)
    {
        std::string records;
        // Five names suffice for four variants, as "b" is taken by the row that does not load. Two
        // variants give "a|path|2;b|/nonexistent.so|2;c|path|2".
        const char* names[] = { "a", "b", "c", "d", "e" };
        for (size_t index = 0; index < variants.size(); ++index) {
            const size_t row = index == 0 ? 0 : index + 1;
            records += std::string(records.empty() ? "" : ";") + names[row] + "|" + VstPluginPath(variants[index]) + "|2";
            if (index == 0)
                records += ";b|/nonexistent.so|2";
        }
        // The in-use list must be stored before the host loads its plug-ins from it.
        m_settings.SetInUse(records);
        m_host = std::make_unique<CVstHost>();
        ASSERT_TRUE(m_host->LoadPlugins());
        // The row with no file behind it is left out and does not make loading fail.
        ASSERT_EQ(m_host->GetPlugins().size(), variants.size());
        for (const auto& plugin : m_host->GetPlugins())
            ASSERT_TRUE(plugin->Instantiate(true));
        ASSERT_TRUE(m_host->InitEffects());
        ASSERT_TRUE(Engine().Initialize(m_host.get()));
        // Without the timer, blocks are made only by Render, so each test decides their number and
        // times.
        Engine().StartWithoutTimer();
    }
    CPlayerEngine& Engine() { return m_host->GetEngine(); }
    // Walks the list from its start; the index must be below the number of loaded plug-ins.
    CVstEffect& Effect(size_t index) { return (*std::next(m_host->GetPlugins().begin(), static_cast<long>(index)))->GetEffect(); }
    void Render(std::uint32_t blockTime, std::uint32_t frames = kFrames)
    {
        // There is no input to offer: the test plug-ins declare zero inputs.
        float** inputs = nullptr;
        Engine().RenderBlock(inputs, frames, 2, blockTime);
    }

    test::ScopedVstSettings m_settings;
    std::unique_ptr<CVstHost> m_host;
};

TEST_F(PlayerEngineTest, EventsLandAtTheirFramesInTheBlock)
{
    Prepare({ "TestVstInstrument" });
    VstPluginProbe plugin("TestVstInstrument");
    // The plug-in's record is shared by all users of the loaded library, so earlier events are
    // dropped first.
    plugin.TakeEvents();
    // Times are in milliseconds and messages carry the status in the low byte. In the block at
    // 1000, time 1005 is 5 * 44.1 = 220.5, cut to frame 220. Time 999 is before the block and
    // lands on its last frame, 881. Events are delivered in the order queued, not sorted by frame.
    ASSERT_TRUE(Engine().QueueMessage(0x403C90, 1005));
    ASSERT_TRUE(Engine().QueueMessage(0x003C80, 999));
    ASSERT_TRUE(Engine().QueueMessage(0x7F0AB0, 1000));
    Render(1000);
    const std::vector<std::vector<std::int32_t>> expected = {
        { 220, 0x90, 0x3C, 0x40 }, { 881, 0x80, 0x3C, 0x00 }, { 0, 0xB0, 0x0A, 0x7F } };
    EXPECT_EQ(plugin.TakeEvents(), expected);
    EXPECT_EQ(Engine().GetQueuedEvents(), 0);
    Render(1020);
    EXPECT_TRUE(plugin.TakeEvents().empty());
}

TEST_F(PlayerEngineTest, TheThousandAndFirstMessageWaitsForTheNextBlock)
{
    Prepare({ "TestVstInstrument" });
    for (int message = 0; message < 1000; ++message)
        ASSERT_TRUE(Engine().QueueMessage(0x403C90, 0)) << message;
    // The queue holds 1000 messages and refuses the next one outright. Only after a block has
    // emptied it does it accept more, and the plug-in receives exactly the first 1000.
    EXPECT_FALSE(Engine().QueueMessage(0x403C90, 0));
    Render(0);
    EXPECT_EQ(Engine().GetQueuedEvents(), 0);
    EXPECT_TRUE(Engine().QueueMessage(0x403C90, 0));
    EXPECT_EQ(VstPluginProbe("TestVstInstrument").TakeEvents().size(), 1000U);
}

TEST_F(PlayerEngineTest, TheChainEndsInTheLastEffectScaledByTheRootOfItsLength)
{
    const struct {
        std::vector<const char*> variants;
        std::vector<bool> bypassed;
        float left;
        float right;
    } cases[] = {
        { { "TestVstInstrument" }, { false }, 0.5F, 0.5F },
        { { "TestVstInstrument", "TestVstEditor" }, { false, false }, 0.5F * std::sqrt(0.5F), 0.5F * std::sqrt(0.5F) },
        { { "TestVstInstrument", "TestVstEditor" }, { true, true }, 0.0F, 0.0F },
        { { "TestVstMono" }, { false }, 0.5F, 0.5F },
    };
    for (const auto& test : cases) {
        Prepare(test.variants);
        for (size_t index = 0; index < test.bypassed.size(); ++index)
            Effect(index).SetBypassed(test.bypassed[index]);
        Render(0);
        // The first frame on the left and the last on the right together cover both ends of the
        // block.
        EXPECT_FLOAT_EQ(Engine().GetOutput(0)[0], test.left) << test.variants.size();
        EXPECT_FLOAT_EQ(Engine().GetOutput(1)[kFrames - 1], test.right) << test.variants.size();
        // The next case prepares a new host, so this one has to be gone first.
        m_host.reset();
    }
}

TEST_F(PlayerEngineTest, TheTimeRecordAdvancesWithTheBlocks)
{
    Prepare({ "TestVstInstrument" });
    for (int block = 0; block < 150; ++block)
        Render(static_cast<std::uint32_t>(20 * block));
    // 150 blocks of 882 frames make 132300 samples, exactly three seconds.
    EXPECT_DOUBLE_EQ(Engine().GetTimeInfo()->samplePos, 132300.0);
    Render(3000);
    // The musical position is that of the block's start: 132300 / 44100 = 3 s, and at 120 beats a
    // minute that is 6 quarter notes.
    EXPECT_DOUBLE_EQ(Engine().GetTimeInfo()->ppqPos, 6.0);
    EXPECT_DOUBLE_EQ(Engine().GetTimeInfo()->tempo, 120.0);
    EXPECT_EQ(Engine().GetTimeInfo()->timeSigNumerator, 4);
}

TEST_F(PlayerEngineTest, AStoppedEngineRendersNothingAndStartsAndStopsWithoutEnd)
{
    Prepare({ "TestVstInstrument" });
    ASSERT_TRUE(Engine().Stop());
    // A stopped engine still accepts messages but does not hand them on, so the count stays at 1
    // after Render.
    Engine().QueueMessage(0x403C90, 0);
    Render(0);
    EXPECT_EQ(Engine().GetQueuedEvents(), 1);
    for (int round = 0; round < 100; ++round) {
        ASSERT_TRUE(Engine().Start());
        ASSERT_TRUE(Engine().Stop());
    }
}

TEST_F(PlayerEngineTest, ShutdownDrainsTheBuffersStillPlayingAndCloses)
{
    Prepare({ "TestVstInstrument" });
    for (int block = 0; block < 10; ++block)
        Render(static_cast<std::uint32_t>(20 * block));
    // Ten blocks are 200 ms of sound written at once, while the null output plays in real time, so
    // some buffers are still queued here.
    EXPECT_GT(Engine().GetWaveOutput()->CountBusyBuffers(), 0);
    EXPECT_TRUE(Engine().Shutdown());
    EXPECT_EQ(Engine().GetWaveOutput()->GetBufferCount(), 0);
    EXPECT_FALSE(Engine().IsRunning());
}

TEST_F(PlayerEngineTest, TheTimerRendersBlocksWhileRunning)
{
    Prepare({ "TestVstInstrument" });
    // Prepare left the engine running without its timer, so it is stopped and started again to get
    // the timer.
    ASSERT_TRUE(Engine().Stop());
    ASSERT_TRUE(Engine().Start());
    // Nobody calls Render here; the position can reach three blocks, 2646 samples, only through
    // the timer.
    EXPECT_TRUE(test::WaitUntil([&] { return Engine().GetTimeInfo()->samplePos >= 3 * kFrames; }));
    EXPECT_TRUE(Engine().Stop());
    EXPECT_TRUE(Engine().Shutdown());
}

} // namespace
} // namespace ov
