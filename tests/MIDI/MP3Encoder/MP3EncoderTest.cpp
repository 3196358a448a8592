// The MP3 encoder over LAME: the option table, the frames of a rendered
// two-measure piece (sync, 44.1 kHz, the chosen bit rate, the
// stream-information frame first, a frame count fitting the duration),
// AIFF input swapped, a trailing odd byte ignored, an offset past the end,
// the statuses of files that cannot be opened, of an encoder never set up
// and of a cancel, and the verbose record of the parameters.

#include "MIDI/MP3Encoder/MP3Encoder.h"

#include "MIDI/MP3Encoder/Mp3Frames.h"
#include "MIDI/NativeSounds/AudioFileInfo.h"
#include "MIDI/NativeSounds/AudioHeaderFixtures.h"
#include "MIDI/NativeSounds/FluidSynthFileWriter.h"
#include "MIDI/NativeSounds/FluidSynthSoundfontsManager.h"
#include "MIDI/NativeSounds/FluidSynthTestSupport.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "UI/Progress/ProgressInterface.h"

#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// 44100 sample frames of two channels with two bytes each, 176400 bytes a second.
constexpr int kBytesPerSecond = 44100 * 4;

// A file that can't be opened and an empty file both give an empty array, so callers that need
// content assert that there is some.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as a failure. The file closes as the local goes out of scope, so the bytes
// are on disk for whoever opens the path next.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The application's option set with the three MP3 export options.
class ScopedMp3Options {
public:
    // The owner in force is remembered before it is replaced, and the options are defined before
    // the set becomes visible to the program.
    ScopedMp3Options() : m_previous(GetAppPropertiesOwner())
    {
        m_options.BeginOptionDefinitions(false);
        m_options.DefineInt(8368, false, 2);
        m_options.DefineInt(8369, false, 1);
        m_options.DefineInt(8370, false, 1);
        GetAppPropertiesOwner() = &m_options;
    }
    // The destructor body runs before the members are destroyed, so the program never keeps a
    // pointer to the dying option set.
    ~ScopedMp3Options() { GetAppPropertiesOwner() = m_previous; }
    // A copy would put the old owner back a second time, at a moment of its own.
    ScopedMp3Options(const ScopedMp3Options&) = delete;
    ScopedMp3Options& operator=(const ScopedMp3Options&) = delete;

    void Set(int mode, int bitrate, int quality)
    {
        m_options.SetOptionInt(8368, mode);
        m_options.SetOptionInt(8369, bitrate);
        m_options.SetOptionInt(8370, quality);
    }
    IPropertiesOwner& Get() { return m_options; }

private:
    IPropertiesOwner* m_previous;
    IPropertiesOwner m_options;
};

class MP3EncoderTest : public testing::Test {
protected:
    // Two measures of 4/4 at 120 beats a minute, rendered once for the
    // suite with TimGM6mb.
    static void SetUpTestSuite()
    {
        // Rendering is slow, so the suite shares one raw file in this folder and the tests only
        // read it. What a test writes goes into m_folder, which is new for each test.
        s_folder = new QTemporaryDir;
        // The synthesizer settings are needed for the rendering alone and end with this function.
        test::ScopedSynthesizerSettings settings;
        settings.Get().SetString(test::kDeviceSoundfonts, GetSoundfontPath("TimGM6mb.sf2"));
        const QString midi = s_folder->filePath("score.mid");
        // On failure this returns before rendering and leaves no raw file.
        ASSERT_TRUE(test::WriteOneNoteMidiFile(midi, 8));
        CFluidSynthFileWriter writer(test::kDeviceSettings, test::kDeviceSoundfonts, CString(RawPath()));
        writer.AdoptMidiFile(CString(midi));
        writer.Render(nullptr);
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }
    static QString RawPath() { return s_folder->filePath("score.raw"); }

    QString Path(const char* name) const { return m_folder.filePath(name); }

