// The velocity and tempo overlays of laid-out staff rows: the bars of the
// velocity view with the velocities interpolated along hairpins, the tempo
// curve through tempo words and rubato marks continued from line to line,
// and velocities set along a line drawn over a row.

#include "Score/PageLayout/Pages/ENFStaff.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/PageLayout/Pages/ENFColumnRecord.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Pagging/OverlayTestScore.h"
#include "Score/Spans/Dynamics/RelativeDynamicChunkData.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ov {
namespace {

// Checks the velocity and tempo overlays by recording what rows draw instead of drawing it. A test
// adds events, tempo words or rubato marks, lays out the part and builds the boxes of one row,
// then passes a recording context to the row and compares the collected bars, lines and labels
// with codes worked out here. Velocities and tempo deviations share one vertical band, so both
// kinds of expected value start from its bottom. Content has to be added before the row is
// fetched, since fetching it runs the layout.
constexpr int kOverlaysOwnSelector = 0x8000000;
// Codes of the band: its bottom, top and middle (the staff's middle line).
constexpr int kOverlaysBottom = 0x7FF900;
constexpr int kOverlaysTop = 0x800F00;
constexpr int kOverlaysMiddle = 0x800400;

// Maps a deviation from -150 to 150 onto the band's height, 0x800F00 - 0x7FF900 = 5632. A
// deviation of 0 gives 150 * 5632 / 300 = 2816 above the bottom, the middle line; 45 gives 3660
// after rounding down. Values outside the range are not limited here, so callers pass the limited
// one.
int OverlaysTempoCode(int deviation)
{
    return kOverlaysBottom + (deviation + 150) * 5632 / 300;
}

// A drawing context that writes down the overlay lines it is handed.
class OverlaysDrawContext : public CScoreDrawContext {
public:
    struct SLine {
        int x1;
        int x2;
        int position1;
        int position2;
        COLORREF colour;
    };

    OverlaysDrawContext() : CScoreDrawContext(nullptr) {}

    // Bars are keyed by x, so two bars at the same x would count once. The size of the map is the
    // number of different places.
    void DrawPositionMarker(int x, int position) override { bars[x] = position; }
    void DrawVerticalLine(int x, int position1, int position2, COLORREF colour) override
    {
        verticals.push_back({ x, x, position1, position2, colour });
    }
    // The call carries no colour, so 0 is stored and tests don't compare it. Both positions are
    // equal because the line is level.
    void DrawMarkerLine(int x1, int x2, int position) override
    {
        horizontals.push_back({ x1, x2, position, position, 0 });
    }
    void DrawMeasureNumberText(int x, int position, const CString& text) override
    {
        // Place and text are joined into one string, so that a whole label can be checked in one
        // comparison.
        texts.push_back(std::to_string(x) + "," + std::to_string(position) + "," + text.ToStdString());
    }

    std::map<int, int> bars;
    std::vector<SLine> verticals;
    std::vector<SLine> horizontals;
    std::vector<std::string> texts;
};

// The score, part, grid and recorders come from the second base; the helpers here turn chunks and
// columns into the x values the overlays should use.
class ENFStaffOverlaysTest : public testing::Test, protected test::OverlayTestScore {
protected:
    // Lays the part out; the rows of the line (page, line) build their boxes.
    CENFStaff* LaidOutRow(int page, int line)
    {
        score.Relayout(nullptr);
        CENFSystem* system = part->GetPage(page)->GetSystem(line);
        CENFStaff* row = system->GetRow(0);
        // Boxes depend on the finished layout and are needed by the helpers that look events up by
        // box.
        row->BuildBoxes(system->GetColumnRecords(), false);
        return row;
    }

    // The x of the event's velocity marker (row-relative); -1 without a box.
    int MarkerX(const CENFStaff& row, const CVerticalEventChunk* event)
    {
        const int box = row.FindVerticalEventBox(event);
        // The marker begins 2 to the left of the event's box. It is 4 wide, so it reaches equally
        // far to the other side of that edge.
        return box < 0 ? -1 : score.GetBoxPool().GetRecord(box).GetRect().left - 2;
    }

