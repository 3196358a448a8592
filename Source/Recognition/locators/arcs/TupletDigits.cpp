/*
 * Finds a number by trying three sources in turn: symbols from the page's text recognition,
 * accepted single-digit candidates, and last a box grown along ink runs and handed to a text
 * engine. Read drives this; outside single-digit mode it passes the first digit to
 * ReadTwoDigitNumber, which calls Read again on the strips at either side. One list of tried boxes
 * travels through all these calls. Rectangles passed by reference serve as input and result, so
 * the order of assignments to them matters.
 */
#include "Recognition/locators/arcs/TupletDigits.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/ocr/TextOcr.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

namespace ov {

namespace {

// The unset values lose against a real edge in min and max, so the first accepted run replaces
// them. They must be tested for before a width is computed, because subtracting from INT_MIN
// overflows.
constexpr int kDigitUnsetLeft = INT_MAX;
constexpr int kDigitUnsetRight = INT_MIN;

// The digit a recognised text starts with ("O" and "o" read as 0); -1 for
// an empty text or another first character.
int LeadingDigit(const CString& text)
{
    if (text.IsEmpty())
        return -1;
    const char c = text[0];
    if (c >= '0' && c <= '9')
        return c - '0';
    return c == 'O' || c == 'o' ? 0 : -1;
}

// Two letters or more and no digit; a byte past ASCII is a letter's.
bool IsLettersOnly(const CString& text)
{
    int letters = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        // Plain char may be signed, which would make a byte past ASCII negative and miss the 0x80
        // test. Each such byte counts as one letter, so a character stored in two of them reaches
        // the threshold alone.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= '0' && c <= '9')
            return false;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80)
            ++letters;
    }
    return letters >= 2;
}

std::int64_t DigitArea(const CRect& r)
{
    // The product is formed in 64 bits, and callers scale it by up to 1000 before comparing. An
    // empty or inverted rectangle gives 0, which callers use as their test for emptiness.
    return r.right > r.left && r.bottom > r.top ? std::int64_t(r.right - r.left) * (r.bottom - r.top) : 0;
}

bool WasDigitBoxTried(const TTriedBoxes& tried, const CRect& box)
{
    return std::find(tried.begin(), tried.end(), box) != tried.end();
}

// The bounding rectangle, an empty one ignored.
CRect DigitUnion(const CRect& a, const CRect& b)
{
    CRect u;
    u.UnionRect(a, b);
    return u;
}

} // namespace

CTupletDigits::CTupletDigits(const SOcrPictures& context, const CRlePage& page, CLocPage& store,
                             const CLocStaveParams& params)
    : m_context(context)
    , m_page(page)
    , m_store(store)
    , m_params(params)
{
    m_space = params.Spacing();
    m_lineThickness = params.OneLineThickness();
    // Rounded down: a staff space of 12 gives 20.4, so 20 pixels.
    m_maxWidth = static_cast<int>(1.7 * m_space);
}

int CTupletDigits::ReadTupletDigits(CRect& out, const CRect& area, bool singleDigit, TTriedBoxes* tried)
{
    TTriedBoxes own;
    // With a null list, repeats are avoided within this reading alone; a caller's list carries
    // over to its next reading. The 2 allows two moves off a staff line, so at most three areas
    // are read.
    const int n = Read(out, area, singleDigit, tried != nullptr ? *tried : own, 2);
    // The stroke test comes after any second digit has been joined, so a narrow 1 passes when its
    // neighbour widens the rectangle. Out has been written even when the answer is -1.
    return n >= 0 && IsStroke(out) ? -1 : n;
}

bool CTupletDigits::IsStroke(const CRect& box)
{
    // Multiplying avoids a rounded division: at 20 pixels tall, a width of 6 is a stroke (18 < 20)
    // and a width of 7 is not.
    return 3 * (box.right - box.left) < box.bottom - box.top;
}

