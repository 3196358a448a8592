/*
 * Exercises a single staff row without a laid-out page: test chunks register boxes and handles
 * with it, the row's lists hold indices, and the records themselves lie in pools that several rows
 * can share. Registering comes first, then FinishBoxes, which brings the boxes into picking order
 * and applies the ossia ranges; picking and RegisterHitAreas follow. Clearing or destroying a row
 * gives its records back, which the tests read from the free counts of the pools and the lists
 * kept by the chunks. Boxes are registered with x relative to the row, while picks take x on the
 * page, 1000 more here.
 */
#include "Score/PageLayout/Pages/ENFStaff.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/PageLayout/Pages/ENFColumnRecord.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Pagging/PageViewTestChunk.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <memory>
#include <vector>

namespace ov {
namespace {

// Vertical position code of a step of the own staff.
constexpr int EnfStaffTestCode(int step)
{
    // Boxes store staff and step shifted up by eight bits, with the low bits zero here. Picks pass
    // the same pair unshifted, as in 0x88004.
    return (CScoreDrawContext::kRowSelf | step) << 8;
}

// A row of one staff, left x 1000, with two measures 4000 and 6000 wide,
// whose boxes test chunks register.
class ENFStaffTest : public testing::Test {
protected:
    // The measures get their widths from their systems. With the left edge at 1000 the first
    // measure covers 1000 to 4999 and the second 5000 to 10999.
    void SetUp() override
    {
        m_first.SetWidth(4000);
        m_second.SetWidth(6000);
        m_measure1.SetSystem(&m_first);
        m_measure2.SetSystem(&m_second);
        m_row.AddMeasure(&m_measure1);
        m_row.AddMeasure(&m_measure2);
        m_row.SetLeftX(1000);
    }

    // Ids start at 1 and follow the order of creation. The chunks are held by pointer, so a
    // returned reference stays good when the vector grows.
    PageViewTestChunk& NewChunk(DWORD kind = MakeKind("test"))
    {
        m_chunks.push_back(std::make_unique<PageViewTestChunk>(static_cast<DWORD>(m_chunks.size() + 1), kind));
        return *m_chunks.back();
    }
    // A chunk with a box in list 1 from x1 to x2 (row-relative) and steps
    // low to high.
    int ChunkBox(PageViewTestChunk& chunk, int x1, int x2, int low = 0x8000, int high = 0x8008)
    {
        // The low step goes into the top of the rectangle and the high step into its bottom. The
        // returned index refers to the pool, so it still names the same box after FinishBoxes has
        // reordered the row's list.
        return chunk.RegisterBox(m_row, m_row.GetChunkBoxes(), CRect(x1, EnfStaffTestCode(low), x2, EnfStaffTestCode(high)));
    }
    CChunkBox& Box(int index) { return m_boxes.GetRecord(index); }

