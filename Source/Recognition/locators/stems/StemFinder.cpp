#include "Recognition/locators/stems/StemFinder.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/LocWorkArea.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocMgr.h"
#include "Recognition/locators/LocPage.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ov {

namespace {

std::int16_t FinderShort(int value)
{
    return static_cast<std::int16_t>(value);
}

// Closed containment: equal rectangles lie inside each other.
bool FinderInside(const CShortRect& inner, const CShortRect& outer)
{
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top
        && inner.bottom <= outer.bottom;
}

bool FinderWithin(int v, int low, int high)
{
    return v >= low && v <= high;
}

// How thick the staff's lines are printed, in pixels.
int LineThickness(const TStaveRecord& staff)
{
    return staff.lineInk / 5 + 1;
}

// The widest a faded stem's row or a stem's jog piece may be: a staff
// line's thickness, at least two pixels.
int ThinStrokeWidth(const TStaveRecord& staff)
{
    return std::max(2, LineThickness(staff));
}

} // namespace

CStemFinder::CStemFinder(const CRlePage* rlePage, CLocPage* page)
    : m_pRlePage(rlePage)
    , m_pPage(page)
{
}

void CStemFinder::Reset()
{
    m_staff = 0;
    m_window = 1;
    m_count = 0;
    m_pGuitarItems = m_pClefs = nullptr;
    m_pProfile = m_pSecondProfile = nullptr;
    m_pAbove = m_pCurrent = m_pBelow = nullptr;
}

void CStemFinder::SetObstacles(const CLocMgr* clefs, const CLocMgr* guitarItems)
{
    m_pClefs = clefs;
    m_pGuitarItems = guitarItems;
}

void CStemFinder::SetStaff(int staff)
{
    if (staff == m_staff)
        return;
    m_staff = staff;
    m_count = 0;
    m_pProfile = m_pSecondProfile = nullptr;
    m_pAbove = m_pCurrent = m_pBelow = nullptr;
}

int CStemFinder::StemWidthLimit(int lineInk)
{
    return std::max(6, static_cast<int>((lineInk / 5 + 2) * 1.3));
}

int CStemFinder::FindInRegions(const TStaffTriple& staves, std::vector<std::int16_t>& profile,
                               std::vector<std::int16_t>& secondProfile, const TStaffRegions& regions, int width)
{
    if (staves.current == nullptr || m_pRlePage == nullptr)
        return 0;
    const std::size_t columns = std::size_t(std::max(0, m_pRlePage->GetWidth())) + 1;
    if (profile.size() < columns)
        profile.resize(columns);
    if (secondProfile.size() < columns)
        secondProfile.resize(columns);
    m_pProfile = profile.data();
    m_pSecondProfile = secondProfile.data();
    m_pAbove = staves.above;
    m_pCurrent = staves.current;
    m_pBelow = staves.below;
    m_regions[0] = regions.above;
    m_regions[1] = regions.inside;
    m_regions[2] = regions.below;
    const int s = m_pCurrent->spacing;
    m_gap = static_cast<int>(0.3 * s);
    m_edge = static_cast<int>(0.4 * s);
    m_refineColumns = 4;
    m_widthLimit = width == -1 ? StemWidthLimit(m_pCurrent->lineInk) : width;
    for (const CShortRect& region : m_regions)
        ScanRegion(region);
    return 1;
}

int CStemFinder::TraceStroke(int x, int y, int gap, int& top, int& bottom) const
{
    int start = y;
    int end = 0;
    const int kind = m_pRlePage->GetColumnRun(x, start, end);
    if (kind == kRlePaperRun && end - start > gap) {
        top = start;
        bottom = end;
        return 1;
    }
    WalkStroke(x, start, gap, top, bottom);
    return 0;
}

void CStemFinder::WalkStroke(int x, int start, int gap, int& top, int& bottom) const
{
    // Upward over ink and bridged gaps to the end of the first long gap.
    int runStart = start;
    for (;;) {
        int y = runStart - 1;
        int runEnd = 0;
        const int kind = m_pRlePage->GetColumnRun(x, y, runEnd);
        if (y == runEnd) {
            top = runEnd + 2;
            break;
        }
        if (kind == kRlePaperRun && runEnd - y > gap) {
            top = runEnd;
            break;
        }
        runStart = y;
    }
    // Downward from the top to the start of the first long gap.
    int y = top;
    for (;;) {
        int runStart2 = y;
        int runEnd = 0;
        const int kind = m_pRlePage->GetColumnRun(x, runStart2, runEnd);
        if (runStart2 == runEnd) {
            bottom = runEnd - 2;
            break;
        }
        if (kind == kRlePaperRun && runEnd - runStart2 > gap) {
            bottom = runStart2;
            break;
        }
        y = runEnd;
    }
}

void CStemFinder::ScanRegion(const CShortRect& region)
{
    const int n = region.right - region.left;
    if (n <= 0 || region.top >= region.bottom || m_pProfile == nullptr)
        return;
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    m_pRlePage->ColumnProfile(region, minimum, maximum, mean, m_pProfile);
    if (maximum < m_edge)
        return;
    const std::int16_t* p = m_pProfile;
    for (int k = n - 2; k >= 0; --k) {
        const bool rising = p[k] < p[k + 1] - m_edge;
        const bool border = k <= m_window && p[k] > m_edge;
        if (!rising && !border)
            continue;
        int x = region.left + k + 1;
        int y = region.top;
        while (y < region.bottom) {
            int top = 0;
            int bottom = 0;
            if (TraceStroke(x, y, m_gap, top, bottom) == 1) {
                y = bottom;
                continue;
            }
            if (top == bottom)
                bottom = top + 1;
            CShortRect c{FinderShort(x), FinderShort(top), FinderShort(x), FinderShort(bottom)};
            const CShortRect c0 = c;
            if (RefineStroke(c)) {
                if (FitWidth(c)) {
                    if (IsOwnStaff(c)) {
                        const CShortRect c1 = c;
                        if (ClipByGuitarItems(c) && ClipByClefs(c))
                            AddCandidate(c);
                        c = c1;
                    }
                } else {
                    // Bridging may have joined the stroke to a neighbour.
                    const int saved = m_gap;
                    m_gap = 0;
                    c = c0;
                    TakeStroke(c);
                    m_gap = saved;
                }
            }
            // The walk always moves down, whatever the retry made of c.
            y = std::max(y + 1, c.bottom + 2);
            x = c.left;
        }
    }
}

bool CStemFinder::TakeStroke(CShortRect& c)
{
    if (!RefineStroke(c) || !FitWidth(c) || !IsOwnStaff(c) || !ClipByGuitarItems(c) || !ClipByClefs(c))
        return false;
    AddCandidate(c);
    return true;
}

