// The MIDI file writer: the chunks and their order, the bytes of events,
// the end-of-track events, repeats unfolded with their ties, the notation
// mode, failures that leave the old file, the note-ons an observer hears,
// unisons written once when asked, and a tie's note ended where its last
// piece is one the mode leaves out.

#include "MIDI/Files/MidiFileWriter.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Files/MidiFileParser.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MetaEvents/MidiTimeSignature.h"
#include "MIDI/Playback/PlaybackScoreSupport.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Score.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace ov {

namespace {

using test::FileChunk;
using test::FileEvent;
using test::FileParser;
using test::MidiOnlyModel;
using test::ParsedFile;

bool IsEndOfTrack(const FileEvent& event)
{
    return event.bytes == std::vector<BYTE>{ 0xFF, 0x2F, 0x00 };
}

int CountEndsOfTrack(const FileChunk& chunk)
{
    int count = 0;
    for (const FileEvent& event : chunk)
        count += IsEndOfTrack(event) ? 1 : 0;
    return count;
}

bool Holds(const FileChunk& chunk, const std::vector<BYTE>& bytes)
{
    for (const FileEvent& event : chunk) {
        if (event.bytes == bytes)
            return true;
    }
    return false;
}

// The note-ons and note-offs of a chunk: "+60@0 -60@120".
std::string Notes(const FileChunk& chunk)
{
    std::string text;
    for (const FileEvent& event : chunk) {
        const int kind = event.bytes[0] & 0xF0;
        if (kind != 0x90 && kind != 0x80)
            continue;
        if (!text.empty())
            text += ' ';
        text += kind == 0x90 ? '+' : '-';
        text += std::to_string(event.bytes[1]) + '@' + std::to_string(event.tick);
    }
    return text;
}

// A performance group that made notes (a trill's).
class GeneratingGroup : public CMidiNoteGroup {
public:
    GeneratingGroup() : CMidiNoteGroup(kTrill, -1) {}
    LONG GetStartTime() const override { return 0; }
    void Apply(CMidiMeasure& /*measure*/) override {}
    void OnEventDestroyed(CMidiTrackEvent& /*event*/) override {}
};

class MidiFileWriterTest : public ::testing::Test {
protected:
    // Writes the model and parses the file back.
    ParsedFile WriteAndParse(CMidi& model, int mode = CMidiFileWriter::kModePerformance)
    {
        CMidiFileWriter writer(model);
        const QString path = directory.filePath("written.mid");
        if (!writer.Write(mode, CString(path))) {
            ParsedFile failed;
            failed.error = static_cast<const char*>(writer.GetErrorText());
            return failed;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return FileParser(file.readAll()).Parse();
    }

    CMidiNote* AddNote(CMidiMeasure& measure, CMidi& model, LONG time, LONG duration, int pitch = 60)
    {
        auto* note = new CMidiNote(model.NewId(), pitch, 100, time, duration);
        measure.AddEvent(*note);
        return note;
    }

    QTemporaryDir directory;
};

TEST_F(MidiFileWriterTest, FormatOneWritesTheFixedTrackFirstThenEachTrackInOrder)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } }, 2);
    m.model.SetFileFormat(1);
    m.model.SetDivision(96);
    auto* tempo = new CMidiTempo(m.model.NewId(), 500000);
    m.Measure(0, 0)->AddEvent(*tempo);
    AddNote(*m.Measure(0, 1), m.model, 0, 10, 60);
    AddNote(*m.Measure(1, 2), m.model, 5, 10, 64);

    const ParsedFile file = WriteAndParse(m.model);
    ASSERT_EQ(file.error, "");
    EXPECT_EQ(file.format, 1);
    EXPECT_EQ(file.division, 96);
    ASSERT_EQ(file.trackCount, 3);
    ASSERT_EQ(file.chunks.size(), 3u);
    EXPECT_TRUE(Holds(file.chunks[0], { 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 })) << "the tempo in the fixed track";
    EXPECT_EQ(Notes(file.chunks[1]), "+60@0 -60@10");
    const LONG second = m.part->GetSystemAt(1)->GetStartTick();
    EXPECT_EQ(Notes(file.chunks[2]), "+64@" + std::to_string(second + 5) + " -64@" + std::to_string(second + 15));
    for (const FileChunk& chunk : file.chunks) {
        ASSERT_FALSE(chunk.empty());
        EXPECT_EQ(CountEndsOfTrack(chunk), 1) << "one end of track a chunk";
        EXPECT_TRUE(IsEndOfTrack(chunk.back())) << "after the last event";
    }
}

