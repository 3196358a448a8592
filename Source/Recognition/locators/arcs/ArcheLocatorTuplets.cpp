// The tuplet searches of the arc pass: straight brackets from the thin
// lines above and below a staff, half brackets beside numbers the page
// already knows, curved marks from traced arcs, the filing and joining of
// half brackets, the reading of their numbers and the removal of arcs that
// are really a bracket's hooks.

#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/arcs/TupletDigits.h"
#include "Recognition/ocr/TextOcr.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace ov {

namespace {

bool IsTupletNumber(int n)
{
    return n >= 2 && n <= 10;
}

// Hooks pointing down (the mark above its notes) give side -1.
int HookSide(int direction)
{
    return direction == kHookDown ? -1 : 1;
}

// The shortest hook a bracket has.
constexpr int kLeastHook = 9;

// The hook at a bracket line's end, searched over columns [x0, x1) at row
// y. A printed bracket's hook may meet its line only at a corner: then it
// stands in the column beyond the line's end and stops a row short of the
// line, and is sought a row above and below over one more column each side.
void FindBracketHook(const CRlePage& page, int x0, int x1, int y, int& length, int& direction)
{
    page.FindHook(x0, x1, y, length, direction);
    if (length >= kLeastHook)
        return;
    for (const int row : {y - 1, y + 1}) {
        if (row < 0 || row >= page.GetHeight())
            continue;
        int cornerLength = 0;
        int cornerDirection = kHookDown;
        page.FindHook(std::max(0, x0 - 1), std::min(page.GetWidth(), x1 + 1), row, cornerLength, cornerDirection);
        if (cornerLength > length) {
            length = cornerLength;
            direction = cornerDirection;
        }
    }
}

std::int64_t TupletBoxArea(const CBox& box)
{
    return box.width > 0 && box.height > 0 ? std::int64_t(box.width) * box.height : 0;
}

} // namespace

int CArcheLocator::ReadTupletNumber(const CRect& area, CRect& out, const CLocStaveParams& params)
{
    if (params.m_pStaff == nullptr || m_pPage == nullptr || m_pStore == nullptr || m_pictures.pBitmap == nullptr
        || m_pictures.pPage == nullptr || m_pictures.pOcrPicture == nullptr)
        return -1;
    CTupletDigits digits(m_pictures, *m_pPage, *m_pStore, params);
    const int n = digits.ReadTupletDigits(out, area, false, nullptr);
    return IsTupletNumber(n) ? n : -1;
}

void CArcheLocator::FindTupletAtLine(const CRect& run)
{
    if (1.5 * Wh > run.right - run.left || m_pPage == nullptr)
        return;
    CRect line(run.left, run.top, run.right, run.top);
    CPoint leftEnd;
    CPoint rightEnd;
    ExtendLineEnds(line, true, &leftEnd, &rightEnd);
    const int left = line.left;
    const int right = line.right;
    const double w3 = 0.3 * Wh;
    // On a turned page the line climbs or falls from end to end: each hook
    // meets it at the row the walk reached there, not at the run's row,
    // which may lie past the hook's own end.
    const int leftRow = leftEnd.y;
    const int rightRow = rightEnd.y - 1;
    const auto rowAt = [&](int x) {
        return right > left ? leftRow + (rightRow - leftRow) * (x - left) / (right - left) : leftRow;
    };
    const int y = rowAt((left + right) / 2);
    const int top = std::min(leftRow, rightRow);
    const int bottom = std::max(leftRow, rightRow);

    int leftLength = 0;
    int leftDirection = kHookDown;
    FindBracketHook(*m_pPage, left, static_cast<int>(left + w3), leftRow, leftLength, leftDirection);
    // A stem or barline crossing the middle of the line. A number set
    // against the line from one side (an inner bracket's, over an outer
    // bracket) only touches it and crosses nothing.
    const int thickness = T / 5 + 2;
    for (int x = static_cast<int>(left + w3); x < static_cast<int>(right - w3); ++x) {
        const int row = rowAt(x);
        int first = row;
        int end = 0;
        if (m_pPage->GetColumnRun(x, first, end) == kRleInkRun && end - first > 0.6 * S && first < row - thickness
            && end > row + thickness)
            return;
    }
    int rightLength = 0;
    int rightDirection = kHookDown;
    FindBracketHook(*m_pPage, static_cast<int>(right - w3), right, rightRow, rightLength, rightDirection);
    const int m = std::max(leftLength, rightLength);
    if (m > 1.5 * S || m < kLeastHook)
        return;

    const auto half = [&](int side, int length) {
        return side > 0 ? CRect(left, top - length, right, bottom) : CRect(left, top, right, bottom + length);
    };
    if (leftLength > 2 * rightLength || rightLength > 2 * leftLength) {
        const bool isLeft = leftLength > 2 * rightLength;
        const int side = HookSide(isLeft ? leftDirection : rightDirection);
        CTuplet tuplet(m_pPage, m_pStore);
        tuplet.SetLocator(this);
        tuplet.SetSide(side);
        if (isLeft)
            tuplet.SetLeftPart(half(side, leftLength));
        else
            tuplet.SetRightPart(half(side, rightLength));
        tuplet.SetStaff(ChooseStaff(m_current, side, left, y));
        AddTupletCandidate(tuplet);
        return;
    }
    if (leftDirection != rightDirection)
        return;
    const int side = HookSide(leftDirection);
    const CRect bracket = half(side, m);
    const int cx = (left + right) / 2;
    const CRect below(cx - Wh / 2, y + T / 5 + 2, cx + Wh / 2, y + 2 * m);
    const CRect above(cx - Wh / 2, y - 2 * m, cx + Wh / 2, y - T / 5 + 2);
    CRect area = side < 0 ? below : above;
    CRect read;
    int n = ReadTupletNumber(area, read, m_params);
    // Some engravers set the number beyond the line, away from the notes.
    if (n < 0) {
        area = side < 0 ? above : below;
        n = ReadTupletNumber(area, read, m_params);
    }
    if (n < 0)
        return;
    for (int i = 0; i < m_tuplets.GetSize(); ++i) {
        if (m_tuplets[i]->IsComplete() && m_tuplets[i]->Intersects(bracket))
            return;
    }
    auto tuplet = std::make_unique<CTuplet>(m_pPage, m_pStore);
    tuplet->SetLocator(this);
    tuplet->SetSide(side);
    tuplet->SetLeftPart(CRect(left, bracket.top, area.left, bracket.bottom));
    tuplet->SetRightPart(CRect(area.right, bracket.top, right, bracket.bottom));
    // A bracket beyond the staff's own side belongs to the staff there.
    int staff = m_current;
    if (side > 0 && StaffTop(left) > bracket.top)
        staff = m_current - 1;
    else if (side < 0 && StaffTop(left) + H < bracket.bottom)
        staff = m_current + 1;
    tuplet->SetStaff(staff);
    tuplet->number = n;
    tuplet->numberRect = read;
    tuplet->origin = kTupletFromBracket;
    m_tuplets.Add(tuplet.release());
}

