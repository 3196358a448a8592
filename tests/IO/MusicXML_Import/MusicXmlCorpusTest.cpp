// Every corpus file imports and holds what an independent count of the
// file (corpus/count_corpus.py, table corpus/corpus_table.txt) says:
// staves, measure columns, note heads and the sum of the heads' written
// MIDI keys (heads under a percussion clef left out); the pages of files
// of many pages hold every system line that fits before the files' own
// page breaks.

#include "IO/MusicXML_Import/MusicXmlTestSupport.h"
#include "Resources/NotationFont.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/System.h"

#include <QtCore/QDir>
#include <QtCore/QTextStream>
#include <QtGui/QImage>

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

// What an import builds is a score like any other: it saves and loads
// back. The load numbers the objects afresh (the import drew ids for
// objects it did not keep), so the first save holds the same records under
// other ids, and from the load on the saves are equal byte for byte.
bool SaveAndLoad(CScore& score, std::vector<BYTE>& bytes, CScore& loaded)
{
    if (!SaveScoreBytes(score, bytes))
        return false;
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), nullptr);
    return loaded.Load(nullptr, reader);
}

TEST_F(MusicXmlCorpusTest, ImportedScoresSaveAndLoadBack)
{
    for (const char* name : { "demos_multiple-verses.xml", "bach_bwv1.6.xml", "demos_drum_sample.xml",
                              "demos_nested_tuplet_finale_test.xml", "demos_voices_with_chords.xml" }) {
        SCOPED_TRACE(name);
        Reset();
        ASSERT_TRUE(ImportMusicXml(Score(), Document(), CString(QDir(OV_MUSICXML_CORPUS).filePath(name)), &m_error))
            << m_error.ToStdString();
        std::vector<BYTE> imported;
        std::vector<BYTE> loaded;
        std::vector<BYTE> again;
        CScore first;
        CScore second;
        CScore third;
        ASSERT_TRUE(SaveAndLoad(Score(), imported, first));
        ASSERT_TRUE(SaveAndLoad(first, loaded, second));
        ASSERT_TRUE(SaveAndLoad(second, again, third));
        EXPECT_EQ(imported.size(), loaded.size());
        EXPECT_TRUE(loaded == again);
    }
}

TEST_F(MusicXmlCorpusTest, AChoralePageIsDrawnWithInkedStaves)
{
    ASSERT_TRUE(RegisterNotationFont());
    ASSERT_TRUE(ImportMusicXml(Score(), Document(), CString(OV_MUSICXML_CORPUS "/bach_bwv1.6.xml"), &m_error))
        << m_error.ToStdString();
    // Drawn as render-score-page prints a page, at 50 dots per inch.
    const QImage image = RenderScorePageImage(Score(), 0, 50);
    ASSERT_FALSE(image.isNull());
    // Staff lines run across most of the page's width: count the rows
    // that are dark over at least half of it.
    int lines = 0;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 192 ? 1 : 0;
        lines += dark > image.width() / 2 ? 1 : 0;
    }
    // Five staves of five lines on the first system at least.
    EXPECT_GE(lines, 25);
}

// Each page of an imported file holds every system line that fits: the
// room a page leaves is too small for the line that opens the page after
// it, unless that line opens at one of the file's page breaks, which the
// score keeps. The files of many pages, each with page breaks of its own.
TEST_F(MusicXmlCorpusTest, EveryPageHoldsEverySystemThatFits)
{
    for (const char* name : { "bach_bwv1.6.xml", "bach_bwv149.7.xml", "joplin_maple_leaf_rag.xml",
                              "monteverdi_madrigal.3.1.xml", "haydn_opus1no1_movement1.xml" }) {
        SCOPED_TRACE(name);
        Reset();
        ASSERT_TRUE(ImportMusicXml(Score(), Document(), CString(QDir(OV_MUSICXML_CORPUS).filePath(name)), &m_error))
            << m_error.ToStdString();
        const CPart* part = Score().GetPart(0);
        ASSERT_NE(part, nullptr);
        int pagesEndedByABreak = 0;
        for (int index = 0; index + 1 < part->GetPageCount(); ++index) {
            const CENFPage* page = part->GetPage(index);
            CENFSystem* next = part->GetPage(index + 1)->GetSystem(0);
            ASSERT_NE(next, nullptr) << "page " << index + 1;
            EXPECT_GT(page->GetSystemCount(), 0) << "page " << index;
            if (next->GetFirstColumn()->StartsNewPage()) {
                ++pagesEndedByABreak;
                continue;
            }
            const int room =
                page->GetUsableHeight() - page->GetTitleBand() - page->GetComposerBand() - page->GetUsedHeight();
            EXPECT_LT(room, next->GetHeight()) << "page " << index << " of " << part->GetPageCount() << " holds "
                                               << page->GetSystemCount() << " lines";
        }
        EXPECT_GT(pagesEndedByABreak, 0) << "the file's page breaks are kept";
    }
}

} // namespace
} // namespace ov::test
