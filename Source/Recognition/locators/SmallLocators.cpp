#include "Recognition/locators/SmallLocators.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/locators/LocPageMask.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/StaffStep.h"
#include "Score/Chunks/ClefChunk.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ov {

namespace {

int ValueOf(const TLocMgrData* item)
{
    return static_cast<const TLocMgrValueItem*>(item)->value;
}

std::uint8_t KindOf(const TLocMgrData* item)
{
    return static_cast<const TLocMgrKindItem*>(item)->kind;
}

long long Area(const CRect& rect)
{
    return static_cast<long long>(rect.Width()) * rect.Height();
}

// The rows of the box that hold ink and the ink they hold: the first and
// last such row (from 0; -1 for none) and the count.
struct SInkRows {
    int first = -1;
    int last = -1;
    int ink = 0;
};

SInkRows InkRows(const CRlePage& rle, const CBox& area)
{
    SInkRows rows;
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(area.width) + 1, 0);
    for (int r = 0; r < area.height; ++r) {
        const int row = rle.CountBlackInRect(CBox{area.x, area.y + r, area.width, 1}, buffer.data());
        rows.ink += row;
        if (row > 0) {
            rows.first = rows.first < 0 ? r : rows.first;
            rows.last = r;
        }
    }
    return rows;
}

// The octave mark of a treble clef that sounds an octave lower: a small 8
// below the staff, which the clef matcher (it looks inside the staff)
// leaves out. The program's own pages set it at the clef's right, beside
// the curl of its tail; other engravers centre it under the clef, below the
// ball that ends the tail (a plain clef's lowest ink lies about a space
// and a third below the staff, the mark's reaches two spaces and more).
// The mark's box when there is ink enough for a digit there; an empty
// rectangle otherwise.
CRect OctaveMarkBelow(const CLocPage& page, const TLocMgrData& clef)
{
    const CLocStave* stave = page.PeekStave(clef.staff);
    const CRlePage* rle = page.GetRlePage();
    if (stave == nullptr || rle == nullptr || stave->m_params.m_pStaff == nullptr)
        return {};
    const TStaveRecord& staff = *stave->m_params.m_pStaff;
    const int s = staff.spacing;
    const int lines = std::max(1, staff.FirstSample().lineCount);
    const int t = std::max(1, staff.lineInk / lines);
    TStaffCrossSection section;
    section.x = clef.rect.right;
    section.lineCount = 5;
    GetStaffGeometryLinesAt(section, staff);
    if (s <= 0 || section.lineCount < 1)
        return {};
    const int width = clef.rect.Width();
    const CBox beside{clef.rect.right - width / 8, section.BottomLine() + t + 1, width / 8 + s, (8 * s) / 5};
    if (page.IsRectInPage(beside)) {
        const SInkRows rows = InkRows(*rle, beside);
        if (3 * rows.ink >= s * s && rows.first >= 0 && 2 * (rows.last - rows.first + 1) >= s)
            return CRect(beside.x, beside.y + rows.first, beside.x + beside.width, beside.y + rows.last + 1);
    }
    // Under the clef: its tail down to the ball, then, after at most half a
    // space of paper (or touching it), the mark; the lowest ink of the two
    // at least 1.8 spaces below the staff. Words under the staff (a verse
    // number, a measure number) stand further below the ball.
    const int bottomLine = section.BottomLine();
    const CBox columns{clef.rect.left + width / 4, bottomLine + t + 1, width - width / 4, 3 * s};
    if (!page.IsRectInPage(columns))
        return {};
    const auto rowHasInk = [&](int row) {
        return InkRows(*rle, CBox{columns.x, row, columns.width, 1}).ink > 0;
    };
    int row = columns.y;
    const int end = columns.y + columns.height;
    while (row < end && rowHasInk(row))
        ++row;
    // Touching the ball, the mark is taken from the narrowest row between
    // 1.7 and 2.2 spaces below the staff: a scan's blur may join the end of
    // the tail's curve, wider than a space, to the mark, and the join is
    // the waist between them.
    const auto rowWidth = [&](int y) {
        int first = -1;
        int last = -1;
        for (int x = columns.x; x < columns.x + columns.width; ++x) {
            if (InkRows(*rle, CBox{x, y, 1, 1}).ink > 0) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return first < 0 ? 0 : last - first + 1;
    };
    int top = bottomLine + (17 * s) / 10;
    if (5 * (row - bottomLine) >= 9 * s) {
        int narrowest = rowWidth(top);
        for (int y = top + 1; y <= bottomLine + (22 * s) / 10 && y < row; ++y) {
            const int width = rowWidth(y);
            if (width < narrowest) {
                narrowest = width;
                top = y;
            }
        }
    } else {
        // The ball ended above the mark's depth: the mark follows after
        // at most half a space of paper.
        int gap = 0;
        while (row < end && gap <= s / 2 && !rowHasInk(row)) {
            ++row;
            ++gap;
        }
        if (row >= end || gap > s / 2)
            return {};
        top = row;
        while (row < end && rowHasInk(row))
            ++row;
        if (row >= end || 5 * (row - bottomLine) < 9 * s || 2 * (row - top) < s)
            return {};
    }
    const int height = row - top;
    // A digit is half a space tall at least: the last rows of a ball that
    // reaches just past the mark's depth are none.
    if (2 * height < s)
        return {};
    // A digit is narrower than a space; strokes across the whole clef (a
    // system separator's slashes) are none.
    int left = -1;
    int rightmost = -1;
    for (int x = columns.x; x < columns.x + columns.width; ++x) {
        if (InkRows(*rle, CBox{x, top, 1, height}).ink > 0) {
            left = left < 0 ? x : left;
            rightmost = x;
        }
    }
    if (left < 0 || rightmost - left + 1 > s)
        return {};
    // A mark centred under the clef may begin left of the columns: its ink
    // is followed left to the paper before it. Ink going on left of the
    // columns past a digit's width is the curl of the system's bracket.
    if (left == columns.x) {
        while (left > 0 && rightmost - left + 1 <= s && InkRows(*rle, CBox{left - 1, top, 1, height}).ink > 0)
            --left;
        if (rightmost - left + 1 > s)
            return {};
    }
    // The mark stands alone: a third of a space of paper follows it in its
    // rows, wider than the gap before a verse number's full stop or a
    // word's next letter. Left of the clef the system's bracket may pass;
    // right of it a line of lyrics may begin, with a hyphen carried over
    // from the line before.
    const CBox right{rightmost + 1, top, std::max(1, s / 3), height};
    if (page.IsRectInPage(right) && InkRows(*rle, right).ink > 0)
        return {};
    const CBox under{left, top, rightmost - left + 1, height};
    return CRect(under.x, under.y, under.x + under.width, under.y + under.height);
}

} // namespace