    // Members are destroyed in reverse order, and a row gives its records back to the pools and
    // takes them off the chunks when it goes. The pools and chunks therefore have to stand before
    // the row.
    CChunkBoxPool m_boxes;
    CChunkHitAreaPool m_hitAreas;
    CChunkMarkerPool m_velocities;
    CChunkMarkerPool m_tempos;
    CSystem m_first { 10 };
    CSystem m_second { 11 };
    CMeasure m_measure1 { 20 };
    CMeasure m_measure2 { 21 };
    CStaff m_staff { 1 };
    std::vector<std::unique_ptr<PageViewTestChunk>> m_chunks;
    CENFStaff m_row { &m_staff, nullptr, m_boxes, m_hitAreas, m_velocities, m_tempos };
    COperationRecorder m_recorder { nullptr, nullptr, nullptr };
};

TEST_F(ENFStaffTest, NestedBoxesPickTheSmallerAndEqualAreasTheFirstRegistered)
{
    // Width times steps gives the areas: outer 1000 x 32 = 32000, the two equal ones 200 x 8 =
    // 1600 and inner 100 x 8 = 800. Sorted by area, with ties in order of registration, they give
    // the list expected below.
    const int outer = ChunkBox(NewChunk(), 0, 1000, 0x7FF0, 0x8010);
    const int equalFirst = ChunkBox(NewChunk(), 400, 600);
    const int inner = ChunkBox(NewChunk(), 450, 550);
    const int equalSecond = ChunkBox(NewChunk(), 450, 650);
    m_row.FinishBoxes(false);
    EXPECT_TRUE(m_row.AreBoxesBuilt());
    EXPECT_EQ(m_row.GetChunkBoxes(), (std::vector<int>{ inner, equalFirst, equalSecond, outer }));
    EXPECT_EQ(Box(outer).GetRow(), &m_row);
    // Page x 1500 is 500 in the row and lies in all four boxes, so the smallest wins. At 590 inner
    // has ended and the tie goes to the first of the equal pair; at 640 that one has ended too and
    // the second is picked.
    EXPECT_EQ(m_row.FindBoxAt(1500, 0x88004, 0, 0, 0), &Box(inner));
    EXPECT_EQ(m_row.FindBoxAt(1590, 0x88004, 0, 0, 0), &Box(equalFirst));
    EXPECT_EQ(m_row.FindBoxAt(1640, 0x88004, 0, 0, 0), &Box(equalSecond));
    EXPECT_EQ(m_row.FindBoxAt(1100, 0x8800F, 0, 0, 0), &Box(outer));
    EXPECT_EQ(m_row.FindBoxAt(1100, 0x88011, 0, 0, 0), nullptr) << "above every box";
    EXPECT_EQ(m_row.FindBoxAt(900, 0x88004, 0, 0, 0), nullptr) << "left of the row";
}

TEST_F(ENFStaffTest, ChunkBoxesArePickedBeforeBarlineBoxesAndOnlyWhenTheyAnswerTheTool)
{
    PageViewTestChunk& barline = NewChunk(MakeKind("brln"));
    // This box is the smaller one, 200 x 10 = 2000 against 400 x 8 = 3200 for the note. The note
    // is still picked first, so the order of the lists outranks the area.
    const int barlineBox = barline.RegisterBox(m_row, m_row.GetBarlineBoxes(),
                                               CRect(3900, EnfStaffTestCode(0x7FFF), 4100, EnfStaffTestCode(0x8009)),
                                               CChunkBox::kBarline);
    PageViewTestChunk& note = NewChunk();
    const int noteBox = ChunkBox(note, 3800, 4200);
    m_row.FinishBoxes(false);
    EXPECT_EQ(Box(barlineBox).GetRow(), &m_row);
    EXPECT_EQ(m_row.FindBoxAt(5000, 0x88004, 0, 0, 0), &Box(noteBox));
    // A chunk that does not answer the tool is passed over, and the search goes on to the barline
    // list instead of ending with null.
    note.matches = false;
    EXPECT_EQ(m_row.FindBoxAt(5000, 0x88004, 0, 0, 0), &Box(barlineBox));
    barline.matches = false;
    EXPECT_EQ(m_row.FindBoxAt(5000, 0x88004, 0, 0, 0), nullptr);
}

TEST_F(ENFStaffTest, OssiaRowKeepsOnlyBoxesInsideItsSegments)
{
    m_staff.SetOssiaKind(CStaff::kOssiaAbove);
    PageViewTestChunk& segment = NewChunk(MakeKind("oss~"));
    // The segment is an ordinary box in the chunk list; its extent, 1000 to 2000, becomes the
    // range that the other boxes are measured against.
    ChunkBox(segment, 1000, 2000);
    struct Case {
        int x1, x2;
        bool kept;
    };
    // Touching the range is enough and both ends count: a box is kept if its right end is at least
    // 1000 and its left end at most 2000. So 900 to 1000 stays, while 100 to 999 and 2001 to 2500
    // miss by one unit.
    const Case cases[] = {
        { 1200, 1300, true },  // inside
        { 900, 1000, true },   // right end on the range's start
        { 1900, 2500, true },  // left end inside
        { 500, 2500, true },   // across the range
        { 2001, 2500, false }, // after it
        { 100, 999, false },   // before it
    };
    std::vector<int> boxes;
    for (const Case& c : cases)
        boxes.push_back(ChunkBox(NewChunk(), c.x1, c.x2, 0x8000, 0x8001));
    m_row.FinishBoxes(false);
    ASSERT_EQ(m_row.GetOssiaRanges().size(), 1u);
    EXPECT_EQ(m_row.GetOssiaRanges()[0].from, 1000);
    EXPECT_EQ(m_row.GetOssiaRanges()[0].to, 2000);
    EXPECT_EQ(m_row.GetOssiaRanges()[0].value, segment.GetPickId());
    // The x here is relative to the row, unlike that of FindBoxAt, which is why the pick further
    // down adds the left edge of 1000.
    EXPECT_EQ(m_row.GetOssiaValueAt(1500), segment.GetPickId());
    EXPECT_EQ(m_row.GetOssiaValueAt(2500), 0u);
    // Chunk 0 is the segment, so case i belongs to chunk i + 1. A dropped box must vanish on both
    // sides: its record is freed and its chunk no longer lists it.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(m_boxes.IsTaken(boxes[i]), cases[i].kept) << cases[i].x1;
        EXPECT_EQ(m_chunks[i + 1]->GetBoxList().size(), cases[i].kept ? 1u : 0u) << cases[i].x1;
    }
    // The four kept cases and the segment itself.
    EXPECT_EQ(m_row.GetChunkBoxes().size(), 5u);
    EXPECT_EQ(m_row.FindBoxAt(1000 + 2700, 0x88000, 0, 0, 0), nullptr) << "beyond every segment: nothing to pick";

