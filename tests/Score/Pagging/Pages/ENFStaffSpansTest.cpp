// The pieces of spans in the staff rows of a laid-out page: each family's
// piece registers a drawing box through its measure, draws inside it, and
// is picked at its own ink; a slur's handle drag runs as one shape edit.

#include "Score/PageLayout/Pages/ENFStaff.h"

#include "Resources/NotationFont.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/GlyphDrawingSupport.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/All8ChunkData.h"
#include "Score/Spans/Arcs/SlurChunk.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Arcs/TieChunkData.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/Dynamics/OssiaChunkData.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/Pedals/LongPedalChunkData.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "piano-score/PianoScoreGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;
using test::GlyphImage;

// Prints the first page of a generated piano part into an image and checks it against the boxes,
// hit areas and measure lists behind it. Boxes come into being with the layout and printing of the
// page, so a test that wants its own spans or chords drawn adds them before it calls Print, and
// reads rows only afterwards. The helpers that convert coordinates share one drawing context, so
// each sets its row there first. The last test works without a page: it rebuilds the pieces itself
// and asks the measures alone.
constexpr double kSpansScale = 100.0 * 100.0 / 9144.0;
// Printing puts the page at the origin.
constexpr int kSpansPrintArrangement = 4;
// The hit test of FindBoxAt: bit 0 makes every chunk answer.
constexpr int kSpansHitTest = 1;

// The stem of the index-th vertical event of the measure.
CStemChunk* SpansStemAt(const CMeasure& measure, int index)
{
    // The && keeps the countdown to vertical events: other chunks do not use up an index. For
    // index 1 the first event fails the test and lowers it to 0, and the second event matches.
    // Null comes back both when the events run out and when voice 0 of the event holds no stem.
    for (CScoreObject* object : measure.GetChunks()) {
        auto* event = dynamic_cast<CVerticalEventChunk*>(object);
        if (event != nullptr && index-- == 0)
            return dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0));
    }
    return nullptr;
}

class ENFStaffSpansTest : public testing::Test {
protected:
    // A failed ASSERT leaves SetUp at once, and gtest then skips the test body, so the tests can
    // use part and grid without checking them again. Score and document are linked in both
    // directions before the part is built.
    void SetUp() override
    {
        ASSERT_TRUE(RegisterNotationFont());
        score.SetDocument(&document);
        document.score = &score;
        part = sample::BuildPianoPart(score, sample::kPianoMeasuresPerLine);
        ASSERT_NE(part, nullptr);
        part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
        part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        grid = part->GetSystemManager();
    }

    // A system of the grid is one column of measures, so the column selects the system and the row
    // the measure inside it, the reverse of the argument order. Adding a staff at index 0 shifts
    // the rows of the older staves by one.
    CMeasure* Measure(int row, int column) const { return grid->GetSystem(column)->GetMeasure(row); }
    // New objects take their ids from the grid's own counter, so the recorder must not outlive the
    // grid.
    COperationRecorder Direct() { return COperationRecorder(nullptr, nullptr, &grid->GetIdCounter()); }

    // Lays the part out and prints its first page, which builds the rows'
    // boxes.
    void Print()
    {
        // The order matters: the page is fetched after the layout that makes it, and the image can
        // only be sized once the page is known.
        score.Relayout(nullptr);
        dc.SetScale(kSpansScale);
        dc.ResetLayout(kSpansPrintArrangement);
        score.RegisterPages(dc);
        page = part->GetPage(0);
        const CSize size = page->GetPageSize();
        // Layout units times the scale over 100 give pixels, so 9144 units come to about 100
        // pixels. The cast cuts off the fraction, and the added pixel keeps room for the last
        // partial column and row.
        image = std::make_unique<GlyphImage>(static_cast<int>(size.cx * kSpansScale / 100) + 1,
                                             static_cast<int>(size.cy * kSpansScale / 100) + 1);
        dc.BeginPaint(&image->DC(), true, true);
        page->Draw(dc, nullptr, nullptr);
        dc.EndPaint();
        printed = image->Finish();
    }

    // Callable only after Print, because page is null until then. The index counts the rows of the
    // page's first system.
    CENFStaff* Row(int row) const { return page->GetSystem(0)->GetRow(row); }

