// The score view's saving and export on the program's own score window,
// offscreen: the proposals of the MP3, PDF and MusicXML dialogs, and the MP3
// export with a fake renderer and encoder: which software device renders,
// the failure message, and the temporary audio file gone after success,
// failure and cancel; and once with the program's own synthesizer renderer
// and MP3 encoder, a playable file.

#include "UI/ScoreView/Orvella4View.h"

#include "MIDI/MP3Encoder/Mp3Frames.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/NativeSounds/AudioFileWriter.h"
#include "MIDI/NativeSounds/FluidSynthFileWriter.h"
#include "MIDI/NativeSounds/FluidSynthTestSupport.h"
#include "MIDI/NativeSounds/NativeSoundsDevice.h"
#include "MIDI/NativeSounds/NativeSoundsPlayer.h"
#include "MIDI/ScoreMirror/MidiEventSync.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "UI/AudioExport.h"
#include "UI/Progress/InlineProgress.h"
#include "UI/Progress/ProgressInterface.h"
#include "UI/SaveDialogStep.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ov {
namespace test {
namespace {

// How a fake writer's part of the export goes.
enum class EFakeOutcome { Renders, FailsToStart, Cancels };

// Writes a few bytes into the output as its rendering; remembers who
// rendered and the path.
class CFakeWriter final : public CAudioFileWriter {
public:
    // Keeps a reference to the log, which therefore has to outlive the writer. The entries start
    // with the name, so the log tells which renderer was chosen.
    CFakeWriter(std::string name, CString path, EFakeOutcome outcome, std::vector<std::string>& log)
        : m_name(std::move(name)), m_path(std::move(path)), m_outcome(outcome), m_log(log)
    {
    }
    // The call is logged even when it then refuses, so a refused start leaves a trace without a
    // rendering.
    bool StartPlayback(IRenderedDocument*) override
    {
        m_log.push_back(m_name + " start");
        return m_outcome != EFakeOutcome::FailsToStart;
    }
    bool StopPlayback(IRenderedDocument*) override
    {
        m_log.push_back(m_name + " stop");
        return true;
    }
    void Render(IProgress* progress) override
    {
        // RenderedPath looks for this form of entry, with the path after " render " up to the end
        // of the line.
        m_log.push_back(m_name + " render " + std::string(m_path));
        QFile file(m_path.ToQString());
        if (file.open(QIODevice::WriteOnly))
            file.write("samples");
        // The file is written before the cancel, so the export is left with a real file that it
        // has to remove.
        if (m_outcome == EFakeOutcome::Cancels)
            progress->Cancel();
    }

private:
    std::string m_name;
    CString m_path;
    EFakeOutcome m_outcome;
    std::vector<std::string>& m_log;
};

// A software device whose file rendering is a fake writer.
class CFakePlayer final : public CNativeSoundsDevice {
public:
    // The index goes to the base class and comes back through GetDeviceIndex into each log entry.
    CFakePlayer(int index, EFakeOutcome outcome, std::vector<std::string>& log)
        : CNativeSoundsDevice(index), m_outcome(outcome), m_log(log)
    {
    }
    bool Open() override { return true; }
    bool Close() override { return true; }
    bool Reset() override { return true; }
    bool GetVolume(DWORD&) override { return false; }
    bool SetVolume(DWORD) override { return false; }
    // The writer exists only between this call and StopFileRendering; outside of that
    // GetFileWriter returns null.
    void StartFileRendering(const CString& outputPath) override
    {
        m_pWriter = std::make_unique<CFakeWriter>("slot " + std::to_string(GetDeviceIndex()), outputPath, m_outcome,
                                                  m_log);
    }
    void StopFileRendering() override
    {
        m_log.push_back("slot " + std::to_string(GetDeviceIndex()) + " end");
        m_pWriter.reset();
    }
    CAudioFileWriter* GetFileWriter() override { return m_pWriter.get(); }

protected:
    bool SendShortMessage(DWORD) override { return true; }

private:
    EFakeOutcome m_outcome;
    std::vector<std::string>& m_log;
    std::unique_ptr<CFakeWriter> m_pWriter;
};

// Copies the input into the output and remembers what it was asked.
class CFakeEncoder final : public IMp3Encoder {
public:
    CFakeEncoder(bool succeeds, std::vector<std::string>& log) : m_bSucceeds(succeeds), m_log(log) {}
    bool Encode(CProgressInterface&, const CString& inputPath, const CString& outputPath, ULONGLONG start) override
    {
        // The entry gets " missing" at its end when the input file is already gone. An expected
        // entry without it thus proves that the rendered file still existed when the encoding
        // began.
        m_log.push_back("encode from " + std::to_string(start) + (QFile::exists(inputPath.ToQString()) ? "" : " missing"));
        if (!m_bSucceeds)
            return false;
        // QFile::copy does not overwrite: it returns false when the output is already there, which
        // would count as a failed encoding.
        return QFile::copy(inputPath.ToQString(), outputPath.ToQString());
    }

private:
    bool m_bSucceeds;
    std::vector<std::string>& m_log;
};

// Stands in for the program's renderer and encoder. It hands out fakes that all write into its one
// log, so the order of the entries is the order of the whole export across the objects. The tests
// set the outcome and the encoder's success before they save.
class CFakeAudioExport final : public IAudioExport {
public:
    std::unique_ptr<CAudioFileWriter> MakeSynthesizerWriter(const CString& outputPath) override
    {
        audioPath = outputPath;
        return std::make_unique<CFakeWriter>("synthesizer", outputPath, outcome, log);
    }
    bool ProbeHeader(const CString&, SAudioDataStart& start) override
    {
        log.push_back("probe");
        // A fixed data start, different from the 0 of an export that does not probe, so the test
        // can follow it into the encoder.
        start.position = 44;
        return true;
    }
    std::unique_ptr<IMp3Encoder> MakeEncoder(bool littleEndian) override
    {
        log.push_back(littleEndian ? "encoder little-endian" : "encoder big-endian");
        return std::make_unique<CFakeEncoder>(encodes, log);
    }