    // The staff is still an ossia staff after clearing, so a row with no segment drops the box
    // registered next.
    m_row.ClearBoxes(false);
    ChunkBox(NewChunk(), 1200, 1300);
    m_row.FinishBoxes(false);
    EXPECT_TRUE(m_row.GetChunkBoxes().empty()) << "without a segment nothing is kept";
    EXPECT_TRUE(m_row.GetOssiaRanges().empty());
}

TEST_F(ENFStaffTest, ClearingForLyricsKeepsListsOneAndTwo)
{
    PageViewTestChunk& chunk = NewChunk();
    // One chunk gets a box in each of the three lists, so its own box list shows which of them a
    // clearing has released.
    const int chunkBox = ChunkBox(chunk, 0, 10);
    const int barlineBox = chunk.RegisterBox(m_row, m_row.GetBarlineBoxes(), CRect(0, 0, 1, 1), CChunkBox::kBarline);
    const int eventBox = chunk.RegisterBox(m_row, m_row.GetEventBoxes(), CRect(0, 0, 1, 1), CChunkBox::kVerticalEvent);
    m_row.FinishBoxes(false);
    EXPECT_EQ(m_row.FindVerticalEventBox(&chunk), eventBox);
    EXPECT_EQ(m_row.FindVerticalEventBox(nullptr), -1);
    // With true only the vertical event boxes are released and the row still counts as built. The
    // call with false further down releases everything and resets that state.
    m_row.ClearBoxes(true);
    EXPECT_TRUE(m_row.AreBoxesBuilt());
    EXPECT_EQ(m_row.GetChunkBoxes(), std::vector<int>{ chunkBox });
    EXPECT_EQ(m_row.GetBarlineBoxes(), std::vector<int>{ barlineBox });
    EXPECT_TRUE(m_row.GetEventBoxes().empty());
    EXPECT_FALSE(m_boxes.IsTaken(eventBox));
    EXPECT_EQ(chunk.GetBoxList(), (std::vector<int>{ chunkBox, barlineBox }));
    m_row.ClearBoxes(false);
    EXPECT_FALSE(m_row.AreBoxesBuilt());
    EXPECT_TRUE(chunk.GetBoxList().empty());
    // The pool is back to its full count of 1000 free records, so no box is still held.
    EXPECT_EQ(m_boxes.GetFreeCount(), 1000);
}

TEST_F(ENFStaffTest, BuildingForLyricsOnlyReleasesJustTheVerticalEventBoxes)
{
    PageViewTestChunk& chunk = NewChunk();
    const int chunkBox = ChunkBox(chunk, 0, 10);
    chunk.RegisterBox(m_row, m_row.GetEventBoxes(), CRect(0, 0, 1, 1), CChunkBox::kVerticalEvent);
    m_row.FinishBoxes(false);
    const std::vector<CENFColumnRecord> columns(2);
    // With true the existing chunk box survives and is not built anew, though the columns passed
    // in are blank.
    m_row.BuildBoxes(columns, true);
    EXPECT_TRUE(m_row.AreBoxesBuilt());
    EXPECT_EQ(m_row.GetChunkBoxes(), std::vector<int>{ chunkBox });
    EXPECT_TRUE(m_row.GetEventBoxes().empty());

    // A second row on the same pools, without measures. Building it from no columns yields no
    // boxes but still marks it as built, so an empty row is not taken for an unbuilt one.
    CENFStaff empty(&m_staff, nullptr, m_boxes, m_hitAreas, m_velocities, m_tempos);
    empty.BuildBoxes({}, false);
    EXPECT_TRUE(empty.AreBoxesBuilt());
    EXPECT_TRUE(empty.GetChunkBoxes().empty());
}

TEST_F(ENFStaffTest, HandleIsFoundWithinThreeDevicePixels)
{
    PageViewTestChunk& chunk = NewChunk();
    chunk.handles = { { 0, 0 } };
    ChunkBox(chunk, 0, 10);
    m_row.FinishBoxes(false);
    m_row.RegisterHitAreas();
    ASSERT_EQ(m_row.GetHitAreas().size(), 1u);
    EXPECT_TRUE(m_row.AreHitAreasBuilt());
    CChunkHitArea& handle = m_hitAreas.GetRecord(m_row.GetHitAreas()[0]);
    EXPECT_EQ(handle.GetRow(), &m_row);
    // Nothing is drawn in this test, so the device position is set by hand.
    handle.SetDevicePosition(100, 200);
    struct Case {
        CPoint point;
        bool found;
    };
    // Each axis is tested by itself with a limit of 3: (97,197) is found although it is over 4
    // pixels away in a straight line, while 4 on either axis is too far.
    const Case cases[] = {
        { CPoint(103, 200), true }, { CPoint(97, 197), true }, { CPoint(104, 200), false },
        { CPoint(100, 196), false }, { CPoint(103, 204), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_row.FindHitAreaNear(c.point) != nullptr, c.found) << c.point.x << "," << c.point.y;
}

TEST_F(ENFStaffTest, HitAreasAreFoundByKeyAndByKind)
{
    PageViewTestChunk& slur = NewChunk(MakeKind("slu~"));
    // The place of a handle in this list becomes its kind, so kind 2 is the third handle, with x
    // 2.
    slur.handles = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } };
    slur.subKind = 6;
    ChunkBox(slur, 0, 10);
    PageViewTestChunk& event = NewChunk(MakeKind("vert"));
    event.handles = { { 9, 9 } };
    event.RegisterBox(m_row, m_row.GetEventBoxes(), CRect(0, 0, 5, 5), CChunkBox::kVerticalEvent);
    event.RegisterBox(m_row, m_row.GetEventBoxes(), CRect(5, 0, 9, 5), CChunkBox::kVerticalEvent);
    m_row.FinishBoxes(false);
    m_row.RegisterHitAreas();
    // Four handles of the slur and one of the event. The event has two boxes but must not register
    // its handle twice.
    EXPECT_EQ(m_row.GetHitAreas().size(), 5u) << "the vertical events register once";
    CChunkHitArea* third = m_row.FindHitArea(CHitAreaKey{ slur.GetId(), 6, 2 });
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetX(), 2);
    EXPECT_EQ(m_row.FindHitAreaByKind(6, 2), third);
    // The key holds chunk id, sub-kind and kind in that order, so swapping the last two finds
    // nothing.
    EXPECT_EQ(m_row.FindHitArea(CHitAreaKey{ slur.GetId(), 2, 6 }), nullptr);
    EXPECT_EQ(m_row.FindHitAreaByKind(0, 0)->GetChunk(), &event);
    m_row.ClearHitAreas();
    EXPECT_FALSE(m_row.AreHitAreasBuilt());
    EXPECT_TRUE(slur.GetHitAreaList().empty());
    EXPECT_EQ(m_hitAreas.GetFreeCount(), 1000);
}