void CArcheLocator::AddTupletCandidate(const CTuplet& tuplet)
{
    for (int i = 0; i < m_tuplets.GetSize(); ++i) {
        CTuplet& filed = *m_tuplets[i];
        if (filed.Intersects(tuplet.GetRect()))
            return;
        int n = 0;
        CRect read;
        if (filed.TryJoin(tuplet, m_params, n, read)) {
            filed.number = n < 2 ? 3 : n;
            filed.numberRect = read;
            filed.origin = kTupletFromBracket;
            return;
        }
    }
    m_tuplets.Add(new CTuplet(tuplet));
}

void CArcheLocator::FindBracketFromNumber(const CBox& box, int number, bool left)
{
    if ((number != 3 && number != 5 && number != 6) || m_pPage == nullptr || m_pStore == nullptr)
        return;
    const int yc = (2 * box.y + box.height - 1) / 2;
    int index = 0;
    const CLocStave* nearest = m_pStore->FindNearestStave(BoxToRect(box), &index);
    if (nearest == nullptr)
        return;
    const int s = nearest->m_params.Spacing();
    const int w3 = static_cast<int>(0.3 * nearest->m_params.m_headB.mean);
    for (int k = 1; k <= 2; ++k) {
        CBox probe = box;
        probe.x += left ? -k * box.width : k * box.width;
        if (!m_pStore->IsRectInPage(probe))
            return;
        const int column = left ? probe.x : probe.x + box.width - 1;
        for (int i = 0; i < box.height; ++i) {
            const int row = yc + (i % 2 == 1 ? (i + 1) / 2 : -i / 2);
            int start = column;
            int end = 0;
            if (m_pPage->GetRowRun(start, end, row) != kRleInkRun)
                continue;
            // Both walks start at the probe: from the run's start they would
            // stop at once on a hook standing there.
            CRect segment(column, row, column + 1, row);
            CPoint leftEnd;
            CPoint rightEnd;
            ExtendLineEnds(segment, false, &leftEnd, &rightEnd);
            if (segment.right - segment.left < s)
                continue;
            // The right end's point lies one row below the row it reached.
            segment.top = std::min<int>(leftEnd.y, rightEnd.y - 1);
            segment.bottom = std::max<int>(leftEnd.y, rightEnd.y - 1) + 1;
            int length = 0;
            int direction = kHookDown;
            if (left)
                m_pPage->FindHook(segment.left, segment.left + w3 - 1, leftEnd.y, length, direction);
            else
                m_pPage->FindHook(segment.right - w3, segment.right - 1, rightEnd.y - 1, length, direction);
            CTuplet tuplet(m_pPage, m_pStore);
            tuplet.SetLocator(this);
            tuplet.SetSide(HookSide(direction));
            tuplet.number = number;
            tuplet.numberRect = BoxToRect(box);
            tuplet.origin = kTupletFromBracket;
            if (left)
                tuplet.SetLeftPart(segment);
            else
                tuplet.SetRightPart(segment);
            tuplet.SetStaff(ChooseStaff(index, tuplet.side, box.x, yc));
            AddTupletCandidate(tuplet);
        }
    }
}