int CTupletDigits::Read(CRect& out, const CRect& area, bool singleDigit, TTriedBoxes& tried, int retries)
{
    const CBox areaBox = RectToBox(area);
    const std::int64_t overlap = m_store.m_timeSigns.MaxOverlap(areaBox);
    // The test against 0 comes first because an empty area has size 0, and 0 >= 0 would reject it
    // here.
    if (overlap != 0 && overlap * 1000 >= 500 * DigitArea(area))
        return -1;
    // FindDigitCandidate takes its search rectangle from out, so out must hold the area before
    // that call.
    out = area;
    // Works on out as it stands when called, so each path sets out to the digit's rectangle first.
    // Single-digit mode ends here, which keeps the probes of ReadTwoDigitNumber from looking for
    // further neighbours.
    const auto finish = [&](int digit) { return singleDigit ? digit : ReadTwoDigitNumber(out, digit, tried); };

    // The page's own text recognition.
    const CPageRecognizer* recognizer = m_store.GetRecognizer();
    if (recognizer != nullptr && recognizer->m_pTextOcr != nullptr) {
        for (const TOcrLine& line : recognizer->m_pTextOcr->GetLineResults()) {
            for (const TOcrSymbol& item : line) {
                const int digit = LeadingDigit(item.Recognized);
                CRect shared;
                // Any overlap with the area is enough, and the first match in line order wins. The
                // result is the whole symbol's rectangle, not the shared part.
                if (digit < 0 || !shared.IntersectRect(item.rect, area))
                    continue;
                out = item.rect;
                return finish(digit);
            }
        }
    }

    // The digits the single-digit network accepted.
    const int candidate = FindDigitCandidate(out);
    if (candidate >= 0)
        return IsLetterOfAWord(out) ? -1 : finish(candidate);

    // A digit cut out of the image.
    const CRect grown = GrowDigitBox(area);
    out = grown;
    // Up to four boxes are tried: the grown one, that box extended up and down, that box widened
    // sideways, and the union of the last two. An empty grown box does no harm, since OcrDigit
    // refuses an area of 0.
    int digit = TryBox(out, tried);
    if (digit < 0) {
        out = grown;
        GrowDigitBoxVertically(area, out);
        const CRect vertical = out;
        digit = TryBox(out, tried);
        if (digit < 0) {
            out = grown;
            for (int y = out.top; y < out.bottom; ++y) {
                int start = grown.left;
                int end = 0;
                int kind = m_page.GetRowRun(start, end, y);
                // Paper that starts exactly at the left edge may have ink ending one pixel
                // outside, so the run there is looked at too. With the edge at 100 and ink on 92
                // to 99, the box reaches out to 92 if the width limit allows.
                if (kind != kRleInkRun && start == grown.left && grown.left - 1 >= 0) {
                    start = grown.left - 1;
                    kind = m_page.GetRowRun(start, end, y);
                }
                // The width limit keeps a long run, such as a staff line crossing the digit, from
                // stretching the box.
                if (kind == kRleInkRun && start < out.left && out.right - start <= m_maxWidth)
                    out.left = start;
                // The right edge is handled the same way, starting from the last column inside
                // because right is exclusive.
                start = grown.right - 1;
                kind = m_page.GetRowRun(start, end, y);
                if (kind != kRleInkRun && end == grown.right && grown.right < m_page.GetWidth()) {
                    start = grown.right;
                    kind = m_page.GetRowRun(start, end, y);
                }
                if (kind == kRleInkRun && end > out.right && end - out.left <= m_maxWidth)
                    out.right = end;
            }
            digit = TryBox(out, tried);
            if (digit < 0) {
                out = DigitUnion(out, vertical);
                digit = TryBox(out, tried);
            }
        }
    }
    if (digit >= 0)
        return IsLetterOfAWord(out) ? -1 : finish(digit);
    if (singleDigit)
        return -1;
    // A number straddling a staff line is read again clear of the line.
    const TStaffCrossSection cross = CrossSectionAt((area.left + area.right) / 2);
    CRect moved;
    // Each retry uses up one move, and a move that changes nothing is dropped, so the recursion
    // ends.
    if (retries > 0 && MoveBoxOffStaffLine(area, cross, moved) && moved != area && !WasDigitBoxTried(tried, moved))
        return Read(out, moved, false, tried, retries - 1);
    return -1;
}

int CTupletDigits::TryBox(CRect& box, TTriedBoxes& tried)
{
    if (WasDigitBoxTried(tried, box))
        return -1;
    // Stored before the reading, because OcrDigit replaces the box with the character's rectangle
    // on success and the list must hold the box that was asked for.
    tried.push_back(box);
    return OcrDigit(box);
}

int CTupletDigits::OcrDigit(CRect& box)
{
    const int height = box.bottom - box.top;
    // With a staff space of 20, heights from 20 to 60 pass. This also stops boxes that grew along
    // a stem before an engine is created for them.
    if (DigitArea(box) == 0 || height > static_cast<int>(3.0 * m_space) || height < m_space)
        return -1;
    const CPageRecognizer* recognizer = m_store.GetRecognizer();
    const int choice = recognizer != nullptr ? recognizer->GetOptions().textEngine : kOwnTextEngine;
    const std::unique_ptr<CTextOcr> engine = CTextOcr::CreateEngine(m_store.m_pNetworks, nullptr, choice);
    if (engine == nullptr)
        return -1;
    engine->RecognizeShortText(m_context, box);
    for (const TOcrSymbol& symbol : engine->GetSymbolResults()) {
        const int digit = LeadingDigit(symbol.Recognized);
        if (digit < 0)
            continue;
        // A digit placed outside the page ends the search, and the box keeps its old value.
        if (!m_store.IsRectInPage(RectToBox(symbol.rect)))
            return -1;
        box = symbol.rect;
        return digit;
    }
    return -1;
}

