// Every note of every file of the three corpus folders is imported on its
// staff, at its written pitch, onset and length, as an independent reading
// of the same file (MusicXmlReferenceReading.h) finds it, which leaves out
// what the import leaves out and is listed here by name with the reason,
// and every column is as long as the file's measure; so are the notes of
// small hand-written files that each hold one case: a pickup, a triplet
// without tuplet elements, two voices with backup, repeats with endings, a
// voice and a chord across a piano's staves, and measures where files
// first went wrong (a pickup opening with forwards among them). The file
// the export writes reads the same, with its repeat barlines where they
// were, and imports again to the same notes and measures; the MIDI model
// built from the imported score has every note at its notated time and
// length, sounds it at its time, sounds each grace note next to the note
// it leads and no note twice; the performance file is written and strikes
// each note, and each note an ornament plays, once for every pass the play
// order gives its column. Prints per file how many notes match.

#include "IO/MusicXML_Export/ExportMusicXmlTask.h"
#include "IO/MusicXML_Export/MusicXmlExporter.h"
#include "IO/MusicXML_Import/MusicXmlNoteComparison.h"
#include "IO/MusicXML_Import/MusicXmlTestSupport.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/MidiModelWalk.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Files/MidiFileWriter.h"
#include "MIDI/Model/MidiMeasure.h"
#include "Score/Parts/PlayOrder.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Parts/Part.h"
#include "Score/Spans/TupletChunkData.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// The tuplets of the score's first part, and those of them lying inside
// another one (all their notes are some of its notes).
std::pair<int, int> ScoreTuplets(const CScore& score)
{
    std::set<const CTupletChunkData*> tuplets;
    const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
    for (int row = 0; row < grid->GetStaffCount(); ++row) {
        for (int column = 0; column < grid->GetSystemCount(); ++column) {
            const CMeasure* measure = grid->GetStaff(row)->GetMeasure(column);
            for (CChunk* chunk = measure != nullptr ? measure->FindChunkByKind(0) : nullptr; chunk != nullptr;
                 chunk = measure->FindNextChunk(chunk, 0)) {
                const auto* event = dynamic_cast<const CVerticalEventChunk*>(chunk);
                for (int voice = 0; event != nullptr && voice < CStaff::kVoiceCount; ++voice) {
                    const auto* duration = dynamic_cast<const CDurationChunk*>(event->GetVoiceChunk(voice));
                    for (int i = 0; duration != nullptr && i < duration->GetTupletCount(); ++i) {
                        if (const CTupletChunkData* tuplet = duration->GetTuplet(i))
                            tuplets.insert(tuplet);
                    }
                }
            }
        }
    }
    int nested = 0;
    for (const CTupletChunkData* inner : tuplets) {
        const std::vector<CDurationChunk*>& members = inner->GetMembers();
        nested += std::any_of(tuplets.begin(), tuplets.end(), [&](const CTupletChunkData* outer) {
            const std::vector<CDurationChunk*>& all = outer->GetMembers();
            return outer != inner && all.size() > members.size()
                   && std::all_of(members.begin(), members.end(), [&all](const CDurationChunk* member) {
                          return std::find(all.begin(), all.end(), member) != all.end();
                      });
        }) ? 1 : 0;
    }
    return { static_cast<int>(tuplets.size()), nested };
}

// Every file of the three corpus folders, by path.
QStringList CorpusFiles()
{
    QStringList paths;
    for (const char* folder : { OV_MUSICXML_CORPUS, OV_MUSICXML_CORPUS_2, OV_MUSICXML_CORPUS_3 }) {
        const QDir dir(QString::fromUtf8(folder));
        for (const QString& file : dir.entryList({ QStringLiteral("*.xml") }))
            paths << dir.filePath(file);
    }
    return paths;
}

// The notes of the MIDI model that stand for note heads, in the reading's
// terms: the track behind the fixed one is the staff row; onsets and
// lengths in quarter notes, as played or as notated (the second time and
// duration, before grace notes and articulations shape the performance).
// The pieces a performance adds to a note (a slurred note held over the
// barline) stand for no head and are left out.
std::vector<TReferenceNote> MidiNotes(const CMidi& model, bool notated)
{
    std::vector<TReferenceNote> notes;
    const double division = model.GetDivision();
    ForEachModelEvent(model, [&](int track, const CMidiTrackEvent& event) {
        const auto* note = dynamic_cast<const CMidiNote*>(&event);
        const auto* head = note != nullptr ? dynamic_cast<const CNoteBaseChunk*>(note->GetScoreObject()) : nullptr;
        if (head == nullptr || track < 1)
            return;
        const auto* stem = dynamic_cast<const CDurationChunk*>(head->GetStemChunk());
        const CVerticalEventChunk* column = stem != nullptr ? stem->GetVerticalEvent() : nullptr;
        TReferenceNote entry;
        // A head may stand on the next staff up or down.
        const auto* staffHead = dynamic_cast<const CNoteChunk*>(head);
        const int selector = staffHead != nullptr ? staffHead->GetStaffSelector() : 0;
        entry.row = track - 1 + (selector == CNoteChunk::kStaffAbove ? -1 : selector == CNoteChunk::kStaffBelow ? 1 : 0);
        entry.grace = column != nullptr && column->IsGrace();
        entry.pitch = note->GetPitch();
        entry.onset = (notated ? note->GetSecondAbsoluteTime() : note->GetAbsoluteTime()) / division;
        entry.length = (notated ? note->GetSecondDuration() : note->GetDuration()) / division;
        notes.push_back(entry);
    });
    return notes;
}