void CLocMgrClef::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    builder.AddClef(cursor, GetAt(i)->rect, ValueOf(GetAt(i)));
}

void CLocMgrClef::MaskItems(CLocPageMask& mask)
{
    for (int i = 0; i < GetCount(); ++i) {
        auto& item = *static_cast<TLocMgrValueItem*>(GetAt(i));
        CRect rect = item.rect;
        if (item.value == CClefChunk::kTreble || item.value == CClefChunk::kTrebleOctaveDown) {
            const int grow = rect.Height() / 6;
            rect.top -= grow;
            rect.bottom += grow;
        }
        // The page is seen whole for the last time: an octave mark under a
        // treble clef goes with the clef.
        if (item.value == CClefChunk::kTreble && GetPage() != nullptr) {
            const CRect mark = OctaveMarkBelow(*GetPage(), item);
            if (!mark.IsRectEmpty()) {
                item.value = CClefChunk::kTrebleOctaveDown;
                mask.PaintRect(mark);
            }
        }
        mask.PaintRect(rect);
    }
}

void CLocMgrFingering::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    const TLocMgrData* item = GetAt(i);
    long long heights = 0;
    int count = 0;
    for (int j = 0; j < GetCount(); ++j) {
        if (GetAt(j)->staff == item->staff) {
            heights += GetAt(j)->rect.Height();
            ++count;
        }
    }
    CString text;
    text.Format("%d", ValueOf(item));
    builder.AddText(cursor, item->rect, text, static_cast<int>(2 * (heights / count)), false);
}