int CTupletDigits::ReadTwoDigitNumber(CRect& r, int v, TTriedBoxes& tried)
{
    const int w = r.right - r.left;
    // A quarter-width gap keeps the first digit's own rectangle out of the strips, where Read
    // could find it again. A digit on 100 to 120 gives the strips 75 to 95 and 125 to 145.
    const int q = w / 4;
    const int width = m_page.GetWidth();
    const auto inPage = [width](const CRect& probe) { return probe.left >= 0 && probe.right <= width - 1; };
    CRect out;
    const CRect left(r.left - q - w, r.top, r.left - q, r.bottom);
    if (inPage(left)) {
        // A digit on the left becomes the tens and v the units; on the right it is the other way
        // round. With v = 2, a 1 on the left gives 12 and a 1 on the right gives 21.
        const int d = Read(out, left, true, tried, 0);
        if (d >= 1) {
            r = DigitUnion(r, out);
            return 10 * d + v;
        }
    }
    const CRect right(r.right + q, r.top, r.right + q + w, r.bottom);
    if (inPage(right)) {
        const int e = Read(out, right, true, tried, 0);
        if (e >= 1) {
            r = DigitUnion(r, out);
            return 10 * v + e;
        }
    }
    return v;
}

int CTupletDigits::FindDigitCandidate(CRect& rect) const
{
    const CBox box = RectToBox(rect);
    const std::int64_t area = DigitArea(rect);
    for (const TFoundDigit& candidate : m_store.m_singleDigits.GetDigits()) {
        const std::int64_t own = candidate.box.width > 0 && candidate.box.height > 0
            ? std::int64_t(candidate.box.width) * candidate.box.height
            : 0;
        const std::int64_t smaller = std::min(own, area);
        // A size of 0 would pass the comparison below with no overlap at all.
        if (smaller == 0)
            continue;
        // Measuring against the smaller box lets a small digit match inside a large area: for a 10
        // by 20 candidate in a 40 by 40 area, 120 shared pixels suffice. The first match in list
        // order is taken, not the best.
        if (std::int64_t(RectOverlapArea(candidate.box, box)) * 1000 >= 600 * smaller) {
            rect = BoxToRect(candidate.box);
            return candidate.digit < 0 ? -1 : candidate.digit;
        }
    }
    return -1;
}