bool CStemFinder::RefineStroke(CShortRect& c) const
{
    int top = c.top;
    int bottom = c.bottom;
    int traceTop = 0;
    int traceBottom = 0;
    if (TraceStroke(c.left, c.top, m_gap, traceTop, traceBottom) == 0) {
        top = traceTop;
        bottom = traceBottom;
    }
    int right = c.left;
    for (int j = 0; j <= m_refineColumns; ++j) {
        const int column = c.left + j;
        int start = (top + bottom) / 2;
        int end = 0;
        const int kind = m_pRlePage->GetColumnRun(column, start, end);
        if (kind == kRlePaperRun && end - start > m_gap)
            continue;
        int columnTop = 0;
        int columnBottom = 0;
        WalkStroke(column, start, m_gap, columnTop, columnBottom);
        top = std::min(top, columnTop);
        bottom = std::max(bottom, columnBottom);
        // A staff line through the middle row is no part of the stroke.
        if (columnBottom - columnTop > 2 * m_gap)
            right = column;
    }
    int left = c.left;
    FollowJogs(top, bottom, left, right);
    const int strokeTop = top;
    const int strokeBottom = bottom;
    ReachHeadsOverGaps(top, bottom, left, right);
    const int headTop = top;
    const int headBottom = bottom;
    ReachBeamsOverGaps(top, bottom, left, right);
    // What is left of a stem at its beam (reached over a gap, or running
    // into it), the rest faded on the way to its head, reaches the head.
    if (m_gap > 0 && bottom == strokeBottom && (top < headTop || BeamAtEnd(top, true, left, right)))
        bottom = HeadPastPaper(bottom, false, left, right);
    if (m_gap > 0 && top == strokeTop && (bottom > headBottom || BeamAtEnd(bottom, false, left, right)))
        top = HeadPastPaper(top, true, left, right);
    // What a faded stem keeps on a staff line may pass for a beam's edge;
    // the head may lie beyond it still.
    const int stub = m_pCurrent != nullptr ? m_pCurrent->spacing / 4 : 0;
    if (top != headTop && OnStaffLine(left, top, top + stub))
        top = HeadBeyond(top, true, headTop, headBottom, left, right, true);
    if (bottom != headBottom && OnStaffLine(left, bottom - stub, bottom))
        bottom = HeadBeyond(bottom, false, headTop, headBottom, left, right, true);
    c.left = FinderShort(left);
    c.top = FinderShort(top);
    c.bottom = FinderShort(bottom);
    return m_pCurrent != nullptr && bottom - top > m_pCurrent->spacing;
}

void CStemFinder::FollowJogs(int& top, int& bottom, int& left, int& right) const
{
    if (m_pCurrent == nullptr)
        return;
    // A shorter piece is a head's or a beam's edge or a step of a flag's
    // curve; the pieces of a turned stroke between its jogs are longer.
    const int least = std::max(3, m_pCurrent->spacing / 2);
    constexpr int kJogsPerEnd = 4;
    for (const bool up : {true, false}) {
        for (int jog = 0; jog < kJogsPerEnd; ++jog) {
            const int end = up ? top : bottom;
            SJogPiece best{end, 0, 0};
            // Any column beside or within the stroke's may hold the piece:
            // within it, the stroke already runs beside its own end.
            for (int x = left - 1; x <= right + 1; ++x) {
                const SJogPiece piece = JogPiece(x, up ? top - 1 : bottom, up, least, end);
                if (up ? piece.end < best.end : piece.end > best.end)
                    best = piece;
            }
            if (best.end == end)
                break;
            (up ? top : bottom) = best.end;
            left = std::min(left, best.left);
            right = std::max(right, best.right);
            if (right - left >= m_widthLimit)
                return;
        }
    }
}

void CStemFinder::ReachHeadsOverGaps(int& top, int& bottom, int left, int right) const
{
    // Unbridged (a retry) nothing is reached over either.
    if (m_pCurrent == nullptr || m_gap == 0)
        return;
    const int strokeTop = top;
    const int strokeBottom = bottom;
    top = HeadBeyond(top, true, strokeTop, strokeBottom, left, right, false);
    bottom = HeadBeyond(bottom, false, strokeTop, strokeBottom, left, right, false);
}

bool CStemFinder::PaperUpTo(int end, int row, int left, int right) const
{
    const bool up = row < end;
    for (int x = std::max(0, left); x <= right && x < m_pRlePage->GetWidth(); ++x) {
        int start = up ? end - 1 : end;
        int runEnd = 0;
        if (start < 0 || start >= m_pRlePage->GetHeight() || m_pRlePage->GetColumnRun(x, start, runEnd) != kRlePaperRun
            || (up ? start > row : runEnd < row))
            return false;
    }
    return true;
}

int CStemFinder::HeadBeyond(int end, bool up, int strokeTop, int strokeBottom, int left, int right,
                            bool besideToo) const
{
    constexpr int kStubs = 2;
    int reached = end;
    // The two columns on either side of the stroke's may hold the head
    // where a thin stem, fading, jogs off it (the head's edge column may be
    // notched): the walk never went there, so any gap counts, while the
    // stroke's own columns hold paper all the way to the head.
    const int reach = besideToo ? 2 : 0;
    for (int x = std::max(0, left - reach); x <= right + reach && x < m_pRlePage->GetWidth(); ++x) {
        int headStart = 0;
        int headEnd = 0;
        const bool beside = x < left || x > right;
        // Only a faded stem has left stubs on the lines.
        const int stubs = !beside && IsFadedStroke(x, strokeTop, strokeBottom) ? kStubs : 0;
        if (!HeadRunBeyond(x, end, up, beside ? 0 : m_gap, stubs, headStart, headEnd)
            || (beside && !PaperUpTo(end, up ? headEnd : headStart, left, right)))
            continue;
        if (!IsHeadAcross(x, headStart, headEnd, left, right))
            continue;
        reached = up ? std::min(reached, headStart) : std::max(reached, headEnd);
    }
    return reached;
}

bool CStemFinder::IsOnOwnSide(int x, int row) const
{
    const TStaveSample own = StaffLinesAtColumn(*m_pCurrent, x);
    if (m_pAbove != nullptr && 2 * row < StaffLinesAtColumn(*m_pAbove, own.x).BottomLine() + own.TopLine())
        return false;
    return m_pBelow == nullptr || 2 * row <= own.BottomLine() + StaffLinesAtColumn(*m_pBelow, own.x).TopLine();
}