void CLocMgrFingering::Sort()
{
    FilterDigits();
}

bool CLocMgrFingering::OverlapsDigit(const CRect& rect) const
{
    const CBox box = RectToBox(rect);
    for (int i = 0; i < GetCount(); ++i) {
        const CRect& item = GetAt(i)->rect;
        if (item.IsRectEmpty())
            continue;
        const long long overlap = RectOverlapArea(box, RectToBox(item));
        if (overlap * 1000 / Area(item) >= 600)
            return true;
    }
    return false;
}

void CLocMgrFingering::FilterDigits()
{
    std::array<int, 10> counts{};
    for (int i = 0; i < GetCount(); ++i) {
        const int digit = ValueOf(GetAt(i));
        if (digit >= 0 && digit <= 9)
            ++counts[std::size_t(digit)];
    }
    int frequent = 0;
    for (int digit = 1; digit <= 5; ++digit)
        frequent += counts[std::size_t(digit)] >= 3 ? 1 : 0;
    if (frequent < 3)
        RemoveAll();
}

void CLocMgrJumps::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    const std::uint8_t kind = KindOf(GetAt(i));
    if (kind == 'S')
        builder.AddJump(cursor, GetAt(i)->rect, 6);
    else if (kind == 'C')
        builder.AddJump(cursor, GetAt(i)->rect, 8);
}

void CLocMgrLongPedal::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    const auto* item = static_cast<const TLocMgrLongPedalItem*>(GetAt(i));
    builder.AddLongPedal(cursor, item->rect, item->steps);
}

void CLocMgrLongPedal::AddLongPedal(int staff, const CRect& rect, const std::vector<int>& steps)
{
    auto item = std::make_unique<TLocMgrLongPedalItem>(staff, rect);
    item->steps = steps;
    Append(std::move(item));
}

void CLocMgrMeasureRepeat::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    builder.AddMeasureRepeat(cursor, GetAt(i)->rect, KindOf(GetAt(i)));
}

void CLocMgrMultiMeasureRests::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    builder.AddMultiMeasureRest(cursor, GetAt(i)->rect, ValueOf(GetAt(i)));
}

void CLocMgrTrill::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    builder.AddTrill(cursor, GetAt(i)->rect);
}

void CLocMgrTrill::AddTrill(int staff, const CRect& rect)
{
    Append(std::make_unique<TLocMgrData>(staff, rect));
}

bool CLocMgrTrill::Overlaps(const CRect& rect) const
{
    const CBox box = RectToBox(rect);
    const auto share = [](int a, int wa, int b, int wb) { return (a <= b && b < a + wa) || (b < a && a < b + wb); };
    for (int i = 0; i < GetCount(); ++i) {
        const CBox item = RectToBox(GetAt(i)->rect);
        if (share(box.x, box.width, item.x, item.width) && share(box.y, box.height, item.y, item.height))
            return true;
    }
    return false;
}

void CLocMgrGraceNotes::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    const auto* item = static_cast<const TLocMgrGraceNoteItem*>(GetAt(i));
    if (item->stems.empty())
        return;
    const int step = item->stems.front().GetNote(0).position;
    if (item->appoggiatura)
        builder.AddAppoggiatura(cursor, item->rect.left, step, item->lengthCode);
    else
        builder.AddGraceNotes(cursor, item->rect.left, step);
}

TLocMgrGraceNoteItem* CLocMgrGraceNotes::AddGraceNote(int staff, const CRect& rect)
{
    const CBox box = RectToBox(rect);
    for (int i = 0; i < GetCount(); ++i) {
        const CRect& other = GetAt(i)->rect;
        const long long smaller = std::min(Area(rect), Area(other));
        if (smaller <= 0)
            continue;
        if (RectOverlapArea(box, RectToBox(other)) * 1000LL / smaller >= 500)
            return nullptr;
    }
    auto item = std::make_unique<TLocMgrGraceNoteItem>(staff, rect);
    TLocMgrGraceNoteItem* added = item.get();
    Append(std::move(item));
    return added;
}

} // namespace ov