// The score's columns against the file's measures: each column as long as
// the file's measure of its ordinal, and no staff's measure reaching past
// its column. The text names the first faults.
std::string MeasureLengthFaults(const CScore& score, const TReferenceScore& reference)
{
    const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
    std::string faults;
    if (grid->GetSystemCount() != static_cast<int>(reference.measureLengths.size()))
        faults += "\n  " + std::to_string(grid->GetSystemCount()) + " columns for "
                  + std::to_string(reference.measureLengths.size()) + " measures";
    for (int column = 0; column < grid->GetSystemCount() && faults.size() < 600; ++column) {
        const int ticks = ColumnTicks(*grid->GetSystem(column));
        const double length = column < static_cast<int>(reference.measureLengths.size())
                                  ? reference.measureLengths[static_cast<std::size_t>(column)]
                                  : 0.0;
        if (std::fabs(ticks / kUnitsPerQuarter - length) > 1.0 / 256)
            faults += "\n  measure " + std::to_string(column + 1) + " lasts " + std::to_string(ticks / kUnitsPerQuarter)
                      + " quarters, the file's " + std::to_string(length);
        for (int row = 0; row < grid->GetStaffCount(); ++row) {
            const CMeasure* measure = grid->GetStaff(row)->GetMeasure(column);
            if (measure != nullptr && measure->GetFilledDuration() > ticks + 4)
                faults += "\n  measure " + std::to_string(column + 1) + " of staff " + std::to_string(row + 1)
                          + " reaches " + std::to_string(measure->GetFilledDuration() / kUnitsPerQuarter) + " quarters";
        }
    }
    return faults;
}

// The grace notes of a list, or the others.
std::vector<TReferenceNote> OfKind(const std::vector<TReferenceNote>& notes, bool grace)
{
    std::vector<TReferenceNote> kind;
    std::copy_if(notes.begin(), notes.end(), std::back_inserter(kind),
                 [grace](const TReferenceNote& note) { return note.grace == grace; });
    return kind;
}

// The note-ons the performance file got, by the model's note, at the
// times written.
struct THeardNotes {
    bool written = false;
    std::string error;
    std::map<const CMidiNote*, std::vector<LONG>> times;
};

// A score's MIDI model and the note-ons its performance file got.
struct TPerformance {
    TPerformance() { document.model = &model; }
    FakeMidiDocument document;
    CMidi model{ &document };
    THeardNotes heard;
};

// Links the score to a new model and writes its performance to the path.
std::unique_ptr<TPerformance> Perform(CScore& score, const QString& path)
{
    auto performance = std::make_unique<TPerformance>();
    score.LinkMidi(performance->model, true);
    THeardNotes& heard = performance->heard;
    CMidiFileWriter writer(performance->model);
    writer.SetNoteObserver([&heard](const CMidiNote& note, LONG time) { heard.times[&note].push_back(time); });
    heard.written = writer.Write(CMidiFileWriter::kModePerformance, CString(path));
    heard.error = writer.GetErrorText().ToStdString();
    return performance;
}

// Every note of the model that stands for a head, and every note a note
// group adds to one (the turns of a trill, a mordent's or a turn's notes),
// is heard once for every pass the play order gives its column, at the
// pass's start plus its time in the column; a piece a tie continues from
// the column played just before (or from its own column) is not struck
// again. Counts the notes expected and those heard as expected; the text
// names the first faults.
struct TPerformanceMatch {
    int expected = 0;
    int matched = 0;
    int heard = 0;
    std::string faults;
};