bool CStemFinder::BeamAtEnd(int end, bool up, int left, int right, bool alongLines) const
{
    const int s = m_pCurrent->spacing;
    const int height = m_pRlePage->GetHeight();
    const int width = m_pRlePage->GetWidth();
    // A quarter of a space inside the end, within a beam's thickness. Beside
    // the stroke's columns the beam is a band a quarter of a space to a
    // space tall that runs on, straight, for a space and a half; a head, a
    // flag's curve or a staff line through a head are not.
    const int row = up ? end + s / 4 : end - 1 - s / 4;
    if (row < 0 || row >= height)
        return false;
    for (const int x : {left - 2, right + 2}) {
        if (x < 0 || x >= width)
            continue;
        int start = row;
        int runEnd = 0;
        if (m_pRlePage->GetColumnRun(x, start, runEnd) != kRleInkRun || 4 * (runEnd - start) < s
            || runEnd - start > s || (!alongLines && OnStaffLine(x, start, runEnd)))
            continue;
        if (2 * BandLength(x, start, runEnd) >= 3 * s && !IsBentBand(x, start, runEnd))
            return true;
    }
    return false;
}

int CStemFinder::HeadPastPaper(int end, bool up, int left, int right) const
{
    const int s = m_pCurrent->spacing;
    const int height = m_pRlePage->GetHeight();
    // A speck of salt is crossed like paper.
    constexpr int kSpeck = 2;
    constexpr int kRuns = 8;
    // Only a stroke ending in a thin piece of stem has faded there: one
    // ending in a head (a quarter of a space inside its end, wider than a
    // line is thick) has its head already, and a head beyond is another
    // note's.
    const int inside = up ? end + s / 4 : end - 1 - s / 4;
    if (inside < 0 || inside >= height)
        return end;
    const int thin = ThinStrokeWidth(*m_pCurrent);
    int widest = 0;
    for (int x = std::max(0, left); x <= right && x < m_pRlePage->GetWidth(); ++x) {
        int rowStart = x;
        int rowEnd = 0;
        if (m_pRlePage->GetRowRun(rowStart, rowEnd, inside) == kRleInkRun)
            widest = std::max(widest, rowEnd - rowStart);
    }
    if (widest == 0 || widest > thin)
        return end;
    int reached = end;
    for (int x = std::max(0, left); x <= right && x < m_pRlePage->GetWidth(); ++x) {
        int row = up ? end - 1 : end;
        int paper = 0;
        for (int run = 0; run < kRuns; ++run) {
            if (row < 0 || row >= height)
                break;
            const auto [kind, start, runEnd, length] = NextWalkRun(x, row, up);
            if (kind == kRlePaperRun || length <= kSpeck) {
                paper += length;
                if (paper > 2 * s)
                    break;
                continue;
            }
            // A head of the neighbouring staff is none of this stem's.
            if (run > 0 && 2 * (runEnd - start) >= s && IsHeadAcross(x, start, runEnd, left, right)
                && IsOnOwnSide(x, up ? start : runEnd))
                reached = up ? std::min(reached, start) : std::max(reached, runEnd);
            break;
        }
    }
    return reached;
}

CStemFinder::SWalkRun CStemFinder::NextWalkRun(int x, int& row, bool up) const
{
    SWalkRun run{0, row, 0, 0};
    run.kind = m_pRlePage->GetColumnRun(x, run.start, run.end);
    run.length = up ? row + 1 - run.start : run.end - row;
    row = up ? run.start - 1 : run.end;
    return run;
}

bool CStemFinder::IsHeadAcross(int x, int headStart, int headEnd, int left, int right) const
{
    const int s = m_pCurrent->spacing;
    // Across it, as wide as a head somewhere (a staff line through
    // one row is passed by the narrowest of three).
    // The stem stands at the head's edge, the head on one side (on
    // the narrowest row, which no staff line crosses).
    int width = 0;
    bool edge = false;
    for (int third = 1; third <= 3; ++third) {
        int rowStart = x;
        int rowEnd = 0;
        InkAcrossSpecks(rowStart, rowEnd, headStart + (headEnd - headStart) * third / 4);
        if (third == 1 || rowEnd - rowStart < width) {
            width = rowEnd - rowStart;
            edge = rowStart >= left - 1 || rowEnd <= right + 2;
        }
    }
    return 4 * width >= 3 * s && width <= 2 * s && edge;
}

void CStemFinder::ReachBeamsOverGaps(int& top, int& bottom, int left, int right) const
{
    // A piece shorter than half a space (a staff line's own rows) is no
    // stem. Unbridged (a retry) nothing is reached over either.
    if (m_pCurrent == nullptr || m_gap == 0 || 2 * (bottom - top) < m_pCurrent->spacing)
        return;
    // A beam of the neighbouring staff's notes is none of this stem's: the
    // beam reached lies on this side of the middle between the staves.
    const TStaveSample own = StaffLinesAtColumn(*m_pCurrent, (left + right) / 2);
    int highest = 0;
    int lowest = m_pRlePage->GetHeight();
    if (m_pAbove != nullptr)
        highest = (StaffLinesAtColumn(*m_pAbove, own.x).BottomLine() + own.TopLine()) / 2;
    if (m_pBelow != nullptr)
        lowest = (own.BottomLine() + StaffLinesAtColumn(*m_pBelow, own.x).TopLine()) / 2;
    // A piece of a beam seen across (a thick beam's rows found as a stroke)
    // is no stem ending in one: its rows off the staff lines run on for four
    // spaces, where a stem's are a stem wide. Reaching over the gap beyond,
    // such a piece joined two groups' beams into a stem.
    const int s = m_pCurrent->spacing;
    const int middle = (left + right) / 2;
    bool beamPiece = true;
    for (int quarter = 1; quarter <= 3 && beamPiece; ++quarter)
        beamPiece = InkAcrossOffLines(middle, top + (bottom - top) * quarter / 4, top, bottom) >= 4 * s;
    if (beamPiece)
        return;
    for (const bool up : {true, false}) {
        const int end = up ? top : bottom;
        int reached = end;
        for (int x = std::max(0, left - 1); x <= right + 1 && x < m_pRlePage->GetWidth(); ++x) {
            const int far = BeamBeyond(x, end, up);
            if (far >= highest && far <= lowest)
                reached = up ? std::min(reached, far) : std::max(reached, far);
        }
        (up ? top : bottom) = reached;
    }
}

