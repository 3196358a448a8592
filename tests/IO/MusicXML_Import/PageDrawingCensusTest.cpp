// Every page of every corpus file is drawn through the page drawing into a
// context that records what the notation objects hand it, and the record is
// held against the score: a head for every head; one stem for every chord
// of a half note or shorter, through each of its heads; ledger lines
// through each head beyond the staff, on the head's side of the stem, and
// none past the outermost head; dots and accidentals where the model has
// them; a barline at the end of every measure of a line, drawn once from the
// line's last row and inked through every staff of the line; a brace over
// the staves of each part of several staves and no group joining separate
// parts. Prints per file how many measures a line holds.

#include "IO/MusicXML_Import/MusicXmlTestSupport.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Resources/NotationFont.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ENFColumnRecord.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstdio>
#include <set>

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
    struct SStem {
        int page, row, x, lowest, highest;
    };
    struct SLedger {
        int page, row, x, lowestLeft, highestLeft, lowestRight, highestRight, bottomLine, topLine;
    };
    struct SBarline {
        int page, firstRow, lastRow, layoutX, deviceX;
    };

    void DrawNoteHeadAt(int x, int value, int step, bool right, int headShape) override
    {
        heads.push_back({ GetCurrentPage(), GetCurrentStaff(), GetOriginX() + x, step & 0xFFFF, right, value });
        CScoreDrawContext::DrawNoteHeadAt(x, value, step, right, headShape);
    }
    void DrawSmallNoteHeadAt(int x, int step, bool right) override
    {
        heads.push_back({ GetCurrentPage(), GetCurrentStaff(), GetOriginX() + x, step & 0xFFFF, right, 0 });
        CScoreDrawContext::DrawSmallNoteHeadAt(x, step, right);
    }
    void DrawStem(int x, int value, int lowestStep, int highestStep, int tipOffset, int grace, int tremolo) override
    {
        if (value >= 3 && tipOffset != 0)
            stems.push_back({ GetCurrentPage(), GetCurrentStaff(), GetOriginX() + x, lowestStep & 0xFFFF,
                              highestStep & 0xFFFF });
        CScoreDrawContext::DrawStem(x, value, lowestStep, highestStep, tipOffset, grace, tremolo);
    }
    void DrawLedgerLines(int x, int lowestLeft, int highestLeft, int lowestRight, int highestRight, int headKind,
                         int bottomLine, int topLine) override
    {
        ledgers.push_back({ GetCurrentPage(), GetCurrentStaff(), GetOriginX() + x, lowestLeft & 0xFFFF,
                            highestLeft & 0xFFFF, lowestRight & 0xFFFF, highestRight & 0xFFFF, bottomLine & 0xFFFF,
                            topLine & 0xFFFF });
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
        // runs from there through every row of the line.
        const Page* page = GetPage(GetCurrentPage());
        const int row = GetCurrentStaff();
        const bool lastRow = page != nullptr && row >= 0 && row < static_cast<int>(page->rows.size())
                             && (page->rows[static_cast<std::size_t>(row)].flags & kRowLastInLine) != 0;
        misplacedBarlines += lastRow ? 0 : 1;
        if (!lineStart)
            barlines.push_back({ GetCurrentPage(), FirstRowOfCurrentLine(), row, GetOriginX(), ToDeviceX(0) });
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
    std::vector<SStem> stems;
    std::vector<SLedger> ledgers;
    std::vector<SBarline> barlines;
    std::vector<std::pair<int, int>> groups;
    int dotted = 0;
    int accidentals = 0;
    int misplacedBarlines = 0;
};

// Whether some pixel column within the window left and right of x is
// inked from top to bottom (a barline's stroke stands left of the origin
// for a final or closing repeat barline).
bool InkedDownwards(const QImage& image, int x, int left, int right, int top, int bottom)
{
    for (int column = std::max(0, x - left); column <= std::min(image.width() - 1, x + right); ++column) {
        bool inked = true;
        for (int y = std::max(0, top); y <= std::min(image.height() - 1, bottom) && inked; ++y)
            inked = qGray(image.pixel(column, y)) < 128;
        if (inked)
            return true;
    }
    return false;
}

// The barlines of the page that miss a staff of their line: the rows of
// the line drawn at the barline (ossia rows only in their ranges) each
// carry the stroke from the top line to the bottom line.
int CountBarlinesMissingAStaff(const CensusDrawContext& dc, int pageIndex, const QImage& image)
{
    const CScoreDrawContext::Page* page = dc.GetPage(pageIndex);
    int missing = 0;
    for (const CensusDrawContext::SBarline& barline : dc.barlines) {
        if (barline.page != pageIndex || page == nullptr)
            continue;
        bool whole = true;
        for (int index = barline.firstRow; index <= barline.lastRow && whole; ++index) {
            const CScoreDrawContext::StaffRow& row = page->rows[static_cast<std::size_t>(index)];
            if (row.ossia)
                continue;
            const int bottom = row.topY + ((row.topStep & 0xFFFF) - (row.bottomStep & 0xFFFF)) / 2 * row.spacing;
            whole = InkedDownwards(image, barline.deviceX, row.spacing, row.spacing / 2, row.topY, bottom);
        }
        missing += whole ? 0 : 1;
    }
    return missing;
}