TPerformanceMatch MatchPerformance(const CMidi& model, const CPlayOrder& order, const THeardNotes& heard)
{
    TPerformanceMatch match;
    for (const auto& times : heard.times)
        match.heard += static_cast<int>(times.second.size());
    ForEachModelEvent(model, [&](int /*track*/, const CMidiTrackEvent& event) {
        const auto* note = dynamic_cast<const CMidiNote*>(&event);
        const auto* head = note != nullptr ? dynamic_cast<const CNoteBaseChunk*>(note->GetScoreObject()) : nullptr;
        if (note == nullptr || note->GetMeasure() == nullptr
            || (head == nullptr && note->GetGeneratingGroup() == nullptr))
            return;
        const CMidiSystem* system = note->GetMeasure()->GetSystem();
        const CMidiNote* tiedFrom = note->GetPrevTie();
        std::vector<LONG> expected;
        for (int i = 0; i < order.GetCount(); ++i) {
            if (order.GetMidiSystem(i) != system)
                continue;
            const bool continued = tiedFrom != nullptr
                                   && (tiedFrom->GetMeasure() == note->GetMeasure()
                                       || (i > 0 && tiedFrom->GetMeasure() != nullptr
                                           && order.GetMidiSystem(i - 1) == tiedFrom->GetMeasure()->GetSystem()));
            if (!continued)
                expected.push_back(order.GetStartTick(i) + note->GetTime());
        }
        const auto found = heard.times.find(note);
        std::vector<LONG> got = found != heard.times.end() ? found->second : std::vector<LONG>();
        std::sort(got.begin(), got.end());
        match.expected += static_cast<int>(expected.size());
        std::vector<LONG> common;
        std::set_intersection(expected.begin(), expected.end(), got.begin(), got.end(), std::back_inserter(common));
        match.matched += static_cast<int>(common.size());
        if (common.size() != expected.size() && match.faults.size() < 600) {
            match.faults += "\n  key " + std::to_string(note->GetPitch()) + " of column "
                            + std::to_string(head != nullptr && head->GetMeasure() != nullptr
                                                     && head->GetMeasure()->GetSystem() != nullptr
                                                 ? head->GetMeasure()->GetSystem()->GetIndex() + 1
                                                 : 0)
                            + (head == nullptr ? " (added by a note group)" : "") + ": expected at";
            for (const LONG time : expected)
                match.faults += " " + std::to_string(time);
            match.faults += ", heard at";
            for (const LONG time : got)
                match.faults += " " + std::to_string(time);
        }
    });
    return match;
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

// What the import leaves out on purpose, which the independent reading
// leaves out the same way: the notes stay as they are written.
const std::map<QString, const char*> kLeftOut = {
    { "ornaments", "a trill, turn or mordent stands on its written note, compared as written; the notes it plays "
                   "are the performance's, heard apart" },
    { "fermata", "a fermata is not read; its note keeps its written length" },
    { "segno", "a segno is not read; no jump is taken" },
    { "coda", "a coda is not read; no jump is taken" },
    { "ending", "endings are not read; the measures under them stand in the order written" },
    { "words", "words other than tempo words are not imported" },
    { "chord note duration",
      "a chord shares one stem: a further note of a chord lasts as long as the chord, not as its own duration says" },
    { "cue", "a cue note is read as a note of its voice: it is shown full size and sounds" },
    { "hidden note",
      "a note the file does not print is read as any other note: it is shown and sounds (a trill the file plays "
      "out in a hidden voice sounds beside its written note)" },
};

// Each file of both corpus folders is a case of its own, so that CTest can
// run the folders' files in parts beside the other suites.
class MusicXmlNoteByNoteFileTest : public MusicXmlNoteByNoteTest, public ::testing::WithParamInterface<std::string> {
protected:
    QString Source() const { return QString::fromStdString(GetParam()); }
};

std::vector<std::string> CorpusFilePaths()
{
    std::vector<std::string> paths;
    for (const QString& path : CorpusFiles())
        paths.push_back(path.toStdString());
    return paths;
}

TEST_F(MusicXmlNoteByNoteTest, TheCorpusFoldersHoldEveryFile)
{
    EXPECT_EQ(CorpusFiles().size(), 135);
}

TEST_P(MusicXmlNoteByNoteFileTest, EveryNoteIsImportedAtItsTime)
{
    const QString file = Source();
    const TNoteMatch match = ImportAndMatch(file);
    EXPECT_EQ(match.matched, match.expected) << MissingText(match);
    EXPECT_EQ(match.found, match.expected);
    const std::string lengths = MeasureLengthFaults(Score(), ReadReferenceScore(file));
    EXPECT_TRUE(lengths.empty()) << lengths;
    for (const auto& left : ReadReferenceScore(file).leftOut) {
        const auto reason = kLeftOut.find(left.first);
        ASSERT_NE(reason, kLeftOut.end()) << left.first.toStdString() << " is left out without a reason";
        std::printf("    left out %4d x %s: %s\n", left.second, left.first.toUtf8().constData(), reason->second);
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

// A note of a voice with its duration and what follows the duration.
std::string VoiceNote(const char* step, int duration, int voice, const std::string& extra)
{
    return std::string("<note><pitch><step>") + step + "</step><octave>5</octave></pitch><duration>"
           + std::to_string(duration) + "</duration><voice>" + std::to_string(voice) + "</voice>" + extra + "</note>";
}

std::string Modified(int actual, int normal)
{
    return "<time-modification><actual-notes>" + std::to_string(actual) + "</actual-notes><normal-notes>"
           + std::to_string(normal) + "</normal-notes></time-modification>";
}

std::string Tuplets(const std::string& elements)
{
    return "<notations>" + elements + "</notations>";
}

std::string Tuplet(const char* type, int number, const std::string& inside = "")
{
    return std::string("<tuplet type=\"") + type + "\" number=\"" + std::to_string(number) + "\">" + inside
           + "</tuplet>";
}

// Measures of a few notes each, taken from files where their notes first
// went wrong, on import or after an export: every note stays at its time
// in the score, in its performance, in the file the export writes and in
// the score that file imports into.
TEST_F(MusicXmlNoteByNoteTest, HandWrittenMeasuresKeepEveryNoteAtItsTime)
{
    const std::string sixteenth = "<type>16th</type>" + Modified(15, 8);
    const std::string triplet = "<type>eighth</type>" + Modified(3, 2);
    struct Case {
        const char* name;
        std::vector<std::string> measures;
        int notes;
    };
    const Case cases[] = {
        // Five sixteenths in the time of two eighths inside a triplet
        // (the second nested-tuplet demonstration): the inner tuplet plays
        // 5 : 4, not 5 : 2.
        { "tuplet counted in two values",
          { Attributes(60, 4, 4) + VoiceNote("C", 20, 1, triplet + Tuplets(Tuplet("start", 1)))
            + VoiceNote("B", 8, 1,
                        sixteenth
                            + Tuplets(Tuplet("start", 2,
                                             "<tuplet-actual><tuplet-number>5</tuplet-number><tuplet-type>16th"
                                             "</tuplet-type></tuplet-actual><tuplet-normal><tuplet-number>2"
                                             "</tuplet-number><tuplet-type>eighth</tuplet-type></tuplet-normal>")))
            + VoiceNote("A", 8, 1, sixteenth) + VoiceNote("B", 8, 1, sixteenth) + VoiceNote("C", 8, 1, sixteenth)
            + VoiceNote("D", 8, 1, sixteenth + Tuplets(Tuplet("stop", 1) + Tuplet("stop", 2)))
            + VoiceNote("E", 60, 1, "<type>quarter</type>") + VoiceNote("F", 120, 1, "<type>half</type>") },
          8 },
        // A trill played out in a hidden second voice (the first Haydn
        // quartet's minuet, measure 3): its first note has no type and a
        // length no value writes, and forwards of 0 and 1 end the voice.
        { "a duration no value writes",
          { Attributes(24, 4, 4) + VoiceNote("B", 48, 1, "<type>half</type>")
                + VoiceNote("B", 24, 1, "<type>quarter</type>") + VoiceNote("A", 24, 1, "<type>quarter</type>")
                + "<backup><duration>96</duration></backup><forward><duration>72</duration><voice>2</voice></forward>"
                + VoiceNote("A", 5, 2, "") + VoiceNote("B", 3, 2, "<type>32nd</type>")
                + VoiceNote("A", 3, 2, "<type>32nd</type>") + VoiceNote("B", 3, 2, "<type>32nd</type>")
                + VoiceNote("A", 3, 2, "<type>32nd</type>") + VoiceNote("B", 3, 2, "<type>32nd</type>")
                + VoiceNote("A", 3, 2, "<type>32nd</type>")
                + "<forward><duration>0</duration><voice>2</voice></forward>"
                  "<forward><duration>1</duration><voice>2</voice></forward>",
            VoiceNote("G", 96, 1, "<type>whole</type>") },
          11 },
        // A chord note repeating the tuplet start and stop of its chord's
        // first note (the Lindenbaum's piano): no second tuplet.
        { "a chord repeating its tuplet",
          { Attributes(6, 2, 4) + VoiceNote("E", 2, 1, triplet + Tuplets(Tuplet("start", 1)))
            + "<note><chord/><pitch><step>G</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice>"
            + triplet + Tuplets(Tuplet("start", 1)) + "</note>" + VoiceNote("F", 2, 1, triplet)
            + VoiceNote("E", 2, 1, triplet + Tuplets(Tuplet("stop", 1)))
            + "<note><chord/><pitch><step>G</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice>"
            + triplet + Tuplets(Tuplet("stop", 1)) + "</note>" + VoiceNote("D", 6, 1, "<type>quarter</type>") },
          6 },
        // A whole rest filling the lower voice of a 3/4 measure (Verdi's
        // aria, measure 26): it plays the measure, and the export writes
        // it as long as the measure, not as four quarters.
        { "a whole rest in a measure of three quarters",
          { Attributes(12, 3, 4) + VoiceNote("C", 12, 1, "<type>quarter</type>")
                + VoiceNote("D", 12, 1, "<type>quarter</type>") + VoiceNote("E", 12, 1, "<type>quarter</type>")
                + "<backup><duration>36</duration></backup><note><rest/><duration>36</duration><voice>2</voice></note>",
            VoiceNote("F", 36, 1, "<type>half</type><dot/>") },
          4 },
        // An eighth tied into the other voice, whose half rest still sounds
        // when the eighth starts (a Schoenberg piece as the export writes
        // it): the eighth stays in its voice and at its time.
        { "a tie into a voice still resting",
          { Attributes(2, 4, 4) + "<note><rest/><duration>2</duration><voice>1</voice><type>quarter</type></note>"
            + "<note><rest/><duration>1</duration><voice>1</voice><type>eighth</type></note>"
            + VoiceNote("G", 1, 1, "<tie type=\"start\"/><type>eighth</type>")
            + VoiceNote("E", 4, 1, "<type>half</type>") + "<backup><duration>8</duration></backup>"
            + "<note><rest/><duration>4</duration><voice>2</voice><type>half</type></note>"
            + VoiceNote("G", 4, 2, "<tie type=\"stop\"/><type>half</type>") },
          3 },
        // A natural in one voice against the key's flat in the other, on
        // one step at one time (the Clara Schumann polonaise, measure 27):
        // the export writes each with its own alteration.
        { "a natural against a flat in another voice",
          { "<attributes><divisions>2</divisions><key><fifths>-4</fifths></key><time><beats>2</beats>"
            "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
            + VoiceNote("D", 2, 1, "<type>quarter</type><accidental>natural</accidental>")
            + VoiceNote("D", 2, 1, "<type>quarter</type>") + "<backup><duration>4</duration></backup>"
            + "<note><pitch><step>D</step><alter>-1</alter><octave>5</octave></pitch><duration>1</duration>"
              "<voice>2</voice><type>eighth</type></note>"
            + VoiceNote("F", 1, 2, "<type>eighth</type>")
            + "<note><pitch><step>D</step><alter>-1</alter><octave>5</octave></pitch><duration>1</duration>"
              "<voice>2</voice><type>eighth</type></note>"
            + VoiceNote("F", 1, 2, "<type>eighth</type>") },
          6 },
        // Measures of more divisions than positions (the Weber concertino
        // as the export writes it, 34320 a quarter): two grace notes before
        // a quarter, and a triplet from a measure's start.
        { "measures of 102960 divisions",
          { Attributes(34320, 3, 4) + VoiceNote("F", 68640, 1, "<type>half</type>")
                + "<note><grace/><pitch><step>E</step><octave>5</octave></pitch><voice>1</voice><type>16th</type>"
                  "</note><note><grace/><pitch><step>F</step><octave>5</octave></pitch><voice>1</voice>"
                  "<type>16th</type></note>"
                + VoiceNote("G", 34320, 1, "<type>quarter</type>"),
            VoiceNote("C", 11440, 1, triplet + Tuplets(Tuplet("start", 1))) + VoiceNote("D", 11440, 1, triplet)
                + VoiceNote("E", 11440, 1, triplet + Tuplets(Tuplet("stop", 1)))
                + VoiceNote("A", 68640, 1, "<type>half</type>") },
          8 },
        // A triplet in the upper voice while the lower one holds quarters:
        // the lower voice's quarter under the triplet's first note keeps
        // its length.
        { "a triplet in one of two voices",
          { Attributes(6, 2, 4) + VoiceNote("C", 2, 1, triplet + Tuplets(Tuplet("start", 1)))
            + VoiceNote("D", 2, 1, triplet) + VoiceNote("E", 2, 1, triplet + Tuplets(Tuplet("stop", 1)))
            + VoiceNote("F", 6, 1, "<type>quarter</type>") + "<backup><duration>12</duration></backup>"
            + VoiceNote("A", 6, 2, "<type>quarter</type>") + VoiceNote("B", 6, 2, "<type>quarter</type>") },
          6 },
        // A pickup of three sixteenths on a piano's two staves, each staff
        // opening with a forward of one sixteenth in its voice (the second
        // Dichterliebe song): the pickup lasts three sixteenths, and the
        // measure after it starts there, not 1.25 quarters later at the
        // end of a full 2/4 measure.
        { "a pickup opening with forwards on two staves",
          { "<attributes><divisions>8</divisions><time><beats>2</beats><beat-type>4</beat-type></time>"
            "<staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef><clef number=\"2\">"
            "<sign>F</sign><line>4</line></clef></attributes>"
            "<forward><duration>2</duration><voice>1</voice><staff>1</staff></forward>"
                + VoiceNote("A", 4, 1, "<type>eighth</type><staff>1</staff>")
                + "<note><chord/><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration>"
                  "<voice>1</voice><type>eighth</type><staff>1</staff></note>"
                  "<backup><duration>6</duration></backup>"
                  "<forward><duration>2</duration><voice>3</voice><staff>2</staff></forward>"
                + VoiceNote("A", 4, 3, "<type>eighth</type><staff>2</staff>"),
            VoiceNote("A", 4, 1, "<type>eighth</type><staff>1</staff>")
                + VoiceNote("G", 12, 1, "<type>quarter</type><dot/><staff>1</staff>")
                + "<backup><duration>16</duration></backup>"
                + VoiceNote("F", 16, 3, "<type>half</type><staff>2</staff>") },
          6 },
    };
    // The same on a piano's two staves: divisions 2 in 2/4, the upper
    // staff's voice 1 over the lower staff's voice 5.
    const std::string piano = "<attributes><divisions>2</divisions><time><beats>2</beats><beat-type>4</beat-type>"
                              "</time><staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                              "<clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>";
    const std::string backup = "<backup><duration>4</duration></backup>";
    const std::string halves = VoiceNote("A", 4, 1, "<type>half</type><staff>1</staff>") + backup
                               + VoiceNote("B", 4, 5, "<type>half</type><staff>2</staff>");
    const Case pianoCases[] = {
        // Voice 1 reaching into the lower staff for its second eighth: the
        // voice keeps its times, the lower staff its own quarters, and the
        // measure its two quarters.
        { "a voice moving to the other staff",
          { piano + VoiceNote("C", 1, 1, "<type>eighth</type><staff>1</staff>")
                + VoiceNote("D", 1, 1, "<type>eighth</type><staff>2</staff>")
                + VoiceNote("E", 2, 1, "<type>quarter</type><staff>1</staff>") + backup
                + VoiceNote("F", 2, 5, "<type>quarter</type><staff>2</staff>")
                + VoiceNote("G", 2, 5, "<type>quarter</type><staff>2</staff>"),
            halves },
          7 },
        // A chord of voice 1 whose first note stands on the lower staff and
        // whose second on the upper one: the upper staff's voice goes on
        // after it, not a beat early.
        { "a chord across the staves",
          { piano + VoiceNote("C", 1, 1, "<type>eighth</type><staff>1</staff>")
                + VoiceNote("D", 1, 1, "<type>eighth</type><staff>2</staff>")
                + "<note><chord/><pitch><step>E</step><octave>5</octave></pitch><duration>1</duration>"
                  "<voice>1</voice><type>eighth</type><staff>1</staff></note>"
                + VoiceNote("C", 2, 1, "<type>quarter</type><staff>1</staff>") + backup
                + VoiceNote("F", 4, 5, "<type>half</type><staff>2</staff>"),
            halves },
          7 },
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(pianoCases), std::end(pianoCases));
    for (const Case& each : all) {
        SCOPED_TRACE(each.name);
        const TNoteMatch match = ImportAndMatch(each.measures);
        EXPECT_EQ(match.expected, each.notes);
        EXPECT_EQ(match.matched, each.notes) << MissingText(match);
        EXPECT_EQ(match.found, each.notes);

        // The performance plays every note but the grace notes at its
        // notated time and length.
        const TReferenceScore original = ReadReferenceScore(Write(OnePartScore(each.measures)).ToQString());
        {
            FakeMidiDocument midiDocument;
            CMidi model(&midiDocument);
            Score().LinkMidi(model, true);
            const TNoteMatch played =
                MatchNotes(OfKind(original.notes, false), OfKind(MidiNotes(model, true), false), true, 1.0 / 64);
            EXPECT_EQ(played.matched, played.expected) << "in the performance" << MissingText(played);
            EXPECT_EQ(played.found, played.expected) << "in the performance";
        }
        const std::string lengths = MeasureLengthFaults(Score(), original);
        EXPECT_TRUE(lengths.empty()) << lengths;

        const QString exported = m_folder.filePath(QStringLiteral("exported.xml"));
        PrepareMusicXmlExport(Score());
        FakeProgress progress(-1);
        CMusicXmlExporter exporter{ CString(exported), &Score() };
        ASSERT_TRUE(exporter.Export(progress, 0));
        const TNoteMatch inFile = MatchNotes(original.notes, ReadReferenceScore(exported).notes);
        EXPECT_EQ(inFile.matched, each.notes) << "in the written file" << MissingText(inFile);
        EXPECT_EQ(inFile.found, each.notes) << "in the written file";
        const TNoteMatch again = ImportAndMatch(exported);
        EXPECT_EQ(again.matched, each.notes) << "imported again" << MissingText(again);
    }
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

TEST_P(MusicXmlNoteByNoteFileTest, TheExportedFileReadsTheSame)
{
    const QString source = Source();
    const TReferenceScore original = ReadReferenceScore(source);
    Reset();
    ASSERT_TRUE(ImportMusicXml(Score(), Document(), CString(source), &m_error)) << m_error.ToStdString();
    const std::pair<int, int> tuplets = ScoreTuplets(Score());
    const QString exported = m_folder.filePath(QStringLiteral("exported.xml"));
    PrepareMusicXmlExport(Score());
    FakeProgress progress(-1);
    CMusicXmlExporter exporter{ CString(exported), &Score() };
    ASSERT_TRUE(exporter.Export(progress, 0));

    // The written file, read independently, holds the same notes and
    // repeat barlines, and a tuplet element for every tuplet of the
    // score, nested where the score nests them.
    const TReferenceScore written = ReadReferenceScore(exported);
    ASSERT_TRUE(written.ok);
    const TNoteMatch inFile = MatchNotes(original.notes, written.notes);
    EXPECT_EQ(inFile.matched, inFile.expected) << "in the written file" << MissingText(inFile);
    EXPECT_EQ(inFile.found, inFile.expected) << "notes the written file adds";
    EXPECT_EQ(written.repeats, original.repeats);
    EXPECT_EQ(written.tupletStarts, tuplets.first);
    EXPECT_EQ(written.nestedTupletStarts, tuplets.second);
    ASSERT_EQ(written.measureLengths.size(), original.measureLengths.size());
    for (std::size_t m = 0; m < original.measureLengths.size(); ++m)
        EXPECT_NEAR(written.measureLengths[m], original.measureLengths[m], 1.0 / 256) << "measure " << m + 1;

    // Imported again, it gives the same notes, tuplets and measures.
    const TNoteMatch again = ImportAndMatch(exported);
    EXPECT_EQ(again.matched, again.expected) << "imported again" << MissingText(again);
    EXPECT_EQ(again.found, original.notes.size());
    EXPECT_EQ(ScoreTuplets(Score()), tuplets);
    const std::string lengths = MeasureLengthFaults(Score(), original);
    EXPECT_TRUE(lengths.empty()) << "imported again" << lengths;
}

// Grace notes the timing leaves without a time of their own sound next to
// their notes, not at the measure's start: the second of two grace notes
// before a note in the measure (the Beethoven quartet finale, measure 30)
// follows the first, and grace notes after a measure's last note (a
// trill's close in the Weber concertino) end with that measure's notes.
TEST_F(MusicXmlNoteByNoteTest, GraceNotesWithoutATimeOfTheirOwnSoundNextToTheirNotes)
{
    const std::string grace = "<grace/><pitch><step>%</step><octave>5</octave></pitch><voice>1</voice>"
                              "<type>16th</type>";
    const auto graceNote = [&grace](char step) {
        std::string text = "<note>" + grace + "</note>";
        text[text.find('%')] = step;
        return text;
    };
    ImportAndMatch({ Attributes(2, 2, 4) + Note("D", 1, "eighth") + Note("E", 1, "eighth") + graceNote('D')
                         + graceNote('E') + Note("F", 2, "quarter"),
                     Note("E", 4, "half") + graceNote('D') + graceNote('E') });
    FakeMidiDocument midiDocument;
    CMidi model(&midiDocument);
    Score().LinkMidi(model, true);
    std::vector<std::pair<int, double>> graces;
    for (const TReferenceNote& note : OfKind(MidiNotes(model, false), true))
        graces.push_back({ note.pitch, note.onset });
    std::sort(graces.begin(), graces.end(),
              [](const std::pair<int, double>& a, const std::pair<int, double>& b) { return a.second < b.second; });
    // A grace note without a slash sounds on the beat for its value (the
    // first one delays its note by a sixteenth, the second sounds when the
    // note does); the two after the half note end with it.
    const std::vector<std::pair<int, double>> expected = { { 74, 1.0 }, { 76, 1.25 }, { 74, 3.5 }, { 76, 3.75 } };
    ASSERT_EQ(graces.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(graces[i].first, expected[i].first) << "grace note " << i + 1;
        EXPECT_NEAR(graces[i].second, expected[i].second, 1.0 / 64) << "grace note " << i + 1;
    }
}

// An appoggiatura as long as its note, without a slash and followed by
// another note (eighths before eighths in the first Haydn quartet's
// minuet): it sounds first, the note after it for the half left, the note
// after that at its time, and the performance is written.
TEST_F(MusicXmlNoteByNoteTest, AnAppoggiaturaAsLongAsItsNoteSoundsBeforeIt)
{
    const auto pitch = [](const char* step, int octave) {
        return std::string("<pitch><step>") + step + "</step><octave>" + std::to_string(octave) + "</octave></pitch>";
    };
    ImportAndMatch({ Attributes(8, 4, 4) + "<note><grace/>" + pitch("B", 4) + "<voice>1</voice><type>16th</type></note>"
                     + "<note>" + pitch("G", 4) + "<duration>2</duration><voice>1</voice><type>16th</type></note>"
                     + "<note>" + pitch("C", 5) + "<duration>2</duration><voice>1</voice><type>16th</type></note>"
                     + "<note><rest/><duration>28</duration><voice>1</voice></note>" });
    const std::unique_ptr<TPerformance> performance =
        Perform(Score(), m_folder.filePath(QStringLiteral("performance.mid")));
    ASSERT_TRUE(performance->heard.written) << performance->heard.error;
    std::map<int, std::pair<double, double>> played;
    for (const TReferenceNote& note : MidiNotes(performance->model, false))
        played[note.pitch] = { note.onset, note.length };
    ASSERT_EQ(played.size(), 3U);
    EXPECT_NEAR(played[71].first, 0.0, 1.0 / 64) << "the appoggiatura on the beat";
    EXPECT_NEAR(played[71].second, 0.125, 1.0 / 64);
    EXPECT_NEAR(played[67].first, 0.125, 1.0 / 64) << "its note after it";
    EXPECT_NEAR(played[67].second, 0.125, 1.0 / 64);
    EXPECT_NEAR(played[72].first, 0.25, 1.0 / 64) << "the next note at its time";
    EXPECT_EQ(performance->heard.times.size(), 3U) << "each note struck";
}

TEST_P(MusicXmlNoteByNoteFileTest, TheMidiModelPlaysEveryNoteAtItsTime)
{
    const QString source = Source();
    const TReferenceScore reference = ReadReferenceScore(source);
    Reset();
    ASSERT_TRUE(ImportMusicXml(Score(), Document(), CString(source), &m_error)) << m_error.ToStdString();
    FakeMidiDocument midiDocument;
    CMidi model(&midiDocument);
    Score().LinkMidi(model, true);
    // Grace notes take their time from the notes they lead, so they are
    // compared apart; every other note has a MIDI note at its notated
    // time and of its notated length, also where two voices sound one
    // key at once (each voice's note is a note of its own).
    std::set<std::pair<int, double>> graceTimes;
    std::map<std::pair<int, double>, int> graceRuns;
    std::vector<TReferenceNote> main;
    for (const TReferenceNote& note : reference.notes) {
        if (note.grace) {
            graceTimes.insert({ note.row, note.onset });
            ++graceRuns[{ note.row, note.onset }];
        } else {
            main.push_back(note);
        }
    }
    const std::vector<TReferenceNote> notatedMidi = OfKind(MidiNotes(model, true), false);
    const TNoteMatch notated = MatchNotes(main, notatedMidi, true, 1.0 / 64);
    EXPECT_EQ(notated.matched, notated.expected) << "as notated" << MissingText(notated);
    EXPECT_EQ(notated.found, notated.expected) << "notes the performance adds";
    // Each grace note sounds next to the note it leads (or, after a
    // measure's last note, before the barline): no further from the
    // reading's time than its run of grace notes lasts, at most 6/15 of
    // a quarter each.
    const std::vector<TReferenceNote> graces = OfKind(MidiNotes(model, false), true);
    std::vector<bool> paired(graces.size(), false);
    int gracesHeard = 0;
    std::string astray;
    for (const TReferenceNote& note : reference.notes) {
        if (!note.grace)
            continue;
        const double reach = graceRuns[{ note.row, note.onset }] * 0.4 + 1.0 / 64;
        bool heard = false;
        for (std::size_t i = 0; i < graces.size() && !heard; ++i) {
            heard = !paired[i] && graces[i].row == note.row && graces[i].pitch == note.pitch
                    && std::fabs(graces[i].onset - note.onset) <= reach;
            paired[i] = paired[i] || heard;
        }
        gracesHeard += heard ? 1 : 0;
        if (!heard && astray.size() < 600)
            astray += "\n  grace not heard near its time: " + Describe(note).toStdString();
    }
    EXPECT_EQ(gracesHeard, static_cast<int>(reference.notes.size() - main.size())) << astray;
    EXPECT_EQ(graces.size(), reference.notes.size() - main.size()) << "grace notes the performance adds";
    // As played, an appoggiatura delays the note it leads by its own
    // length, and played lengths follow the articulations (a staccato
    // sounds shorter, a slurred note joins the next): only the onsets
    // of the notes no grace note leads are compared. The ticks of the
    // model's division hold ninths of a quarter only to a tick.
    std::vector<TReferenceNote> played;
    for (const TReferenceNote& note : main) {
        if (graceTimes.count({ note.row, note.onset }) == 0)
            played.push_back(note);
    }
    const TNoteMatch match = MatchNotes(played, OfKind(MidiNotes(model, false), false), false, 1.0 / 64);
    std::printf("%-40s %5d of %5d notes sound at their time, %5d of %5d as notated\n",
                QFileInfo(source).fileName().toUtf8().constData(), match.matched, match.expected, notated.matched,
                notated.expected);
    EXPECT_EQ(match.matched, match.expected) << MissingText(match);
}

// The performance is written, and holds each note of the MIDI model once
// for every pass the play order gives its column, at that pass's time.
TEST_P(MusicXmlNoteByNoteFileTest, ThePerformanceIsWrittenWithEveryNoteOncePerPass)
{
    const QString source = Source();
    Reset();
    ASSERT_TRUE(ImportMusicXml(Score(), Document(), CString(source), &m_error)) << m_error.ToStdString();
    const std::unique_ptr<TPerformance> performance =
        Perform(Score(), m_folder.filePath(QStringLiteral("performance.mid")));
    ASSERT_TRUE(performance->heard.written) << performance->heard.error;
    CPlayOrder order;
    Score().GetPart(0)->BuildPlayOrder(order);
    const TPerformanceMatch match = MatchPerformance(performance->model, order, performance->heard);
    std::printf("%-40s %5d of %5d note-ons heard in %d columns played\n",
                QFileInfo(source).fileName().toUtf8().constData(), match.matched, match.expected, order.GetCount());
    EXPECT_EQ(match.matched, match.expected) << match.faults;
    EXPECT_EQ(match.heard, match.expected) << "note-ons the file adds";
}

INSTANTIATE_TEST_SUITE_P(Corpus, MusicXmlNoteByNoteFileTest, ::testing::ValuesIn(CorpusFilePaths()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = QFileInfo(QString::fromStdString(info.param)).completeBaseName().toStdString();
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

} // namespace
} // namespace ov::test