bool CTupletDigits::IsLetterOfAWord(const CRect& box) const
{
    const CPageRecognizer* recognizer = m_store.GetRecognizer();
    // Without page text there is no word to compare with, so the digit stands.
    if (recognizer == nullptr || recognizer->m_pTextOcr == nullptr)
        return false;
    const CPoint middle((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    for (const TOcrLine& line : recognizer->m_pTextOcr->GetLineResults()) {
        for (const TOcrSymbol& item : line) {
            if (item.rect.PtInRect(middle) && IsLettersOnly(item.Recognized))
                return true;
        }
    }
    return false;
}

TStaffCrossSection CTupletDigits::CrossSectionAt(int x) const
{
    TStaffCrossSection cross;
    cross.x = x;
    if (m_params.m_pStaff != nullptr)
        GetStaffGeometryLinesAt(cross, *m_params.m_pStaff);
    return cross;
}

bool CTupletDigits::RunAt(int xc, int y, int& start, int& end) const
{
    start = xc;
    if (m_page.GetRowRun(start, end, y) == kRleInkRun)
        return true;
    if (end <= start)
        return false;
    // Both sides are distances from xc to the nearest ink pixel, and a tie goes right. With paper
    // on 90 to 109 and xc at 97, the left is 8 away and the right 13, so the left run is taken.
    if (xc - start + 1 < end - xc && start - 1 >= 0) {
        int a = start - 1;
        m_page.GetRowRun(a, end, y);
        start = a;
        return true;
    }
    if (end < m_page.GetWidth()) {
        int a = end;
        m_page.GetRowRun(a, end, y);
        start = a;
        return true;
    }
    return false;
}

bool CTupletDigits::TakeRow(CRect& box, const CRect& area, const TStaffCrossSection& cross, int xc, int y) const
{
    int start = 0;
    int end = 0;
    return RunAt(xc, y, start, end)
        && AddDigitRowRun(box, cross, start, end, y, area.left, area.right, m_lineThickness, m_maxWidth);
}

bool CTupletDigits::AddDigitRowRun(CRect& box, const TStaffCrossSection& cross, int a, int b, int y, int d, int e,
                                   int t, int maxW) const
{
    if (b - a > maxW) {
        // The clamp keeps the loop inside the lineY array whatever the stored count is.
        const int lines = std::clamp<int>(cross.lineCount, 0, kMaxStaffLines);
        for (int n = 0; n < lines; ++n) {
            const int line = cross.lineY[std::size_t(n)];
            if (line - t < y && y < line + t)
                return true;
        }
    }
    // One end of the run must lie inside the area. For an area from 50 to 80, a run from 40 to 60
    // counts, while one from 40 to 90 passes right through and is rejected.
    const bool starts = d <= a && a < e;
    const bool ends = d <= b - 1 && b - 1 < e;
    if (!(starts || ends) || b - a > maxW)
        return false;
    // Each edge moves only if the box stays within maxW, so a row can be accepted without changing
    // the box.
    if (a < box.left && (box.right == kDigitUnsetRight || box.right - a <= maxW))
        box.left = a;
    if (b > box.right && (box.left == kDigitUnsetLeft || b - box.left <= maxW))
        box.right = b;
    return true;
}

CRect CTupletDigits::GrowDigitBox(const CRect& area) const
{
    const int xc = (area.left + area.right) / 2;
    const int yc = (area.top + area.bottom) / 2;
    const TStaffCrossSection cross = CrossSectionAt(xc);

    CRect down(kDigitUnsetLeft, yc, kDigitUnsetRight, area.bottom);
    for (int y = yc; y < area.bottom; ++y) {
        if (TakeRow(down, area, cross, xc, y))
            continue;
        // Rows without a run next to the centre shift the start of the box; after the first
        // accepted row, a rejected one ends it. The upward pass mirrors this.
        if (y == down.top) {
            ++down.top;
            continue;
        }
        down.bottom = y;
        break;
    }
    CRect up(kDigitUnsetLeft, area.top, kDigitUnsetRight, yc);
    for (int y = yc - 1; y >= area.top; --y) {
        if (TakeRow(up, area, cross, xc, y))
            continue;
        if (y == up.bottom - 1) {
            --up.bottom;
            continue;
        }
        up.top = y + 1;
        break;
    }
    CRect box;
    // The halves meet only if both rows at the centre were accepted. Otherwise a gap parts them
    // and the taller half is kept, the upper one on a tie.
    if (up.bottom == down.top)
        box = CRect(std::min(up.left, down.left), up.top, std::max(up.right, down.right), down.bottom);
    else
        box = down.bottom - down.top > up.bottom - up.top ? down : up;
    // Staff line rows are accepted without setting an edge, so a box can have height and still no
    // width.
    if (box.left == kDigitUnsetLeft || box.right == kDigitUnsetRight)
        return CRect(0, 0, 0, 0);
    return box;
}

void CTupletDigits::GrowDigitBoxVertically(const CRect& area, CRect& box) const
{
    const int xc = (area.left + area.right) / 2;
    const TStaffCrossSection cross = CrossSectionAt(xc);
    // An edge short of the area's edge was ended by a rejected row, so only an edge that reached
    // the limit is carried on. TakeRow may widen the box on the way.
    if (box.top == area.top) {
        while (box.top - 1 >= 0 && TakeRow(box, area, cross, xc, box.top - 1))
            --box.top;
    }
    if (box.bottom == area.bottom) {
        while (box.bottom < m_page.GetHeight() && TakeRow(box, area, cross, xc, box.bottom))
            ++box.bottom;
    }
}

bool CTupletDigits::MoveBoxOffStaffLine(const CRect& area, const TStaffCrossSection& cross, CRect& box) const
{
    const int h = area.bottom - area.top;
    const auto coversRow = [&](int y) {
        int start = (box.left + box.right) / 2;
        int end = 0;
        return m_page.GetRowRun(start, end, y) == kRleInkRun && start <= box.left && end >= box.right;
    };
    const int y0 = cross.lineY[0];
    if (cross.lineCount >= 1 && area.top < y0 && y0 < area.bottom) {
        // With the line at 200 and an area from 190 to 220, the box starts as 170 to 200. If ink
        // spans its width on rows 199 and 198, it ends as 168 to 198.
        box = CRect(area.left, y0 - h, area.right, y0);
        while (box.bottom - 1 >= 0 && coversRow(box.bottom - 1))
            box.OffsetRect(0, -1);
        box.top = std::max<int>(box.top, 0);
        return true;
    }
    const int y4 = cross.lineY[4];
    if (cross.lineCount >= 5 && area.top < y4 && y4 < area.bottom) {
        box = CRect(area.left, y4, area.right, y4 + h);
        while (box.top < m_page.GetHeight() && coversRow(box.top))
            box.OffsetRect(0, 1);
        box.bottom = std::min<int>(box.bottom, m_page.GetHeight() - 1);
        return true;
    }
    return false;
}

} // namespace ov