    EFakeOutcome outcome = EFakeOutcome::Renders;
    bool encodes = true;
    // Filled when the synthesizer's writer is made. It stays empty when a player in a slot
    // renders.
    CString audioPath;
    std::vector<std::string> log;
};

// Installs the fake export for each test and drives the modal dialogs with prepared answers. The
// tests then compare the log, the messages and the files on disk. One test takes the fake out
// again to run the program's own renderer and encoder.
class Orvella4ViewExportTest : public ScoreWindowFixture {
protected:
    void SetUp() override
    {
        ScoreWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pScore = Pane(1, 0);
        ASSERT_NE(m_pScore, nullptr);
        SetAudioExport(&m_export);
    }
    void TearDown() override
    {
        SetAudioExport(nullptr);
        // The players hold references to the log inside m_export, while the slots are global and
        // outlive the fixture. They are emptied here so that none is left with a reference to a
        // destroyed log.
        for (std::unique_ptr<CNativeSoundsDevice>& slot : GetNativeSoundsDevices())
            slot.reset();
        ScoreWindowFixture::TearDown();
    }

    // The player logs into the same list as the export and replaces whatever the slot held.
    void PlacePlayer(int slot, EFakeOutcome outcome = EFakeOutcome::Renders)
    {
        GetNativeSoundsDevices()[static_cast<std::size_t>(slot)] =
            std::make_unique<CFakePlayer>(slot, outcome, m_export.log);
    }

