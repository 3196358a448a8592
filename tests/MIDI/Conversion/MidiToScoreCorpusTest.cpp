// Real scores of the project's MusicXML corpus (tests/IO/MusicXML_Import/
// corpus, from the corpus that ships with the music21 toolkit) played into
// a Standard MIDI File, read back and converted into a new score: one staff
// per track that plays, one column per system, every note of the file
// written, and a score that saves and loads back.

#include "MIDI/Conversion/MidiToScoreConverter.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "MIDI/Files/MidiFileWriter.h"
#include "MIDI/MidiFileTestSupport.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/HeadlessScoreDocument.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <vector>

namespace ov {
namespace {

int CountHeads(const CSystemManager& grid)
{
    int heads = 0;
    for (int column = 0; column < grid.GetSystemCount(); ++column) {
        for (int row = 0; row < grid.GetStaffCount(); ++row) {
            std::vector<CVerticalEventChunk*> events;
            grid.GetSystem(column)->GetMeasure(row)->CollectVerticalEvents(events);
            for (const CVerticalEventChunk* event : events) {
                for (int voice = 0; voice < CVerticalEventChunk::kVoiceCount; ++voice) {
                    if (const auto* stem = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(voice)))
                        heads += stem->GetNoteCount();
                }
            }
        }
    }
    return heads;
}

// The notes of the model's tracks, each tie chain once.
int CountNotes(const CMidi& model)
{
    int notes = 0;
    for (const CMidiTrack* track = model.GetFirstTrack(); track != nullptr; track = model.GetNextTrack(track)) {
        for (const CMidiMeasure* measure = track->GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
            for (const CMidiTrackEvent* event : measure->GetEvents()) {
                const auto* note = dynamic_cast<const CMidiNote*>(event);
                notes += note != nullptr && event->GetStatus() == CMidiTrackEvent::kNoteOn && note->GetPrevTie() == nullptr
                    ? 1
                    : 0;
            }
        }
    }
    return notes;
}

TEST(MidiToScoreConverterTest, CorpusScoresComeBackThroughAMidiFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : { "bach_bwv1.6.xml", "joplin_maple_leaf_rag.xml", "demos_two-voices.xml" }) {
        SCOPED_TRACE(name);
        CScore source;
        CHeadlessScoreDocument sourceDocument;
        CString error;
        ASSERT_TRUE(ImportMusicXml(source, sourceDocument, CString(QDir(OV_MUSICXML_CORPUS).filePath(name)), &error))
            << error.ToStdString();
        test::FakeMidiDocument performanceDocument;
        CMidi performance(&performanceDocument);
        source.LinkMidi(performance, true);
        const QString path = dir.filePath(QString::fromUtf8(name) + ".mid");
        CMidiFileWriter writer(performance);
        ASSERT_TRUE(writer.Write(CMidiFileWriter::kModeNotation, CString(path)));

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        test::ReadMidiModel read;
        ASSERT_TRUE(read.Read(std::vector<BYTE>(bytes.begin(), bytes.end()))) << read.error;
        read.model.SplitTracksByChannel(true);
        ASSERT_EQ(read.model.GetPartCount(), 1);
        const CMidiPart* midiPart = read.model.GetPart(0);

        test::FakeScoreDocument document;
        CScore converted;
        document.score = &converted;
        converted.SetDocument(&document);
        {
            // Up to four voices, so that overlapping lines of one staff
            // all find one.
            CMidiToScoreConverter converter(read.model);
            converter.SetVoiceCount(3);
            test::FakeProgress progress(-1);
            ASSERT_TRUE(converter.ConvertModel(converted, &document, progress));
        }
        ASSERT_EQ(converted.GetPartCount(), 1);
        const CSystemManager* grid = converted.GetPart(0)->GetSystemManager();
        EXPECT_EQ(grid->GetStaffCount(), midiPart->GetTrackCount(true));
        EXPECT_EQ(grid->GetSystemCount(), midiPart->GetSystemCount());
        EXPECT_GE(CountHeads(*grid), CountNotes(read.model)) << "every note is written, long ones in tied pieces";
        test::ExpectScoreReloads(converted, name);
    }
}

} // namespace
} // namespace ov
