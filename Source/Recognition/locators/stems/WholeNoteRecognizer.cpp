/*
 * Finds whole notes in an object of a run-length page by cutting it into pieces about a space
 * high, trimming each to a ring and measuring its hole, place and moments. Recognise selects the
 * staff, then sends pieces through TestPiece, and accepted ones through TryNeighbours for heads a
 * step away; ConfirmByNetwork thins out the collected notes at the end. TestShape first sets
 * m_ledgerThrough, on which the hole measuring, the position code and the crossing count depend.
 * The notes held so far also steer later pieces: their codes are barred, and their mean width
 * replaces that of a narrow piece.
 */
#include "Recognition/locators/stems/WholeNoteRecognizer.h"

#include "Recognition/Box.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/ShortRect.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/classification/ShapeMoments.h"
#include "Recognition/locators/stems/HeadPositions.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/networks/Tarvix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ov {

namespace {

// Position codes of the staff: the bottom line and the top line of five.
constexpr int kBottomCode = 128;
constexpr int kTopCode = 136;

int CentreColumn(const CRect& r)
{
    return static_cast<int>((static_cast<long long>(r.left) + r.right) / 2);
}

int CentreRow(const CRect& r)
{
    return static_cast<int>((static_cast<long long>(r.top) + r.bottom) / 2);
}

// Middle pixel of a run whose end is exclusive: 10 up to 16 gives 12, where CentreColumn would
// give 13. The sum is taken in 64 bits so that it can't overflow.
int Middle(int start, int end)
{
    return static_cast<int>((static_cast<long long>(start) + end - 1) / 2);
}

// Coordinates beyond 16 bits are held at the limit instead of wrapping round to the other sign.
CShortRect ToShort(const CRect& r)
{
    CShortRect s;
    s.left = static_cast<std::int16_t>(std::clamp(r.left, -32768, 32767));
    s.top = static_cast<std::int16_t>(std::clamp(r.top, -32768, 32767));
    s.right = static_cast<std::int16_t>(std::clamp(r.right, -32768, 32767));
    s.bottom = static_cast<std::int16_t>(std::clamp(r.bottom, -32768, 32767));
    return s;
}

} // namespace

// The columns are a scratch buffer for the retry in Recognise, which is left out when they are
// null. Without a page store there is no network to ask, and ConfirmByNetwork then drops the
// notes.
CWholeNoteRecognizer::CWholeNoteRecognizer(const CRlePage* page, const TStaveTable* staffTable, std::int16_t* columns,
                                           int columnCount, CLocPage* pageStore)
    : m_pRle(page)
    , m_runs(page)
    , m_pStaffTable(staffTable)
    , m_pColumns(columns)
    , m_columnCount(columnCount)
    , m_pPage(pageStore)
{
}

void CWholeNoteRecognizer::AddNote(const CRect& rect, int code)
{
    // Once kMaxNotes are held a further note is dropped without a sign; TestPiece still reports
    // the piece as accepted.
    if (GetNoteCount() < kMaxNotes)
        m_notes.push_back({rect, code});
}

TNoteGroup CWholeNoteRecognizer::GetGroup() const
{
    TNoteGroup group;
    for (const TNote& note : m_notes)
        group.push_back({note.code, note.rect});
    return group;
}

// The start goes in as the column asked for and, with the end, comes back as the bounds of the run
// holding it. Callers treat the end as exclusive.
CWholeNoteRecognizer::SRun CWholeNoteRecognizer::RowRun(int x, int y) const
{
    SRun run;
    run.start = x;
    run.kind = m_runs.RowRun(run.start, run.end, y);
    return run;
}

CWholeNoteRecognizer::SRun CWholeNoteRecognizer::ColumnRun(int x, int y) const
{
    SRun run;
    run.start = y;
    run.kind = m_runs.ColumnRun(x, run.start, run.end);
    return run;
}

bool CWholeNoteRecognizer::SelectStaff(int staff, const CLocStaveParams& params)
{
    if (m_pRle == nullptr || m_pStaffTable == nullptr || staff < 0 || staff >= kMaxStaves
        || staff >= m_pStaffTable->count)
        return false;
    m_staff = m_pStaffTable->staves[std::size_t(staff)];
    // Only the address is kept, so the parameters must outlive the tests that follow.
    m_pParams = &params;
    m_space = m_staff.spacing;
    m_lineInk = m_staff.lineInk;
    // The measuring code divides by the space, so a staff without a positive one is refused.
    return m_space > 0;
}