TEST_F(ENFStaffTest, DraggingOneOfThreeSelectedSlursMovesTheSameHandleOfAll)
{
    std::vector<PageViewTestChunk*> slurs;
    for (int i = 0; i < 4; ++i) {
        PageViewTestChunk& slur = NewChunk(MakeKind("slu~"));
        // Slur i has its second handle at x 100 * i + 50, which is 50, 150, 250 and 350. The flag
        // below marks these as row coordinates.
        slur.handles = { { 100 * i, 0x100 }, { 100 * i + 50, 0x200 } };
        slur.hitAreaFlags = CChunkHitArea::kRowCoordinates;
        ChunkBox(slur, 100 * i, 100 * i + 50);
        if (i < 3)
            slur.Select();
        slurs.push_back(&slur);
    }
    m_row.FinishBoxes(false);
    m_row.RegisterHitAreas();
    CChunkHitArea* dragged = m_row.FindHitArea(CHitAreaKey{ slurs[1]->GetId(), 0, 1 });
    ASSERT_NE(dragged, nullptr);
    // 1000 + 150 is the handle's own place in the page; the drag goes 30 right.
    dragged->Drag(1000 + 150 + 30, 0x240, m_recorder);
    for (int i = 0; i < 4; ++i) {
        if (i == 3) {
            EXPECT_TRUE(slurs[3]->moves.empty()) << "not selected";
            continue;
        }
        // The drag ends at 1180 on the page, which is 180 in the row and 30 to the right of the
        // handle's 150. Each selected slur moves its own handle by that 30, so they end at 80, 180
        // and 280, all at y 0x240.
        ASSERT_EQ(slurs[i]->moves.size(), 1u) << i;
        EXPECT_EQ(slurs[i]->moves[0].kind, 1) << i;
        EXPECT_EQ(slurs[i]->moves[0].x, 100 * i + 50 + 30) << i;
        EXPECT_EQ(slurs[i]->moves[0].y, 0x240) << i;
    }
}