    // Save as MP3 into the file; the failure message shown, if any.
    QString SaveMp3(const QString& output, bool failureExpected)
    {
        QString message;
        // The message box is a step only where a failure is expected. The driver has to end with
        // every step used and without a stall, so a missing message fails the test too.
        std::vector<ModalDriver::Step> steps{AnswerSaveDialog(output, nullptr)};
        if (failureExpected)
            steps.push_back(AnswerMessageBox(&message));
        // The driver must exist before the command, because the dialogs are modal and the command
        // does not return until they are answered.
        ModalDriver driver(std::move(steps));
        m_pScore->OnFileSaveMp3();
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
        return message;
    }

    // The path the rendering wrote to, from the log.
    QString RenderedPath() const
    {
        for (const std::string& line : m_export.log) {
            const std::size_t at = line.find(" render ");
            // " render " has 8 characters, so the path starts 8 past the match. In "slot 2 render
            // /tmp/a" the match is at 6 and the path at 14.
            if (at != std::string::npos)
                return QString::fromStdString(line.substr(at + 8));
        }
        return {};
    }

    InlineProgressScope m_inline{true};
    CFakeAudioExport m_export;
    COrvella4View* m_pScore = nullptr;
};

TEST_F(Orvella4ViewExportTest, TheProposalsReplaceTheExtensionOfTheFileNamePartOnly)
{
    const struct {
        const char* path;
        const char* extension;
        const char* proposal;
    } cases[] = {
        {"/music/song.v2.enf", "mp3", "/music/song.v2.mp3"},
        {"/music/a.b/song", "mp3", "/music/a.b/song.mp3"},
        {"/music/a.b/song", "pdf", "/music/a.b/song.pdf"},
        {"/music/score.enf", "pdf", "/music/score.pdf"},
    };
    // Only the last extension of the file name is replaced, so "song.v2.enf" keeps its ".v2". A
    // dot in a folder's name does not count: for "/music/a.b/song" the extension is appended.
    for (const auto& row : cases) {
        m_pDocument->SetPathName(row.path, FALSE);
        EXPECT_EQ(std::string(m_pScore->ProposeFileName(row.extension)), row.proposal) << row.path;
    }
}

TEST_F(Orvella4ViewExportTest, SaveCommitsAnOpenTextBeforeTheDocumentSaves)
{
    ScoreContext& context = *m_pScore->GetContext();
    context.SetIndexes(0, 0, 0);
    // The context is refreshed before its page is read, and the x position is converted while the
    // staff is the origin, which is popped again afterwards.
    ASSERT_TRUE(context.Refresh());
    const CENFStaff* row = context.GetPage()->GetSystem(0)->GetRow(0);
    const CMeasure* measure = row->GetMeasures().front();
    CScoreDrawContext& dc = context.GetDrawContext();
    dc.SetStaffRow(row);
    dc.PushOrigin();
    dc.SetOriginToStaff();
    const int x = dc.ToDeviceX(measure->GetContentLeft() + measure->GetContentWidth() / 2);
    dc.PopOrigin();
    context.OpenNewTextEditor(CPoint(x, dc.StepToY(0x8004 | CScoreDrawContext::kRowSelf)), ScoreContext::kTextNew);
    ASSERT_NE(context.GetTextEditor(), nullptr);
    for (const char character : std::string("Dolce"))
        context.OnChar(static_cast<UINT>(character));
    // Counted after the typing, with the editor still open, so that the one further step is the
    // text being committed by the save.
    const int steps = m_pDocument->GetHistory().GetUndoCount();

    m_pScore->OnFileSave();

    EXPECT_EQ(context.GetTextEditor(), nullptr);
    EXPECT_EQ(m_pDocument->GetHistory().GetUndoCount(), steps + 1);
    // This fixes the order of the two. A text committed after the writing would leave the document
    // modified again.
    EXPECT_FALSE(m_pDocument->IsModified()) << "the file holds the text";
}

TEST_F(Orvella4ViewExportTest, WithPlayersInSlotsTwoAndFourTheOneInSlotTwoRenders)
{
    PlacePlayer(2);
    PlacePlayer(4);
    const QString output = m_dir.filePath(QStringLiteral("song.mp3"));
    EXPECT_TRUE(SaveMp3(output, false).isEmpty());
    const QString audio = RenderedPath();
    ASSERT_FALSE(audio.isEmpty());
    // The whole log is compared, so it also shows what does not happen: slot 4 has no entry, the
    // file is not probed, and the rendering ends before the encoder is made. The input is still
    // there when the encoding starts.
    EXPECT_EQ(m_export.log, (std::vector<std::string>{"slot 2 start", "slot 2 render " + audio.toStdString(),
                                                      "slot 2 end", "encoder little-endian", "encode from 0"}));
    EXPECT_TRUE(QFile::exists(output));
    EXPECT_FALSE(QFile::exists(audio));
}

TEST_F(Orvella4ViewExportTest, TheVstDevicesFileIsProbedForItsDataStart)
{
    PlacePlayer(4);
    EXPECT_TRUE(SaveMp3(m_dir.filePath(QStringLiteral("vst.mp3")), false).isEmpty());
    ASSERT_GE(m_export.log.size(), 5u);
    // Start, render and end come first, so the probe is the fourth entry, ahead of the encoder.
    // The 44 it reports has to reach the encoder as its start.
    EXPECT_EQ(m_export.log[3], "probe");
    EXPECT_EQ(m_export.log.back(), "encode from 44");
}

TEST_F(Orvella4ViewExportTest, WithoutAPlayerTheSynthesizerRenders)
{
    const QString output = m_dir.filePath(QStringLiteral("synth.mp3"));
    EXPECT_TRUE(SaveMp3(output, false).isEmpty());
    ASSERT_FALSE(m_export.audioPath.IsEmpty());
    const std::string audio(m_export.audioPath);
    // The path in the log is the one given to the writer's factory. There is no "end" entry, since
    // no device slot takes part.
    EXPECT_EQ(m_export.log, (std::vector<std::string>{"synthesizer start", "synthesizer render " + audio,
                                                      "encoder little-endian", "encode from 0"}));
    EXPECT_TRUE(QFile::exists(output));
    EXPECT_FALSE(QFile::exists(m_export.audioPath.ToQString()));
}

TEST_F(Orvella4ViewExportTest, FailuresAndCancelsSayExportingFailedAndLeaveNoTemporaryFile)
{
    const struct {
        const char* name;
        EFakeOutcome outcome;
        bool encodes;
        bool player;
    } cases[] = {
        {"player refuses", EFakeOutcome::FailsToStart, true, true},
        {"player cancelled", EFakeOutcome::Cancels, true, true},
        {"synthesizer cancelled", EFakeOutcome::Cancels, true, false},
        {"encoder fails", EFakeOutcome::Renders, false, false},
    };
    for (const auto& row : cases) {
        m_export.log.clear();
        m_export.outcome = row.outcome;
        m_export.encodes = row.encodes;
        // The slot is emptied in each pass, or the player of the case before would render in the
        // cases meant for the synthesizer.
        GetNativeSoundsDevices()[1].reset();
        if (row.player)
            PlacePlayer(1, row.outcome);
        EXPECT_EQ(SaveMp3(m_dir.filePath(QStringLiteral("failed.mp3")), true), QStringLiteral("Exporting to MP3 failed"))
            << row.name;
        const QString audio = RenderedPath();
        // A player that refuses to start writes no file and logs no path, so there is nothing to
        // look for in that case.
        if (!audio.isEmpty()) {
            EXPECT_FALSE(QFile::exists(audio)) << row.name;
        }
        // No encoder may be made after a refused or cancelled rendering. The last case is left
        // out, because its rendering succeeds and the failure lies in the encoder itself.
        if (row.outcome != EFakeOutcome::Renders) {
            EXPECT_EQ(std::count(m_export.log.begin(), m_export.log.end(), "encoder little-endian"), 0) << row.name;
        }
    }
}

TEST_F(Orvella4ViewExportTest, TheProgramsRendererAndEncoderWriteAPlayableFile)
{
    // Without the fake the program's own renderer and encoder are used.
    SetAudioExport(nullptr);
    CMeasure* measure = m_pDocument->GetScore()->GetPart(0)->GetSystemManager()->GetSystem(0)->GetMeasure(0);
    COperationRecorder direct(m_pDocument, nullptr, &m_pDocument->GetIdCounter());
    // The note is built from the outside in: the event must be in the measure before the stem is
    // inserted on it, and the stem must exist before the head.
    auto* event = new CVerticalEventChunk(direct.NewId());
    event->SetPositionDirect(0x1000);
    ASSERT_TRUE(measure->AddChunk(*event));
    auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, -1, 4));
    ASSERT_NE(stem, nullptr);
    auto* head = dynamic_cast<CNoteChunk*>(CNoteChunk::Insert(direct, *stem, CNoteChunk::kOwnStaff | 0x8002));
    ASSERT_NE(head, nullptr);
    auto* midiMeasure = dynamic_cast<CMidiMeasure*>(measure->GetMidiObject());
    ASSERT_NE(midiMeasure, nullptr);
    // The note is synchronised with the MIDI measure only if the insertion did not already do so,
    // which avoids a second MIDI note for the same head.
    if (head->GetMidiNote() == nullptr)
        SyncMidiNote(*head, *midiMeasure, nullptr);
    ASSERT_NE(head->GetMidiNote(), nullptr);
    const int bitrate = App().GetOptionInt(8369);
    App().SetOptionInt(8369, 2);