    // Channels and sample rate keep the defaults of MP3EncoderParameters, 2 and 44100, which match
    // the rendered file.
    static MP3EncoderParameters Parameters(int bitrate, int mode, int quality = 5)
    {
        MP3EncoderParameters parameters;
        parameters.bitrate = bitrate;
        parameters.mode = mode;
        parameters.quality = quality;
        return parameters;
    }

    // Encodes the input with the parameters into a new file of the name.
    QByteArray Encode(const QString& input, const char* name, bool littleEndian = true, ULONGLONG offset = 0,
                      const MP3EncoderParameters& parameters = Parameters(224, MP3EncoderParameters::kJointStereo))
    {
        // A new encoder for each call, because one can be set up only once. Checking for kDone
        // here makes a failed run show as such and not just as differing bytes in the caller.
        MP3Encoder encoder(littleEndian);
        EXPECT_TRUE(encoder.SetParameters(parameters));
        EXPECT_EQ(encoder.Encode(nullptr, CString(input), CString(Path(name)), offset), MP3Encoder::EStatus::kDone);
        return ReadAll(Path(name));
    }

    static inline QTemporaryDir* s_folder = nullptr;
    QTemporaryDir m_folder;
};

TEST_F(MP3EncoderTest, TheOptionsChooseModeBitrateAndQuality)
{
    // Each option is an index into its own small table. The last three rows lie just past the end,
    // below zero and far outside, and all fall back to stereo, 64 and 5.
    const struct {
        int mode, bitrate, quality;
        int libraryMode, kbits, libraryQuality;
    } cases[] = {
        { 0, 0, 0, MP3EncoderParameters::kMono, 192, 7 },
        { 1, 1, 1, MP3EncoderParameters::kStereo, 224, 5 },
        { 2, 2, 2, MP3EncoderParameters::kJointStereo, 256, 2 },
        { 3, 3, 3, MP3EncoderParameters::kStereo, 64, 5 },
        { -1, -1, -1, MP3EncoderParameters::kStereo, 64, 5 },
        { 7, 100, 9, MP3EncoderParameters::kStereo, 64, 5 },
    };
    ScopedMp3Options options;
    for (const auto& row : cases) {
        options.Set(row.mode, row.bitrate, row.quality);
        const MP3EncoderParameters parameters = MP3EncoderParameters::FromOptions(&options.Get());
        EXPECT_EQ(parameters.mode, row.libraryMode) << row.mode;
        EXPECT_EQ(parameters.bitrate, row.kbits) << row.bitrate;
        EXPECT_EQ(parameters.quality, row.libraryQuality) << row.quality;
        EXPECT_EQ(parameters.channels, 2);
        EXPECT_EQ(parameters.sampleRate, 44100);
    }
    // Without an option set the same fallback values apply as for an index out of range.
    const MP3EncoderParameters none = MP3EncoderParameters::FromOptions(nullptr);
    EXPECT_EQ(none.bitrate, 64);
    EXPECT_EQ(none.mode, MP3EncoderParameters::kStereo);
    EXPECT_EQ(none.quality, 5);
}