TEST_F(ENFStaffTest, ClearingMarkersReleasesThemAndTheTempoCache)
{
    for (std::vector<int>* list : { &m_row.GetVelocityMarkers(), &m_row.GetTempoMarkers() }) {
        // The pool has to match the list, because an index means something only in the pool it was
        // taken from.
        CChunkMarkerPool& pool = list == &m_row.GetVelocityMarkers() ? m_velocities : m_tempos;
        const int index = pool.Take();
        pool.GetRecord(index).SetRow(&m_row);
        list->push_back(index);
    }
    m_row.SetVelocityMarkersBuilt();
    m_row.SetTempoMarkersBuilt();
    m_row.ClearVelocityMarkers();
    EXPECT_TRUE(m_row.GetVelocityMarkers().empty());
    EXPECT_FALSE(m_row.AreVelocityMarkersBuilt());
    EXPECT_EQ(m_velocities.GetFreeCount(), 1000);
    // Clearing one kind of marker must leave the other alone.
    EXPECT_EQ(m_row.GetTempoMarkers().size(), 1u);
    m_row.ClearTempoMarkers();
    EXPECT_FALSE(m_row.AreTempoMarkersBuilt());
    EXPECT_EQ(m_row.GetTempoCache(), -1);
    EXPECT_EQ(m_tempos.GetFreeCount(), 1000);
}