    // The boxes of the row whose chunk is a piece of the span.
    std::vector<CChunkBox*> BoxesOf(const CENFStaff& row, const CLongChunkData* span) const
    {
        // A span can have several pieces, so the match is on the span data and not on the piece.
        // The cast drops boxes of notes and other chunks that are no span pieces, and the result
        // keeps the order of the row's list.
        std::vector<CChunkBox*> boxes;
        for (const int index : row.GetChunkBoxes()) {
            CChunkBox* box = row.GetBoxPool().FindRecord(index);
            const auto* piece = box != nullptr ? dynamic_cast<const CLongChunk*>(box->GetChunk()) : nullptr;
            if (piece != nullptr && piece->GetSpanData() == span)
                boxes.push_back(box);
        }
        return boxes;
    }

    // The box's rectangle on the printed page, device units.
    CRect DeviceRect(const CENFStaff& row, const CChunkBox& box)
    {
        // The conversions below depend on the row and the origin, so both are set first. They stay
        // set in the context after the return.
        dc.SetStaffRow(&row);
        dc.SetOriginToStaff();
        const CRect& rect = box.GetRect();
        // A box keeps its lower step in top and its higher step in bottom, while device y grows
        // downward. The two converted values therefore come out in swapped order, and min and max
        // put them right for the returned rectangle.
        const int y1 = dc.PositionToY(rect.top);
        const int y2 = dc.PositionToY(rect.bottom);
        return CRect(dc.ToDeviceX(rect.left), std::min(y1, y2), dc.ToDeviceX(rect.right), std::max(y1, y2));
    }

    // The box drawn alone, as the row draws it in print, on a white page.
    QImage DrawAlone(const CENFStaff& row, CChunkBox& box)
    {
        // The image has the size of the printed page, so that a pixel has the same coordinates in
        // both and the two can be compared point by point.
        GlyphImage alone(printed.width(), printed.height());
        dc.BeginPaint(&alone.DC(), true, true);
        dc.SetStaffRow(&row);
        // The origin is saved before it moves to the staff and restored after the box is drawn, so
        // the context leaves here with the origin it came with.
        dc.PushOrigin();
        dc.SetOriginToStaff();
        box.Draw(dc, CScoreDrawContext::kStateBlack, nullptr, 0);
        dc.PopOrigin();
        dc.EndPaint();
        return alone.Finish();
    }

    // The first ink pixel of the image, scanning columns outward from the
    // middle of the rectangle, at which the row picks a piece of the span.
    bool PicksSpanAtItsInk(const CENFStaff& row, const QImage& ink, const CRect& rect, const CLongChunkData* span)
    {
        dc.SetStaffRow(&row);
        const int middle = (rect.left + rect.right) / 2;
        // For a rectangle from 100 to 140 the middle is 120 and the distance runs to 22, which
        // covers columns 98 to 142. An ink pixel that picks something else does not end the
        // search; the result is false only if no ink pixel in reach picks the span.
        for (int distance = 0; distance <= rect.Width() / 2 + 2; ++distance) {
            for (const int x : { middle - distance, middle + distance }) {
                for (int y = std::max(rect.top - 2, 0); y <= std::min(rect.bottom + 2, ink.height() - 1); ++y) {
                    // The column is tested before the pixel is read, since a rectangle near the
                    // page edge can lead outside the image. The rows are already clamped by the
                    // loop bounds. Anything lighter than the middle gray counts as paper.
                    if (x < 0 || x >= ink.width() || qGray(ink.pixel(x, y)) > 128)
                        continue;
                    // This undoes the scaling of Print: pixel 100 goes back to about 9144 layout
                    // units. No page offset is taken off, because the print arrangement has the
                    // page at the origin.
                    const int layoutX = static_cast<int>(x * 100.0 / kSpansScale);
                    const int step = dc.YToStep(y, false, CScoreDrawContext::kRowSelf);
                    const CChunkBox* box = row.FindBoxAt(layoutX, step, 0, 0, kSpansHitTest);
                    const auto* piece = box != nullptr ? dynamic_cast<const CLongChunk*>(box->GetChunk()) : nullptr;
                    if (piece != nullptr && piece->GetSpanData() == span)
                        return true;
                }
            }
        }
        return false;
    }

    // The order of the members matters. The score is destroyed before the document it points to,
    // and the drawing context is built from the score's text styles, so it has to be declared
    // after the score.
    FakeScoreDocument document;
    CScore score;
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
    CScoreDrawContext dc{ &score.GetTextStyles() };
    // Null until Print. The pointer is borrowed from the part, so the fixture does not delete it.
    CENFPage* page = nullptr;
    std::unique_ptr<GlyphImage> image;
    QImage printed;
};