TEST_F(MP3EncoderTest, TheFramesOfARenderedPieceCarryTheChosenFormat)
{
    const qint64 rawSize = QFileInfo(RawPath()).size();
    // Eight quarters at 120 last half a second each, so the file must hold at least 4 × 176400 =
    // 705600 bytes. The release of the last note may make it longer.
    ASSERT_GE(rawSize, 4 * kBytesPerSecond) << "two measures of four quarters at 120";
    // One sample frame is four bytes: left and right, 16 bits each.
    const long long sampleFrames = rawSize / 4;
    ScopedMp3Options options;
    const struct {
        int bitrateOption;
        int kbits;
    } cases[] = { { 0, 192 }, { 1, 224 }, { 2, 256 } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kbits);
        // Only the bit rate varies; joint stereo is kept, and quality index 0 stands for the
        // library's 7, a quick setting.
        options.Set(2, row.bitrateOption, 0);
        MP3Encoder encoder(true);
        ASSERT_TRUE(encoder.SetParametersFromOptions());
        ASSERT_EQ(encoder.Encode(nullptr, CString(RawPath()), CString(Path("score.mp3")), 0),
                  MP3Encoder::EStatus::kDone);
        const QByteArray mp3 = ReadAll(Path("score.mp3"));
        const test::Mp3Stream stream = test::ReadMp3Frames(mp3);
        EXPECT_TRUE(stream.clean);
        ASSERT_FALSE(stream.frames.empty());
        // Every frame is checked and not just the first, since an MP3 stream may change its bit
        // rate from frame to frame.
        for (const test::Mp3Frame& frame : stream.frames) {
            ASSERT_EQ(frame.sampleRate, 44100) << "at " << frame.offset;
            ASSERT_EQ(frame.bitrate, row.kbits) << "at " << frame.offset;
        }
        EXPECT_TRUE(test::HasStreamInformation(mp3, stream.frames.front()));
        EXPECT_FALSE(test::HasStreamInformation(mp3, stream.frames[1]));
        // 1152 samples a frame, the information frame first, and the
        // encoder's delay and padding at the ends.
        const long long music = sampleFrames / 1152;
        // For exactly four seconds, 176400 / 1152 gives 153 whole frames, so between 154 and 157
        // are accepted.
        EXPECT_GE(static_cast<long long>(stream.frames.size()), music + 1);
        EXPECT_LE(static_cast<long long>(stream.frames.size()), music + 4);
    }
}

TEST_F(MP3EncoderTest, AiffSamplesAreSwappedWaveAndRawAreNot)
{
    const QByteArray raw = ReadAll(RawPath());
    ASSERT_FALSE(raw.isEmpty());
    QByteArray swapped = raw;
    // Turns each 16-bit sample from little-endian to big-endian, the order AIFF stores. The bound
    // i + 1 keeps the last pair inside the array.
    for (int i = 0; i + 1 < swapped.size(); i += 2) {
        const char low = swapped[i];
        swapped[i] = swapped[i + 1];
        swapped[i + 1] = low;
    }
    const auto frames = static_cast<std::uint32_t>(raw.size() / 4);
    ASSERT_TRUE(WriteAll(Path("score.aiff"),
                         test::AiffFile({ test::AiffCommon(2, 44100, 16, frames), test::AiffSound(4, swapped) })));
    ASSERT_TRUE(WriteAll(Path("score.wav"),
                         test::WaveFile({ test::WaveFormat(1, 2, 44100, 16), test::Chunk("data", raw) })));
    // Probing finds where the samples begin. That position is handed to Encode as the offset, so
    // the header isn't encoded as sound.
    CAudioFileInfo aiff;
    ASSERT_TRUE(aiff.Probe(CString(Path("score.aiff"))));
    ASSERT_EQ(aiff.GetKind(), CAudioFileInfo::kAiff);
    CAudioFileInfo wave;
    ASSERT_TRUE(wave.Probe(CString(Path("score.wav"))));

    // The raw file is the reference: with equal samples and equal parameters the encoder must give
    // equal bytes, whatever container the samples came in.
    const QByteArray fromRaw = Encode(RawPath(), "raw.mp3");
    EXPECT_EQ(Encode(Path("score.aiff"), "aiff.mp3", false, aiff.m_dataStart), fromRaw);
    EXPECT_EQ(Encode(Path("score.wav"), "wave.mp3", true, wave.m_dataStart), fromRaw);
    // The counter-check: reading the AIFF samples in the wrong order must change the result, or
    // the equality above would prove nothing about swapping.
    EXPECT_NE(Encode(Path("score.aiff"), "unswapped.mp3", true, aiff.m_dataStart), fromRaw);
}