bool CWholeNoteRecognizer::Recognise(const CRect& object, int staff, int& value, const CLocStaveParams& params)
{
    value = 0;
    m_pieceCount = 0;
    ClearNotes();
    if (!SelectStaff(staff, params))
        return false;
    const double s = m_space;
    CRect o = object;
    // The count comes from the height before the white rows at the top go: a height of 58 with a
    // space of 20 gives 58 / 18, so 3 pieces.
    m_pieceCount = static_cast<int>(o.Height() / (0.9 * s));
    for (;;) {
        if (o.top > o.bottom)
            break;
        // Only a row that is paper over the object's whole width is cut off.
        const SRun run = RowRun(o.left, o.top);
        if (run.kind != kRlePaperRun || run.start > o.left || run.end < o.right)
            break;
        ++o.top;
    }
    // An object lower than 0.9 spaces gives no pieces (and no piece height
    // to divide by).
    if (m_pieceCount <= 0)
        return false;
    // Rows left over by the division belong to no piece: a height of 56 in 3 pieces gives 18 each
    // and leaves the last 2 rows out.
    const int e = o.Height() / m_pieceCount;
    for (int i = 0; i < m_pieceCount; ++i) {
        CRect piece(o.left, o.top + i * e, o.right, o.top + (i + 1) * e);
        bool accepted = TestPiece(piece);
        // TestPiece has already changed the piece, so its bounds are checked afresh here: it must
        // lie on the page and its width must fit the column buffer.
        if (!accepted && o.Width() > 2 && piece.Width() > 0 && piece.Height() > 0 && m_pColumns != nullptr
            && piece.left >= 0 && piece.right <= std::min(m_columnCount, m_pRle->GetWidth()) && piece.top >= 0
            && piece.bottom <= m_pRle->GetHeight()) {
            int minimum = 0;
            int maximum = 0;
            int mean = 0;
            m_pRle->ColumnProfile(ToShort(piece), minimum, maximum, mean, m_pColumns);
            int thinnest = 0;
            while (thinnest < piece.Width() && m_pColumns[thinnest] != minimum)
                ++thinnest;
            // The retry begins just past the first column with the smallest profile value: a
            // profile of 6, 4, 1, 5 moves the left edge by 3.
            piece.left += thinnest + 1;
            accepted = TestPiece(piece);
        }
        if (accepted)
            TryNeighbours(piece);
    }
    // The network is asked only after the last piece, so a code held by a note it later rejects
    // was still barred to the pieces tested before.
    ConfirmByNetwork();
    return !m_notes.empty();
}

