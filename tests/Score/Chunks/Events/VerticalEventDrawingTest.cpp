// What the page view asks of a vertical event, as numbers handed to a
// recording drawing context: its box, its handles, the row's lyric-line
// handle, the syllables' widths and the places of syllables, hyphens and
// extender lines; and the MIDI mirror of the first verse.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/VerticalEventTestSupport.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// Every character is 100 layout units wide; the drawing is written down.
class RecordingDrawContext : public CScoreDrawContext {
public:
    RecordingDrawContext() : CScoreDrawContext(nullptr) {}

    int MeasureLyricText(const CString& text) const override { return 100 * text.GetLength(); }
    void DrawLyric(int x, int referencePosition, int verse, int shift, const CString& text) override
    {
        calls.push_back("text " + text.ToStdString() + " at " + std::to_string(x) + " verse " + std::to_string(verse)
                        + Line(referencePosition, shift));
    }
    void DrawLyricExtender(int x1, int x2, int referencePosition, int verse, int shift, const CString& text,
                           bool snap) override
    {
        calls.push_back("line " + text.ToStdString() + " " + std::to_string(x1) + " to " + std::to_string(x2)
                        + " verse " + std::to_string(verse) + Line(referencePosition, shift)
                        + (snap ? " snapped" : ""));
    }

    std::vector<std::string> calls;
    int reference = 0;

private:
    std::string Line(int referencePosition, int shift) const
    {
        return referencePosition == reference && shift == 0 ? "" : " off its line";
    }
};

class VerticalEventDrawingTest : public testing::Test {
protected:
    CVerticalEventChunk* AddColumn(int position, int grace = 0)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(position);
        event->SetGraceKindDirect(grace);
        EXPECT_TRUE(grid.At(0, 0)->AddChunk(*event));
        test::AddTestStem(*event, grid.NewId());
        return event;
    }
    // The column's box in the row (x offset 0).
    CChunkBox& Box(CVerticalEventChunk& event)
    {
        std::vector<int> list;
        event.RegisterBoxes(boxes, 0, 609, list);
        CChunkBox& box = boxes.GetRecord(list.back());
        box.SetRow(&row);
        return box;
    }
    void Sing(CVerticalEventChunk& event, const std::vector<std::pair<const char*, char>>& verses)
    {
        COperationRecorder recorder(nullptr, nullptr, nullptr);
        for (std::size_t verse = 0; verse < verses.size(); ++verse)
            event.SetLyricText(recorder, static_cast<int>(verse), CString(verses[verse].first), verses[verse].second);
    }

    // The pools outlive the chunks that hold their records.
    CChunkBoxPool boxes;
    CChunkHitAreaPool hitAreas;
    CChunkMarkerPool velocities;
    CChunkMarkerPool tempos;
    test::MeasureGrid grid{ 1, 1 };
    CENFStaff row{ grid.grid->GetStaff(0), nullptr, boxes, hitAreas, velocities, tempos };
};

TEST_F(VerticalEventDrawingTest, BoxTable)
{
    struct Case {
        int position;
        int grace;
        int xOffset;
        int spacing;
        CRect rect;
    };
    const Case cases[] = {
        // x = offset + 0x2000 x position / 0x8000; a head 9/8 of the spacing.
        { 0x4000, 0, 100, 609, CRect(4195, 0x1000000 - 1, 4195 + 685, 0x20ffff00 + 1) },
        { 0x4000, 1, 100, 609, CRect(4195, 0x1000000 - 1, 4195 + 342, 0x20ffff00 + 1) },
        { 0x2000, 0, 0, 2, CRect(2047, 0x1000000 - 1, 2050, 0x20ffff00 + 1) },
    };
    for (const Case& c : cases) {
        CVerticalEventChunk* event = AddColumn(c.position, c.grace);
        std::vector<int> list;
        event->RegisterBoxes(boxes, c.xOffset, c.spacing, list);
        ASSERT_EQ(list.size(), 1u);
        const CChunkBox& box = boxes.GetRecord(list[0]);
        EXPECT_EQ(box.GetRect(), c.rect) << c.position << " " << c.grace;
        EXPECT_EQ(box.GetAnchor(), c.xOffset + c.position / 4);
        EXPECT_EQ(box.GetChunk(), event);
        EXPECT_NE(box.GetFlags() & CChunkBox::kVerticalEvent, 0);
        EXPECT_EQ(event->GetBoxList(), list);
    }
}