TEST_F(MP3EncoderTest, AnOddTrailingByteIsIgnored)
{
    QByteArray raw = ReadAll(RawPath());
    const QByteArray fromRaw = Encode(RawPath(), "raw.mp3");
    // One byte is half a sample. 0x7F is not silence, so encoding it would be able to change the
    // output.
    ASSERT_TRUE(WriteAll(Path("odd.raw"), raw + QByteArray("\x7F", 1)));
    EXPECT_EQ(Encode(Path("odd.raw"), "odd.mp3"), fromRaw);
    // Three bytes are one whole sample and half of the next, still less than a stereo frame of
    // four, and have to be dropped together.
    ASSERT_TRUE(WriteAll(Path("part.raw"), raw + QByteArray("\x7F\x7F\x7F", 3)));
    EXPECT_EQ(Encode(Path("part.raw"), "part.mp3"), fromRaw) << "the last incomplete frame too";
}

TEST_F(MP3EncoderTest, AnOffsetPastTheEndGivesWhatFlushAndTagsMake)
{
    const qint64 size = QFileInfo(RawPath()).size();
    // Exactly at the end and 1000 bytes beyond it: neither leaves a sample to read, and both still
    // count as a finished encode, as the helper expects kDone.
    for (const ULONGLONG offset : { static_cast<ULONGLONG>(size), static_cast<ULONGLONG>(size) + 1000 }) {
        const QByteArray mp3 = Encode(RawPath(), "nothing.mp3", true, offset);
        const test::Mp3Stream stream = test::ReadMp3Frames(mp3);
        EXPECT_TRUE(stream.clean);
        ASSERT_FALSE(stream.frames.empty());
        // What remains is the information frame and the little that flushing gives.
        EXPECT_LE(stream.frames.size(), 3u);
        EXPECT_TRUE(test::HasStreamInformation(mp3, stream.frames.front()));
    }
}

TEST_F(MP3EncoderTest, FilesThatCannotBeOpenedAndAnEncoderNeverSetUp)
{
    MP3Encoder unset(true);
    // The set-up is checked before the output is opened, so no empty file is left behind.
    EXPECT_EQ(unset.Encode(nullptr, CString(RawPath()), CString(Path("unset.mp3")), 0),
              MP3Encoder::EStatus::kLibraryError);
    EXPECT_FALSE(QFile::exists(Path("unset.mp3")));

    MP3Encoder encoder(true);
    ASSERT_TRUE(encoder.SetParameters(Parameters(192, MP3EncoderParameters::kStereo)));
    // A missing input creates no output either, and the failed attempt leaves the encoder set up
    // for the next call.
    EXPECT_EQ(encoder.Encode(nullptr, CString(Path("missing.raw")), CString(Path("missing.mp3")), 0),
              MP3Encoder::EStatus::kFileNotOpened);
    EXPECT_FALSE(QFile::exists(Path("missing.mp3")));
    // Here the input is fine and the output's folder doesn't exist; both cases share one status.
    EXPECT_EQ(encoder.Encode(nullptr, CString(RawPath()), CString(Path("no/such/folder.mp3")), 0),
              MP3Encoder::EStatus::kFileNotOpened);

    // The library sets an encoder up once: a second set-up is refused, and
    // an encoder whose last set-up failed encodes nothing.
    EXPECT_FALSE(encoder.SetParameters(Parameters(256, MP3EncoderParameters::kStereo)));
    EXPECT_EQ(encoder.Encode(nullptr, CString(RawPath()), CString(Path("refused.mp3")), 0),
              MP3Encoder::EStatus::kLibraryError);
    EXPECT_FALSE(QFile::exists(Path("refused.mp3")));
}

