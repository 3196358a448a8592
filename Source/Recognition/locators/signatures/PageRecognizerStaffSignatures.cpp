// The time signature read after a staff's key signature, and the vote over
// the staves of a system that files one agreed signature for all of them.

#include "Recognition/PageRecognizer.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/signatures/LocMgrTimeSign.h"
#include "Recognition/locators/ProfileView.h"
#include "Recognition/locators/signatures/TimeSignatureReading.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// The end of the run of columns from `from` whose ink exceeds `threshold`;
// a run narrower than `minimum` goes on across a gap of at most `gap`
// columns.
int StaffSignatureRunEnd(const TProfileView& columns, int from, int threshold, int minimum, int gap)
{
    int end = from;
    while (end < columns.count && columns.At(end) > threshold)
        ++end;
    if (end - from >= minimum)
        return end;
    int next = end;
    while (next < columns.count && next - end <= gap && columns.At(next) <= threshold)
        ++next;
    if (next < columns.count && next - end <= gap)
        while (next < columns.count && columns.At(next) > threshold)
            ++next, end = next;
    return end;
}

// Index of the largest count over indices 1 .. 19, the larger index on ties;
// 8 and 9 give way to 3 with the same count.
int StaffSignatureWinner(const std::array<int, 20>& counts)
{
    int winner = 1;
    for (int i = 1; i < 20; ++i)
        if (counts[std::size_t(i)] >= counts[std::size_t(winner)])
            winner = i;
    if ((winner == 8 || winner == 9) && counts[3] == counts[std::size_t(winner)])
        winner = 3;
    return winner;
}

// Whether the digit box [left, right) stands clear of the staff and shows
// the strokes of two digits: the rows an eighth of the staff height above
// the top line and below the bottom line each hold an ink-free row (no
// stem or ledger line runs on past the staff), the middle of every space
// is crossed by strokes rather than left empty or crossed by one bar (a
// rest's hook fills one space alone, a note's head two), and the box is
// no solid block. A stem beside an accidental's stroke is as thick as two
// of the page's staff lines (`line` pixels each): a row holding no more
// is crossed by bars, however thick a scan has made them.
bool ShowsDigitPair(const CRlePage& page, int left, int right, const TRect16& box, const TStaveSample& at, int u,
                    int line, TWorkSpan profile)
{
    const auto& y = at.lineY;
    const int H = std::max(4, y[4] - y[0]);
    const int q = (H + 8) / 16;
    const auto hasPaperRow = [&](int l, int r, int middle) {
        const TProfileView rows = RowsOf(page, MakeRect16(l, middle - q, r, middle + q + 1), profile);
        return !rows.IsEmpty() && rows.minimum == 0;
    };
    if (!hasPaperRow(left - u, right + u, y[0] - H / 8) || !hasPaperRow(left, right, y[4] + H / 8))
        return false;
    const int a = (u + 4) / 8;
    const int bars = std::max(u + u / 2 - a, 2 * line + a);
    for (int space = 0; space < 4; ++space) {
        // A digit's bow may run along the middle of a space: the first and
        // third spaces' lightest row may hold a pixel less, and a band too
        // light there is looked at once more a row lower (first and third)
        // or higher.
        const bool firstOrThird = space == 0 || space == 2;
        const int least = u / 2 - a - (firstOrThird ? 1 : 0);
        bool shown = false;
        for (int tries = 0; tries < 2 && !shown; ++tries) {
            const int middle = (y[space] + y[space + 1]) / 2 + (tries == 0 ? 0 : firstOrThird ? 1 : -1);
            const TProfileView rows = RowsOf(page, MakeRect16(left, middle - q, right, middle + q + 1), profile);
            if (rows.IsEmpty() || rows.mean <= u - a || rows.maximum <= bars)
                return false;
            shown = rows.minimum > least || rows.mean > 2 * u;
        }
        if (!shown)
            return false;
    }
    const int inset = (right - left + 4) / 8;
    const int height = box.bottom - box.top;
    const TProfileView columns = ColumnsOf(page, MakeRect16(left + inset, box.top, right - inset, box.bottom), profile);
    return !columns.IsEmpty() && columns.mean < height - height / 16;
}

} // namespace