void CArcheLocator::FindTupletsFromNumbers()
{
    if (m_pStore == nullptr)
        return;
    // A copy: filing candidates never changes the list, but the digits are
    // the page store's.
    const TFoundDigits digits = m_pStore->m_singleDigits.GetDigits();
    for (const TFoundDigit& digit : digits) {
        FindBracketFromNumber(digit.box, digit.digit, true);
        FindBracketFromNumber(digit.box, digit.digit, false);
    }
    const CPageRecognizer* recognizer = m_pStore->GetRecognizer();
    if (recognizer == nullptr || recognizer->m_pTextOcr == nullptr)
        return;
    for (const TOcrLine& line : recognizer->m_pTextOcr->GetLineResults()) {
        for (const TOcrSymbol& item : line) {
            const CBox box = RectToBox(item.rect);
            if (item.Recognized.IsEmpty() || item.rect.IsRectEmpty() || item.rect.IsRectNull()
                || !m_pStore->IsRectInPage(box))
                continue;
            const int n = item.Recognized[0] - '0';
            FindBracketFromNumber(box, n, true);
            FindBracketFromNumber(box, n, false);
        }
    }
}

bool CArcheLocator::FindTupletAtArc(const CArcheInfo& arc)
{
    if (m_pStore == nullptr)
        return false;
    const CLocStave* stave = m_pStore->PeekStave(arc.staff);
    const int wh = stave != nullptr ? stave->m_params.m_headB.mean : Wh;
    CTuplet tuplet(m_pPage, m_pStore);
    tuplet.SetLocator(this);
    tuplet.SetLeftPart(CRect(arc.box.left - wh, arc.box.top, arc.rect.left, arc.box.bottom));
    tuplet.SetRightPart(CRect(arc.rect.right, arc.box.top, arc.box.right + wh, arc.box.bottom));
    for (int i = 0; i < m_tuplets.GetSize(); ++i) {
        const CTuplet& filed = *m_tuplets[i];
        if (filed.IsComplete() && filed.Intersects(tuplet.GetRect()))
            return arc.box.left >= filed.GetRect().left && arc.box.right <= filed.GetRect().right;
    }
    const bool over = arc.side == kArcOver;
    const int side = over ? -1 : 1;
    CRect area = over ? CRect(arc.rect.left, arc.rect.bottom, arc.rect.right, arc.rect.bottom + 2 * S)
                      : CRect(arc.rect.left, arc.rect.top - 2 * S, arc.rect.right, arc.rect.top);
    CRect read;
    int n = ReadTupletNumber(area, read, m_params);
    if (n < 0) {
        const int cx = (arc.box.left + arc.box.right) / 2;
        const int bw = arc.box.right - arc.box.left;
        const int bh = arc.box.bottom - arc.box.top;
        area = CRect(cx - bw / 8, arc.box.top + bh / 4, cx + bw / 8, arc.box.bottom - bh / 4);
        n = ReadTupletNumber(area, read, m_params);
    }
    if (n < 0 || arc.staff < 0 || arc.staff >= m_pStore->GetStaveCount())
        return false;
    tuplet.SetSide(side);
    tuplet.SetStaff(ChooseStaff(arc.staff, side, area.left, (area.top + area.bottom) / 2));
    tuplet.number = n;
    tuplet.numberRect = read;
    tuplet.origin = kTupletFromArc;
    m_tuplets.Add(new CTuplet(tuplet));
    return true;
}

void CArcheLocator::DropArcsOnTupletHooks()
{
    if (m_pStore == nullptr)
        return;
    for (int t = 0; t < m_tuplets.GetSize(); ++t) {
        const CTuplet& tuplet = *m_tuplets[t];
        if (!tuplet.IsComplete() || tuplet.origin != kTupletFromBracket)
            continue;
        CBox leftPart = RectToBox(tuplet.leftPart);
        CBox rightPart = RectToBox(tuplet.rightPart);
        m_pStore->ClipRectToPage(leftPart);
        m_pStore->ClipRectToPage(rightPart);
        for (int i = 0; i < m_arcs.GetSize();) {
            CBox arc = RectToBox(m_arcs[i]->rect);
            m_pStore->ClipRectToPage(arc);
            const std::int64_t area = TupletBoxArea(arc);
            const auto covers = [&](const CBox& part) {
                return TupletBoxArea(part) > 0 && std::int64_t(RectOverlapArea(part, arc)) * 1000 >= 500 * area;
            };
            if (area > 0 && (covers(leftPart) || covers(rightPart)))
                RemoveArc(i);
            else
                ++i;
        }
    }
}

} // namespace ov