TEST_F(MidiFileWriterTest, EventsAtOneTickCarryTheirOwnStatusBytes)
{
    MidiOnlyModel m({ { 4, 4 } });
    AddNote(*m.Measure(0, 1), m.model, 0, 10, 60);
    AddNote(*m.Measure(0, 1), m.model, 0, 10, 64);
    const ParsedFile file = WriteAndParse(m.model);
    ASSERT_EQ(file.error, "") << "the parser refuses running status";
    ASSERT_EQ(file.chunks.size(), 2u);
    EXPECT_EQ(Notes(file.chunks[1]), "+60@0 +64@0 -64@10 -60@10") << "the measure's order";
}

TEST_F(MidiFileWriterTest, FormatZeroMergesTheTracksWithOneEndOfTrack)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 }, { 4, 4 } }, 2);
    m.model.SetFileFormat(0);
    const LONG L = m.part->GetSystemAt(0)->GetLength();
    AddNote(*m.Measure(0, 1), m.model, 10, 10, 60);
    AddNote(*m.Measure(0, 2), m.model, 0, 30, 64);
    AddNote(*m.Measure(2, 2), m.model, 0, L, 67);
    m.part->GetTrack(1)->SetEndOfTrack(20);

    const ParsedFile file = WriteAndParse(m.model);
    ASSERT_EQ(file.error, "");
    EXPECT_EQ(file.format, 0);
    EXPECT_EQ(file.trackCount, 1);
    ASSERT_EQ(file.chunks.size(), 1u);
    EXPECT_EQ(Notes(file.chunks[0]), "+64@0 +60@10 -60@20 -64@30 +67@" + std::to_string(2 * L) + " -67@"
                                         + std::to_string(3 * L));
    EXPECT_EQ(CountEndsOfTrack(file.chunks[0]), 1);
    EXPECT_TRUE(IsEndOfTrack(file.chunks[0].back()));
    EXPECT_GE(file.chunks[0].back().tick, 3 * L);
}

TEST_F(MidiFileWriterTest, ATimeSignatureTakesItsValuesFromItsSystem)
{
    MidiOnlyModel m({ { 6, 8 } });
    m.part->GetSystemAt(0)->ApplyTimeSignature(6, 8, 120, 8);
    auto* signature = new CMidiTimeSignature(m.model.NewId());
    m.Measure(0, 0)->AddEvent(*signature);
    const ParsedFile file = WriteAndParse(m.model);
    ASSERT_EQ(file.error, "");
    ASSERT_FALSE(file.chunks.empty());
    EXPECT_TRUE(Holds(file.chunks[0], { 0xFF, 0x58, 0x04, 0x06, 0x03, 0x78, 0x08 }));
}

TEST_F(MidiFileWriterTest, NotationModeWritesNotatedTimesAndVelocitiesWithoutGeneratedNotes)
{
    GeneratingGroup group;
    MidiOnlyModel m({ { 4, 4 } });
    CMidiNote* note = AddNote(*m.Measure(0, 1), m.model, 30, 10, 60);
    note->SetTimes(30, 0);
    note->StoreVelocities(90, 70, false);
    CMidiNote* plain = AddNote(*m.Measure(0, 1), m.model, 20, 5, 65);
    CMidiNote* trill = AddNote(*m.Measure(0, 1), m.model, 50, 10, 62);
    trill->SetGeneratingGroup(&group);

    const ParsedFile performance = WriteAndParse(m.model, CMidiFileWriter::kModePerformance);
    ASSERT_EQ(performance.chunks.size(), 2u);
    EXPECT_EQ(Notes(performance.chunks[1]), "+65@20 -65@25 +60@30 -60@40 +62@50 -62@60");
    EXPECT_TRUE(Holds(performance.chunks[1], { 0x90, 60, 90 }));

    const ParsedFile notation = WriteAndParse(m.model, CMidiFileWriter::kModeNotation);
    ASSERT_EQ(notation.chunks.size(), 2u);
    EXPECT_EQ(Notes(notation.chunks[1]), "+60@0 -60@10 +65@20 -65@25") << "no generated note, notated times";
    EXPECT_TRUE(Holds(notation.chunks[1], { 0x90, 60, 70 }));
    EXPECT_EQ(m.Measure(0, 1)->GetEvents().front(), plain) << "the measure is in its standard order again";
}