int CPageRecognizer::ReadTimeSignature(TRect16& box, TWorkSpan profile, const TStaveRecord& staff) const
{
    const int u = std::max<int>(1, m_unit);
    const int keyEnd = box.right;
    const TStaveSample lines = StaffLinesAtColumn(staff, keyEnd);
    const auto& y = lines.lineY;
    const int H = std::max(4, y[4] - y[0]);
    const int left = keyEnd + 2 * u;
    const int right = std::min(keyEnd + 2 * H, int(m_pageGeometry.width) - u);
    if (right - left < H / 8)
        return 0;
    const TProfileView area = ColumnsOf(m_rlePage, MakeRect16(left, y[1], right, y[3]), profile);
    if (area.IsEmpty() || area.maximum == 0)
        return 0;
    const int strong = area.maximum - area.maximum / 4;
    int g = 0;
    while (g < area.count && area.At(g) <= strong)
        ++g;
    if (g == area.count)
        return 0;
    // The symbol's columns over the whole staff: the run around the first
    // strong column, a narrow one (a leading 1) joined to the next.
    const int from = std::max(0, g - H / 4);
    const TProfileView staffColumns
        = ColumnsOf(m_rlePage, MakeRect16(left + from, y[0], right, y[4] + 1), profile);
    if (staffColumns.IsEmpty())
        return 0;
    // Columns holding more than the five staff lines' ink.
    const int lineInk = staffColumns.minimum + staffColumns.minimum / 2 + 1;
    int start = g - from;
    while (start > 0 && staffColumns.At(start - 1) > lineInk)
        --start;
    const int end = StaffSignatureRunEnd(staffColumns, g - from, lineInk, H / 4, 3 * u);
    const int symbolLeft = left + from + start;
    const int symbolRight = left + from + end;
    if (symbolRight - symbolLeft < H / 8)
        return 0;
    const TStaveSample at = StaffLinesAtColumn(staff, symbolLeft);
    // Rows just past the outer lines: the digit reader fits its boxes
    // inside them.
    const int margin = std::max(2, H / 32);
    const TRect16 symbol = MakeRect16(symbolLeft, at.lineY[0] - margin, symbolRight, at.lineY[4] + 2 * margin);
    // A semicircle keeps the outer spaces light but for a bar through it;
    // digits fill them.
    const auto outerSpaceLight = [&](int top, int bottom) {
        const TProfileView rows = RowsOf(m_rlePage, MakeRect16(symbolLeft, top, symbolRight, bottom), profile);
        return !rows.IsEmpty() && rows.mean <= 2 * u + u / 2;
    };
    const int q = (H + 8) / 16;
    const bool semicircle = outerSpaceLight(at.lineY[0] + q, at.lineY[1] - q)
                            && outerSpaceLight(at.lineY[3] + q, at.lineY[4] - q);
    if (semicircle && IsCutTimeSign(symbolLeft, symbolRight, at, profile)) {
        box = symbol;
        return 2;
    }
    if (semicircle && IsCommonTimeSign(symbolLeft, symbolRight, at, profile)) {
        box = symbol;
        return 4;
    }
    // Digits fill both halves of the staff from columns close together.
    const int middle = at.lineY[2];
    const TProfileView upper = ColumnsOf(m_rlePage, MakeRect16(symbolLeft, at.lineY[1], symbolRight, middle), profile);
    int upperStart = 0;
    while (upperStart < upper.count && upper.At(upperStart) <= H / 8)
        ++upperStart;
    const TProfileView lower
        = ColumnsOf(m_rlePage, MakeRect16(symbolLeft, middle + 1, symbolRight, at.lineY[3]), profile);
    int lowerStart = 0;
    while (lowerStart < lower.count && lower.At(lowerStart) <= H / 8)
        ++lowerStart;
    if (upper.IsEmpty() || lower.IsEmpty() || upperStart == upper.count || lowerStart == lower.count
        || std::abs(upperStart - lowerStart) > H / 4)
        return 0;
    // The thickness of one staff line, rounded up.
    const int line = (std::max(0, int(staff.lineInk)) + 4) / 5;
    if (!ShowsDigitPair(m_rlePage, symbolLeft, symbolRight, symbol, at, u, line, profile)
        || IsDigitPairLikely(symbol, profile, staff) != 1028)
        return 0;
    int numerator = 0;
    int denominator = 0;
    if (ov::ReadTimeSignature(*this, staff, symbol, numerator, denominator, profile) == 0)
        return 0;
    box = symbol;
    return numerator * 256 + denominator;
}

int CPageRecognizer::VoteTimeSignature(const std::vector<int>& codes)
{
    std::array<int, 20> numerators{};
    std::array<int, 20> denominators{};
    std::array<int, 20> semicircles{};
    for (const int code : codes) {
        if (code >= 256) {
            const int n = code >> 8;
            const int d = code & 0xFF;
            if (n >= 1 && n < 20)
                ++numerators[std::size_t(n)];
            if (d >= 1 && d < 20)
                ++denominators[std::size_t(d)];
        } else if (code > 0 && code < 20) {
            ++semicircles[std::size_t(code)];
        }
    }
    const int staves = int(codes.size());
    const int n = StaffSignatureWinner(numerators);
    const int d = StaffSignatureWinner(denominators);
    const int s = StaffSignatureWinner(semicircles);
    const int nCount = numerators[std::size_t(n)];
    const int dCount = denominators[std::size_t(d)];
    const int sCount = semicircles[std::size_t(s)];
    if (sCount > nCount || sCount > dCount)
        return sCount > 0 && sCount >= (staves + 1) / 2 ? s : 0;
    if (nCount == 0 || dCount == 0)
        return 0;
    if (n == 8 && nCount + dCount <= std::min(std::max(staves, 1), 2))
        return 0;
    return n * 256 + d;
}