TEST_F(ENFStaffTest, DeletedRowReleasesEveryRecord)
{
    PageViewTestChunk& chunk = NewChunk();
    chunk.handles = { { 0, 0 } };
    {
        // The row lives only in this inner scope, while the chunk and the pools outlive it. Its
        // destructor therefore has to take its indices off the chunk as well as free the records.
        CENFStaff row(&m_staff, nullptr, m_boxes, m_hitAreas, m_velocities, m_tempos);
        chunk.RegisterBox(row, row.GetChunkBoxes(), CRect(0, 0, 5, 5));
        chunk.RegisterBox(row, row.GetEventBoxes(), CRect(0, 0, 5, 5), CChunkBox::kVerticalEvent);
        row.FinishBoxes(false);
        row.RegisterHitAreas();
        row.GetTempoMarkers().push_back(m_tempos.Take());
    }
    EXPECT_TRUE(chunk.GetBoxList().empty());
    EXPECT_TRUE(chunk.GetHitAreaList().empty());
    EXPECT_EQ(m_boxes.GetFreeCount(), 1000);
    EXPECT_EQ(m_hitAreas.GetFreeCount(), 1000);
    EXPECT_EQ(m_tempos.GetFreeCount(), 1000);
}

TEST_F(ENFStaffTest, MeasuresAreFoundUnderX)
{
    struct Case {
        int x;
        bool clamp;
        CMeasure* measure;
        int offset;
    };
    // A measure includes its left edge and excludes its right one: 4999 is still in the first,
    // 5000 already in the second. With clamp an x outside goes to the nearest measure and the
    // offset is not cut: 999 gives -1, and 11500 gives 11500 - 5000 = 6500.
    const Case cases[] = {
        { 1000, false, &m_measure1, 0 },  { 4999, false, &m_measure1, 3999 }, { 5000, false, &m_measure2, 0 },
        { 999, false, nullptr, 0 },       { 999, true, &m_measure1, -1 },     { 11000, false, nullptr, 0 },
        { 11500, true, &m_measure2, 6500 },
    };
    for (const Case& c : cases) {
        int offset = 0;
        EXPECT_EQ(m_row.FindMeasureAt(c.x, c.clamp, offset), c.measure) << c.x << c.clamp;
        if (c.measure != nullptr) {
            EXPECT_EQ(offset, c.offset) << c.x << c.clamp;
        }
    }
    int offset = 0;
    ASSERT_TRUE(m_row.GetOffsetInMeasure(&m_measure2, 1000, offset));
    // The offset may be negative: the second measure starts at 5000, so x 1000 lies 4000 before
    // it. A null measure is refused with false.
    EXPECT_EQ(offset, -4000);
    EXPECT_FALSE(m_row.GetOffsetInMeasure(nullptr, 1000, offset));
    EXPECT_EQ(m_row.GetLineSpacing(), 609);
}

TEST_F(ENFStaffTest, StoredLinePositionsAtTheEndsOfTheIntRangeKeepTheRowExtentInRange)
{
    struct Case {
        int bottomLine;
        int lineCount;
    };
    // Adding lines to a position at INT_MAX, or counting INT_MAX lines upward, would leave the int
    // range. The test fixes no exact extent, only that the top is not below the bottom and the
    // height is not negative.
    const Case cases[] = { { INT_MIN, 5 }, { INT_MAX, 5 }, { 0, INT_MAX }, { INT_MIN, INT_MIN } };
    for (const Case& c : cases) {
        CMeasure measure { 30 };
        measure.SetParamDirect(CMeasure::kBottomLine, c.bottomLine);
        measure.SetParamDirect(CMeasure::kLineCount, c.lineCount);
        CENFStaff row { &m_staff, nullptr, m_boxes, m_hitAreas, m_velocities, m_tempos };
        row.AddMeasure(&measure);
        row.NormalizeExtent();
        EXPECT_GE(row.GetTopStep(), row.GetBottomStep()) << c.bottomLine << " " << c.lineCount;
        EXPECT_GE(row.GetHeight(), 0) << c.bottomLine << " " << c.lineCount;
    }
}