void CWholeNoteRecognizer::ConfirmByNetwork()
{
    const int a = 3 * m_space / 2;
    for (std::size_t i = 0; i < m_notes.size();) {
        const CRect& r = m_notes[i].rect;
        const int cx = static_cast<int>((2LL * r.left + r.Width() - 1) / 2);
        const int cy = static_cast<int>((2LL * r.top + r.Height() - 1) / 2);
        const CBox square{cx - a, cy - a, 2 * a, 2 * a};
        bool keep = true;
        // A note whose square leaves the page is kept without asking the network.
        if (m_pPage == nullptr || m_pPage->IsRectInPage(square)) {
            // A missing network answers no class, as an unloaded one does.
            tarvix::Tarvix* networks = m_pPage != nullptr ? m_pPage->m_pNetworks : nullptr;
            keep = networks != nullptr
                && networks->RecognizeWholeNote({square.x, square.y, square.width, square.height}).code
                       == kWholeNoteCode;
        }
        if (keep)
            ++i;
        else
            m_notes.erase(m_notes.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CWholeNoteRecognizer::WidenNarrowPiece(CRect& piece) const
{
    // With a space of 20 a piece 25 wide is widened and one 27 wide is left alone. The left edge
    // stays; the new width is the mean of accepted notes or, before the first, two spaces.
    if (m_space <= 0 || piece.Width() / double(m_space) >= 1.3)
        return;
    piece.right = piece.left + (m_meanCount > 0 ? static_cast<int>(m_meanWidth) : static_cast<int>(2.0 * m_space));
}

// Changes the piece in place, also when it fails. Rows are trimmed twice because the row test
// depends on the width that TrimColumns changes, and columns again after ExtendShortPiece because
// a new height moves the centre row they are judged at. SelectStaff must have succeeded first.
bool CWholeNoteRecognizer::TestPiece(CRect& piece)
{
    ++m_testCount;
    if (m_space <= 0)
        return false;
    WidenNarrowPiece(piece);
    TrimRows(piece);
    TrimColumns(piece);
    TrimRows(piece);
    ExtendShortPiece(piece);
    TrimColumns(piece);
    const double s = m_space;
    if (!(piece.Height() > 0.5 * s && piece.Width() > 0.5 * s) || !TestShape(piece))
        return false;
    AddNote(piece, m_code);
    return true;
}

// Looks for heads half a height lower or higher on either side. A full width away is tried first,
// then 0.7 of it, for heads that overlap: a piece at 100..130 gives 70..100 and then 79..109 on
// the left. Neighbours found here are not searched for neighbours of their own.
void CWholeNoteRecognizer::TryNeighbours(const CRect& p)
{
    const int w = p.Width();
    const int h2 = p.Height() / 2;
    const double shift = 0.7 * w;
    auto tryAt = [this](CRect beside, CRect moved) {
        if (TestPiece(beside))
            return true;
        return TestPiece(moved);
    };
    auto moved = [&](double dx, int dy) {
        return CRect(static_cast<int>(p.left + dx), p.top + dy, static_cast<int>(p.right + dx), p.bottom + dy);
    };
    tryAt(CRect(p.left - w, p.top + h2, p.left, p.bottom + h2), moved(-shift, h2));
    tryAt(CRect(p.right, p.top + h2, p.right + w, p.bottom + h2), moved(shift, h2));
    // Left and higher only beside a second found right and higher.
    if (tryAt(CRect(p.right, p.top - h2, p.right + w, p.bottom - h2), moved(shift, -h2)))
        tryAt(CRect(p.left - w, p.top - h2, p.left, p.bottom - h2), moved(-shift, -h2));
}

void CWholeNoteRecognizer::TrimRows(CRect& p) const
{
    // The last row of the outer half whose paper reaches more than half the
    // width in from the left edge, else from the right edge; -1 for none.
    // `row(i)` is the i-th row from the edge.
    auto lastWhiteRow = [&](auto row) {
        const int half = p.Height() / 2;
        // Runs from the middle towards the edge, so the first hit is the innermost white row and
        // the rows outside it go too: with hits at rows 3 and 1 the top moves by 4.
        for (int i = half - 1; i >= 0; --i) {
            const SRun run = RowRun(p.left, row(i));
            if (run.kind == kRlePaperRun && run.end - p.left > 0.5 * p.Width())
                return i;
        }
        for (int i = half - 1; i >= 0; --i) {
            const SRun run = RowRun(p.right, row(i));
            if (run.kind == kRlePaperRun && p.right - run.start > 0.5 * p.Width())
                return i;
        }
        return -1;
    };
    const int top = lastWhiteRow([&p](int i) { return p.top + i; });
    if (top >= 0)
        p.top += top + 1;
    // The height is read again here, so the lower half is that of the piece already trimmed at the
    // top.
    const int bottom = lastWhiteRow([&p](int j) { return p.bottom - j; });
    if (bottom >= 0)
        p.bottom -= bottom + 1;
}

bool CWholeNoteRecognizer::IsSteepRise(int x, int direction, int y) const
{
    const double step = std::max(2.0, 0.1 * m_space);
    const int l0 = ColumnRun(x, y).Length();
    const int l1 = ColumnRun(x + direction, y).Length();
    const int l2 = ColumnRun(x + 2 * direction, y).Length();
    // Both steps must exceed the limit: with a space of 20 it is 2, so lengths 4, 7, 11 rise
    // steeply and 4, 7, 9 do not.
    return l1 - l0 > step && l2 - l1 > step;
}

void CWholeNoteRecognizer::TrimColumns(CRect& p) const
{
    const int y = CentreRow(p);
    const int width = m_pRle->GetWidth();
    // Outward on the left while the columns stay black and no longer than
    // the shortest run met.
    int a = p.Width();
    while (p.left > 0) {
        const SRun run = ColumnRun(p.left, y);
        if (run.kind != kRleInkRun)
            break;
        const int length = run.Length();
        if (length > a)
            break;
        if (length == a) {
            // An equal length is accepted only if the column beyond is shorter, and that shorter
            // length becomes the new limit.
            const int next = ColumnRun(p.left - 1, y).Length();
            if (next >= a)
                break;
            a = next;
        } else {
            a = length;
        }
        --p.left;
    }
    // Inward on the left over paper.
    while (p.left < p.right && ColumnRun(p.left, y).kind == kRlePaperRun)
        ++p.left;
    // Thin columns on the left, unless the ring's side rises steeply next.
    const int thin = static_cast<int>(std::ceil(0.4 * m_space));
    // The left limit is rounded up and included, the right one below is not: with a space of 21,
    // lengths up to 9 go on the left and up to 8 on the right.
    while (p.left <= p.right && ColumnRun(p.left, y).Length() <= thin && !IsSteepRise(p.left, 1, y))
        ++p.left;
    // Outward on the right.
    a = p.Height();
    int plateau = 0;
    while (p.right + 1 < width) {
        const SRun run = ColumnRun(p.right + 1, y);
        if (run.kind != kRleInkRun)
            break;
        // Unlike on the left, only the part of the run within the piece's rows counts.
        const int clipped = std::min(run.end, p.bottom) - std::max(run.start, p.top);
        if (clipped > a)
            break;
        if (clipped == a && clipped < 0.5 * m_space) {
            // Thin columns of constant height, as a staff or ledger line gives, are followed for
            // three steps; the fourth takes the right edge back by four columns and ends the
            // search.
            if (++plateau > 3) {
                p.right -= plateau;
                break;
            }
            const SRun after = ColumnRun(p.right + 2, y);
            if (after.Length() > a)
                break;
            ++p.right;
            a = after.Length();
        } else {
            ++p.right;
            plateau = 0;
            a = clipped;
        }
    }
    // Inward on the right over paper.
    ++p.right;
    while (p.right > p.left && ColumnRun(p.right, y).kind == kRlePaperRun)
        --p.right;
    // Thin columns on the right.
    while (p.right >= p.left && ColumnRun(p.right, y).Length() < 0.4 * m_space && !IsSteepRise(p.right, -1, y))
        --p.right;
}

void CWholeNoteRecognizer::ExtendShortPiece(CRect& p) const
{
    auto inside = [&p](const SRun& run) { return run.start > p.left && run.end < p.right; };
    // The whole-number division is 0 only for a piece lower than one space, such as 19 rows with a
    // space of 20.
    if (p.Height() / m_space == 0) {
        int x = CentreColumn(p);
        bool moved = false;
        SRun run = RowRun(x, p.bottom);
        // Paper enclosed between the piece's sides is taken as hole, so the bottom moves down
        // through it. Each row is entered at the middle of the run above, which lets the path
        // follow a slanted hole.
        while (run.Length() > 0 && run.kind == kRlePaperRun && inside(run)) {
            ++p.bottom;
            moved = true;
            x = Middle(run.start, run.end);
            run = RowRun(x, p.bottom);
        }
        if (moved && run.Length() > 0) {
            x = Middle(run.start, run.end);
            // Once below the hole, the ink that closes it is taken in as far as it stays within
            // the sides.
            for (;;) {
                const SRun below = RowRun(x, p.bottom + 1);
                if (below.Length() <= 0 || below.kind != kRleInkRun || !inside(below))
                    break;
                ++p.bottom;
                x = Middle(below.start, below.end);
            }
        }
    }
    // Checked again because the bottom may have moved; the top goes up only if the piece is still
    // too low, and stops at the page's edge.
    if (p.Height() / m_space == 0) {
        int x = CentreColumn(p);
        for (;;) {
            const SRun run = RowRun(x, p.top);
            if (run.Length() <= 0 || run.kind != kRlePaperRun || !inside(run) || p.top <= 0)
                break;
            --p.top;
            x = Middle(run.start, run.end);
        }
    }
}

void CWholeNoteRecognizer::FindLedgerThrough(const CRect& p)
{
    m_ledgerThrough = false;
    m_ledgerRow = 0;
    const int centre = CentreRow(p);
    auto covers = [&](int y) {
        const SRun run = RowRun(p.left, y);
        return run.kind == kRleInkRun && run.start <= p.left && run.end >= p.right;
    };
    // Searches outward in both directions, within a quarter of the height from the centre, and
    // lets the first row that is ink from side to side decide.
    for (int i = 0; i < p.Height() / 4; ++i) {
        for (const int direction : {-1, 1}) {
            const int row = centre + direction * i;
            if (!covers(row))
                continue;
            int count = 0;
            while (covers(row + direction * count) && count <= p.Height())
                ++count;
            m_ledgerRow = row + direction * (count / 2);
            const int distance = std::abs(m_ledgerRow - centre);
            // The line's middle must be at least as near the centre as the top and bottom edges.
            // For rows 100 to 120 with ink in rows 112 to 115, the middle is 114: distance 4
            // against 6 to the bottom, so the line counts.
            m_ledgerThrough = distance <= std::min(m_ledgerRow - p.top, p.bottom - m_ledgerRow);
            return;
        }
    }
}

// Returns the widest paper run through the centre column and leaves the mean in m_meanHoleWidth.
// The rows to measure are gathered first, from the column runs met going right from the centre.
int CWholeNoteRecognizer::HoleWidth(const CRect& b)
{
    m_meanHoleWidth = 0;
    const int cx = CentreColumn(b);
    const int cy = CentreRow(b);
    int first = 0;
    int last = -1;
    for (int x = cx; x < b.right; ++x) {
        SRun run = ColumnRun(x, cy);
        int start = std::max(run.start, b.top + 1);
        int end = std::min(run.end, b.bottom - 1);
        if (end <= start) {
            start = b.top;
            end = b.bottom;
        }
        // A run strictly inside the rows gathered so far adds nothing and ends the search.
        if (last >= first && start > first && end - 1 < last)
            break;
        if (last < first) {
            first = start;
            last = end - 1;
        } else {
            first = std::min(first, start);
            last = std::max(last, end - 1);
        }
    }
    if (last < first)
        return 0;
    int widest = 0;
    long long sum = 0;
    int thinRows = 0;
    for (int y = first; y <= last; ++y) {
        const SRun run = RowRun(cx, y);
        if (run.kind != kRlePaperRun)
            continue;
        widest = std::max(widest, run.Length());
        sum += run.Length();
        const SRun side = RowRun(run.start - 1, y);
        if (side.kind == kRleInkRun && side.Length() < 5)
            ++thinRows;
    }
    // Rows with ink at the centre count as 0: six rows of 10 among eight give 60 / 8, so 7.
    m_meanHoleWidth = static_cast<int>(sum / (last - first + 1));
    // More than five rows with a left wall under 5 pixels make the width 0, which TestShape
    // refuses.
    return thinRows > 5 ? 0 : widest;
}

// Takes the first paper row at or below the centre, then measures the column runs across that
// hole. The rise is the share of columns starting higher than the one before: 3 of 10 gives 0.3,
// which passes the limit of 0.4 in TestShape.
int CWholeNoteRecognizer::HoleHeight(const CRect& b, double& rise) const
{
    rise = 0.0;
    const int cx = CentreColumn(b);
    const int cy = CentreRow(b);
    int y = cy;
    while (y < b.bottom && ColumnRun(cx, y).kind == kRleInkRun)
        ++y;
    if (y >= b.bottom)
        return 0;
    const SRun hole = RowRun(cx, y);
    int tallest = 0;
    int rising = 0;
    int previous = b.top;
    for (int x = hole.start; x < hole.end; ++x) {
        const SRun run = ColumnRun(x, cy);
        const int start = std::max(run.start, b.top);
        const int end = std::min(run.end, b.bottom);
        if (run.kind == kRlePaperRun)
            tallest = std::max(tallest, end - start);
        if (start < previous)
            ++rising;
        previous = start;
    }
    rise = double(rising) / std::max(1, hole.Length());
    return tallest;
}

// Narrows the caller's piece, so later measurements see the new sides: with the part found at
// column 112, 100..130 becomes 100..124. The hole width is the greater of the parts, the height
// their sum.
bool CWholeNoteRecognizer::AddHolePart(CRect& p, int column, const CRect& part, double& rise)
{
    // The piece is made symmetric about the column the part was found at.
    const int leftDistance = column - p.left;
    const int rightDistance = p.right - column;
    if (leftDistance > rightDistance)
        p.left = column - rightDistance;
    else
        p.right = column + leftDistance;
    const CRect hole(p.left, part.top, p.right, part.bottom);
    m_holeWidth = std::max(m_holeWidth, HoleWidth(hole));
    double partRise = 0.0;
    const int u = HoleHeight(hole, partRise);
    m_holeHeight += u;
    // A part without height, or higher than 0.8 spaces, fails the whole piece.
    if (u == 0 || u / double(m_space) > 0.8) {
        m_holeHeight = 0;
        return false;
    }
    // Only parts of at least 0.3 spaces have a say in the rise.
    if (u >= 0.3 * m_space)
        rise = std::max(rise, partRise);
    return true;
}

bool CWholeNoteRecognizer::MeasureHole(CRect& p)
{
    m_holeWidth = 0;
    m_holeHeight = 0;
    m_rise = 0.0;
    if (!m_ledgerThrough) {
        m_holeWidth = HoleWidth(p);
        m_holeHeight = HoleHeight(p, m_rise);
        const int cx = CentreColumn(p);
        for (const int y : {p.top + 1, p.bottom - 1}) {
            // A wide enclosed paper run in the row just inside the top or bottom means the ring is
            // not closed there.
            const SRun run = RowRun(cx, y);
            if (run.kind == kRlePaperRun && run.start > p.left && run.end < p.right
                && run.Length() > 0.4 * p.Width()) {
                m_holeWidth = -1;
                return false;
            }
        }
        return true;
    }
    // The ledger line splits the hole: its parts above and below are
    // measured where a column crosses the line as a thin stroke.
    const int r = m_ledgerRow;
    // The greatest stroke height taken as a line: line ink of 30 or 35 gives 9, and 40 gives 10.
    const int q = m_lineInk / 5 < 7 ? 9 : m_lineInk / 5 + 2;
    auto thinLine = [&](const SRun& run) {
        return run.kind == kRleInkRun && run.Length() <= q && run.start > p.top && run.end < p.bottom;
    };
    bool upperFound = false;
    bool lowerFound = false;
    int upperEnd = 0;
    int lowerStart = 0;
    double rise = 0.0;
    // Returns false only when a part fails its measurement; a column that shows no thin line is
    // merely passed over. The upper and lower part may come from different columns.
    auto look = [&](int x, const SRun& line) {
        if (!thinLine(line))
            return true;
        const SRun above = ColumnRun(x, line.start - 1);
        if (!upperFound && above.kind == kRlePaperRun && above.start >= p.top) {
            upperFound = true;
            upperEnd = above.end;
            if (!AddHolePart(p, x, CRect(p.left, above.start, p.right, above.end), rise))
                return false;
        }
        const SRun below = ColumnRun(x, line.end);
        if (!lowerFound && below.kind == kRlePaperRun && below.end <= p.bottom) {
            lowerFound = true;
            lowerStart = below.start;
            if (!AddHolePart(p, x, CRect(p.left, below.start, p.right, below.end), rise))
                return false;
        }
        return true;
    };
    int right = CentreColumn(p);
    int left = right - 1;
    while (!(upperFound && lowerFound) && right < p.right) {
        SRun line = ColumnRun(right, r);
        // Where the line's row is paper in this column, the ink just below that paper is used,
        // else the ink just above it.
        if (line.kind != kRleInkRun) {
            const SRun below = ColumnRun(right, line.end);
            line = below.kind == kRleInkRun && below.Length() > 0 ? below : ColumnRun(right, line.start - 1);
        }
        if (!look(right, line))
            return false;
        if (!(upperFound && lowerFound) && left >= p.left) {
            const SRun leftLine = ColumnRun(left, r);
            if (!look(left, leftLine))
                return false;
        }
        ++right;
        --left;
    }
    // The line's own thickness belongs to the hole: parts of 6 and 6 with a line of 3 between them
    // give 15.
    if (upperFound && lowerFound)
        m_holeHeight += lowerStart - upperEnd;
    m_rise = rise;
    return true;
}

// Counts half spaces up from the bottom line at 128, one code each, then checks the parity: even
// codes are lines and need m_ledgerThrough, odd ones must not have it. With lines at 120 to 200
// and the centre at row 159, d is 4.1 and n is 4, so a line through the note gives 132.
int CWholeNoteRecognizer::PositionCode(const CRect& p) const
{
    TStaffCrossSection section;
    section.x = CentreColumn(p);
    StaffLinesAt(m_staff, section);
    const int lines = std::clamp<int>(section.lineCount, 1, kMaxStaffLines);
    const double h = 0.5 * m_space;
    const double m = CentreRow(p);
    const double bottom = section.BottomLine();
    const double d = (bottom - m) / h;
    int n = 0;
    if (d >= 0)
        n = d - std::floor(d) > 0.5 ? static_cast<int>(std::ceil(d)) : static_cast<int>(std::floor(d));
    else
        n = static_cast<int>(d);
    const bool even = std::abs(n) % 2 == 0;
    if (even == m_ledgerThrough)
        return kBottomCode + n;
    if (!(section.TopLine() - h < m && m < bottom + h))
        return kBottomCode + n - 1;
    if (m_ledgerThrough) {
        // The parity disagrees, so the staff lines themselves decide; they run from the top down,
        // and index 0 gives 136.
        for (int i = 0; i < lines && i < 5; ++i) {
            if (std::abs(m - section.lineY[std::size_t(i)]) < h)
                return kBottomCode + 8 - 2 * i;
        }
        return kBottomCode + n - 1;
    }
    // In the example above but without a line through it, row 159 lies between 140 and 160, so i
    // is 1 and the code is 133.
    for (int i = 0; i + 1 < lines && i < 4; ++i) {
        if (section.lineY[std::size_t(i)] < m && m < section.lineY[std::size_t(i) + 1])
            return kBottomCode + 7 - 2 * i;
    }
    return kBottomCode + n - 1;
}

std::vector<CWholeNoteRecognizer::SRun> CWholeNoteRecognizer::BlackRunsOfRow(const CRect& p, int y) const
{
    std::vector<SRun> runs;
    int x = p.left;
    while (x < p.right) {
        SRun run = RowRun(x, y);
        // A run that doesn't get past x would keep the loop here for good.
        if (run.end <= x)
            break;
        if (run.kind == kRleInkRun) {
            run.start = std::max(run.start, p.left);
            run.end = std::min(run.end, p.right);
            runs.push_back(run);
        }
        x = run.end;
    }
    return runs;
}

// Counts ink runs in the rows a quarter, half and three quarters down and returns the greatest
// count. A plain ring gives two; TestShape refuses three or more, so the count stops early there.
int CWholeNoteRecognizer::CountCrossings(const CRect& p) const
{
    const int tall = static_cast<int>(0.2 * m_space);
    auto verticalLength = [this](const SRun& run, int y) {
        const SRun column = ColumnRun(Middle(run.start, run.end), y);
        return column.kind == kRleInkRun ? column.Length() : 0;
    };
    auto countRow = [&](int y) {
        int count = 0;
        for (const SRun& run : BlackRunsOfRow(p, y)) {
            // A run of one or two pixels counts only if the ink is also tall there.
            if (run.Length() > 2 || verticalLength(run, y) > tall)
                ++count;
        }
        return count;
    };
    const int centre = CentreRow(p);
    const int upper = countRow((p.top + centre) / 2);
    if (upper >= 3)
        return upper;
    const int cx = CentreColumn(p);
    int middle = 0;
    for (const SRun& run : BlackRunsOfRow(p, centre)) {
        if (run.Length() <= 2 || (m_ledgerThrough && verticalLength(run, centre) <= 0.2 * m_space))
            continue;
        ++middle;
        // A run reaching in from the middle of the ring fills it.
        const int edge = run.start > cx ? run.end - 1 : run.start;
        // The edge is the run's end away from the middle. In a piece at 100..130 a ring side from
        // 100 is not caught, but a run at 110..118 is: 110 is 5 from the middle and 10 from the
        // left side. The 9 then forces a refusal.
        const int toCentre = std::abs(edge - cx);
        if (toCentre < std::abs(edge - p.left) && toCentre < std::abs(edge - p.right))
            middle = 9;
    }
    const int soFar = std::max(upper, middle);
    if (soFar >= 3)
        return soFar;
    return std::max(soFar, countRow((centre + p.bottom) / 2));
}

bool CWholeNoteRecognizer::CheckLedgerCount(const CRect& p, int code) const
{
    if (code >= kBottomCode && code <= kTopCode)
        return true;
    if (m_pParams == nullptr)
        return false;
    // Steps beyond the staff's outer line; every second one is a ledger line.
    const int k = code < kBottomCode ? kBottomCode - code : code - kTopCode;
    TStaveSample section;
    section.x = CentreColumn(p);
    StaffLinesAt(m_staff, section);
    const double s = m_space;
    // The box spans the rows between note and staff and is a tenth of the width wider on both
    // sides.
    CRect box = p;
    box.left -= static_cast<int>(0.1 * p.Width());
    box.right += static_cast<int>(0.1 * p.Width());
    if (code > kTopCode) {
        box.top = p.top + static_cast<int>(0.3 * s);
        box.bottom = static_cast<int>(section.TopLine() - 0.5 * s);
    } else {
        box.top = static_cast<int>(section.BottomLine() + 0.5 * s);
        box.bottom = p.bottom - static_cast<int>(0.3 * s);
    }
    const int count = CountLedgerLines(*m_pRle, box, section, std::min(k / 2 + 2, 20), *m_pParams);
    // The spaces next to the staff need no ledger line, so the count doesn't matter for them.
    if (code == kBottomCode - 1 || code == kTopCode + 1)
        return true;
    // The count must match exactly: code 140 is 4 steps above and needs 2 lines, and so does 141.
    return count != 0 && count == k / 2;
}

void CWholeNoteRecognizer::UpdateMeans(const CRect& p)
{
    const double n = m_meanCount;
    // Running mean without a stored sum: a mean width of 30 over two notes and a new width of 36
    // give 20 + 12 = 32.
    m_meanHeight = m_meanHeight * n / (n + 1) + p.Height() / (n + 1);
    m_meanWidth = m_meanWidth * n / (n + 1) + p.Width() / (n + 1);
    ++m_meanCount;
}

bool CWholeNoteRecognizer::TestShape(CRect& p)
{
    FindLedgerThrough(p);
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    m_pRle->RowProfile(ToShort(CRect(p.left, p.top + 1, p.right, p.bottom - 1)), minimum, maximum, mean, nullptr);
    if (minimum == 0)
        return false;
    // May narrow the piece, so it comes before the code, the crossings and the size are taken from
    // it.
    if (!MeasureHole(p))
        return false;
    m_code = PositionCode(p);
    // One position holds one note; a second piece at the same code is refused.
    for (const TNote& note : m_notes) {
        if (note.code == m_code)
            return false;
    }
    const int crossings = CountCrossings(p);
    const double s = m_space;
    const double width = p.Width() / s;
    const double height = p.Height() / s;
    const double holeHeight = m_holeHeight / s;
    const double holeWidth = m_holeWidth / s;
    // The range allows up to five ledger lines below the staff and four above.
    if (m_code < 117 || m_code > 145 || crossings >= 3)
        return false;
    if (!(holeHeight > 0.49 && holeHeight < 1.01))
        return false;
    // The mean hole width is asked for only without a line, since with one it describes just the
    // last part measured.
    if (!(m_ledgerThrough || m_meanHoleWidth > 3) || !(m_rise < 0.4))
        return false;
    if (!(holeWidth > 0.24 && holeWidth < 0.91))
        return false;
    // With a space of 20, a width of 26 is 1.3 and passes only with a line through the note.
    if (!(width > (m_ledgerThrough ? 1.29 : 1.32) && width < 2.51))
        return false;
    if (!(height > 0.49 && height < 1.51))
        return false;
    CShapeMoments moments(m_pRle);
    moments.Compute(p);
    const double t = moments.GetHu1();
    const double o = moments.GetHu2Root();
    const bool held = !m_notes.empty();
    bool shape = false;
    if (m_ledgerThrough)
        shape = t > 0.24 && t < 0.37 && ((o > 0.06 && o < 0.205) || (o > 0.2 && o < 0.23 && held));
    else
        shape = t > 0.31 && t < 0.422
            && ((o > 0.02 && o < 0.236) || (o > 0.2 && o < 0.23 && (held || m_code == kBottomCode - 1)));
    if (!shape || !CheckLedgerCount(p, m_code))
        return false;
    // Reached only by accepted pieces; the network's later refusals don't take them out of the
    // means.
    UpdateMeans(p);
    return true;
}

} // namespace ov