    const QString output = m_dir.filePath(QStringLiteral("real.mp3"));
    EXPECT_TRUE(SaveMp3(output, false).isEmpty());
    // Put back before the assertions that follow, since any of them could end the test and leave
    // the application with the changed bitrate. Value 2 is the one that gives the 256 expected
    // below.
    App().SetOptionInt(8369, bitrate);
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray mp3 = file.readAll();
    const test::Mp3Stream stream = test::ReadMp3Frames(mp3);
    EXPECT_TRUE(stream.clean);
    // A frame holds 1152 samples, and 44100 / 1152 is 38 in integers. At least 39 frames are
    // needed, which is 44,928 samples.
    ASSERT_GT(stream.frames.size(), 44100u / 1152) << "more than a second of music";
    for (const test::Mp3Frame& frame : stream.frames) {
        ASSERT_EQ(frame.sampleRate, 44100);
        ASSERT_EQ(frame.bitrate, 256);
    }
    EXPECT_TRUE(test::HasStreamInformation(mp3, stream.frames.front()));

    // The built-in SoundFont sounded the note: the decoded half second it
    // lasts is loud, and the file lasts as long as the piece, with at most
    // a few seconds of ringing out and the encoder's delay and padding.
    const std::vector<std::int16_t> decoded = test::DecodeMp3Left(mp3);
    const CMidi* model = m_pDocument->GetMidiModel();
    ASSERT_NE(model, nullptr);
    const qint64 milliseconds = model->TicksToMilliseconds(model->GetPlayRangeEnd());
    // The length has a lower and an upper bound. For a piece of 2000 ms they are 88,200 samples
    // and, with 4000 ms and two frames more, 266,904.
    EXPECT_GE(static_cast<qint64>(decoded.size()), milliseconds * 44100 / 1000);
    EXPECT_LE(static_cast<qint64>(decoded.size()), (milliseconds + 4000) * 44100 / 1000 + 2 * 1152);
    // The minimum keeps the range inside the vector when fewer than 22,050 samples were decoded.
    const std::vector<std::int16_t> note(decoded.begin(),
                                         decoded.begin() + std::min<std::size_t>(decoded.size(), 44100 / 2));
    EXPECT_GT(test::PeakOf(note), 1000);
    // The peak alone could come from a single click; the mean level also needs sound over the half
    // second.
    EXPECT_GT(test::RmsOf(note), 100.0);
}

