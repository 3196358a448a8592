// Every corpus file imports and holds what an independent count of the
// file (corpus/count_corpus.py, table corpus/corpus_table.txt) says:
// staves, measure columns, note heads and the sum of the heads' written
// MIDI keys (heads under a percussion clef left out).

#include "IO/MusicXML_Import/MusicXmlTestSupport.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/NoteChunk.h"

#include <QtCore/QDir>
#include <QtCore/QTextStream>

namespace ov::test {
namespace {

struct CorpusRow {
    QString file;
    int parts = 0;
    int staves = 0;
    int measures = 0;
    int notes = 0;
    qint64 keys = 0;
};

std::vector<CorpusRow> ReadCorpusTable()
{
    std::vector<CorpusRow> rows;
    QFile table(QStringLiteral(OV_MUSICXML_CORPUS "/corpus_table.txt"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream stream(&table);
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        CorpusRow row;
        QTextStream fields(const_cast<QString*>(&line), QIODevice::ReadOnly);
        fields >> row.file >> row.parts >> row.staves >> row.measures >> row.notes >> row.keys;
        rows.push_back(row);
    }
    return rows;
}

class MusicXmlCorpusTest : public MusicXmlImportFixture {};

TEST_F(MusicXmlCorpusTest, EveryFileImportsWhatItHolds)
{
    const std::vector<CorpusRow> rows = ReadCorpusTable();
    ASSERT_EQ(rows.size(), 20U);
    for (const CorpusRow& row : rows) {
        SCOPED_TRACE(row.file.toStdString());
        CScore score;
        CHeadlessScoreDocument document;
        CString error;
        ASSERT_TRUE(ImportMusicXml(score, document, CString(QDir(OV_MUSICXML_CORPUS).filePath(row.file)), &error))
            << error.ToStdString();
        ASSERT_EQ(score.GetPartCount(), 1);
        const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
        EXPECT_EQ(grid->GetStaffCount(), row.staves);
        EXPECT_EQ(grid->GetSystemCount(), row.measures);
        int heads = 0;
        qint64 keys = 0;
        for (int row = 0; row < grid->GetStaffCount(); ++row) {
            const CStaff* staff = grid->GetStaff(row);
            for (int column = 0; column < grid->GetSystemCount(); ++column) {
                for (const CVerticalEventChunk* event : Events(*staff->GetMeasure(column))) {
                    for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
                        const auto* stem = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(voice));
                        for (int i = 0; stem != nullptr && i < stem->GetNoteCount(); ++i) {
                            ++heads;
                            const CNoteChunk* head = stem->GetNoteHead(i);
                            if (head->GetClefKindInForce() != CClefChunk::kPercussion)
                                keys += head->GetMidiPitch(true);
                        }
                    }
                }
            }
        }
        EXPECT_EQ(heads, row.notes);
        EXPECT_EQ(keys, row.keys);
    }
}

} // namespace
} // namespace ov::test
