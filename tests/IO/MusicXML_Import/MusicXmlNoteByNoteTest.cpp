// Every note of every corpus file is imported on its staff, at its written
// pitch, onset and length, as an independent reading of the same file
// (MusicXmlReferenceReading.h) finds it; so are the notes of small
// hand-written files that each hold one case: a pickup, a triplet without
// tuplet elements, two voices with backup, repeats with endings. The file
// the export writes reads the same, with its repeat barlines where they
// were, and the MIDI model built from the imported score sounds every note
// at its time. Prints per file how many notes match.

#include "IO/MusicXML_Export/ExportMusicXmlTask.h"
#include "IO/MusicXML_Export/MusicXmlExporter.h"
#include "IO/MusicXML_Import/MusicXmlNoteComparison.h"
#include "IO/MusicXML_Import/MusicXmlTestSupport.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/MidiModelWalk.h"
#include "MIDI/Events/MidiNote.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/TupletChunkData.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cstdio>
#include <set>
#include <string>

namespace ov::test {
namespace {

class MusicXmlNoteByNoteTest : public MusicXmlImportFixture {
protected:
    // Imports the file into a fresh score and compares it with its reading;
    // prints the count.
    TNoteMatch ImportAndMatch(const QString& path)
    {
        Reset();
        const TReferenceScore reference = ReadReferenceScore(path);
        EXPECT_TRUE(reference.ok);
        EXPECT_TRUE(ImportMusicXml(Score(), Document(), CString(path), &m_error)) << m_error.ToStdString();
        const TNoteMatch match = MatchNotes(reference.notes, ScoreNotes(Score()));
        std::printf("%-40s %5d of %5d notes match (%.1f %%), %d in the score\n",
                    QFileInfo(path).fileName().toUtf8().constData(), match.matched, match.expected,
                    match.expected > 0 ? 100.0 * match.matched / match.expected : 100.0, match.found);
        return match;
    }

    TNoteMatch ImportAndMatch(const std::vector<std::string>& measures)
    {
        return ImportAndMatch(Write(OnePartScore(measures)).ToQString());
    }

    // The duration chunks of a measure in column order.
    std::vector<CDurationChunk*> Chunks(int column) const
    {
        std::vector<CDurationChunk*> chunks;
        for (CVerticalEventChunk* event : Events(*MeasureAt(0, column))) {
            for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
                if (auto* chunk = dynamic_cast<CDurationChunk*>(event->GetVoiceChunk(voice)))
                    chunks.push_back(chunk);
            }
        }
        return chunks;
    }
};

std::string MissingText(const TNoteMatch& match)
{
    std::string text;
    for (const TReferenceNote& note : match.missing)
        text += "\n  missing: " + Describe(note).toStdString();
    return text;
}

std::string CorpusPath(const QString& file)
{
    return QDir(QStringLiteral(OV_MUSICXML_CORPUS)).filePath(file).toStdString();
}

QStringList CorpusFiles()
{
    return QDir(QStringLiteral(OV_MUSICXML_CORPUS)).entryList({ QStringLiteral("*.xml") });
}

// The notes of the MIDI model, in the reading's terms: the track behind
// the fixed one is the staff row; onsets and lengths in quarter notes.
std::vector<TReferenceNote> MidiNotes(const CMidi& model)
{
    std::vector<TReferenceNote> notes;
    const double division = model.GetDivision();
    ForEachModelEvent(model, [&](int track, const CMidiTrackEvent& event) {
        const auto* note = dynamic_cast<const CMidiNote*>(&event);
        if (note == nullptr || track < 1)
            return;
        TReferenceNote entry;
        entry.row = track - 1;
        entry.pitch = note->GetPitch();
        entry.onset = note->GetAbsoluteTime() / division;
        entry.length = note->GetDuration() / division;
        notes.push_back(entry);
    });
    return notes;
}

std::string Attributes(int divisions, int beats, int beatType)
{
    return "<attributes><divisions>" + std::to_string(divisions) + "</divisions><time><beats>" + std::to_string(beats)
           + "</beats><beat-type>" + std::to_string(beatType)
           + "</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
}

std::string Note(const char* step, int duration, const char* type, const std::string& extra = "")
{
    return std::string("<note><pitch><step>") + step + "</step><octave>5</octave></pitch><duration>"
           + std::to_string(duration) + "</duration>" + extra + "<type>" + type + "</type></note>";
}

TEST_F(MusicXmlNoteByNoteTest, EveryCorpusNoteIsImportedAtItsTime)
{
    const QStringList files = CorpusFiles();
    ASSERT_EQ(files.size(), 20);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const TNoteMatch match = ImportAndMatch(QString::fromStdString(CorpusPath(file)));
        EXPECT_EQ(match.matched, match.expected) << MissingText(match);
        EXPECT_EQ(match.found, match.expected);
    }
}