// The row registered in a drawing context, so that device y converts to
// steps of its staff.
class ENFStaffBandTest : public ENFStaffTest {
protected:
    // The base SetUp runs first, because the row needs its measures and left edge before it is
    // added to the context.
    void SetUp() override
    {
        ENFStaffTest::SetUp();
        m_dc.BeginPage(nullptr, 77724, 100584, 0, 0, 0, 0, 0, 0, false);
        m_dc.AddStaffRow(1, &m_row, 0, 2000, 600, 2000, 1, false, false, true, true, false, {}, 0x8008, 0x8000);
    }
    // The band from row x1 to x2 (page layout units) between two steps.
    CRect Band(int x1, int x2, int stepLow, int stepHigh)
    {
        // StepToY refers to the current row, so that is set first. A higher step has a smaller
        // device y, so the high step supplies the top of the rectangle.
        m_dc.SetStaffRow(&m_row);
        return CRect(x1, m_dc.StepToY(CScoreDrawContext::kRowSelf | stepHigh), x2,
                     m_dc.StepToY(CScoreDrawContext::kRowSelf | stepLow));
    }

    CETextStyleMgr m_styles;
    CScoreDrawContext m_dc { &m_styles };
};

TEST_F(ENFStaffBandTest, RubberBandCollectsTheBoxesItReaches)
{
    PageViewTestChunk& low = NewChunk();
    const int lowBox = ChunkBox(low, 100, 200, 0x7FF8, 0x7FFA);
    PageViewTestChunk& high = NewChunk();
    const int highBox = ChunkBox(high, 100, 200, 0x8006, 0x8008);
    PageViewTestChunk& filtered = NewChunk();
    // This box lies exactly where the high one does, so only its refusal of the tool can keep it
    // out of the result.
    filtered.matches = false;
    ChunkBox(filtered, 100, 200, 0x8006, 0x8008);
    m_row.FinishBoxes(false);
    std::vector<int> collected;
    // The band covers 0 to 300 in the row and starts at step 0x8004, above the low box, which ends
    // at 0x7FFA. The second band starts at 0x7FF0 and reaches both.
    m_row.CollectBoxesInRect(Band(1000, 1300, 0x8004, 0x800A), m_dc, 0, 0, 0, collected);
    EXPECT_EQ(collected, std::vector<int>{ highBox });
    collected.clear();
    m_row.CollectBoxesInRect(Band(1000, 1300, 0x7FF0, 0x800A), m_dc, 0, 0, 0, collected);
    EXPECT_EQ(collected, (std::vector<int>{ lowBox, highBox }));
}

TEST_F(ENFStaffBandTest, RubberBandCollectsTheMeasuresItReaches)
{
    struct Case {
        int x1, x2;
        std::vector<CMeasure*> expected;
    };
    // The boundary between the measures is at 5000, so the band from 4500 to 6000 touches both.
    // The last band lies beyond the row's right end at 11000.
    const Case cases[] = {
        { 1500, 2500, { &m_measure1 } },
        { 4500, 6000, { &m_measure1, &m_measure2 } },
        { 9000, 9500, { &m_measure2 } },
        { 20000, 21000, {} },
    };
    for (const Case& c : cases) {
        std::vector<CMeasure*> measures;
        m_row.CollectMeasuresInRect(Band(c.x1, c.x2, 0x8002, 0x8006), m_dc, measures);
        EXPECT_EQ(measures, c.expected) << c.x1;
    }
    std::vector<CMeasure*> measures;
    // The x range is that of the first case, which found a measure, so here only the height can
    // rule it out.
    m_row.CollectMeasuresInRect(Band(1500, 2500, 0x8030, 0x8034), m_dc, measures);
    EXPECT_TRUE(measures.empty()) << "far above the staff";
}

} // namespace
} // namespace ov