TEST_F(VerticalEventDrawingTest, TwoPairedHandlesDragTheColumn)
{
    CVerticalEventChunk* event = AddColumn(0x4000);
    CChunkBox& box = Box(*event);
    std::vector<int> list;
    event->RegisterHitAreas(hitAreas, list, &box);
    ASSERT_EQ(list.size(), 2u);
    const CChunkHitArea& above = hitAreas.GetRecord(list[0]);
    const CChunkHitArea& below = hitAreas.GetRecord(list[1]);
    EXPECT_EQ(above.GetX(), 0x1000);
    EXPECT_EQ(below.GetX(), 0x1000);
    EXPECT_EQ(above.GetY(), 0x801200);
    EXPECT_EQ(below.GetY(), 0x7ff600);
    for (const CChunkHitArea* handle : { &above, &below }) {
        EXPECT_EQ(handle->GetSubKind(), 2);
        EXPECT_EQ(handle->GetKind(), CMeasureChunk::kHitAreaPosition);
        EXPECT_EQ(handle->GetChunk(), event);
    }
    EXPECT_EQ(above.GetPartner(), &below);
}

TEST_F(VerticalEventDrawingTest, TheRowsLyricLineHasAHandleOnlyWithLyrics)
{
    row.AddMeasure(grid.At(0, 0));
    grid.At(0, 0)->SetParamDirect(CMeasure::kLowerMark, 0x87FF000);
    CVerticalEventChunk* event = AddColumn(0x4000);
    CChunkBox& box = Box(*event);
    std::vector<int> list;
    CVerticalEventChunk::RegisterRowHitArea(*event, hitAreas, list, box);
    EXPECT_TRUE(list.empty());
    Sing(*event, { { "la", ' ' } });
    CVerticalEventChunk::RegisterRowHitArea(*event, hitAreas, list, box);
    ASSERT_EQ(list.size(), 1u);
    const CChunkHitArea& handle = hitAreas.GetRecord(list[0]);
    EXPECT_EQ(handle.GetX(), 0);
    EXPECT_EQ(handle.GetY(), 0x87FF000);
    EXPECT_EQ(handle.GetSubKind(), 1);
    EXPECT_EQ(handle.GetKind(), CMeasureChunk::kHitAreaLyricLine);
}

TEST_F(VerticalEventDrawingTest, ExtenderAndHyphenMeasureNothing)
{
    CVerticalEventChunk* event = AddColumn(0x4000);
    Sing(*event, { { "Hal", '-' }, { "_", ' ' }, { "-", ' ' }, { "", ' ' }, { "lu", '_' } });
    RecordingDrawContext dc;
    event->MeasureSyllables(dc);
    std::vector<int> widths;
    for (const CLyricSyllable& syllable : event->GetLyrics())
        widths.push_back(syllable.width);
    EXPECT_EQ(widths, (std::vector<int>{ 300, 0, 0, 0, 200 }));
}