void CPageRecognizer::AgreeSystemTimeSignatures(const std::vector<int>& staves, std::vector<SStaffSignatures>& table,
                                                CLocMgrTimeSign& locator, TWorkSpan profile,
                                                const TStaffTimeReader& reader,
                                                const TSemicircleCheck& check)
{
    const int u = std::max<int>(1, m_unit);
    std::vector<int> system;
    for (const int staff : staves)
        if (staff >= 0 && std::size_t(staff) < table.size() && m_pStaveTable && staff < m_pStaveTable->count
            && staff < kMaxStaves)
            system.push_back(staff);
    if (system.empty())
        return;
    std::vector<int> codes;
    std::vector<TRect16> boxes;
    for (const int staff : system) {
        SStaffSignatures& entry = table[std::size_t(staff)];
        const int variant = (entry.keyCode & 0xFF) < 8 ? entry.keyCode & 0xFF : 0;
        TRect16 box = entry.boxes[std::size_t(variant)];
        int code = 0;
        if (reader)
            code = reader(staff, box);
        else
            code = ReadTimeSignature(box, profile, m_pStaveTable->staves[std::size_t(staff)]);
        entry.timeCode = code;
        codes.push_back(code);
        boxes.push_back(box);
    }
    const int winner = VoteTimeSignature(codes);
    const bool digits = winner >= 256;
    // The reference: the first staff matching the winner fully, else (for
    // digits) matching either number.
    int reference = -1;
    for (std::size_t i = 0; i < codes.size() && reference < 0; ++i)
        if (winner != 0 && codes[i] == winner)
            reference = int(i);
    for (std::size_t i = 0; i < codes.size() && reference < 0 && digits; ++i)
        if (codes[i] >= 256 && ((codes[i] >> 8) == (winner >> 8) || (codes[i] & 0xFF) == (winner & 0xFF)))
            reference = int(i);
    if (winner != 0 && !digits) {
        CRect united;
        bool any = false;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (codes[i] != winner)
                continue;
            const CRect r(boxes[i].left, boxes[i].top, boxes[i].right, boxes[i].bottom);
            if (any)
                united |= r;
            else
                united = r;
            any = true;
        }
        united.InflateRect(2 * u, 0);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (codes[i] != winner)
                continue;
            const TStaveRecord& record = m_pStaveTable->staves[std::size_t(system[i])];
            const TStaveSample lines = StaffLinesAtColumn(record, united.left);
            const TRect16 square = MakeRect16(united.left, lines.lineY[0] - 2 * u, united.right,
                                              lines.lineY[4] + 2 * u + 1);
            const bool confirmed = check ? check(system[i], winner, square)
                                         : winner == 2 ? IsCutTimeSign(united.left, united.right, lines, profile)
                                                       : IsCommonTimeSign(united.left, united.right, lines,
                                                                          profile);
            if (confirmed)
                boxes[i] = square;
            else
                codes[i] = 0;
        }
    }
    int kept = 0;
    for (const int code : codes)
        kept += winner != 0 && code != 0 ? 1 : 0;
    if (winner == 0 || reference < 0 || 4 * kept < int(codes.size())) {
        for (const int staff : system) {
            SStaffSignatures& entry = table[std::size_t(staff)];
            entry.timeCode = 0;
            const int variant = (entry.keyCode & 0xFF) < 8 ? entry.keyCode & 0xFF : 0;
            const int end = entry.keyCode != 0 ? entry.boxes[std::size_t(variant)].right : -entry.boxes[0].right;
            entry.signatureEnd = {end, end};
        }
        return;
    }
    const TRect16 referenceBox = boxes[std::size_t(reference)];
    for (std::size_t i = 0; i < codes.size(); ++i) {
        SStaffSignatures& entry = table[std::size_t(system[i])];
        TRect16 box = boxes[i];
        if (codes[i] == 0) {
            const TStaveSample lines = StaffLinesAtColumn(m_pStaveTable->staves[std::size_t(system[i])], referenceBox.left);
            box = MakeRect16(referenceBox.left, lines.lineY[0], referenceBox.right, lines.lineY[4] + 1);
        }
        entry.timeCode = winner;
        entry.signatureEnd = {box.right, box.right};
        locator.AddTimeSign(i == 0, system[i], CRect(box.left, box.top, box.right, box.bottom),
                            digits ? winner >> 8 : 0, digits ? winner & 0xFF : winner, codes[i] == winner);
    }
}

int CPageRecognizer::AgreeTimeSignatures(CScoreBuilder& builder, int cursor, std::vector<SStaffSignatures>& table,
                                         CLocMgrTimeSign& locator, TWorkSpan profile)
{
    builder.ResetCursor(cursor);
    int first = 0;
    for (int s = 0; s < builder.GetSystemCount() && builder.MoveSystemCursor(cursor, s); ++s) {
        const int count = builder.GetStaffCount(cursor);
        std::vector<int> staves;
        for (int k = 0; k < count; ++k)
            staves.push_back(first + k);
        first += count;
        AgreeSystemTimeSignatures(staves, table, locator, profile);
    }
    return 1;
}

} // namespace ov