int CStemFinder::BeamBeyond(int x, int end, bool up) const
{
    const int s = m_pCurrent->spacing;
    const int height = m_pRlePage->GetHeight();
    const int thin = ThinStrokeWidth(*m_pCurrent);
    // A speck of salt is crossed like paper.
    constexpr int kSpeck = 2;
    constexpr int kRuns = 12;
    int row = up ? end - 1 : end;
    int paper = 0;
    for (int run = 0; run < kRuns; ++run) {
        if (row < 0 || row >= height)
            return end;
        const auto [kind, start, runEnd, length] = NextWalkRun(x, row, up);
        if (kind == kRlePaperRun) {
            // The first gap is the one the walk would not bridge.
            if ((run == 0 && length <= m_gap) || paper + length > 3 * s / 2)
                return end;
            paper += length;
            continue;
        }
        if (run == 0)
            return end;
        if (length <= kSpeck) {
            paper += length;
            continue;
        }
        // A staff line's rows run across the whole staff: a head on a line
        // is measured on its rows off the line, where it is a head wide.
        const int across = InkAcrossOffLines(x, (start + runEnd) / 2, start, runEnd);
        if (OnStaffLine(x, start, runEnd) && length <= thin + 1)
            continue;
        if (across <= thin)
            continue;
        // A line through a head's middle row runs on as far as a beam does;
        // a beam runs on in a row a quarter of its height from either edge
        // too, a head is narrower there.
        const int quarter = length / 4;
        const int offMiddle = std::max(InkAcrossOffLines(x, start + quarter, start, runEnd),
                                       InkAcrossOffLines(x, runEnd - 1 - quarter, start, runEnd));
        // A beam runs straight; the arc of a fermata set over the stem's end
        // is as thick and as wide at its crown, but bends down on both
        // sides of it.
        if (4 * length >= s && length <= s
            && ((2 * across >= 3 * s && 2 * offMiddle >= 3 * s) || 2 * BandLength(x, start, runEnd) >= 3 * s)
            && !IsBentBand(x, start, runEnd))
            return up ? start : runEnd;
        return end;
    }
    return end;
}

bool CStemFinder::HeadRunBeyond(int x, int end, bool up, int bridged, int stubs, int& headStart,
                                int& headEnd) const
{
    const int s = m_pCurrent->spacing;
    const int height = m_pRlePage->GetHeight();
    // Where the stem crosses a staff line, the line holds a stub of it
    // that the blur spared: up to `stubs` of them, shorter than half a
    // space, are crossed on the way, while all the paper crossed stays
    // within two spaces: the blur can leave little more of a thin stem
    // than its stubs.
    int row = up ? end - 1 : end;
    int paper = 0;
    for (int stub = 0; stub <= stubs; ++stub) {
        int start = row;
        int runEnd = 0;
        if (start < 0 || start >= height || m_pRlePage->GetColumnRun(x, start, runEnd) != kRlePaperRun)
            return false;
        // Measured from the end: in a column beside the one that ends there
        // the paper may reach past it.
        const int gap = up ? row + 1 - start : runEnd - row;
        // The first gap is the one the walk would not bridge.
        if (stub == 0 ? gap <= bridged || gap > 3 * s / 4 : paper + gap > 2 * s)
            return false;
        paper += gap;
        headStart = up ? start - 1 : runEnd;
        if (headStart < 0 || headStart >= height || m_pRlePage->GetColumnRun(x, headStart, headEnd) != kRleInkRun)
            return false;
        if (headEnd - headStart >= s / 2)
            return true;
        if (!OnStaffLine(x, headStart, headEnd))
            return false;
        row = up ? headStart - 1 : headEnd;
    }
    return false;
}

bool CStemFinder::IsFadedStroke(int x, int top, int bottom) const
{
    // A speck of salt is no stroke at all.
    if (2 * (bottom - top) < m_pCurrent->spacing)
        return false;
    // The blur thins a stem to a pixel or two between the lines; the curve
    // of a clef or a digit meeting a line stays wider all along.
    const int thin = ThinStrokeWidth(*m_pCurrent);
    for (int quarter = 1; quarter <= 3; ++quarter) {
        int rowStart = x;
        int rowEnd = 0;
        if (m_pRlePage->GetRowRun(rowStart, rowEnd, top + (bottom - top) * quarter / 4) == kRleInkRun
            && rowEnd - rowStart <= thin)
            return true;
    }
    return false;
}

int CStemFinder::BandLength(int x, int top, int bottom) const
{
    const int s = m_pCurrent->spacing;
    const int width = m_pRlePage->GetWidth();
    int longest = 0;
    for (const int step : {-1, 1}) {
        int runTop = top;
        int runBottom = bottom;
        int column = x + step;
        for (; column >= 0 && column < width; column += step) {
            int start = (runTop + runBottom) / 2;
            int end = 0;
            if (m_pRlePage->GetColumnRun(column, start, end) != kRleInkRun || 4 * (end - start) < s
                || end - start > s)
                break;
            runTop = start;
            runBottom = end;
        }
        longest = std::max(longest, std::abs(column - x));
    }
    return longest;
}

bool CStemFinder::IsBentBand(int x, int top, int bottom) const
{
    const int s = m_pCurrent->spacing;
    const int width = m_pRlePage->GetWidth();
    // Each followed column's place and its run's middle, doubled.
    std::vector<std::pair<int, int>> band{{x, top + bottom}};
    // A slur over a few notes bends by more than a third of a space within
    // four spaces of its crown, where a beam's band still runs straight.
    constexpr int kReachSpaces = 4;
    const int reach = kReachSpaces * s;
    for (const int step : {-1, 1}) {
        int runTop = top;
        int runBottom = bottom;
        for (int column = x + step; column >= 0 && column < width && std::abs(column - x) <= reach; column += step) {
            int start = (runTop + runBottom) / 2;
            int end = 0;
            if (m_pRlePage->GetColumnRun(column, start, end) != kRleInkRun || 4 * (end - start) < s
                || end - start > s)
                break;
            band.emplace_back(column, start + end);
            runTop = start;
            runBottom = end;
        }
    }
    const auto [left, right] = std::minmax_element(band.begin(), band.end());
    const long long span = right->first - left->first;
    if (span < 2)
        return false;
    // Within a third of a space of the line between its ends, which the
    // ragged edges of a scanned beam keep to; an arc's crown stands more
    // than half a space off it. Near its crown a slur is as flat as a beam
    // for a space or more to either side (one thickened by a scan's blur
    // over a beamed note's head was taken for the beam at the stem's far
    // end, and the stem turned round lost its head and its group's beam).
    const long long bend = 2LL * std::max(2, s / 3);
    for (const auto& [column, middle] : band) {
        const long long off = static_cast<long long>(middle - left->second) * span
            - static_cast<long long>(column - left->first) * (right->second - left->second);
        if (std::llabs(off) > bend * span)
            return true;
    }
    return false;
}