// Whether a piece of the span lies in the measure.
bool HasPieceOf(const CMeasure& measure, const CLongChunkData* span)
{
    // Reads the measure's own list and not the boxes of a row, so it also works before a page has
    // been laid out.
    const std::vector<CLongChunk*>& pieces = measure.GetSpanPieces();
    return std::any_of(pieces.begin(), pieces.end(),
                       [span](const CLongChunk* piece) { return piece->GetSpanData() == span; });
}

// The span data of the first piece of the kind in the row's boxes.
const CLongChunkData* SpanOfKind(const CENFStaff& row, DWORD kind)
{
    // If several spans of the kind have boxes, the order of the row's list decides which one is
    // returned. Null means that no piece of the kind has a box in this row.
    for (const int index : row.GetChunkBoxes()) {
        const CChunkBox* box = row.GetBoxPool().FindRecord(index);
        const auto* piece = box != nullptr ? dynamic_cast<const CLongChunk*>(box->GetChunk()) : nullptr;
        if (piece != nullptr && piece->GetKind() == kind)
            return piece->GetSpanData();
    }
    return nullptr;
}

// Families that the generated part already contains are looked up in the rows, and the others are
// created here before Print so that they get boxes. For each family the first piece is drawn
// alone; its ink must lie inside the box, appear on the printed page too and, where the table asks
// for it, pick the span.
TEST_F(ENFStaffSpansTest, EverySpanFamilyDrawsInsideItsBoxAndIsPickedAtItsInk)
{
    COperationRecorder direct = Direct();
    CTrillChunkData* trill = CTrillChunkData::Create(direct, *Measure(0, 4), 0x4000, *Measure(0, 4), 0x7000);
    CTrillChunkData* sharpTrill = CTrillChunkData::Create(direct, *Measure(0, 1), 0x4000, *Measure(0, 1), 0x7000);
    // Checked here and not with the others further down, because the next line already uses the
    // pointer.
    ASSERT_NE(sharpTrill, nullptr);
    sharpTrill->SetTrillAccidental(direct, CTrillChunkData::kSharp);
    CAll8ChunkData* ottava = CreateOttavaSpan(direct, *Measure(0, 3), 0x1000, *Measure(0, 3), 0x6000, 5);
    CDynamicCommonChunkData* crescendo = CreateCrescendoSpan(direct, *Measure(1, 4), 0, *Measure(1, 4), 0x6000, 0);
    CLongPedalChunkData* bracket =
        CLongPedalChunkData::Create(direct, CLongPedalChunkData::kBracket, *Measure(1, 4), 0x1000, *Measure(1, 4), 0x7000);
    // The indices count from 0, so the tremolo joins the stems of the second and third vertical
    // events of the measure.
    CLongTremoloChunkData* tremolo =
        CLongTremoloChunkData::CreateTremolo(direct, *SpansStemAt(*Measure(1, 4), 1), *SpansStemAt(*Measure(1, 4), 2));
    auto* glissandoHead = dynamic_cast<CNoteChunk*>(SpansStemAt(*Measure(1, 2), 1)->GetNote(0));
    ASSERT_NE(glissandoHead, nullptr);
    // The result is an INoteSpan, while the table below needs the span data, so the glissando is
    // only checked for null here and found again later through the kind of its piece.
    INoteSpan* glissando = glissandoHead->CreateGlissando(direct);
    // The created spans have unrelated types; as plain addresses they fit into one list for the
    // null check.
    for (const void* made : { static_cast<const void*>(trill), static_cast<const void*>(ottava),
                              static_cast<const void*>(crescendo), static_cast<const void*>(bracket),
                              static_cast<const void*>(tremolo), static_cast<const void*>(glissando) })
        ASSERT_NE(made, nullptr);
    Print();

    struct Family {
        const char* name;
        int row;
        const CLongChunkData* span;
        // Whether the pick is asserted: where notes lie under a span their
        // smaller boxes are picked first, and a beam answers no tool (its
        // stems and handles are what the pointer takes).
        bool picked;
    };
    // Filled after Print, because SpanOfKind reads the boxes of the printed rows. The first beam
    // of measure 0 joins stems 0 to 3, so stem 4 leads to the beam after it.
    const Family families[] = {
        { "beam", 0, SpansStemAt(*Measure(0, 0), 4)->GetBeam(), false },
        { "slur", 0, SpanOfKind(*Row(0), MakeKind("slu~")), true },
        { "tie", 1, SpanOfKind(*Row(1), MakeKind("tie~")), false },
        { "tuplet", 1, SpanOfKind(*Row(1), MakeKind("tup~")), false },
        { "hairpin", 0, SpanOfKind(*Row(0), MakeKind("dyn~")), true },
        { "notched pedal line", 1, SpanOfKind(*Row(1), MakeKind("ped~")), false },
        { "trill", 0, trill, false },
        { "trill with a sharp", 0, sharpTrill, false },
        { "ottava", 0, ottava, true },
        { "crescendo", 1, crescendo, false },
        { "bracket pedal line", 1, bracket, false },
        { "tremolo", 1, tremolo, false },
        { "glissando", 1, SpanOfKind(*Row(1), MakeKind("gli~")), false },
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        ASSERT_NE(family.span, nullptr) << "no piece of the family has a box";
        const CENFStaff& row = *Row(family.row);
        const std::vector<CChunkBox*> boxes = BoxesOf(row, family.span);
        ASSERT_FALSE(boxes.empty());
        // Only the first box is examined, even if the span has pieces in several measures.
        CChunkBox& box = *boxes.front();
        const CRect rect = DeviceRect(row, box);
        const QImage alone = DrawAlone(row, box);
        const test::GlyphInk ink = GlyphImage::InkOf(alone);
        // Without this stop a piece that draws nothing would pass the page comparison below, since
        // zero pixels on both sides give 0 >= 0.
        ASSERT_FALSE(ink.empty) << "the piece draws nothing";
        // Ink may pass the box by up to three pixels on each side: with a left edge at 100, ink
        // starting at column 97 passes and at 96 fails.
        constexpr int kSlack = 3;
        EXPECT_GE(ink.left, rect.left - kSlack);
        EXPECT_LE(ink.right, rect.right + kSlack);
        EXPECT_GE(ink.top, rect.top - kSlack);
        EXPECT_LE(ink.bottom, rect.bottom + kSlack);
        // What the piece drew alone is on the printed page too.
        int alonePixels = 0;
        int onPage = 0;
        for (int y = ink.top; y <= ink.bottom; ++y) {
            for (int x = ink.left; x <= ink.right; ++x) {
                if (qGray(alone.pixel(x, y)) >= 128)
                    continue;
                ++alonePixels;
                // The page is held to a looser gray limit than the lone drawing, 192 against 128,
                // so a pixel that came out somewhat lighter in print still counts.
                onPage += qGray(printed.pixel(x, y)) < 192 ? 1 : 0;
            }
        }
        // Nine tenths of the dark pixels must return, tested in whole numbers: of 50 pixels, 45
        // pass with 450 >= 450 and 44 fail with 440. Other ink on the same spot counts as well,
        // because only darkness is compared.
        EXPECT_GE(onPage * 10, alonePixels * 9) << "the page lacks the piece's ink";
        if (family.picked) {
            EXPECT_TRUE(PicksSpanAtItsInk(row, alone, rect, family.span)) << "no ink of the piece picks it";
        }
    }
}