TEST_F(MusicXmlNoteByNoteTest, APickupKeepsItsLength)
{
    // One quarter before the first full 3/4 measure.
    const TNoteMatch match = ImportAndMatch({ Attributes(2, 3, 4) + Note("G", 2, "quarter"),
                                              Note("C", 2, "quarter") + Note("D", 2, "quarter")
                                                  + Note("E", 2, "quarter"),
                                              Note("F", 6, "half", "<dot/>") });
    EXPECT_EQ(match.matched, 5) << MissingText(match);
    const CSystem* pickup = Grid()->GetSystem(0);
    EXPECT_FALSE(pickup->UsesLock());
    EXPECT_EQ(ColumnTicks(*pickup), CDurationChunk::kQuarterTicks);
    // The full measures keep to their signature.
    EXPECT_TRUE(Grid()->GetSystem(1)->UsesLock());
    EXPECT_TRUE(Grid()->GetSystem(2)->UsesLock());
}

// A measure one part leaves short while the others fill it (the first
// violin's measure 21 of the corpus's Beethoven quartet holds a half note in
// 3/4) keeps the signature's length: the measures after it start on time.
TEST_F(MusicXmlNoteByNoteTest, AMeasureOnePartLeavesShortKeepsTheLaterOnsets)
{
    const std::string full = Note("C", 2, "quarter") + Note("D", 2, "quarter") + Note("E", 2, "quarter");
    const auto part = [](const char* id, const std::vector<std::string>& measures) {
        std::string xml = std::string("<part id=\"") + id + "\">";
        for (const std::string& measure : measures)
            xml += "<measure>" + measure + "</measure>";
        return xml + "</part>";
    };
    const std::string xml = "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list>"
                            "<score-part id=\"P1\"><part-name>One</part-name></score-part>"
                            "<score-part id=\"P2\"><part-name>Two</part-name></score-part></part-list>"
        + part("P1", { Attributes(2, 3, 4) + full, Note("F", 4, "half"), full })
        + part("P2", { Attributes(2, 3, 4) + full, full, full }) + "</score-partwise>";
    const TNoteMatch match = ImportAndMatch(Write(QByteArray::fromStdString(xml)).ToQString());
    EXPECT_EQ(match.matched, 16) << MissingText(match);
    EXPECT_EQ(match.found, 16);
    EXPECT_TRUE(Grid()->GetSystem(1)->UsesLock());
    EXPECT_EQ(ColumnTicks(*Grid()->GetSystem(1)), 3 * CDurationChunk::kQuarterTicks);
}

TEST_F(MusicXmlNoteByNoteTest, TimeModificationWithoutTupletElementsMakesTuplets)
{
    const auto triplet = [](const char* step, int duration, const char* type) {
        return "<note><pitch><step>" + std::string(step) + "</step><octave>5</octave></pitch><duration>"
               + std::to_string(duration) + "</duration><type>" + type
               + "</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>"
                 "</time-modification></note>";
    };
    // 3/4 at 6 divisions: three triplet eighths, then a triplet quarter and
    // eighth, then a plain quarter.
    const TNoteMatch match = ImportAndMatch(
        { Attributes(6, 3, 4) + triplet("C", 2, "eighth") + triplet("D", 2, "eighth") + triplet("E", 2, "eighth")
          + triplet("F", 4, "quarter") + triplet("G", 2, "eighth") + Note("A", 6, "quarter") });
    EXPECT_EQ(match.matched, 6) << MissingText(match);
    const std::vector<CDurationChunk*> chunks = Chunks(0);
    ASSERT_EQ(chunks.size(), 6U);
    ASSERT_EQ(chunks[0]->GetTupletCount(), 1);
    const CTupletChunkData* first = chunks[0]->GetTuplet(0);
    EXPECT_EQ(first->GetFirstNumber(), 3);
    EXPECT_EQ(first->GetSecondNumber(), 2);
    EXPECT_EQ(first->GetText(), "3");
    EXPECT_EQ(chunks[2]->GetTuplet(0), first);
    ASSERT_EQ(chunks[3]->GetTupletCount(), 1);
    const CTupletChunkData* second = chunks[3]->GetTuplet(0);
    EXPECT_NE(second, first);
    EXPECT_EQ(chunks[4]->GetTuplet(0), second);
    EXPECT_EQ(chunks[5]->GetTupletCount(), 0);
}

TEST_F(MusicXmlNoteByNoteTest, TwoVoicesWithBackupKeepTheirTimes)
{
    const std::string upper = Note("E", 4, "half", "<voice>1</voice>") + Note("F", 4, "half", "<voice>1</voice>");
    const std::string lower = Note("C", 2, "quarter", "<voice>2</voice>") + Note("D", 6, "half", "<dot/><voice>2</voice>");
    const TNoteMatch match =
        ImportAndMatch({ Attributes(2, 4, 4) + upper + "<backup><duration>8</duration></backup>" + lower });
    EXPECT_EQ(match.matched, 4) << MissingText(match);
}