int CStemFinder::InkAcross(int x, int y) const
{
    int rowStart = x;
    int rowEnd = 0;
    if (m_pRlePage->GetRowRun(rowStart, rowEnd, y) != kRleInkRun)
        return 0;
    return rowEnd - rowStart;
}

int CStemFinder::InkAcrossOffLines(int x, int y, int top, int bottom) const
{
    // The walk may reach the lines of the staff above or below.
    const auto onLine = [&](int row) {
        for (const TStaveRecord* staff : {m_pAbove, m_pCurrent, m_pBelow}) {
            if (staff == nullptr)
                continue;
            const TStaveSample lines = StaffLinesAtColumn(*staff, x);
            const int thick = LineThickness(*staff);
            for (int i = 0; i < lines.lineCount && i < kMaxStaffLines; ++i) {
                if (2 * std::abs(row - lines.lineY[std::size_t(i)]) <= thick)
                    return true;
            }
        }
        return false;
    };
    for (int d = 0; y - d >= top || y + d < bottom; ++d) {
        for (const int row : {y - d, y + d}) {
            if (row >= top && row < bottom && !onLine(row))
                return InkAcross(x, row);
        }
    }
    return 0;
}

bool CStemFinder::OnStaffLine(int x, int top, int bottom) const
{
    const TStaveSample lines = StaffLinesAtColumn(*m_pCurrent, x);
    const int thick = LineThickness(*m_pCurrent);
    for (int i = 0; i < lines.lineCount && i < kMaxStaffLines; ++i) {
        const int y = lines.lineY[std::size_t(i)];
        if (y + thick >= top && y < bottom)
            return true;
    }
    return false;
}

void CStemFinder::InkAcrossSpecks(int& x, int& end, int y) const
{
    // A speck of paper left in a blob by salt noise is one or two pixels.
    constexpr int kSpeck = 2;
    const int width = m_pRlePage->GetWidth();
    if (m_pRlePage->GetRowRun(x, end, y) != kRleInkRun)
        return;
    for (;;) {
        int gapStart = end;
        int gapEnd = 0;
        if (gapStart >= width || m_pRlePage->GetRowRun(gapStart, gapEnd, y) != kRlePaperRun || gapEnd - gapStart > kSpeck
            || gapEnd >= width)
            break;
        int inkStart = gapEnd;
        m_pRlePage->GetRowRun(inkStart, end, y);
    }
    for (;;) {
        int gapStart = x - 1;
        int gapEnd = 0;
        if (gapStart < 0 || m_pRlePage->GetRowRun(gapStart, gapEnd, y) != kRlePaperRun || gapEnd - gapStart > kSpeck
            || gapStart <= 0)
            break;
        int inkStart = gapStart - 1;
        int inkEnd = 0;
        m_pRlePage->GetRowRun(inkStart, inkEnd, y);
        x = inkStart;
    }
}

CStemFinder::SJogPiece CStemFinder::JogPiece(int x, int row, bool up, int least, int fallback) const
{
    const SJogPiece none{fallback, 0, 0};
    if (x < 0 || x >= m_pRlePage->GetWidth() || row < 0 || row >= m_pRlePage->GetHeight())
        return none;
    int start = row;
    int end = 0;
    if (m_pRlePage->GetColumnRun(x, start, end) != kRleInkRun)
        return none;
    int pieceTop = 0;
    int pieceBottom = 0;
    WalkStroke(x, start, m_gap, pieceTop, pieceBottom);
    const int far = up ? pieceTop : pieceBottom;
    if (up ? row + 1 - far < least : far - row < least)
        return none;
    // As thin as a staff line all along: a stem's piece, not a head, a
    // beam or a digit's stroke. A row on a staff line is passed for the
    // next ones.
    const int thin = ThinStrokeWidth(*m_pCurrent);
    const int step = up ? -1 : 1;
    SJogPiece piece{far, x, x};
    for (int quarter = 1; quarter <= 3; ++quarter) {
        int runStart = x;
        int runEnd = 0;
        int y = row + (far - row) * quarter / 4;
        for (int tries = 0; tries < 4; ++tries, y += step) {
            runStart = x;
            if (m_pRlePage->GetRowRun(runStart, runEnd, y) != kRleInkRun)
                return none;
            if (runEnd - runStart < m_widthLimit)
                break;
        }
        if (runEnd - runStart > thin)
            return none;
        piece.left = quarter == 1 ? runStart : std::min(piece.left, runStart);
        piece.right = std::max(piece.right, runEnd - 1);
    }
    return piece;
}

bool CStemFinder::FitWidth(CShortRect& c) const
{
    c.right = m_regions[1].right;
    if (c.right > c.left && m_pSecondProfile != nullptr) {
        // The stroke's falling edge usually lies a few columns in, so the
        // profile is read in growing pieces rather than to the region's end.
        const int columns = c.right - c.left;
        const bool onPage = c.left >= 0 && c.right <= m_pRlePage->GetWidth();
        std::int16_t* q = m_pSecondProfile;
        int read = 0;
        for (int i = 0; i < columns - m_window; ++i) {
            if (i + 1 >= read) {
                const int next = std::min(columns, std::max(16, 2 * read));
                std::fill(q + read, q + next, std::int16_t(0));
                if (onPage) {
                    int minimum = 0;
                    int maximum = 0;
                    int mean = 0;
                    const CShortRect piece{FinderShort(c.left + read), c.top, FinderShort(c.left + next), c.bottom};
                    m_pRlePage->ColumnProfile(piece, minimum, maximum, mean, q + read);
                }
                read = next;
            }
            if (q[i] >= q[i + 1] + m_edge) {
                c.right = FinderShort(c.left + i + 1);
                break;
            }
        }
    }
    for (;;) {
        int start = c.top;
        int end = 0;
        if (c.left <= 0 || m_pRlePage->GetColumnRun(c.left - 1, start, end) != kRleInkRun || start > c.top
            || end < c.bottom)
            break;
        c.left = FinderShort(c.left - 1);
    }
    return c.right > c.left && c.right - c.left < m_widthLimit;
}