TEST_F(ENFStaffSpansTest, BeamedEighthsDrawOneBeamAndNoFlags)
{
    Print();
    const CStemChunk* stem = SpansStemAt(*Measure(0, 0), 0);
    ASSERT_NE(stem, nullptr);
    const CBeamChunkData* beam = stem->GetBeam();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->GetStemCount(), 4);
    const std::vector<CChunkBox*> boxes = BoxesOf(*Row(0), beam);
    ASSERT_EQ(boxes.size(), 1u) << "one piece in the measure";
    // A stem of a beam of several draws with the beamed value: no flags.
    for (int index = 0; index < 4; ++index) {
        // The box of each stem is looked up by its chunk, because the position of a box in the
        // row's list says nothing about the order of the stems.
        const CStemChunk* member = SpansStemAt(*Measure(0, 0), index);
        const CChunkBox* stemBox = nullptr;
        for (const int box : Row(0)->GetChunkBoxes()) {
            if (Row(0)->GetBoxPool().GetRecord(box).GetChunk() == member)
                stemBox = &Row(0)->GetBoxPool().GetRecord(box);
        }
        ASSERT_NE(stemBox, nullptr);
        // The value 4 is that of a quarter, which has no flag, although these stems are eighths.
        EXPECT_EQ(member->GetDrawing(*stemBox, 0, Row(0)->GetLineSpacing()).value, 4) << index;
    }
}

