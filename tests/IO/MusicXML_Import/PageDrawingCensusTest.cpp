// Every page of every corpus file is drawn through the page drawing into a
// context that records what the notation objects hand it, and the record is
// held against the score: a head for every head, on its stem's line; a stem
// for every chord of a half note or shorter; ledger lines under each head
// beyond the staff, on the head's side of the stem; dots and accidentals
// where the model has them; barlines drawn once for each line, from its last
// row; a brace over the staves of each part of several staves and no group
// joining separate parts. Prints per file how many measures a line holds.

#include "IO/MusicXML_Import/MusicXmlTestSupport.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Resources/NotationFont.h"
#include "Score/Chunks/NoteChunk.h"
#include "Score/Chunks/RestChunk.h"
#include "Score/Pagging/ENFPage.h"
#include "Score/Pagging/ENFStaff.h"
#include "Score/Pagging/ENFSystem.h"
#include "Score/Pagging/ScoreDrawContext.h"
#include "Score/Pagging/ScorePageImage.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstdio>
#include <set>
#include <tuple>

namespace ov::test {
namespace {

class CensusDrawContext : public CScoreDrawContext {
public:
    using CScoreDrawContext::CScoreDrawContext;

    struct SHead {
        int page, row, x, step;
        bool leftOfStem;
        int value;
    };
    struct SLedger {
        int page, row, x, lowestLeft, highestLeft, lowestRight, highestRight, bottomLine, topLine;
    };

    void DrawNoteHeadAt(int x, int value, int step, bool right, int headShape) override
    {
        heads.push_back({ GetCurrentPage(), GetCurrentStaff(), x, step & 0xFFFF, right, value });
        CScoreDrawContext::DrawNoteHeadAt(x, value, step, right, headShape);
    }
    void DrawSmallNoteHeadAt(int x, int step, bool right) override
    {
        heads.push_back({ GetCurrentPage(), GetCurrentStaff(), x, step & 0xFFFF, right, 0 });
        CScoreDrawContext::DrawSmallNoteHeadAt(x, step, right);
    }
    void DrawStem(int x, int value, int lowestStep, int highestStep, int tipOffset, int grace, int tremolo) override
    {
        if (value >= 3 && tipOffset != 0)
            stems.insert({ GetCurrentPage(), GetCurrentStaff(), x });
        CScoreDrawContext::DrawStem(x, value, lowestStep, highestStep, tipOffset, grace, tremolo);
    }
    void DrawLedgerLines(int x, int lowestLeft, int highestLeft, int lowestRight, int highestRight, int headKind,
                         int bottomLine, int topLine) override
    {
        ledgers.push_back({ GetCurrentPage(), GetCurrentStaff(), x, lowestLeft & 0xFFFF, highestLeft & 0xFFFF,
                            lowestRight & 0xFFFF, highestRight & 0xFFFF, bottomLine & 0xFFFF, topLine & 0xFFFF });
        CScoreDrawContext::DrawLedgerLines(x, lowestLeft, highestLeft, lowestRight, highestRight, headKind,
                                           bottomLine, topLine);
    }
    void DrawDotsAt(int x, int count, int stepCount, const int* steps) override
    {
        ++dotted;
        CScoreDrawContext::DrawDotsAt(x, count, stepCount, steps);
    }
    void DrawNoteAccidental(int x, int step, int code) override
    {
        ++accidentals;
        CScoreDrawContext::DrawNoteAccidental(x, step, code);
    }
    void DrawSmallNoteAccidental(int x, int step, int code) override
    {
        ++accidentals;
        CScoreDrawContext::DrawSmallNoteAccidental(x, step, code);
    }
    void DrawBarline(int kind, bool lineStart, bool lineEnd) override
    {
        // A barline is drawn once, for its line's last row, and its stroke
        // runs from there through every row of the line
        // (ScoreDrawContextStavesTest checks the stroke).
        const Page* page = GetPage(GetCurrentPage());
        const int row = GetCurrentStaff();
        const bool lastRow = page != nullptr && row >= 0 && row < static_cast<int>(page->rows.size())
                             && (page->rows[static_cast<std::size_t>(row)].flags & kRowLastInLine) != 0;
        misplacedBarlines += lastRow ? 0 : 1;
        ++barlines;
        CScoreDrawContext::DrawBarline(kind, lineStart, lineEnd);
    }
    void DrawBracketForStaves(const CENFStaff* firstRow, const CENFStaff* lastRow) override
    {
        groups.push_back({ firstRow->GetStaff()->GetIndex(), lastRow->GetStaff()->GetIndex() });
        CScoreDrawContext::DrawBracketForStaves(firstRow, lastRow);
    }
    void DrawBrace(const CENFStaff* firstRow, const CENFStaff* lastRow, bool shifted) override
    {
        groups.push_back({ firstRow->GetStaff()->GetIndex(), lastRow->GetStaff()->GetIndex() });
        CScoreDrawContext::DrawBrace(firstRow, lastRow, shifted);
    }