bool CStemFinder::IsOwnStaff(const CShortRect& c) const
{
    if (m_pCurrent == nullptr)
        return false;
    const int x = (c.left + c.right) / 2;
    const TStaveSample own = StaffLinesAtColumn(*m_pCurrent, x);
    const int l0 = own.TopLine();
    const int ln = own.BottomLine();
    int d = 0;
    if (c.bottom < l0) {
        d = l0 - c.bottom;
    } else if (c.bottom <= ln) {
        if (c.top >= l0)
            return true;
        d = l0 - c.bottom;
    } else if (c.top >= l0) {
        d = c.top - ln;
    } else {
        d = std::min(l0 - c.top, c.bottom - ln);
    }
    int above = 1000;
    if (m_pAbove != nullptr) {
        const TStaveSample section = StaffLinesAtColumn(*m_pAbove, x);
        above = c.top <= section.TopLine() ? section.TopLine() - c.top : c.top - section.BottomLine();
    }
    int below = 1000;
    if (m_pBelow != nullptr) {
        const TStaveSample section = StaffLinesAtColumn(*m_pBelow, x);
        below = c.bottom < section.BottomLine() ? section.TopLine() - c.bottom : c.bottom - section.BottomLine();
    }
    return d <= std::min(above, below);
}

bool CStemFinder::ClipByLocator(CShortRect& c, const CLocMgr* locator) const
{
    // 0 next obstacle, 1 cut (the last to act), -1 rejected.
    const auto clip = [&c](const CRect& o) {
        if (o.left <= c.left && c.right <= o.right && o.top <= c.top && c.bottom <= o.bottom)
            return -1;
        if (!FinderWithin(c.left, o.left, o.right) && !FinderWithin(c.right, o.left, o.right))
            return 0;
        if (FinderWithin(c.bottom, o.top, o.bottom)) {
            c.bottom = FinderShort(o.top);
            return 1;
        }
        if (FinderWithin(c.top, o.top, o.bottom)) {
            c.top = FinderShort(o.bottom);
            return 1;
        }
        if (c.top < o.top && c.bottom > o.bottom) {
            if (o.top - c.top <= c.bottom - o.bottom)
                c.top = FinderShort(o.bottom);
            else
                c.bottom = FinderShort(o.top);
            return 1;
        }
        return 0;
    };
    // The dynamics or pedal mark touching the candidate is the last
    // obstacle.
    CRect mark(c.left, c.top, c.right, c.bottom);
    const bool hasMark = m_pPage != nullptr && m_pPage->IsDynamicsAt(mark);
    int result = 0;
    for (int i = 0; locator != nullptr && i < locator->GetCount() && result == 0; ++i)
        result = clip(locator->GetAt(i)->rect);
    if (result == 0 && hasMark)
        result = clip(mark);
    return result >= 0 && m_pCurrent != nullptr && c.bottom - c.top > m_pCurrent->spacing;
}

bool CStemFinder::ClipByClefs(CShortRect& c) const
{
    return ClipByLocator(c, m_pClefs);
}

bool CStemFinder::ClipByGuitarItems(CShortRect& c) const
{
    return ClipByLocator(c, m_pGuitarItems);
}

void CStemFinder::InsertAt(int i, const CShortRect& c)
{
    for (int j = m_count; j > i; --j)
        m_candidates[std::size_t(j)] = m_candidates[std::size_t(j - 1)];
    m_candidates[std::size_t(i)] = c;
    ++m_count;
}

void CStemFinder::RemoveAt(int i)
{
    for (int j = i; j + 1 < m_count; ++j)
        m_candidates[std::size_t(j)] = m_candidates[std::size_t(j + 1)];
    --m_count;
}

void CStemFinder::InsertInOrder(const CShortRect& c)
{
    int place = 0;
    while (place < m_count) {
        const CShortRect& other = m_candidates[std::size_t(place)];
        if (other.left < c.left || (other.left == c.left && other.top <= c.top))
            break;
        ++place;
    }
    InsertAt(place, c);
}

void CStemFinder::AddCandidate(const CShortRect& c)
{
    if (m_count >= kMaxCandidates)
        return;
    for (int i = m_count - 1; i >= 0; --i) {
        if (MergeCandidate(i, c))
            return;
        const CShortRect& e = m_candidates[std::size_t(i)];
        if (e.left > c.left || (e.left == c.left && e.top > c.top)) {
            InsertAt(i + 1, c);
            return;
        }
    }
    InsertAt(0, c);
}

bool CStemFinder::MergeCandidate(int i, const CShortRect& c)
{
    CShortRect& e = m_candidates[std::size_t(i)];
    if (e.left > c.right || c.left > e.right || e.top > c.bottom || c.top > e.bottom)
        return false;
    const int height = std::max(e.bottom - e.top, c.bottom - c.top);
    if (height > 0 && std::abs(e.bottom - c.bottom) / double(height) < 0.2
        && std::abs(e.top - c.top) / double(height) < 0.2) {
        const std::int16_t oldLeft = e.left;
        e.left = std::min(e.left, c.left);
        e.top = std::min(e.top, c.top);
        e.right = std::max(e.right, c.right);
        e.bottom = std::max(e.bottom, c.bottom);
        if (e.left != oldLeft) {
            const CShortRect moved = e;
            RemoveAt(i);
            InsertInOrder(moved);
        }
        return true;
    }
    if (std::abs(e.left - c.left) <= 1 && std::abs(e.right - c.right) <= 1) {
        e.top = std::min(e.top, c.top);
        e.bottom = c.bottom;
        return true;
    }
    return false;
}

int CStemFinder::JoinFadedPieces()
{
    if (m_pCurrent == nullptr || m_pRlePage == nullptr)
        return 0;
    int joined = 0;
    for (int i = 0; i < m_count; ++i) {
        for (int j = 0; j < m_count; ++j) {
            const CShortRect& upper = m_candidates[std::size_t(i)];
            const CShortRect& lower = m_candidates[std::size_t(j)];
            // Pieces side by side may overlap a little where the stroke steps.
            if (j == i || upper.top >= lower.top || upper.bottom >= lower.bottom
                || 2 * (upper.bottom - lower.top) > m_pCurrent->spacing || !FadedGapBetween(upper, lower)
                || CrispEndsApart(upper, lower))
                continue;
            // A stem ends in its beam: ink in line with it past the beam
            // (a letter of the lyrics over the staff) is another symbol's.
            if (BeamAtEnd(lower.top, true, lower.left, lower.right, true)
                || BeamAtEnd(upper.bottom, false, upper.left, upper.right, true))
                continue;
            const CShortRect whole{std::min(upper.left, lower.left), upper.top, std::max(upper.right, lower.right),
                                   lower.bottom};
            if (whole.right - whole.left >= m_widthLimit)
                continue;
            RemoveAt(std::max(i, j));
            RemoveAt(std::min(i, j));
            InsertInOrder(whole);
            ++joined;
            // The list moved: start over from its head.
            i = -1;
            break;
        }
    }
    return joined;
}

