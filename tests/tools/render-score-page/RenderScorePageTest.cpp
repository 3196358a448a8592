// render-score-page run as a user runs it: the performance it writes with
// --midi-out is the score as the program plays it (repeats played out), from
// a MusicXML file, a score file and the generated piano part, beside the
// other outputs; a performance that cannot be written fails with its path.

#include "render-score-page/RenderScorePageRun.h"

#include "Recognition/PlayedNotes.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Score.h"
#include "piano-score/PianoScoreGenerator.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

// Two measures of 4/4, a whole note C4 and a whole note D4, the second
// closing with an end repeat.
const char kRepeatedScore[] = "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list>"
                              "<score-part id=\"P1\"><part-name>Music</part-name></score-part></part-list>"
                              "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions>"
                              "<time><beats>4</beats><beat-type>4</beat-type></time>"
                              "<clef><sign>G</sign><line>2</line></clef></attributes>"
                              "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration>"
                              "<type>whole</type></note></measure>"
                              "<measure number=\"2\"><note><pitch><step>D</step><octave>4</octave></pitch>"
                              "<duration>4</duration><type>whole</type></note>"
                              "<barline location=\"right\"><bar-style>light-heavy</bar-style>"
                              "<repeat direction=\"backward\"/></barline></measure></part></score-partwise>";

// Each test gets its own temporary folder, which goes away with the fixture, so the fixed file
// names below cannot clash between tests. The helpers put a source score into that folder, run the
// tool in this process and read back the performance it wrote.
class RenderScorePageTest : public ::testing::Test {
protected:
    // Returns the path so that a call can stand directly in the option list of Run. A second call
    // in one test writes the same file again.
    QString WriteScore()
    {
        const QString path = m_folder.filePath("repeated.xml");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kRepeatedScore);
        return path;
    }

    // The generated piano part saved as a score file.
    QString WritePianoFile()
    {
        const QString path = m_folder.filePath("piano.enf");
        CScore score;
        EXPECT_NE(sample::BuildPianoPart(score, 2), nullptr);
        // Save fills the writer and SaveToFile then puts its bytes on disk. The order of the two
        // operands matters: when Save fails, no file is written from an incomplete buffer.
        CENFWriter writer(path.toUtf8().constData());
        EXPECT_TRUE(score.Save(writer, false) && writer.SaveToFile());
        return path;
    }

    // Puts the program name in front, since the tool takes its arguments as a command line does,
    // and returns the exit status: 0 for success, 1 for a failure.
    static int Run(const QStringList& options) { return RunRenderScorePage(QStringList{ "render-score-page" } + options); }

    // A file that cannot be read is recorded as a failure with the reader's reason, but the test
    // goes on with whatever notes the result holds.
    static test::SPlayedNotes Played(const QString& path)
    {
        test::SPlayedNotes played;
        QString error;
        EXPECT_TRUE(test::ReadPlayedNotes(path, played, error)) << error.toStdString();
        return played;
    }

    QTemporaryDir m_folder;
};

TEST_F(RenderScorePageTest, MidiOutWritesThePerformanceWithItsRepeatPlayedOut)
{
    const QString midi = m_folder.filePath("repeated.mid");
    ASSERT_EQ(Run({ WriteScore(), "--midi-out", midi }), 0);
    const test::SPlayedNotes played = Played(midi);
    std::vector<std::pair<double, int>> onsets;
    // Onsets are compared in quarter notes, which keeps the expected values free of the file's
    // tick resolution.
    for (const test::SPlayedNote& note : played.notes)
        onsets.emplace_back(played.Quarters(note.onset), note.pitch);
    // A whole note lasts four quarters, so C4 (60) starts at 0 and D4 (62) at 4. The end repeat
    // has no start repeat before it and goes back to the beginning, which brings the same two
    // notes again at 8 and 12. Without the repeat only the first two pairs would be there.
    const std::vector<std::pair<double, int>> expected = { { 0, 60 }, { 4, 62 }, { 8, 60 }, { 12, 62 } };
    EXPECT_EQ(onsets, expected);
}

TEST_F(RenderScorePageTest, MidiOutWritesBesideThePageAndTheMusicXml)
{
    // The source files are written while this table is built, before the first run. The piano case
    // needs no file: its options have the tool generate the part.
    const struct {
        const char* what;
        QStringList source;
    } cases[] = {
        { "a MusicXML file", { WriteScore() } },
        { "a score file", { WritePianoFile() } },
        { "the generated piano part", { "--piano", "2" } },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const QString midi = m_folder.filePath("performance.mid");
        const QString page = m_folder.filePath("page.png");
        const QString musicXml = m_folder.filePath("export.xml");
        // The three cases share one output path. Removing the performance first keeps the file of
        // an earlier case from passing as the result of this one.
        QFile::remove(midi);
        ASSERT_EQ(Run(item.source + QStringList{ "--midi-out", midi, "--musicxml-out", musicXml, "-o", page }), 0);
        EXPECT_FALSE(Played(midi).notes.empty());
        // QFileInfo gives size 0 for a file that does not exist, so this one check covers both a
        // missing and an empty output.
        EXPECT_TRUE(QFileInfo(page).size() > 0);
        EXPECT_TRUE(QFileInfo(musicXml).size() > 0);
    }
}

TEST_F(RenderScorePageTest, APerformanceThatCannotBeWrittenFails)
{
    // Nothing creates missing-folder, so the file cannot be opened for writing. The score itself
    // is the one the first test renders with status 0, which ties the failure to the output path.
    const QString midi = m_folder.filePath("missing-folder/performance.mid");
    EXPECT_EQ(Run({ WriteScore(), "--midi-out", midi }), 1);
    EXPECT_FALSE(QFileInfo::exists(midi));
}

} // namespace
} // namespace ov