    // The velocity the bar at the event shows, -1 without a bar.
    int ShownVelocity(const OverlaysDrawContext& dc, const CENFStaff& row, const CVerticalEventChunk* event)
    {
        const auto bar = dc.bars.find(MarkerX(row, event));
        // One velocity step is 44 high, as 5632 / 44 = 128 steps fill the band. A bar 3740 above
        // the bottom thus shows 3740 / 44 = 85.
        return bar == dc.bars.end() ? -1 : (bar->second - kOverlaysBottom) / 44;
    }

    // The row's measure x of the column's measure.
    int MeasureX(const CENFStaff& row, int column)
    {
        int x = 0;
        for (const CMeasure* measure : row.GetMeasures()) {
            if (measure == Measure(column))
                return x;
            // Widths are added up until the column's measure is reached; a measure of another row
            // gives -1.
            x += measure->GetWidth();
        }
        return -1;
    }

    int EndX(const CENFStaff& row)
    {
        int x = 0;
        const std::vector<CENFColumnRecord>& columns = row.GetLine()->GetColumnRecords();
        // Measures and column records are walked by the same index, and each measure's width
        // counts without its column's right inset.
        for (std::size_t index = 0; index < row.GetMeasures().size(); ++index)
            x += row.GetMeasures()[index]->GetWidth() - columns[index].rightInset;
        return x;
    }
};

struct OverlaysHairpinCase {
    const char* name;
    int middleVelocity;
    int shown;
};

TEST_F(ENFStaffOverlaysTest, EventsAtTheDefaultVelocityFollowTheHairpin)
{
    // 85 is the default velocity and gives way to the hairpin; 90 counts as the note's own and is
    // shown unchanged.
    const OverlaysHairpinCase cases[] = {
        { "the default velocity halfway along", 85, 70 },
        { "a velocity of its own", 90, 90 },
    };
    // Equal places in three equal measures of the first line: the middle
    // event lies halfway along the hairpin.
    CVerticalEventChunk* first = AddEvent(1, 0x4000);
    CVerticalEventChunk* middle = AddEvent(2, 0x4000);
    CVerticalEventChunk* last = AddEvent(3, 0x4000);
    CVerticalEventChunk* after = AddEvent(4, 0x4000);
    // The hairpin starts before the first event and ends after the third. The first and last
    // events inside it are still expected to show exactly its begin and end velocities, and the
    // fourth event lies outside.
    auto* hairpin =
        dynamic_cast<CRelativeDynamicChunkData*>(CreateHairpinSpan(direct, *Measure(1), 0x2000, *Measure(3), 0x6000, 1));
    ASSERT_NE(hairpin, nullptr);
    // 85 x 0.471 and 85 x 1.176.
    hairpin->SetBeginEndPermilleDirect(471, 1176);
    ASSERT_EQ(hairpin->GetBeginVelocity(), 40);
    // 85 x 1.176 is 99.96, so the result is rounded, not cut off to 99.
    ASSERT_EQ(hairpin->GetEndVelocity(), 100);
    CENFStaff* row = LaidOutRow(0, 0);
    for (const OverlaysHairpinCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The note is changed after the layout, and no new layout follows: drawing has to read the
        // velocity as it is now.
        dynamic_cast<CNoteChunk*>(dynamic_cast<CStemChunk*>(middle->GetVoiceChunk(0))->GetNote(0))
            ->SetVelocityRaw(entry.middleVelocity);
        // A new context for each case, because bars from the last drawing would otherwise remain
        // in the map.
        OverlaysDrawContext dc;
        row->DrawVelocities(dc);
        EXPECT_EQ(ShownVelocity(dc, *row, first), 40);
        // The middle event is halfway from 40 to 100: 40 + 60 / 2 = 70.
        EXPECT_EQ(ShownVelocity(dc, *row, middle), entry.shown);
        EXPECT_EQ(ShownVelocity(dc, *row, last), 100);
        EXPECT_EQ(ShownVelocity(dc, *row, after), 85) << "outside the hairpin";
        EXPECT_EQ(dc.bars.size(), 4u);
    }
    // No marker was built explicitly; drawing the velocities has done it.
    ASSERT_TRUE(row->AreVelocityMarkersBuilt());
    ASSERT_EQ(row->GetVelocityMarkers().size(), 4u);
    // The row keeps indexes, and the marker itself is taken from the score's pool.
    const CChunkMarker& marker = score.GetVelocityMarkerPool().GetRecord(row->GetVelocityMarkers()[0]);
    EXPECT_EQ(marker.GetChunk(), first) << "in box-list order";
    EXPECT_EQ(marker.GetRow(), row);
    EXPECT_EQ(marker.GetRect().right - marker.GetRect().left, 4);
    EXPECT_EQ(marker.GetAnchor(), marker.GetRect().left);
}

struct OverlaysLineCase {
    const char* name;
    bool rightToLeft;
    int fromCode;
    int toCode;
    std::vector<int> velocities;
};

TEST_F(ENFStaffOverlaysTest, ALineDrawnOverTheRowSetsTheVelocitiesItCrosses)
{
    // Halfway up the band is 2816 / 44 = 64. The top would be 5632 / 44 = 128, which is limited to
    // 127. Ends beyond the band give the same values as ends on its edges, and the fourth event,
    // right of the line, keeps 85.
    const OverlaysLineCase cases[] = {
        { "bottom left to top right", false, kOverlaysBottom, kOverlaysTop, { 0, 64, 127, 85 } },
        { "the same drawn from the right", true, kOverlaysBottom, kOverlaysTop, { 0, 64, 127, 85 } },
        { "along the middle line", false, kOverlaysMiddle, kOverlaysMiddle, { 64, 64, 64, 85 } },
        { "beyond the band", false, kOverlaysBottom - 0x1000, kOverlaysTop + 0x1000, { 0, 64, 127, 85 } },
    };
    std::vector<CVerticalEventChunk*> events = { AddEvent(1, 0x4000), AddEvent(2, 0x4000), AddEvent(3, 0x4000),
                                                 AddEvent(4, 0x4000) };
    CENFStaff* row = LaidOutRow(0, 0);
    const int left = MarkerX(*row, events[0]);
    const int right = MarkerX(*row, events[2]);
    for (const OverlaysLineCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        const int undone = history.GetUndoCount();
        recorder.Begin(44130);
        // The selector is combined with the code by a bit that none of the band codes uses, so the
        // position stays intact.
        const int fromCode = kOverlaysOwnSelector | entry.fromCode;
        const int toCode = kOverlaysOwnSelector | entry.toCode;
        // For a line drawn from the right, x and code change places together, so it is the same
        // line and must give the same velocities.
        const bool changed = entry.rightToLeft ? row->SetVelocitiesAlongLine(recorder, right, toCode, left, fromCode)
                                               : row->SetVelocitiesAlongLine(recorder, left, fromCode, right, toCode);
        EXPECT_TRUE(changed);
        // The return value tells whether a velocity changed. The second call meets the values it
        // would set, and the third has equal x at both ends; neither adds anything to the step.
        EXPECT_FALSE(row->SetVelocitiesAlongLine(recorder, left, fromCode, right, toCode)) << "nothing changes again";
        EXPECT_FALSE(row->SetVelocitiesAlongLine(recorder, left, fromCode, left, toCode)) << "no width";
        recorder.End();
        for (std::size_t index = 0; index < events.size(); ++index)
            EXPECT_EQ(events[index]->GetAverageVelocity(), entry.velocities[index]) << index;
        ASSERT_EQ(history.GetUndoCount(), undone + 1) << "one step";
        EXPECT_EQ(history.GetCurrent()->GetNameId(), 44130u);
        // Undoing restores the default of 85 in the four events, from which the next case starts.
        history.Undo();
        for (const CVerticalEventChunk* event : events)
            EXPECT_EQ(event->GetAverageVelocity(), 85);
    }
}

TEST_F(ENFStaffOverlaysTest, ATempoWordWithoutRubatoKeepsTheCurveAtItsLevel)
{
    CTempoSymbolChunk* word = AddTempoWord(1, 0x2000, 96);
    ASSERT_NE(word, nullptr);
    CENFStaff* row = LaidOutRow(0, 0);
    OverlaysDrawContext dc;
    // With no previous row the curve starts at deviation 0.
    row->DrawTempoCurve(dc, row->GetLine()->GetColumnRecords(), nullptr);
    const int x = MeasureX(*row, 1) + word->GetX();
    const int level = OverlaysTempoCode(0);
    // The word divides the curve into two pieces at its own x. Both have the same level, since a
    // tempo word alone brings no deviation.
    ASSERT_EQ(dc.horizontals.size(), 2u);
    EXPECT_EQ(dc.horizontals[0].x1, 0);
    EXPECT_EQ(dc.horizontals[0].x2, x);
    EXPECT_EQ(dc.horizontals[0].position1, level);
    EXPECT_EQ(dc.horizontals[1].x1, x);
    EXPECT_EQ(dc.horizontals[1].x2, EndX(*row)) << "to the row's end";
    EXPECT_EQ(dc.horizontals[1].position1, level);
    ASSERT_EQ(dc.verticals.size(), 2u);
    EXPECT_EQ(dc.verticals[0].x1, x);
    EXPECT_EQ(dc.verticals[0].colour, 0x0080FFu);
    EXPECT_EQ(dc.verticals[1].position1, kOverlaysBottom);
    // The second upright stands on the band's bottom and reaches the code for 100: 250 * 5632 /
    // 300 = 4693 above it.
    EXPECT_EQ(dc.verticals[1].position2, OverlaysTempoCode(100));
    EXPECT_EQ(dc.verticals[1].colour, 0x008092u);
    EXPECT_EQ(dc.texts, std::vector<std::string>{ std::to_string(x) + "," + std::to_string(kOverlaysTop) + ",BPM=96" });
}

struct OverlaysRubatoCase {
    int deviation;
    int drawnAt;
};

TEST_F(ENFStaffOverlaysTest, RubatoMarksAreDrawnWithinTheBand)
{
    // Deviations are limited to 150 either way when drawn. -149 is within the limit and must stay
    // apart from -150: it lies 18 above the bottom.
    const OverlaysRubatoCase cases[] = {
        { 200, 150 }, { 150, 150 }, { 40, 40 }, { -149, -149 }, { -150, -150 }, { -400, -150 },
    };
    for (const OverlaysRubatoCase& entry : cases) {
        SCOPED_TRACE(entry.deviation);
        CTempoRubatoChunk* mark = AddRubato(2, 0x4000, entry.deviation);
        ASSERT_NE(mark, nullptr);
        CENFStaff* row = LaidOutRow(0, 0);
        OverlaysDrawContext dc;
        row->DrawTempoCurve(dc, row->GetLine()->GetColumnRecords(), nullptr);
        ASSERT_EQ(dc.horizontals.size(), 2u);
        // The first piece ends and the second begins at the mark, so the second shows the mark's
        // level.
        EXPECT_EQ(dc.horizontals[1].x1, MeasureX(*row, 2) + mark->GetX());
        EXPECT_EQ(dc.horizontals[1].position1, OverlaysTempoCode(entry.drawnAt));
        EXPECT_TRUE(dc.texts.empty()) << "a rubato mark has no tempo label";
        // The mark is removed so that the next case again has a single one and its curve just two
        // pieces.
        mark->Delete(direct);
    }
}

TEST_F(ENFStaffOverlaysTest, MarkersAtTheSameXTakeTheNewerFirst)
{
    // The word is added before the rubato mark at the same place, yet has to come after it. The
    // early mark shows that x decides first and age only between equals.
    CTempoSymbolChunk* word = AddTempoWord(1, 0x2000, 96);
    CTempoRubatoChunk* early = AddRubato(1, 0x1000, 30);
    CTempoRubatoChunk* same = AddRubato(1, 0x2000, 60);
    CENFStaff* row = LaidOutRow(0, 0);
    row->BuildTempoMarkers();
    std::vector<const CChunk*> order;
    // The row lists pool indexes in drawing order; they are turned into chunks to compare that
    // order.
    for (const int index : row->GetTempoMarkers())
        order.push_back(score.GetTempoMarkerPool().GetRecord(index).GetChunk());
    EXPECT_EQ(order, (std::vector<const CChunk*>{ early, same, word }));
}

TEST_F(ENFStaffOverlaysTest, TheFirstLineOfAPageContinuesAtThePreviousPagesLastLevel)
{
    score.Relayout(nullptr);
    ASSERT_GE(part->GetPageCount(), 2);
    const CENFPage* first = part->GetPage(0);
    const CSystem* lastColumn = first->GetSystem(first->GetSystemCount() - 1)->GetLastColumn();
    int last = 0;
    // Finds the index of the first page's last column. The search needs no limit, as the column
    // belongs to this grid.
    while (grid->GetSystem(last) != lastColumn)
        ++last;
    // Two marks with different levels stand at the end of the page, so that only taking the last
    // one, 45, gives the expected result.
    AddRubato(last - 1, 0x4000, 100);
    AddRubato(last, 0x2000, 45);
    CENFStaff* row = LaidOutRow(1, 0);
    // The layout has run again with the marks in place, so it is confirmed that the page still
    // breaks after the same column.
    ASSERT_EQ(part->GetPage(1)->GetSystem(0)->GetFirstColumn(), grid->GetSystem(last + 1));
    CENFStaff* previous = part->GetPage(1)->GetSystem(0)->GetPreviousSystem()->GetFirstNormalRow();
    ASSERT_NE(previous, nullptr);
    // The previous row has no markers yet, so drawing the next page can't count on them and still
    // has to arrive at the right level.
    ASSERT_FALSE(previous->AreTempoMarkersBuilt()) << "its page was not drawn";
    OverlaysDrawContext dc;
    row->DrawTempoCurve(dc, row->GetLine()->GetColumnRecords(), previous);
    // The row has no marks of its own: one level piece runs from its start to its end.
    ASSERT_EQ(dc.horizontals.size(), 1u);
    EXPECT_EQ(dc.horizontals[0].x1, 0);
    EXPECT_EQ(dc.horizontals[0].x2, EndX(*row));
    EXPECT_EQ(dc.horizontals[0].position1, OverlaysTempoCode(45));

    // The part's first line starts at the 0 level.
    OverlaysDrawContext top;
    CENFStaff* firstRow = part->GetPage(0)->GetSystem(0)->GetRow(0);
    firstRow->DrawTempoCurve(top, firstRow->GetLine()->GetColumnRecords(), nullptr);
    ASSERT_EQ(top.horizontals.size(), 1u);
    EXPECT_EQ(top.horizontals[0].position1, OverlaysTempoCode(0));
}

TEST_F(ENFStaffOverlaysTest, AnOssiaRowShowsNoOverlay)
{
    AddEvent(1, 0x4000);
    AddTempoWord(1, 0x2000, 96);
    CENFStaff* row = LaidOutRow(0, 0);
    // The staff becomes an ossia only after the layout, when the row already has its boxes.
    // Drawing must therefore ask for the staff's kind at that moment.
    part->GetSystemManager()->GetStaff(0)->SetOssiaKind(CStaff::kOssiaAbove);
    OverlaysDrawContext dc;
    row->DrawVelocities(dc);
    row->DrawTempoCurve(dc, row->GetLine()->GetColumnRecords(), nullptr);
    EXPECT_TRUE(dc.bars.empty());
    EXPECT_TRUE(dc.horizontals.empty());
    // Not even the markers are built: the row is left out before that work begins.
    EXPECT_FALSE(row->AreVelocityMarkersBuilt());
    EXPECT_FALSE(row->AreTempoMarkersBuilt());
    part->GetSystemManager()->GetStaff(0)->SetOssiaKind(CStaff::kNormal);
}

} // namespace
} // namespace ov