bool CStemFinder::CrispEndsApart(const CShortRect& upper, const CShortRect& lower) const
{
    const int thin = ThinStrokeWidth(*m_pCurrent);
    if (upper.right - upper.left <= thin && lower.right - lower.left <= thin)
        return false;
    const int left = std::max(upper.left, lower.left);
    const int right = std::min(upper.right, lower.right);
    if (left >= right || lower.top <= upper.bottom)
        return false;
    // Inside the staff the uprights of accidentals stacked in a chord's
    // column stand so too; what joins them is left as it was.
    const TStaveSample lines = StaffLinesAtColumn(*m_pCurrent, left);
    if (lines.lineCount <= 0 || lines.lineCount > kMaxStaffLines)
        return false;
    const int topLine = lines.lineY[0];
    const int bottomLine = lines.lineY[std::size_t(lines.lineCount - 1)] + LineThickness(*m_pCurrent);
    if (upper.bottom < bottomLine && lower.top > topLine)
        return false;
    for (int x = left; x < right; ++x) {
        int start = upper.bottom;
        int end = 0;
        if (m_pRlePage->GetColumnRun(x, start, end) != kRlePaperRun || end < lower.top)
            return false;
    }
    return true;
}

bool CStemFinder::IsStub(int x, int top, int bottom) const
{
    if (2 * (bottom - top) >= m_pCurrent->spacing || !OnStaffLine(x, top, bottom))
        return false;
    // Off the line the stub is the stem's width, which the blur may double;
    // a head on the line is wider.
    const int thin = ThinStrokeWidth(*m_pCurrent);
    for (int y = top; y < bottom; ++y) {
        if (!OnStaffLine(x, y, y + 1) && InkAcross(x, y) > 2 * thin)
            return false;
    }
    return true;
}

bool CStemFinder::FadedGapBetween(const CShortRect& upper, const CShortRect& lower) const
{
    const int s = m_pCurrent->spacing;
    const int thin = ThinStrokeWidth(*m_pCurrent);
    // A speck of salt is crossed like paper.
    constexpr int kSpeck = 2;
    // A turned stem steps a column sideways now and then: pieces side by
    // side share the column where they meet.
    const int left = std::max(upper.left, lower.left);
    const int right = std::min(upper.right, lower.right);
    if (left > right || lower.top - upper.bottom > 3 * s)
        return false;
    for (int x = std::max(0, left - 1); x <= right && x < m_pRlePage->GetWidth(); ++x) {
        int paper = 0;
        bool faded = true;
        for (int row = upper.bottom; faded && row < lower.top;) {
            int start = row;
            int end = 0;
            const int kind = m_pRlePage->GetColumnRun(x, start, end);
            end = std::min<int>(end, lower.top);
            const int length = end - row;
            if (kind == kRlePaperRun || length <= kSpeck)
                paper += length;
            else
                faded = IsStub(x, row, end) || InkAcross(x, (row + end) / 2) <= thin;
            faded = faded && paper <= 2 * s;
            row = end;
        }
        if (faded)
            return true;
    }
    return false;
}

int CStemFinder::FindStubStems(const CStemFinder& lenient)
{
    if (m_pCurrent == nullptr || m_pRlePage == nullptr || m_gap == 0)
        return 0;
    const CShortRect& region = m_regions[1];
    const int width = m_pRlePage->GetWidth();
    // Two stubs in a column are often a scan's whole stem jogging between
    // columns, or salt, unless a piece of the stem was found with them;
    // three are a stem's.
    constexpr int kLeastStubs = 3;
    int found = 0;
    for (int x = std::max<int>(region.left, 1); x < region.right && x + 1 < width; ++x) {
        const TStaveSample lines = StaffLinesAtColumn(*m_pCurrent, x);
        const int count = std::min<int>(lines.lineCount, kMaxStaffLines);
        // Per line, the stub in column x or beside it (a turned stem jogs);
        // none where the column of x itself holds none on the run's lines.
        std::vector<SStub> stubs(std::size_t(std::max(count, 0)));
        for (int i = 0; i < count; ++i) {
            for (const int column : {x, x - 1, x + 1}) {
                stubs[std::size_t(i)] = StubOnLine(column, i);
                if (stubs[std::size_t(i)].top < stubs[std::size_t(i)].bottom)
                    break;
            }
        }
        for (int first = 0; first < count;) {
            int last = first;
            bool own = false;
            while (last < count && stubs[std::size_t(last)].top < stubs[std::size_t(last)].bottom) {
                own = own || stubs[std::size_t(last)].x == x;
                ++last;
            }
            if (last - first >= 2 && own && TakeStubStem(stubs, first, last, lenient, last - first < kLeastStubs))
                ++found;
            first = std::max(first + 1, last);
        }
    }
    return found;
}

CStemFinder::SStub CStemFinder::StubOnLine(int x, int line) const
{
    const TStaveSample lines = StaffLinesAtColumn(*m_pCurrent, x);
    const int thick = LineThickness(*m_pCurrent);
    const int y = lines.lineY[std::size_t(line)] + thick / 2;
    const auto runAt = [this, y](int column) {
        int start = y;
        int end = 0;
        if (column < 0 || column >= m_pRlePage->GetWidth() || y < 0 || y >= m_pRlePage->GetHeight()
            || m_pRlePage->GetColumnRun(column, start, end) != kRleInkRun)
            return std::pair<int, int>{y, y};
        return std::pair<int, int>{start, end};
    };
    const auto [top, bottom] = runAt(x);
    // The line beside it, a few columns off on either side (where the turn
    // steps the line, its rows on either): the stub stands out of it by two
    // rows at least, which one pixel of salt beside the line does not, and
    // off it is no wider than twice a line's thickness (a head on the line
    // is wider).
    constexpr int kBeside = 4;
    constexpr int kStandsOut = 2;
    // A side where a head or another symbol meets the line says nothing of
    // the line.
    int lineTop = y;
    int lineBottom = y;
    for (const int column : {x - kBeside, x + kBeside}) {
        const auto [sideTop, sideBottom] = runAt(column);
        if (sideTop == sideBottom || 2 * (sideBottom - sideTop) >= m_pCurrent->spacing)
            continue;
        lineTop = lineTop == lineBottom ? sideTop : std::min(lineTop, sideTop);
        lineBottom = std::max(lineBottom, sideBottom);
    }
    if (lineTop == lineBottom || 2 * (bottom - top) >= m_pCurrent->spacing)
        return SStub{x, y, y, false};
    const int thin = ThinStrokeWidth(*m_pCurrent);
    int above = 0;
    int below = 0;
    for (int row = top; row < bottom; ++row) {
        if (row >= lineTop && row < lineBottom)
            continue;
        if (InkAcross(x, row) > 2 * thin)
            return SStub{x, y, y, false};
        ++(row < lineTop ? above : below);
    }
    if (above + below < kStandsOut)
        return SStub{x, y, y, false};
    return SStub{x, top, bottom, above > 0 && below > 0};
}