TEST_F(MidiFileWriterTest, AFailedSaveNamesTheReasonAndLeavesTheOldFile)
{
    MidiOnlyModel m({ { 4, 4 } });
    AddNote(*m.Measure(0, 1), m.model, 0, 10, 60);
    CMidiFileWriter writer(m.model);
    // A folder cannot be replaced by a file.
    EXPECT_FALSE(writer.Write(CMidiFileWriter::kModePerformance, CString(directory.path())));
    EXPECT_FALSE(writer.GetErrorText().IsEmpty());
    EXPECT_FALSE(writer.Write(CMidiFileWriter::kModePerformance, CString(directory.filePath("none/x.mid"))));
    EXPECT_FALSE(writer.GetErrorText().IsEmpty());
    EXPECT_FALSE(QFile::exists(directory.filePath("none/x.mid")));

    // An old file whose name takes a whole folder entry: the temporary file
    // of the save beside it cannot be named, even for root, and the old
    // bytes stay.
    const QString old = directory.filePath(QString(251, 'o') + ".mid");
    const QByteArray oldBytes("the old file's bytes");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(oldBytes), oldBytes.size());
    }
    EXPECT_FALSE(writer.Write(CMidiFileWriter::kModePerformance, CString(old)));
    EXPECT_TRUE(writer.GetErrorText().Find(static_cast<const char*>(CString(old))) >= 0) << writer.GetErrorText();
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), oldBytes);
}

TEST_F(MidiFileWriterTest, ARepeatIsWrittenTwiceWithItsTieEndedAtTheJump)
{
    // |: A B [1. C :| [2. D, played A B C A B D; a note from the middle of
    // C tied into D, and one in A tied on from nothing before it.
    test::PlaybackScore score(4, 1);
    score.Apply({ { 0, CBarlineChunk::kStartRepeat },
                  { 2, CBarlineChunk::kSingle, 0b1 },
                  { 3, CBarlineChunk::kEndRepeat, 0b10, true },
                  { 4, CBarlineChunk::kFinal, 0, true } });
    const LONG L = score.MidiSystem(0)->GetLength();
    AddNote(*score.Measure(0, 0), score.midi, 0, 10, 50);
    CMidiNote* tied = AddNote(*score.Measure(2, 0), score.midi, L / 2, 0, 60);
    ASSERT_TRUE(score.Track(0)->SetNoteDuration(*tied, L));
    ASSERT_NE(tied->GetNextTie(), nullptr) << "the second piece in D";

    const ParsedFile file = WriteAndParse(score.midi);
    ASSERT_EQ(file.error, "");
    ASSERT_EQ(file.chunks.size(), 2u);
    auto at = [](LONG tick) { return std::to_string(tick); };
    EXPECT_EQ(Notes(file.chunks[1]), "+50@0 -50@10 +60@" + at(2 * L + L / 2) + " -60@" + at(3 * L) + " +50@"
                                         + at(3 * L) + " -50@" + at(3 * L + 10) + " +60@" + at(5 * L) + " -60@"
                                         + at(5 * L + L / 2));
    EXPECT_EQ(CountEndsOfTrack(file.chunks[1]), 1);
    EXPECT_TRUE(IsEndOfTrack(file.chunks[1].back()));
}

TEST_F(MidiFileWriterTest, ATieEndingInAPieceOfNoLengthAtTheBarlineStillEndsItsNote)
{
    // A recognised measure fuller than its signature leaves a tie's last
    // piece with no length at the measure's end; the mode leaves such a
    // piece out, but the note the chain started must still end.
    MidiOnlyModel m({ { 4, 4 } });
    const LONG L = m.Measure(0, 1)->GetLength();
    CMidiNote* first = AddNote(*m.Measure(0, 1), m.model, L - 10, 10, 84);
    CMidiNote* last = AddNote(*m.Measure(0, 1), m.model, L, 0, 84);
    ASSERT_TRUE(first->SetNextTie(last));
    ASSERT_FALSE(last->CanEdit(false)) << "the piece the mode leaves out";

    const ParsedFile file = WriteAndParse(m.model);
    ASSERT_EQ(file.error, "");
    ASSERT_EQ(file.chunks.size(), 2u);
    EXPECT_EQ(Notes(file.chunks[1]), "+84@" + std::to_string(L - 10) + " -84@" + std::to_string(L));
}

TEST_F(MidiFileWriterTest, TheNoteObserverHearsEachNoteOnAtTheTimeWritten)
{
    // |: A B :| C, played A B A B C: the note of A twice, the note tied
    // from B into C once where it starts.
    test::PlaybackScore score(3, 1);
    score.Apply({ { 0, CBarlineChunk::kStartRepeat }, { 2, CBarlineChunk::kEndRepeat } });
    const LONG L = score.MidiSystem(0)->GetLength();
    CMidiNote* first = AddNote(*score.Measure(0, 0), score.midi, 0, 10, 50);
    CMidiNote* tied = AddNote(*score.Measure(1, 0), score.midi, L / 2, 0, 60);
    ASSERT_TRUE(score.Track(0)->SetNoteDuration(*tied, L));

    std::vector<std::pair<const CMidiNote*, LONG>> heard;
    CMidiFileWriter writer(score.midi);
    writer.SetNoteObserver([&heard](const CMidiNote& note, LONG time) { heard.emplace_back(&note, time); });
    ASSERT_TRUE(writer.Write(CMidiFileWriter::kModePerformance, CString(directory.filePath("heard.mid"))));
    const std::vector<std::pair<const CMidiNote*, LONG>> expected = {
        { first, 0 }, { tied, L + L / 2 }, { first, 2 * L }, { tied, 3 * L + L / 2 } };
    EXPECT_EQ(heard, expected);
}