TEST_F(ENFStaffSpansTest, DraggingASlurEndIsOneShapeEditThatRebuildsThePiecesOnce)
{
    Print();
    CENFStaff& row = *Row(0);
    const CSlurChunkData* slur = nullptr;
    for (const CLongChunk* piece : Measure(0, 0)->GetSpanPieces()) {
        if (piece->GetKind() == MakeKind("slu~"))
            slur = dynamic_cast<const CSlurChunkData*>(piece->GetSpanData());
    }
    ASSERT_NE(slur, nullptr);
    // These two checks fix the starting point: the slur has a single piece and none in the next
    // measure. Otherwise the pieces found after the drag would prove nothing.
    ASSERT_EQ(slur->GetFirstChunk(), slur->GetLastChunk());
    ASSERT_FALSE(HasPieceOf(*Measure(0, 1), slur));
    // Hit areas are registered separately from the boxes, so this call has to come before the
    // handles can be searched.
    row.RegisterHitAreas();
    CChunkHitArea* end = nullptr;
    for (const int index : row.GetHitAreas()) {
        CChunkHitArea& hitArea = row.GetHitAreaPool().GetRecord(index);
        const auto* piece = dynamic_cast<const CLongChunk*>(hitArea.GetChunk());
        // Both tests are needed: other spans can have an end handle too, and the slur has handles
        // of other kinds.
        if (piece != nullptr && piece->GetSpanData() == slur && hitArea.GetKind() == CSlurChunk::kHandleEnd)
            end = &hitArea;
    }
    ASSERT_NE(end, nullptr);
    end->BeginShapeDrag();
    EXPECT_TRUE(slur->IsShapeEditing());
    // Into the next measure: the end marker follows and, once the edit
    // ended, the slur has a piece in each measure.
    COperationRecorder direct = Direct();
    // The target is the middle of the second measure. With a left edge of 1000 and widths of 4000
    // and 6000 it would be 1000 + 4000 + 3000 = 8000.
    const int nextMeasureX = row.GetLeftX() + Measure(0, 0)->GetWidth() + Measure(0, 1)->GetWidth() / 2;
    end->MoveTo(nextMeasureX, end->GetY(), direct);
    // MoveTo itself closes the edit that BeginShapeDrag opened; the test makes no separate call to
    // end it.
    EXPECT_FALSE(slur->IsShapeEditing());
    EXPECT_EQ(slur->GetEndMarker()->GetMeasure(), Measure(0, 1));
    EXPECT_TRUE(HasPieceOf(*Measure(0, 0), slur));
    EXPECT_TRUE(HasPieceOf(*Measure(0, 1), slur));
    EXPECT_EQ(slur->GetLastChunk()->GetMeasure(), Measure(0, 1));
}

// A quarter chord of one head at the step (0x8000 the bottom line) in a
// new vertical event at the position of the measure.
CStemChunk* SpansAddQuarter(CMeasure& measure, COperationRecorder& recorder, int position, int step)
{
    constexpr int kQuarter = 4;
    // The staff code sits above the 16 bits of the step, so step 0x8004 is stored as 0x88004.
    constexpr int kOwnStaff = 0x80000;
    auto* event = new CVerticalEventChunk(recorder.NewId());
    event->SetPositionDirect(position);
    measure.AddChunk(*event);
    auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, *event, 0, kQuarter));
    if (stem == nullptr)
        return nullptr;
    if (CNoteChunk* note = stem->AddNewNote(recorder.NewId()))
        note->SetPositionRaw(kOwnStaff | step);
    return stem;
}