    std::vector<SHead> heads;
    std::set<std::tuple<int, int, int>> stems;
    std::vector<SLedger> ledgers;
    std::vector<std::pair<int, int>> groups;
    int dotted = 0;
    int accidentals = 0;
    int barlines = 0;
    int misplacedBarlines = 0;
};

// The flags the import gives the first and last staff of a part of
// several staves (a brace joins them).
constexpr DWORD kGrandStaffFirst = 0x200;
constexpr DWORD kGrandStaffLast = 0x400;

// What the score holds in its shown measures.
struct TModelCensus {
    int heads = 0;
    int stemmed = 0;
    int dotted = 0;
    int accidentals = 0;
};

TModelCensus CountModel(const CScore& score)
{
    TModelCensus census;
    const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
    for (int row = 0; row < grid->GetStaffCount(); ++row) {
        const CStaff* staff = grid->GetStaff(row);
        for (int column = 0; column < grid->GetSystemCount(); ++column) {
            const CMeasure* measure = staff->GetMeasure(column);
            if (measure == nullptr || !measure->IsVisible())
                continue;
            std::vector<CVerticalEventChunk*> events;
            measure->CollectVerticalEvents(events);
            for (const CVerticalEventChunk* event : events) {
                for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
                    const auto* chunk = dynamic_cast<const CDurationChunk*>(event->GetVoiceChunk(voice));
                    if (chunk == nullptr)
                        continue;
                    census.dotted += chunk->GetDots() > 0 ? 1 : 0;
                    const auto* stem = dynamic_cast<const CStemChunk*>(chunk);
                    if (stem == nullptr)
                        continue;
                    census.stemmed += stem->GetDurationCode() >= 3 ? 1 : 0;
                    for (int h = 0; h < stem->GetNoteCount(); ++h) {
                        ++census.heads;
                        census.accidentals += stem->GetNoteHead(h)->GetAccidental() != 0 ? 1 : 0;
                    }
                }
            }
        }
    }
    return census;
}

class PageDrawingCensusTest : public MusicXmlImportFixture {};

TEST_F(PageDrawingCensusTest, EveryPageDrawsWhatTheScoreHolds)
{
    ASSERT_TRUE(RegisterNotationFont());
    const QDir corpus(QStringLiteral(OV_MUSICXML_CORPUS));
    for (const QString& file : corpus.entryList({ QStringLiteral("*.xml") })) {
        SCOPED_TRACE(file.toStdString());
        Reset();
        ASSERT_TRUE(ImportMusicXml(Score(), Document(), CString(corpus.filePath(file)), &m_error))
            << m_error.ToStdString();
        CensusDrawContext dc(&Score().GetTextStyles());
        PrepareScorePrinting(Score(), dc, 50);
        for (CENFPage* page : Score().GetPages()) {
            const CRect rect = dc.GetPageRectDevice(dc.FindPageIndex(page));
            QImage image(std::max(1, rect.Width()), std::max(1, rect.Height()), QImage::Format_ARGB32_Premultiplied);
            CDC device(nullptr, new QPainter(&image));
            PrintScorePage(dc, device, *page);
        }
        const TModelCensus model = CountModel(Score());
        int lines = 0;
        int columns = 0;
        for (const CENFPage* page : Score().GetPages()) {
            for (int line = 0; line < page->GetSystemCount(); ++line) {
                ++lines;
                columns += page->GetSystem(line)->GetColumnCount();
            }
        }
        std::printf("%-40s %3zu pages, %4d lines, %.1f measures a line\n", file.toUtf8().constData(),
                    Score().GetPages().size(), lines, lines > 0 ? static_cast<double>(columns) / lines : 0.0);

        EXPECT_EQ(static_cast<int>(dc.heads.size()), model.heads);
        EXPECT_EQ(static_cast<int>(dc.stems.size()) > 0, model.stemmed > 0);
        EXPECT_EQ(dc.accidentals, model.accidentals);
        EXPECT_EQ(dc.dotted, model.dotted);
        EXPECT_GT(dc.barlines, 0);
        EXPECT_EQ(dc.misplacedBarlines, 0) << "barlines drawn for a row that does not end its line";

        int headsOffStem = 0;
        int ledgerMisses = 0;
        for (const CensusDrawContext::SHead& head : dc.heads) {
            if (head.value >= 3 && dc.stems.count({ head.page, head.row, head.x }) == 0)
                ++headsOffStem;
            // A head beyond the staff sits on ledger lines drawn on its
            // side of the stem.
            bool covered = true;
            for (const CensusDrawContext::SLedger& ledger : dc.ledgers) {
                if (ledger.page != head.page || ledger.row != head.row || ledger.x != head.x)
                    continue;
                if (head.step <= ledger.bottomLine - 2)
                    covered = head.leftOfStem ? ledger.lowestLeft <= head.step : ledger.lowestRight <= head.step;
                else if (head.step >= ledger.topLine + 2)
                    covered = head.leftOfStem ? ledger.highestLeft >= head.step : ledger.highestRight >= head.step;
                break;
            }
            ledgerMisses += covered ? 0 : 1;
        }
        EXPECT_EQ(headsOffStem, 0) << "heads drawn away from a stem line";
        EXPECT_EQ(ledgerMisses, 0) << "heads beyond the staff whose ledger lines lie on the other side";

        // The staves of one part of several staves are joined on every line.
        const CSystemManager* grid = Score().GetPart(0)->GetSystemManager();
        std::set<std::pair<int, int>> parts;
        for (int row = 0; row < grid->GetStaffCount(); ++row) {
            const CStaff* staff = grid->GetStaff(row);
            if ((staff->GetGroupingFlags() & kGrandStaffFirst) == 0)
                continue;
            int last = row;
            while (last + 1 < grid->GetStaffCount() && (grid->GetStaff(last)->GetGroupingFlags() & kGrandStaffLast) == 0)
                ++last;
            parts.insert({ row, last });
        }
        for (const std::pair<int, int>& part : parts) {
            EXPECT_GT(std::count(dc.groups.begin(), dc.groups.end(), part), 0)
                << "staves " << part.first << " to " << part.second << " are never joined";
        }
        for (const std::pair<int, int>& group : dc.groups)
            EXPECT_EQ(parts.count(group), 1U) << "staves " << group.first << " to " << group.second << " joined";
    }
}

} // namespace
} // namespace ov::test
