// Rendering a Standard MIDI File with the synthesizer at full speed: the
// raw file's length against the piece's duration, the stored gain, cancel,
// the player bundle's start rules, an empty MIDI file, and the temporary
// MIDI file going with the writer.

#include "MIDI/NativeSounds/FluidSynthFileWriter.h"

#include "MIDI/NativeSounds/FluidSynthFilePlayer.h"
#include "MIDI/NativeSounds/FluidSynthSoundfontsManager.h"
#include "MIDI/NativeSounds/FluidSynthTestSupport.h"

#include "UI/Progress/ProgressInterface.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace ov {
namespace {

// Stereo 16-bit samples at 44,100 Hz.
constexpr qint64 kBytesPerSecond = 44100 * 4;

class FluidSynthFileWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_settings.Get().SetString(test::kDeviceSoundfonts, GetSoundfontPath("TimGM6mb.sf2"));
    }

    // A MIDI file of one note the writer takes as its own.
    std::unique_ptr<CFluidSynthFileWriter> WriterFor(const QString& name, int quarters)
    {
        const QString midi = m_folder.filePath(name + ".mid");
        EXPECT_TRUE(test::WriteOneNoteMidiFile(midi, quarters));
        auto writer = std::make_unique<CFluidSynthFileWriter>(test::kDeviceSettings, test::kDeviceSoundfonts,
                                                              CString(m_folder.filePath(name + ".raw")));
        writer->AdoptMidiFile(CString(midi));
        return writer;
    }

    QTemporaryDir m_folder;
    test::ScopedSynthesizerSettings m_settings;
};

TEST_F(FluidSynthFileWriterTest, TheRawFileFitsThePiecesDuration)
{
    std::unique_ptr<CFluidSynthFileWriter> writer = WriterFor("two", 4);
    writer->Render(nullptr);
    const qint64 size = QFileInfo(m_folder.filePath("two.raw")).size();
    // Two seconds of music, then the library lets the note ring out.
    EXPECT_GE(size, 2 * kBytesPerSecond);
    EXPECT_LE(size, 6 * kBytesPerSecond);
    EXPECT_EQ(size % 4, 0);
    EXPECT_GT(test::PeakOf(test::ReadSamples(m_folder.filePath("two.raw"))), 1000);
}

TEST_F(FluidSynthFileWriterTest, TheStoredGainChangesTheLevel)
{
    m_settings.Get().SetString(test::kDeviceSettings, "synth.gain:0.2");
    WriterFor("quiet", 2)->Render(nullptr);
    m_settings.Get().SetString(test::kDeviceSettings, "synth.gain:0.8");
    WriterFor("loud", 2)->Render(nullptr);
    const int quiet = test::PeakOf(test::ReadSamples(m_folder.filePath("quiet.raw")));
    const int loud = test::PeakOf(test::ReadSamples(m_folder.filePath("loud.raw")));
    EXPECT_GT(quiet, 0);
    EXPECT_GT(loud, 2 * quiet);
}

TEST_F(FluidSynthFileWriterTest, CancelStopsEarlyAndTheMidiFileGoesWithTheWriter)
{
    // An hour of music: far more than one look at the cancel flag lets
    // render.
    std::unique_ptr<CFluidSynthFileWriter> writer = WriterFor("hour", 7200);
    const QString midi = writer->GetMidiPath().ToQString();
    CProgressInterface progress(CProgressInterface::Task([](CProgressInterface*) { return true; }));
    progress.Cancel();
    writer->Render(&progress);
    const qint64 size = QFileInfo(m_folder.filePath("hour.raw")).size();
    EXPECT_GT(size, 0);
    EXPECT_LT(size, 3600 * kBytesPerSecond);
    EXPECT_TRUE(QFileInfo::exists(midi));
    writer.reset();
    EXPECT_FALSE(QFileInfo::exists(midi)) << "the temporary MIDI file is removed";
    EXPECT_TRUE(QFileInfo::exists(m_folder.filePath("hour.raw"))) << "the partial raw file stays";
}

// What the render told its progress: the range it opened, the positions
// it set and whether it closed the range again.
class RecordingProgress final : public IProgress {
public:
    void PushRange(int steps) override { ranges.push_back(steps); }
    double Step(int /*steps*/) override { return 0; }
    void PopRange() override { ++popped; }
    bool IsCancelled() const override { return false; }
    void SetPos(int step) override { positions.push_back(step); }
    std::vector<int> ranges;
    std::vector<int> positions;
    int popped = 0;
};