TEST_F(ENFStaffSpansTest, AnOssiaRowShowsWhatLiesInItsOssiaAndDropsTheRest)
{
    COperationRecorder direct = Direct();
    ASSERT_NE(grid->AddStaff(direct, CStaff::kOssiaAbove, 0), nullptr);
    // The ossia staff is row 0 now: a chord in the ossia's measure and one
    // in the measure after it, which no ossia covers.
    for (int column = 0; column < sample::kPianoMeasuresPerLine; ++column)
        Measure(0, column)->SetVisible(true);
    // Both chords have the same position and step and differ only in their measure, so nothing but
    // the extent of the ossia can decide which one is kept.
    const CStemChunk* inside = SpansAddQuarter(*Measure(0, 2), direct, 0x2000, 0x8004);
    const CStemChunk* outside = SpansAddQuarter(*Measure(0, 3), direct, 0x2000, 0x8004);
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(outside, nullptr);
    const COssiaChunkData* ossia =
        COssiaChunkData::CreateOssia(direct, *Measure(0, 2), 0, *Measure(0, 2), COssiaChunkData::kLastPosition);
    ASSERT_NE(ossia, nullptr);
    Print();

    const CENFSystem& line = *page->GetSystem(0);
    const CENFStaff* row = nullptr;
    // The row is found by its ossia flag, and its staff index is checked separately below.
    for (int index = 0; index < line.GetRowCount(); ++index) {
        if (line.GetRow(index)->IsOssia())
            row = line.GetRow(index);
    }
    ASSERT_NE(row, nullptr) << "the line shows the ossia staff";
    EXPECT_EQ(row->GetStaffIndex(), 0);
    const std::vector<CChunkBox*> pieces = BoxesOf(*row, ossia);
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(row->GetOssiaRanges().size(), 1u);
    const CENFStaff::OssiaRange& range = row->GetOssiaRanges().front();
    // The range is the horizontal extent of the ossia piece's own box, and its value is the pick
    // id of that piece.
    EXPECT_EQ(range.from, pieces.front()->GetRect().left);
    EXPECT_EQ(range.to, pieces.front()->GetRect().right);
    EXPECT_EQ(range.value, pieces.front()->GetChunk()->GetPickId());
    EXPECT_EQ(row->GetOssiaValueAt((range.from + range.to) / 2), range.value);
    // One unit past the end no ossia answers, which is reported as 0.
    EXPECT_EQ(row->GetOssiaValueAt(range.to + 1), 0u);

    // The chord in the ossia keeps its box and is inked on the page; the
    // one after it has none.
    const auto boxOf = [row](const CChunk* chunk) -> CChunkBox* {
        // Compares the chunk itself, because a chord is not a piece of a span and BoxesOf would
        // pass over it.
        for (const int index : row->GetChunkBoxes()) {
            CChunkBox* box = row->GetBoxPool().FindRecord(index);
            if (box != nullptr && box->GetChunk() == chunk)
                return box;
        }
        return nullptr;
    };
    CChunkBox* kept = boxOf(inside);
    ASSERT_NE(kept, nullptr);
    EXPECT_GE(kept->GetRect().left, range.from);
    EXPECT_LE(kept->GetRect().right, range.to);
    EXPECT_EQ(boxOf(outside), nullptr);
    const CRect rect = DeviceRect(*row, *kept);
    const int rowTop = static_cast<int>(line.GetRowTop(row) * kSpansScale / 100);
    const int rowBottom = static_cast<int>((line.GetRowTop(row) + row->GetHeight()) * kSpansScale / 100);
    // The search is limited to the columns of the chord's box but covers the whole height of the
    // row, so ink above or below the box counts too.
    const test::GlyphInk ink = GlyphImage::InkOf(printed, rect.left, rowTop, rect.right + 1, rowBottom + 1);
    EXPECT_FALSE(ink.empty) << "the ossia's chord is printed";
}

TEST_F(ENFStaffSpansTest, MeasuresListThePiecesInThemUntilTheyGo)
{
    COperationRecorder direct = Direct();
    CSlurChunkData* slur = CSlurChunkData::CreateSlur(direct, *Measure(0, 1), 0x1000, *Measure(0, 3), 0x2000);
    ASSERT_NE(slur, nullptr);
    // No layout runs in this test, so the pieces are rebuilt by hand before the measures are
    // asked. Measure 2, which holds neither end of the slur, must list a piece as well.
    slur->RebuildChunks();
    for (int column = 0; column < sample::kPianoMeasuresPerLine; ++column)
        EXPECT_EQ(HasPieceOf(*Measure(0, column), slur), column >= 1 && column <= 3) << column;
    const CLongChunk* last = slur->GetLastChunk();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetMeasure(), Measure(0, 3));
    direct.Begin(0);
    ASSERT_TRUE(slur->Delete(direct, 0));
    direct.End();
    // The list is read after the deletion. The pointer kept in last is only compared by address
    // from here on; the piece behind it is gone and must not be dereferenced.
    const std::vector<CLongChunk*>& pieces = Measure(0, 3)->GetSpanPieces();
    EXPECT_EQ(std::find(pieces.begin(), pieces.end(), last), pieces.end()) << "a destroyed piece leaves its measure";
}

} // namespace
} // namespace ov