TEST_F(Orvella4ViewExportTest, TheSynthesizersWriterRendersTheScoreForItsDuration)
{
    CMidi* model = m_pDocument->GetMidiModel();
    ASSERT_NE(model, nullptr);
    const QString raw = m_dir.filePath(QStringLiteral("score.raw"));
    QString midi;
    {
        // The writer lives in a block of its own because its end is part of the test: the path of
        // the MIDI file is copied out first, and the file must be gone after the block.
        CFluidSynthFileWriter writer(IAudioExport::kSettingSynthesizer, IAudioExport::kSettingSoundfont, CString(raw));
        ASSERT_TRUE(writer.StartPlayback(m_pDocument));
        midi = writer.GetMidiPath().ToQString();
        EXPECT_TRUE(QFile::exists(midi)) << "the performance as a temporary MIDI file";
        CProgressInterface progress(CProgressInterface::Task([](CProgressInterface*) { return true; }));
        writer.Render(&progress);
        EXPECT_FALSE(progress.IsCancelled());
    }
    EXPECT_FALSE(QFile::exists(midi)) << "the MIDI file goes with the writer";
    // 16-bit stereo at 44,100 Hz: the piece, then at most a few seconds of
    // the last notes ringing out.
    const qint64 milliseconds = model->TicksToMilliseconds(model->GetPlayRangeEnd());
    // For a very short piece the lower bound below would turn negative, and even an empty file
    // would pass it.
    ASSERT_GT(milliseconds, 1000);
    const qint64 size = QFileInfo(raw).size();
    // A sample pair takes 4 bytes, so 2000 ms need 352,800 bytes. The lower bound allows 1024
    // pairs less, and the upper one 4000 ms more, which makes 1,058,400.
    EXPECT_GE(size, milliseconds * 44100 * 4 / 1000 - 4 * 1024);
    EXPECT_LE(size, (milliseconds + 4000) * 44100 * 4 / 1000);
}