TEST_F(VerticalEventDrawingTest, SyllablesHyphensAndExtenderLines)
{
    // Four columns at x 1024, 3072, 5120 and 7168 of a row 8192 wide.
    row.AddMeasure(grid.At(0, 0));
    CVerticalEventChunk* e1 = AddColumn(0x1000);
    CVerticalEventChunk* e2 = AddColumn(0x3000);
    CVerticalEventChunk* e3 = AddColumn(0x5000);
    CVerticalEventChunk* e4 = AddColumn(0x7000);
    Sing(*e1, { { "Hal", '-' }, { "la", '-' } });
    Sing(*e2, { { "le", '_' }, { "-", ' ' } });
    Sing(*e4, { { "_", ' ' }, { "ri", '-' } });
    RecordingDrawContext dc;
    dc.reference = grid.At(0, 0)->GetParam(CMeasure::kLowerMark);
    for (CVerticalEventChunk* event : { e1, e2, e3, e4 })
        event->MeasureSyllables(dc);
    CChunkBox& b1 = Box(*e1);
    CChunkBox& b2 = Box(*e2);
    CChunkBox& b3 = Box(*e3);
    CChunkBox& b4 = Box(*e4);

    e1->DrawLyrics(dc, b1, nullptr, &b2);
    e2->DrawLyrics(dc, b2, &b1, &b3);
    e3->DrawLyrics(dc, b3, &b2, &b4);
    e4->DrawLyrics(dc, b4, &b3, nullptr);
    const std::vector<std::string> expected = {
        "text Hal at 874 verse 0",
        // Halfway from the end of "Hal" (1174) to the start of "le" (2972).
        "text - at 2073 verse 0",
        // The next syllable is a hyphen: none is drawn before it.
        "text la at 924 verse 1",
        "text le at 2972 verse 0",
        "text - at 3072 verse 1",
        // From the end of "le", the last sung syllable, to this column.
        "line _ 3172 to 7168 verse 0 snapped",
        "text ri at 7068 verse 1",
        // No next column: halfway to the middle between x and the row's end.
        "text - at 7474 verse 1",
    };
    EXPECT_EQ(dc.calls, expected);

    // The sung column has no box in this row: the line starts at the end of
    // the previous box's syllable (its x, as it has no such verse), or at
    // half this x without a previous box.
    b2.SetRow(nullptr);
    dc.calls.clear();
    e4->SetEditedVerse(1);
    e4->DrawLyrics(dc, b4, &b3, nullptr);
    e4->DrawLyrics(dc, b4, nullptr, nullptr);
    EXPECT_EQ(dc.calls, (std::vector<std::string>{ "line _ 5120 to 7168 verse 0 snapped",
                                                   "line _ 3584 to 7168 verse 0 snapped" }));
}

TEST_F(VerticalEventDrawingTest, AnExtenderAfterTheLastColumnRunsToTheRowsMiddle)
{
    row.AddMeasure(grid.At(0, 0));
    CVerticalEventChunk* event = AddColumn(0x6000);
    Sing(*event, { { "lu", '_' } });
    RecordingDrawContext dc;
    dc.reference = grid.At(0, 0)->GetParam(CMeasure::kLowerMark);
    event->MeasureSyllables(dc);
    event->DrawLyrics(dc, Box(*event), nullptr, nullptr);
    EXPECT_EQ(dc.calls, (std::vector<std::string>{ "text lu at 6044 verse 0", "line _ 6244 to 7168 verse 0 snapped" }));
}

TEST(VerticalEventChunkTest, TheFirstVerseIsMirroredIntoTheMidiModel)
{
    // A staff and column added with the MIDI model have MIDI measures.
    test::MeasureGrid grid(2, 2, true);
    CMeasure* mirrored = grid.At(1, 1);
    ASSERT_NE(mirrored->GetMidiObject(), nullptr);
    auto* event = new CVerticalEventChunk(grid.NewId());
    ASSERT_TRUE(mirrored->AddChunk(*event));
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    const std::pair<DWORD, DWORD> update{ mirrored->GetId(), event->GetId() };
    event->SetLyricText(recorder, 0, CString("la"), ' ');
    EXPECT_EQ(grid.midi.updatedChunks, (std::vector<std::pair<DWORD, DWORD>>{ update }));
    event->SetLyricText(recorder, 1, CString("lu"), ' ');
    event->SetLyricText(recorder, 3, CString(), ' ');
    EXPECT_EQ(grid.midi.updatedChunks.size(), 1u) << "other verses stay out of the MIDI model";
    event->SetLyricText(recorder, 0, CString(), ' ');
    EXPECT_EQ(grid.midi.updatedChunks.size(), 2u) << "an emptied first verse takes its event out";
    EXPECT_EQ(event->GetMidiLyric(), event->GetMidiObject());
}

} // namespace
} // namespace ov