// The measure ends of the page's lines with no barline drawn there: each
// column's barline stands at its right edge less the column's right inset.
int CountMeasureEndsWithoutBarline(CensusDrawContext& dc, const CENFPage& page)
{
    int missing = 0;
    for (int lineIndex = 0; lineIndex < page.GetSystemCount(); ++lineIndex) {
        const CENFSystem* line = page.GetSystem(lineIndex);
        dc.SetStaffRow(line->GetLastRow());
        const CScoreDrawContext::StaffRow* row = dc.GetSelectedRow();
        if (row == nullptr)
            continue;
        const std::vector<CMeasure*>& measures = line->GetLastRow()->GetMeasures();
        const std::vector<CENFColumnRecord>& records = line->GetColumnRecords();
        int x = row->x;
        for (std::size_t column = 0; column < measures.size() && column < records.size(); ++column) {
            if (measures[column] == nullptr)
                continue;
            x += measures[column]->GetWidth();
            const int end = x - records[column].rightInset;
            const bool drawn = std::any_of(dc.barlines.begin(), dc.barlines.end(), [&](const auto& barline) {
                return barline.page == dc.GetCurrentPage() && barline.lastRow == dc.GetCurrentStaff()
                       && barline.layoutX == end;
            });
            missing += drawn ? 0 : 1;
        }
    }
    return missing;
}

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

// Fine enough for a thin barline to ink a pixel column of its own.
constexpr int kCensusDpi = 100;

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
        PrepareScorePrinting(Score(), dc, kCensusDpi);
        int barlinesMissingAStaff = 0;
        int measureEndsWithoutBarline = 0;
        for (CENFPage* page : Score().GetPages()) {
            const int pageIndex = dc.FindPageIndex(page);
            const CRect rect = dc.GetPageRectDevice(pageIndex);
            QImage image(std::max(1, rect.Width()), std::max(1, rect.Height()), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            {
                CDC device(nullptr, new QPainter(&image));
                PrintScorePage(dc, device, *page);
            }
            barlinesMissingAStaff += CountBarlinesMissingAStaff(dc, pageIndex, image);
            measureEndsWithoutBarline += CountMeasureEndsWithoutBarline(dc, *page);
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
        EXPECT_EQ(static_cast<int>(dc.stems.size()), model.stemmed) << "stems drawn against chords with a stem";
        EXPECT_EQ(dc.accidentals, model.accidentals);
        EXPECT_EQ(dc.dotted, model.dotted);
        EXPECT_EQ(dc.misplacedBarlines, 0) << "barlines drawn for a row that does not end its line";
        EXPECT_EQ(measureEndsWithoutBarline, 0) << "measure ends without a barline";
        EXPECT_EQ(barlinesMissingAStaff, 0) << "barlines not inked through every staff of their line";

        int headsOffStem = 0;
        int headsWithoutLedger = 0;
        for (const CensusDrawContext::SHead& head : dc.heads) {
            const bool onStem = std::any_of(dc.stems.begin(), dc.stems.end(), [&](const auto& stem) {
                return stem.page == head.page && stem.row == head.row && stem.x == head.x
                       && stem.lowest <= head.step && head.step <= stem.highest;
            });
            headsOffStem += head.value >= 3 && !onStem ? 1 : 0;
            // A head beyond the staff sits on ledger lines drawn on its
            // side of the stem.
            const CScoreDrawContext::StaffRow& row = dc.GetPage(head.page)->rows[static_cast<std::size_t>(head.row)];
            const int bottomLine = row.bottomStep & 0xFFFF;
            const int topLine = row.topStep & 0xFFFF;
            if (head.step > bottomLine - 2 && head.step < topLine + 2)
                continue;
            const bool covered = std::any_of(dc.ledgers.begin(), dc.ledgers.end(), [&](const auto& ledger) {
                if (ledger.page != head.page || ledger.row != head.row || ledger.x != head.x)
                    return false;
                if (head.step <= bottomLine - 2)
                    return (head.leftOfStem ? ledger.lowestLeft : ledger.lowestRight) <= head.step;
                return (head.leftOfStem ? ledger.highestLeft : ledger.highestRight) >= head.step;
            });
            headsWithoutLedger += covered ? 0 : 1;
        }
        EXPECT_EQ(headsOffStem, 0) << "heads drawn away from their stem";
        EXPECT_EQ(headsWithoutLedger, 0) << "heads beyond the staff without a ledger line through them";

        // No ledger line reaches past the outermost head at its stem.
        int ledgersPastTheirHeads = 0;
        for (const CensusDrawContext::SLedger& ledger : dc.ledgers) {
            int lowest = ledger.bottomLine;
            int highest = ledger.topLine;
            for (const CensusDrawContext::SHead& head : dc.heads) {
                if (head.page == ledger.page && head.row == ledger.row && head.x == ledger.x) {
                    lowest = std::min(lowest, head.step);
                    highest = std::max(highest, head.step);
                }
            }
            const int drawnLowest = std::min(ledger.lowestLeft, ledger.lowestRight);
            const int drawnHighest = std::max(ledger.highestLeft, ledger.highestRight);
            ledgersPastTheirHeads += drawnLowest <= ledger.bottomLine - 2 && drawnLowest < lowest ? 1 : 0;
            ledgersPastTheirHeads += drawnHighest >= ledger.topLine + 2 && drawnHighest > highest ? 1 : 0;
        }
        EXPECT_EQ(ledgersPastTheirHeads, 0) << "ledger lines past the outermost head of their stem";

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