// The progress is looked at after every block: one range of the file's
// ticks (480 a quarter), positions rising through it and never past its
// end while the note rings out, the range closed at the end.
TEST_F(FluidSynthFileWriterTest, ProgressFollowsTheTicks)
{
    std::unique_ptr<CFluidSynthFileWriter> writer = WriterFor("long", 16);
    writer->SetProgressInterval(std::chrono::milliseconds(0));
    RecordingProgress progress;
    writer->Render(&progress);
    EXPECT_EQ(progress.ranges, std::vector<int>{ 16 * 480 });
    EXPECT_EQ(progress.popped, 1);
    ASSERT_GT(progress.positions.size(), 10U);
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
    EXPECT_GT(progress.positions.back(), progress.positions.front());
    EXPECT_LE(progress.positions.back(), 16 * 480);
    EXPECT_GE(QFileInfo(m_folder.filePath("long.raw")).size(), 8 * kBytesPerSecond);
}

TEST_F(FluidSynthFileWriterTest, AnEmptyMidiFileEndsAtOnce)
{
    const QString midi = m_folder.filePath("empty.mid");
    QFile(midi).open(QIODevice::WriteOnly);
    CFluidSynthFileWriter writer(test::kDeviceSettings, test::kDeviceSoundfonts, CString(m_folder.filePath("empty.raw")));
    writer.AdoptMidiFile(CString(midi));
    writer.Render(nullptr);
    EXPECT_LE(QFileInfo(m_folder.filePath("empty.raw")).size(), 256) << "one block at most";
}

TEST_F(FluidSynthFileWriterTest, WithoutAMidiFileOrOutputNothingRenders)
{
    CFluidSynthFileWriter noMidi(test::kDeviceSettings, test::kDeviceSoundfonts, CString(m_folder.filePath("none.raw")));
    noMidi.Render(nullptr);
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath("none.raw")));

    const QString midi = m_folder.filePath("kept.mid");
    ASSERT_TRUE(test::WriteOneNoteMidiFile(midi, 1));
    CFluidSynthFileWriter noOutput(test::kDeviceSettings, test::kDeviceSoundfonts, CString());
    noOutput.AdoptMidiFile(CString(midi));
    noOutput.Render(nullptr);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(FluidSynthFileWriterTest, StartingWithoutADocumentFails)
{
    CFluidSynthFileWriter writer(test::kDeviceSettings, test::kDeviceSoundfonts, CString(m_folder.filePath("out.raw")));
    EXPECT_FALSE(writer.StartPlayback(nullptr));
    EXPECT_TRUE(writer.GetMidiPath().IsEmpty());
    EXPECT_TRUE(writer.StopPlayback(nullptr));
}

TEST_F(FluidSynthFileWriterTest, APlayerThatPlaysAlreadyDoesNotStartAgain)
{
    const QString midi = m_folder.filePath("bundle.mid");
    ASSERT_TRUE(test::WriteOneNoteMidiFile(midi, 4));
    CFluidSynthFilePlayer player(CString(midi), GetSoundfontPath("TimGM6mb.sf2"));
    EXPECT_FALSE(player.SetInt("synth.gain", 1)) << "a number setting takes no integer";
    EXPECT_TRUE(player.SetNumber("synth.gain", 0.5));
    EXPECT_EQ(player.GetSettingType("no.such.setting"), FLUID_NO_TYPE);
    ASSERT_TRUE(player.Start(CString(m_folder.filePath("bundle.raw")), "raw"));
    EXPECT_TRUE(player.ProcessBlock());
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_FALSE(player.Start(CString(m_folder.filePath("again.raw")), "raw"));
    int current = -1;
    int total = -1;
    player.GetTicks(current, total);
    EXPECT_EQ(total, 1920);
    EXPECT_GE(current, 0);
    player.Stop();
    player.Join();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.ProcessBlock()) << "the renderer went with the join";
}

TEST_F(FluidSynthFileWriterTest, TheFirstSoundfontOfTheListOrTheBuiltInOne)
{
    m_settings.Get().SetString(test::kDeviceSoundfonts, "");
    const QString midi = m_folder.filePath("default.mid");
    ASSERT_TRUE(test::WriteOneNoteMidiFile(midi, 1));
    CFluidSynthFileWriter writer(test::kDeviceSettings, test::kDeviceSoundfonts, CString(m_folder.filePath("default.raw")));
    writer.AdoptMidiFile(CString(midi));
    writer.Render(nullptr);
    EXPECT_GT(test::PeakOf(test::ReadSamples(m_folder.filePath("default.raw"))), 1000)
        << "an empty list renders with FluidR3_GM.sf2";

    m_settings.Get().SetString(test::kDeviceSoundfonts, CString(m_folder.filePath("missing.sf2")) + ";TimGM6mb.sf2");
    writer.Render(nullptr);
    // Silence, but for the library's dither in the lowest bit.
    EXPECT_LE(test::PeakOf(test::ReadSamples(m_folder.filePath("default.raw"))), 2)
        << "only the first SoundFont is used, and it is missing";
}

} // namespace
} // namespace ov