TEST_F(MP3EncoderTest, ACancelStopsWithoutFlushAndTags)
{
    // Two minutes of a swept tone: far longer than one look at the cancel
    // flag lets encode.
    QByteArray samples(120 * kBytesPerSecond, '\0');
    for (int i = 0; i < samples.size() / 4; ++i) {
        // The phase grows with the square of i, so the tone rises slowly from about 70 Hz to about
        // 145 Hz. The amplitude of 8000 stays well within 16 bits.
        const auto value = static_cast<qint16>(8000 * std::sin(i * (0.01 + i * 1e-9)));
        qToLittleEndian<qint16>(value, samples.data() + 4 * i);
        qToLittleEndian<qint16>(value, samples.data() + 4 * i + 2);
    }
    ASSERT_TRUE(WriteAll(Path("long.raw"), samples));
    CProgressInterface progress(CProgressInterface::Task([](CProgressInterface*) { return true; }));
    // Raised before the encoding starts, so the outcome doesn't depend on timing between threads.
    progress.Cancel();
    MP3Encoder encoder(true);
    ASSERT_TRUE(encoder.SetParameters(Parameters(192, MP3EncoderParameters::kStereo, 7)));
    EXPECT_EQ(encoder.Encode(&progress, CString(Path("long.raw")), CString(Path("long.mp3")), 0),
              MP3Encoder::EStatus::kCancelled);
    const QByteArray mp3 = ReadAll(Path("long.mp3"));
    const test::Mp3Stream stream = test::ReadMp3Frames(mp3);
    // Some frames are expected even though the cancel came first: the flag is looked at between
    // portions of input, and what was encoded by then stays in the file.
    ASSERT_FALSE(stream.frames.empty());
    // The whole input would need 5292000 / 1152 = 4593 frames.
    EXPECT_LT(stream.frames.size(), 120u * 44100 / 1152) << "stopped early";
    EXPECT_FALSE(test::HasStreamInformation(mp3, stream.frames.front())) << "the information frame is not written";
}

// Qt takes a plain function as message handler, which can capture nothing, so the handler finds
// its list through this pointer. While it is null, messages are dropped.
std::vector<std::string>* g_records = nullptr;

void KeepRecord(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    // The category may be null and is tested before it becomes a string. Messages of other
    // categories are swallowed while this handler is installed, not passed on.
    if (g_records != nullptr && context.category != nullptr && std::string(context.category) == "ov.midi.mp3encoder")
        g_records->push_back(text.toStdString());
}

TEST_F(MP3EncoderTest, TheParametersAreLoggedOnlyWhenVerbose)
{
    std::vector<std::string> records;
    g_records = &records;
    const QtMessageHandler previous = qInstallMessageHandler(KeepRecord);
    MP3Encoder encoder(true);
    // With debug output off, the set-up below must leave the list empty.
    QLoggingCategory::setFilterRules(QStringLiteral("ov.midi.mp3encoder.debug=false"));
    encoder.SetParameters(Parameters(192, MP3EncoderParameters::kMono, 7));
    EXPECT_TRUE(records.empty());
    QLoggingCategory::setFilterRules(QStringLiteral("ov.midi.mp3encoder.debug=true"));
    // Each mode gets a temporary encoder of its own, as a second set-up of the same one would be
    // refused.
    for (const int mode : { MP3EncoderParameters::kMono, MP3EncoderParameters::kStereo,
                            MP3EncoderParameters::kJointStereo })
        MP3Encoder(true).SetParameters(Parameters(224, mode, 2));
    QLoggingCategory::setFilterRules(QString());
    // The handler and the pointer are put back before the first ASSERT, which could leave the test
    // early with g_records still pointing at the dead local vector.
    qInstallMessageHandler(previous);
    g_records = nullptr;
    ASSERT_EQ(records.size(), 3u);
    // The channel count stays 2 in mono mode: it describes the samples coming in, while the mode
    // describes the stream going out.
    EXPECT_EQ(records[0], "MP3Encoder parameters:\n    number of channels: 2\n    samplerate: 44100\n"
                          "    bitrate: 224\n    mode: Mono\n    quality: 2");
    EXPECT_NE(records[1].find("    mode: Stereo\n"), std::string::npos);
    EXPECT_NE(records[2].find("    mode: JStereo\n"), std::string::npos);
}

} // namespace
} // namespace ov
