#include "Recognition/locators/SmallLocators.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/LocPageMask.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/ScoreBuilder.h"

#include <algorithm>
#include <array>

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

} // namespace

void CLocMgrClef::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    builder.AddClef(cursor, GetAt(i)->rect, ValueOf(GetAt(i)));
}

void CLocMgrClef::MaskItems(CLocPageMask& mask)
{
    for (int i = 0; i < GetCount(); ++i) {
        CRect rect = GetAt(i)->rect;
        const int kind = ValueOf(GetAt(i));
        if ((kind & 0x80) == 0 && (kind & 0x0F) == 1) {
            const int grow = rect.Height() / 6;
            rect.top -= grow;
            rect.bottom += grow;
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
    builder.AddGraceNotes(cursor, item->rect.left, item->stems.front().GetNote(0).position);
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