bool CStemFinder::TakeStubStem(const std::vector<SStub>& stubs, int first, int last, const CStemFinder& lenient,
                               bool needsPiece)
{
    int left = stubs[std::size_t(first)].x;
    int right = left;
    for (int i = first; i < last; ++i) {
        left = std::min(left, stubs[std::size_t(i)].x);
        right = std::max(right, stubs[std::size_t(i)].x);
    }
    // Between the stubs, what a faded stem leaves: paper, specks, thin
    // pieces of it.
    for (int i = first; i + 1 < last; ++i) {
        const SStub& upper = stubs[std::size_t(i)];
        const SStub& lower = stubs[std::size_t(i + 1)];
        const CShortRect above{FinderShort(left), FinderShort(upper.top), FinderShort(right), FinderShort(upper.bottom)};
        const CShortRect below{FinderShort(left), FinderShort(lower.top), FinderShort(right), FinderShort(lower.bottom)};
        if (!FadedGapBetween(above, below))
            return false;
        // Faded, the stem has left paper on most rows between the lines
        // across its columns and the ones beside them; a whole stem that
        // only jogs a column (a scan's) holds ink on every row.
        int paper = 0;
        for (int row = upper.bottom; row < lower.top; ++row) {
            int rowStart = left - 1;
            int rowEnd = 0;
            const bool ink = m_pRlePage->GetRowRun(rowStart, rowEnd, row) == kRleInkRun || rowEnd <= right + 1;
            paper += ink ? 0 : 1;
        }
        if (2 * paper < lower.top - upper.bottom)
            return false;
    }
    int top = stubs[std::size_t(first)].top;
    int bottom = stubs[std::size_t(last - 1)].bottom;
    // A stroke the more lenient finder traced through all of them is whole
    // there, no faded stem (a wider stroke, or one the stem finder took
    // apart).
    for (int i = 0; i < lenient.GetCount(); ++i) {
        const CShortRect& e = lenient.GetCandidate(i);
        if (e.left <= right + 1 && left - 1 < e.right && e.top <= top && bottom <= e.bottom)
            return false;
    }
    // Pieces of the stem found as strokes (at its head, between two stubs)
    // become part of it; a stem found whole already is not found again.
    std::vector<int> pieces;
    for (int i = 0; i < m_count; ++i) {
        const CShortRect& e = m_candidates[std::size_t(i)];
        if (e.left > right + 1 || left - 1 >= e.right || e.top >= bottom || top >= e.bottom)
            continue;
        if (e.top <= top && bottom <= e.bottom)
            return false;
        pieces.push_back(i);
    }
    for (const int i : pieces) {
        const CShortRect& e = m_candidates[std::size_t(i)];
        left = std::min<int>(left, e.left);
        right = std::max<int>(right, e.right - 1);
        top = std::min<int>(top, e.top);
        bottom = std::max<int>(bottom, e.bottom);
    }
    // The stubs alone could be salt beside the lines: the head the stem
    // stands at, or a piece of it, makes them a stem.
    int stemTop = StubStemHead(top, true, left, right);
    int stemBottom = StubStemHead(bottom, false, left, right);
    if ((stemTop == top && stemBottom == bottom && pieces.empty()) || (needsPiece && pieces.empty()))
        return false;
    // Two stubs must cross their lines, standing out on both sides: the end
    // of a slur or a tie meeting a line at a slant stands out on one.
    if (needsPiece
        && std::any_of(stubs.begin() + first, stubs.begin() + last, [](const SStub& stub) { return !stub.crossing; }))
        return false;
    // Where the stem is whole beyond its stubs (a scan's thin stem broken
    // only here and there), it runs on as far as its ink.
    for (int x = left; x <= right; ++x) {
        for (const int row : {stemTop - 1, stemBottom}) {
            int start = row;
            int end = 0;
            if (row < 0 || row >= m_pRlePage->GetHeight() || m_pRlePage->GetColumnRun(x, start, end) != kRleInkRun)
                continue;
            int walkTop = 0;
            int walkBottom = 0;
            WalkStroke(x, start, m_gap, walkTop, walkBottom);
            stemTop = std::min(stemTop, walkTop);
            stemBottom = std::max(stemBottom, walkBottom);
        }
    }
    ReachBeamsOverGaps(stemTop, stemBottom, left, right);
    CShortRect c{FinderShort(left), FinderShort(stemTop), FinderShort(right + 1), FinderShort(stemBottom)};
    if (c.bottom - c.top <= m_pCurrent->spacing || c.right - c.left >= m_widthLimit || !IsOwnStaff(c)
        || !ClipByGuitarItems(c) || !ClipByClefs(c))
        return false;
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
        RemoveAt(*piece);
    AddCandidate(c);
    return true;
}

int CStemFinder::StubStemHead(int end, bool up, int left, int right) const
{
    const int s = m_pCurrent->spacing;
    const int height = m_pRlePage->GetHeight();
    // A speck of salt is crossed like paper.
    constexpr int kSpeck = 2;
    const int thin = ThinStrokeWidth(*m_pCurrent);
    // From the last stub the head lies within a space and a quarter: a head
    // in a space meets the next line, which then keeps no stub of its own.
    const int reach = 5 * s / 4;
    int reached = end;
    for (int x = std::max(0, left - 2); x <= right + 2 && x < m_pRlePage->GetWidth(); ++x) {
        int row = up ? end - 1 : end;
        while (row >= 0 && row < height && std::abs(row - end) <= reach) {
            const auto [kind, start, runEnd, length] = NextWalkRun(x, row, up);
            // Paper, specks and thin pieces of the stem are passed.
            const bool passed = kind == kRlePaperRun || length <= kSpeck
                || (2 * length < s && InkAcross(x, (start + runEnd) / 2) <= thin);
            if (!passed) {
                if (2 * (runEnd - start) >= s && IsHeadAcross(x, start, runEnd, left, right))
                    reached = up ? std::min(reached, start) : std::max(reached, runEnd);
                break;
            }
        }
    }
    return reached;
}

int CStemFinder::RemoveNested()
{
    for (int i = 0; i + 1 < m_count; ++i) {
        if (FinderInside(m_candidates[std::size_t(i)], m_candidates[std::size_t(i + 1)]))
            RemoveAt(i);
        else if (FinderInside(m_candidates[std::size_t(i + 1)], m_candidates[std::size_t(i)]))
            RemoveAt(i + 1);
    }
    return 1;
}

} // namespace ov