TEST_F(MusicXmlNoteByNoteTest, RepeatsWithEndingsAreReadAsTheirBarlines)
{
    // Endings are not kept; the repeat barlines around them are.
    const std::string full = Note("C", 8, "whole");
    const TNoteMatch match = ImportAndMatch(
        { Attributes(2, 4, 4) + full,
          "<barline location=\"left\"><bar-style>heavy-light</bar-style><repeat direction=\"forward\"/></barline>"
              + full,
          "<barline location=\"left\"><ending number=\"1\" type=\"start\"/></barline>" + full
              + "<barline location=\"right\"><bar-style>light-heavy</bar-style><ending number=\"1\" type=\"stop\"/>"
                "<repeat direction=\"backward\"/></barline>",
          "<barline location=\"left\"><ending number=\"2\" type=\"start\"/></barline>" + full
              + "<barline location=\"right\"><bar-style>light-heavy</bar-style><ending number=\"2\" "
                "type=\"discontinue\"/></barline>" });
    EXPECT_EQ(match.matched, 4) << MissingText(match);
    EXPECT_EQ(Grid()->GetSystem(1)->GetLeftBarline()->GetType(), CBarlineChunk::kStartRepeat);
    EXPECT_EQ(Grid()->GetSystem(2)->GetRightBarline()->GetType(), CBarlineChunk::kEndRepeat);
    EXPECT_EQ(Grid()->GetSystem(3)->GetRightBarline()->GetType(), CBarlineChunk::kFinal);
}

TEST_F(MusicXmlNoteByNoteTest, ExportedFilesReadTheSame)
{
    for (const QString& file : CorpusFiles()) {
        SCOPED_TRACE(file.toStdString());
        const QString source = QString::fromStdString(CorpusPath(file));
        const TReferenceScore original = ReadReferenceScore(source);
        Reset();
        ASSERT_TRUE(ImportMusicXml(Score(), Document(), CString(source), &m_error)) << m_error.ToStdString();
        const QString exported = m_folder.filePath(QStringLiteral("exported.xml"));
        PrepareMusicXmlExport(Score());
        FakeProgress progress(-1);
        CMusicXmlExporter exporter{ CString(exported), &Score() };
        ASSERT_TRUE(exporter.Export(progress, 0));

        // The written file, read independently, holds the same notes and
        // repeat barlines.
        const TReferenceScore written = ReadReferenceScore(exported);
        ASSERT_TRUE(written.ok);
        const TNoteMatch inFile = MatchNotes(original.notes, written.notes);
        EXPECT_EQ(inFile.matched, inFile.expected) << "in the written file" << MissingText(inFile);
        EXPECT_EQ(written.repeats, original.repeats);
        ASSERT_EQ(written.measureLengths.size(), original.measureLengths.size());
        for (std::size_t m = 0; m < original.measureLengths.size(); ++m)
            EXPECT_NEAR(written.measureLengths[m], original.measureLengths[m], 1.0 / 256) << "measure " << m + 1;

        // Imported again, it gives the same notes.
        const TNoteMatch again = ImportAndMatch(exported);
        EXPECT_EQ(again.matched, again.expected) << "imported again" << MissingText(again);
        EXPECT_EQ(again.found, original.notes.size());
    }
}

TEST_F(MusicXmlNoteByNoteTest, TheMidiModelPlaysEveryNoteAtItsTime)
{
    for (const QString& file : CorpusFiles()) {
        SCOPED_TRACE(file.toStdString());
        const QString source = QString::fromStdString(CorpusPath(file));
        const TReferenceScore reference = ReadReferenceScore(source);
        Reset();
        ASSERT_TRUE(ImportMusicXml(Score(), Document(), CString(source), &m_error)) << m_error.ToStdString();
        FakeMidiDocument midiDocument;
        CMidi model(&midiDocument);
        Score().LinkMidi(model, true);
        // Left out: grace notes, and the notes they lead, which an
        // appoggiatura delays by its own length as it takes its time from
        // them.
        std::set<std::pair<int, double>> graceTimes;
        for (const TReferenceNote& note : reference.notes) {
            if (note.grace)
                graceTimes.insert({ note.row, note.onset });
        }
        std::vector<TReferenceNote> played;
        for (const TReferenceNote& note : reference.notes) {
            if (graceTimes.count({ note.row, note.onset }) == 0)
                played.push_back(note);
        }
        // Played lengths follow the articulations (a staccato sounds
        // shorter, a slurred note joins the next), so only onsets are
        // compared; the ticks of the model's division hold ninths of a
        // quarter only to a tick.
        const TNoteMatch match = MatchNotes(played, MidiNotes(model), false, 1.0 / 64);
        std::printf("%-40s %5d of %5d notes sound at their time\n", file.toUtf8().constData(), match.matched,
                    match.expected);
        EXPECT_EQ(match.matched, match.expected) << MissingText(match);
    }
}

} // namespace
} // namespace ov::test