TEST_F(MidiFileWriterTest, AUnisonOfTwoVoicesIsWrittenOnceWhenAsked)
{
    // Two voices of one track share a head at tick 0 (an eighth over a
    // quarter) and another at 20 (a quarter over an eighth); a third note
    // of the key starts later, a fourth at 0 sounds another key. Asked for
    // unisons once, each shared key is written once and ends with the
    // longer note; by default every note is written.
    MidiOnlyModel m({ { 4, 4 } });
    m.model.SetFileFormat(1);
    AddNote(*m.Measure(0, 1), m.model, 0, 5, 60);
    AddNote(*m.Measure(0, 1), m.model, 0, 10, 60);
    AddNote(*m.Measure(0, 1), m.model, 0, 10, 64);
    AddNote(*m.Measure(0, 1), m.model, 20, 10, 62);
    AddNote(*m.Measure(0, 1), m.model, 20, 5, 62);
    AddNote(*m.Measure(0, 1), m.model, 40, 5, 60);

    const ParsedFile all = WriteAndParse(m.model);
    ASSERT_EQ(all.error, "");
    ASSERT_EQ(all.chunks.size(), 2u);
    EXPECT_EQ(Notes(all.chunks[1]), "+60@0 +60@0 +64@0 -60@5 -64@10 -60@10 +62@20 +62@20 -62@25 -62@30 +60@40 -60@45");

    CMidiFileWriter writer(m.model);
    writer.SetUnisonsOnce(true);
    const QString path = directory.filePath("unisons.mid");
    ASSERT_TRUE(writer.Write(CMidiFileWriter::kModePerformance, CString(path)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ParsedFile once = FileParser(file.readAll()).Parse();
    ASSERT_EQ(once.chunks.size(), 2u);
    EXPECT_EQ(Notes(once.chunks[1]), "+60@0 +64@0 -64@10 -60@10 +62@20 -62@30 +60@40 -60@45");
    EXPECT_EQ(CountEndsOfTrack(once.chunks[1]), 1);
}

// A score's note too short for the model's division (a 480th of a quarter
// in a second voice, as a MusicXML file of 480 divisions may write an
// ornament's note) has no length in the performance and sounds nothing: it
// is left out, and the file is written with the other notes.
TEST_F(MidiFileWriterTest, AScoreNoteThatSoundsNothingIsLeftOut)
{
    const QString source = directory.filePath("short.xml");
    QFile xml(source);
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    const auto note = [](const char* step, int duration, int voice) {
        return std::string("<note><pitch><step>") + step + "</step><octave>" + (voice == 1 ? "5" : "4")
               + "</octave></pitch><duration>" + std::to_string(duration) + "</duration><voice>"
               + std::to_string(voice) + "</voice></note>";
    };
    xml.write(("<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
               "<part-name>Music</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
               "<attributes><divisions>480</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
               "<clef><sign>G</sign><line>2</line></clef></attributes>"
               + note("C", 480, 1) + note("E", 480, 1) + note("F", 960, 1)
               + "<backup><duration>1920</duration></backup>" + note("D", 1, 2)
               + "<forward><duration>1919</duration></forward></measure></part></score-partwise>")
                  .c_str());
    xml.close();
    CScore score;
    CHeadlessScoreDocument document;
    CString error;
    ASSERT_TRUE(ImportMusicXml(score, document, CString(source), &error)) << error.ToStdString();
    test::FakeMidiDocument midiDocument;
    CMidi model(&midiDocument);
    score.LinkMidi(model, true);
    const ParsedFile file = WriteAndParse(model);
    ASSERT_EQ(file.error, "");
    ASSERT_EQ(file.chunks.size(), 2u);
    const std::string notes = Notes(file.chunks[1]);
    EXPECT_EQ(notes.find("62@"), std::string::npos) << notes;
    for (const char* written : { "+72@0 ", "-72@120", "+76@", "-76@", "+77@", "-77@" })
        EXPECT_NE(notes.find(written), std::string::npos) << written << " in " << notes;
}

} // namespace

} // namespace ov