TEST_F(Orvella4ViewExportTest, ACancelledMp3NameRendersNothing)
{
    // An empty name stands for a cancelled dialog. The empty log shows that neither a renderer nor
    // an encoder was even made.
    SaveMp3(QString(), false);
    EXPECT_TRUE(m_export.log.empty());
}

TEST_F(Orvella4ViewExportTest, TheMusicXmlProposalIsThePathWithTheExtensionOfMusicXml)
{
    const char* const cases[][2] = {
        { "song.enf", "song.xml" },
        { "chorale.5-1.enf", "chorale.5-1.xml" },
        { "song", "song.xml" },
    };
    // Only the last extension goes, so the dot in "chorale.5-1" survives, and a name without an
    // extension gets one.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry[0]);
        m_pDocument->SetPathName(m_dir.filePath(QString::fromUtf8(entry[0])).toUtf8().constData(), FALSE);
        QString proposal;
        {
            // The dialog is answered with an empty name after its proposal has been noted, so
            // nothing is exported and the loop can go on.
            ModalDriver driver({AnswerSaveDialog(QString(), &proposal)});
            m_pScore->OnFileExportMusicXml();
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(proposal, m_dir.filePath(QString::fromUtf8(entry[1])));
    }
}

TEST_F(Orvella4ViewExportTest, TheChosenMusicXmlFileIsWritten)
{
    const QString path = m_dir.filePath(QStringLiteral("export.xml"));
    {
        ModalDriver driver({AnswerSaveDialog(path, nullptr)});
        m_pScore->OnFileExportMusicXml();
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The tag is matched without its closing bracket, since attributes may follow the name.
    EXPECT_TRUE(file.readAll().contains("<score-partwise"));
}

} // namespace
} // namespace test
} // namespace ov
