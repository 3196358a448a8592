// Staff finding, first stage: the long horizontal runs that cross the
// middle of the page (pieces of staff lines), cleaned and measured for staff
// formation, and the searches across the strips where they stand.

#include "Recognition/staves/StaffFinder.h"

#include "Recognition/RecognitionLogging.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <new>
#include <utility>
#include <vector>

namespace ov {

namespace {

// The third header word holds the ink of the whole row, so a threshold on a row costs no walk over
// its runs. The record must not be null.
inline int RowInk(const std::uint16_t* record)
{
    return record[2];
}

inline int InkBetween(const std::uint16_t* record, int from, int to)
{
    return CRlePage::CountBlackInLine(from, to, record);
}

// The ink runs of a row record, 1-based as the bridging rules number them:
// run k is [Start(k), End(k)), the record's closing pair included.
struct SRowRuns {
    // Points past the header at alternating start and end columns. The words are borrowed from the
    // row record, so this view must not outlive it.
    const std::uint16_t* t;
    int n;
    int width;
    // The record's first word is its length in words, header included; what remains after the
    // header is divided into pairs of start and end.
    explicit SRowRuns(const std::uint16_t* record, int pageWidth)
        : t(record + CRlePage::kHeaderWords)
        , n((record[0] - CRlePage::kHeaderWords) / 2)
        , width(pageWidth)
    {
    }
    // Run 1 is read from words 0 and 1, run 2 from words 2 and 3; k must lie in 1..n, which is not
    // checked here. Clamping to the page width keeps positions usable as column limits and turns a
    // pair wholly beyond the page into an empty run.
    int Start(int k) const { return std::min<int>(t[2 * k - 2], width); }
    int End(int k) const { return std::min<int>(t[2 * k - 1], width); }
    int Length(int k) const { return End(k) - Start(k); }
};

} // namespace

CStaffFinder::CStaffFinder(const CPageContext& context)
    : m_context(context)
{
}

void CStaffFinder::BeginPage(int width)
{
    m_stripCentre = width / 2;
}

void CStaffFinder::ObtainScratch()
{
    // The size is given in bytes and the entries have 16 bits, hence the halving.
    m_profileScratch.assign(kProfileScratchBytes / 2, 0);
}

void CStaffFinder::ReleaseScratch()
{
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::int16_t>().swap(m_profileScratch);
}

// Searches across the middle of the page first. If that yields staves, shorter ones beside them
// are added; if not, the strip moves to where the long lines stand. The return value says only
// that runs were found and handed to BuildStaves, so table.count has to be tested with it.
int CStaffFinder::FindStaves(TStaveTable& table)
{
    m_stripCentre = m_context.GetPageWidth() / 2;
    int result = FindStavesAcrossStrip(table);
    // Both tests are needed: a search without long runs leaves the table's staves as the caller
    // passed them, and a search with runs may still form no staff.
    if (result != 0 && table.count > 0) {
        AddStavesShortOfStrip(table);
        return result;
    }
    // A page whose staves stop short of its middle (the last system of a
    // score, a single short staff) is searched again across the strip where
    // its long lines stand.
    int lines = 0;
    const int centre = CentreOfLongLines(nullptr, lines);
    // The strip reaches 2 * m_sixth to either side of its centre. A centre no farther away than
    // that would mostly look at the same columns again, so the first result stands.
    if (centre < 0 || std::abs(centre - m_stripCentre) <= 2 * m_context.m_sixth)
        return result;
    m_stripCentre = centre;
    const int retried = FindStavesAcrossStrip(table);
    if (retried != 0 && table.count > 0)
        return retried;
    // The retry moved the strip and may have written to the table, so the middle is searched once
    // more to make both agree with the value returned.
    m_stripCentre = m_context.GetPageWidth() / 2;
    return FindStavesAcrossStrip(table);
}

// Runs a second search beside the staves already found and inserts what it adds. The first result
// is kept in a copy, since the search writes into the same table, and is put back before anything
// is merged.
void CStaffFinder::AddStavesShortOfStrip(TStaveTable& staves)
{
    // The rows of the staves found, reaching two spaces beyond their outer
    // lines, where stems, beams and ledger lines of their notes stand.
    const TStaveTable found = staves;
    std::vector<std::pair<int, int>> bands;
    for (int i = 0; i < std::clamp(found.count, 0, kMaxStaves); ++i) {
        const TStaveRecord& staff = found.staves[std::size_t(i)];
        int top = m_context.GetPageHeight();
        int bottom = 0;
        // The band takes the highest top line and the lowest bottom line over the samples, so a
        // sloping staff is covered along its whole length. With lines from row 400 to 480 and a
        // spacing of 20, the band is 360 to 520.
        for (int k = 0; k < std::max(1, staff.ValidSampleCount()); ++k) {
            top = std::min<int>(top, staff.samples[std::size_t(k)].TopLine());
            bottom = std::max<int>(bottom, staff.samples[std::size_t(k)].BottomLine());
        }
        bands.emplace_back(top - 2 * staff.spacing, bottom + 2 * staff.spacing);
    }
    const auto covered = [&bands](int row) {
        return std::any_of(bands.begin(), bands.end(),
                           [row](const std::pair<int, int>& band) { return row >= band.first && row <= band.second; });
    };
    // A staff has five lines: fewer long lines beside the staves found make
    // none.
    constexpr int kFewestLines = 5;
    int lines = 0;
    const int centre = CentreOfLongLines(covered, lines);
    if (centre < 0 || lines < kFewestLines || std::abs(centre - m_stripCentre) <= 2 * m_context.m_sixth)
        return;
    // The strip centre is shared state of the finder; it is moved for this one search and restored
    // right after it, before any return.
    const int pageCentre = m_stripCentre;
    m_stripCentre = centre;
    // The rows of the staves found are left out of the second search: their
    // lines, a page wide, would set the length a line must reach there far
    // past the short staves' own.
    const int retried = FindStavesAcrossStrip(staves, covered);
    m_stripCentre = pageCentre;
    const TStaveTable more = staves;
    // Restoring comes before the test of the result, so a failed second search leaves the caller
    // with the staves of the first.
    staves = found;
    if (retried == 0)
        return;
    // The staves of the second search that lie apart from every staff
    // found first join the table in page order.
    TStaveTable& table = staves;
    // The limit on table.count keeps a free slot for the insertion below; staves beyond kMaxStaves
    // are left out.
    for (int i = 0; i < std::clamp(more.count, 0, kMaxStaves) && table.count < kMaxStaves; ++i) {
        const TStaveRecord& staff = more.staves[std::size_t(i)];
        const int top = staff.FirstSample().TopLine();
        const int bottom = staff.FirstSample().BottomLine();
        if (staff.ValidSampleCount() == 0 || covered(top) || covered(bottom)
            || std::any_of(bands.begin(), bands.end(), [top, bottom](const std::pair<int, int>& band) {
                   // Neither outer line need lie in a band for two staves to overlap: one that
                   // encloses a whole band is refused as well.
                   return top <= band.first && bottom >= band.second;
               }))
            continue;
        // Walks back from the end past the staves that start lower. With top lines at 300 and 900,
        // a new staff at 600 gets index 1, and the one at 900 moves to index 2.
        int at = table.count;
        while (at > 0 && table.staves[std::size_t(at - 1)].FirstSample().TopLine() > top)
            --at;
        std::copy_backward(table.staves.begin() + at, table.staves.begin() + table.count,
                           table.staves.begin() + table.count + 1);
        table.staves[std::size_t(at)] = staff;
        ++table.count;
    }
    // Insertion may have shifted records to other indexes, so an earlier selection of a current
    // staff would no longer hold.
    table.current = 0;
    table.currentRecord = nullptr;
}

// Returns the column around which most long lines stand, or -1 if there are none or the page is
// too narrow. The number of lines met goes to the second argument, which is 0 on an early return.
// Rows for which the predicate holds are passed over; an empty predicate skips none.
int CStaffFinder::CentreOfLongLines(const std::function<bool(int)>& skipped, int& lines) const
{
    lines = 0;
    const int width = m_context.GetPageWidth();
    const int height = m_context.GetPageHeight();
    const int a = 2 * m_context.m_sixth;
    // Below this width the limits of the final clamp would cross, and a strip with its two side
    // windows, 4 * a in all, would not fit on the page.
    if (width < 4 * a)
        return -1;
    // Rows are sampled; a column scores the rows whose run through it is at
    // least half a strip wide: staff lines, also turned a little on a scan,
    // not text or slurs.
    // A line is a run of sampled rows holding such a run.
    std::vector<int> cover(static_cast<std::size_t>(width) + 1, 0);
    const int step = std::max(1, m_context.m_unit / 4);
    bool inLine = false;
    for (int row = 0; row < height; row += step) {
        const std::uint16_t* record = m_context.m_rlePage.GetRowRecord(row);
        const bool wasInLine = inLine;
        // Cleared before the tests, so that a row without a long run, or a skipped one, ends the
        // current line and the next long run counts as a new one.
        inLine = false;
        if (record == nullptr || RowInk(record) < a || (skipped && skipped(row)))
            continue;
        // Runs a scanner's threshold broke apart by less than a unit are
        // one line.
        const SRowRuns runs(record, width);
        for (int k = 1; k <= runs.n;) {
            const int start = runs.Start(k);
            int last = k;
            // Joins run after run while the blank between them stays under a unit; the length
            // tested next therefore includes those blanks.
            while (last < runs.n && runs.Start(last + 1) - runs.End(last) < m_context.m_unit)
                ++last;
            if (runs.End(last) - start >= a) {
                ++cover[static_cast<std::size_t>(start)];
                --cover[static_cast<std::size_t>(runs.End(last))];
                inLine = true;
            }
            k = last + 1;
        }
        if (inLine && !wasInLine)
            ++lines;
    }
    std::vector<int> counts(static_cast<std::size_t>(width));
    int count = 0;
    for (int x = 0; x < width; ++x) {
        count += cover[static_cast<std::size_t>(x)];
        counts[static_cast<std::size_t>(x)] = count;
    }
    const int most = width > 0 ? *std::max_element(counts.begin(), counts.end()) : 0;
    if (most <= 0)
        return -1;
    // The widest span of columns that at least half as many rows cross as
    // the most crossed one: a line turned on a scan crosses each sampled
    // row over a part of its length only, so that the most crossed columns
    // may lie anywhere along it, even at its end, where a strip around
    // them would reach past the lines.
    int best = -1;
    int bestEnd = -1;
    for (int x = 0; x < width;) {
        // Doubling the count avoids rounding the half: if the most crossed column has 11 rows,
        // columns with 6 or more belong to a span and those with 5 do not.
        if (2 * counts[static_cast<std::size_t>(x)] < most) {
            ++x;
            continue;
        }
        int end = x;
        while (end + 1 < width && 2 * counts[static_cast<std::size_t>(end + 1)] >= most)
            ++end;
        // Only a wider span replaces the one held, so the leftmost wins among equals.
        if (end - x > bestEnd - best) {
            best = x;
            bestEnd = end;
        }
        x = end + 1;
    }
    // Keeps 2 * a columns on both sides of the centre, which is what TrackLongRun reads: the strip
    // itself and a window of width a beside each of its edges.
    return std::clamp((best + bestEnd) / 2, 2 * a, width - 2 * a);
}

// One complete search at the current strip centre: runs are scanned, lengthened, filtered and
// merged, then handed to BuildStaves. The result is 0 if memory or runs are lacking, and then the
// staves in the table are not rewritten; otherwise it is 1, even if no staff came of the runs.
int CStaffFinder::FindStavesAcrossStrip(TStaveTable& table, const std::function<bool(int)>& skipped)
{
    try {
        m_candidateBuffer.assign(kMaxStaves + 1, TStaffCandidate());
        m_pLongRuns = std::make_unique<TLongRunTable>();
        m_profileScratch.assign(kProfileScratchBytes / 2, 0);
    } catch (const std::bad_alloc&) {
        qCCritical(lcRecognition) << "staff finding: not enough memory for the work tables";
        m_pLongRuns.reset();
        m_candidateBuffer.clear();
        return 0;
    }
    TLongRunTable& runs = *m_pLongRuns;
    int result = 0;
    if (ScanLongRuns(runs, skipped) > 0) {
        // The value 3 asks for both ends. Lengthening comes before the filter because both the
        // lengths compared and the mean they are compared with depend on it.
        ImproveRunEnds(runs, 3);
        KeepLongerRuns(runs, runs.meanLength / 8);
        MergeSameLineRuns(runs);
        // Each call follows an end over less than a unit of rows up or down, starting where the
        // last one stopped, so the second call can follow a sloping line further.
        ImproveRunEnds(runs, 3);
        ImproveRunEnds(runs, 3);
        const int m = runs.meanLength;
        const int w = m_context.GetPageWidth();
        // The longer the runs are on average, the stricter the filter. On a page 2400 wide, a mean
        // of 1000 asks for more than 200 columns, a mean of 1500 for more than 500, and a mean of
        // 2000 for more than 1000.
        KeepLongerRuns(runs, m < w / 2 ? m / 5 : m < (2 * w) / 3 ? m / 3 : m / 2);
        DropIsolatedRuns(runs);
        BuildStaves(table, runs);
        result = 1;
    }
    table.current = 0;
    table.currentRecord = nullptr;
    m_pLongRuns.reset();
    std::vector<TStaffCandidate>().swap(m_candidateBuffer);
    return result;
}

// Fills the table from top to bottom, which the later steps rely on when they compare neighbours.
// Entries start at index 1, so count is one more than the number of runs; 0 means none, and -1
// that the table overflowed.
int CStaffFinder::ScanLongRuns(TLongRunTable& table, const std::function<bool(int)>& skipped) const
{
    const int width = m_context.GetPageWidth();
    const int height = m_context.GetPageHeight();
    const int a = 2 * m_context.m_sixth;
    const int b = m_stripCentre - a;
    // Three quarters of the page: 1800 columns of 2400. Rows with more ink are passed over near
    // the top and bottom of the page, but not in the main range between.
    const int dense = width / 2 + width / 4;
    table.count = 0;
    int row = 4 * m_context.m_unit;
    while (row < m_context.m_sixth + 2 * m_context.m_unit && row < height
           && RowInk(m_context.m_rlePage.GetRowRecord(row)) > dense)
        ++row;
    const int mainEnd = std::max(0, height - 2 * m_context.m_unit - m_context.m_sixth);
    const int bottomEnd = height - m_context.m_unit;
    // The row carries on from the first range into the second; only the second refuses dense rows.
    for (const bool bottomRange : {false, true}) {
        const int end = bottomRange ? bottomEnd : mainEnd;
        while (row < end && row < height) {
            const int ink = RowInk(m_context.m_rlePage.GetRowRecord(row));
            if (ink < m_context.m_sixth || (bottomRange && ink > dense) || (skipped && skipped(row))) {
                ++row;
                continue;
            }
            const int accepted = TrackLongRun(row, table, a, b);
            if (accepted < 0)
                return -1;
            // Goes past the accepted rows and the one that ended them, so a run is not entered
            // twice. With 4 rows accepted from row 500, the scan resumes at 505; with none
            // accepted, at 501.
            row += accepted + 1;
        }
    }
    if (table.count < 2 || table.runs[1].runRight == 0)
        table.count = 0;
    table.current = table.count;
    return table.count;
}

// Enters at most one run for the rows from startRow on and returns how many rows it took up, 0 if
// the first already fails. On overflow the whole table is emptied and -1 returned. The run is
// first placed from the ink in the strip, then its ends are followed outwards.
int CStaffFinder::TrackLongRun(int startRow, TLongRunTable& table, int a, int b, int capacity) const
{
    const int height = m_context.GetPageHeight();
    const int e = b + 2 * a;
    bool sidesCarry = false;
    int index = 0;
    int row = startRow;
    for (; row < height && row < startRow + m_context.m_sixth / 8; ++row) {
        const std::uint16_t* record = m_context.m_rlePage.GetRowRecord(row);
        int o = InkBetween(record, b, e);
        const int t = o + InkBetween(record, e, b + 3 * a) + InkBetween(record, b - a, b);
        // More than half the strip must be ink. Failing that, the windows beside it may carry the
        // row if they hold more ink than the strip; once they have done so, later rows need only
        // enough ink in total. With a = 200, 120 in the strip and 500 in all, the row passes and
        // counts as 250.
        if (o <= a) {
            if (t <= a)
                break;
            if (2 * o < t)
                sidesCarry = true;
            if (!sidesCarry)
                break;
            o = t / 2;
        }
        // The ink is laid out as one piece in the middle of the strip, since only its amount is
        // known here. With a = 200 and 250 of ink, 75 columns are left off at either side.
        const int left = b + ((2 * a - o) >> 1);
        const int right = e - ((2 * a - o) >> 1);
        if (index == 0) {
            index = std::max(table.count, 1);
            if (index > capacity || index > TLongRunTable::kMaxRuns) {
                table.count = 0;
                return -1;
            }
            TLongRun& run = table.runs[index];
            run = TLongRun();
            run.runLeft = run.stripLeft = static_cast<std::int16_t>(left);
            run.runRight = run.stripRight = static_cast<std::int16_t>(right);
            run.leftY = run.rightY = run.midY = run.midY2 = static_cast<std::int16_t>(row);
            table.count = index + 1;
        } else {
            TLongRun& run = table.runs[index];
            // The row with the most ink sets the position. midY2 is not touched, so it keeps the
            // first accepted row while midY moves to the fullest one.
            if (run.stripRight - run.stripLeft < o) {
                run.runLeft = run.stripLeft = static_cast<std::int16_t>(left);
                run.runRight = run.stripRight = static_cast<std::int16_t>(right);
                run.leftY = run.rightY = run.midY = static_cast<std::int16_t>(row);
            }
        }
    }
    const int accepted = row - startRow;
    if (index == 0)
        return accepted;

    // Follow the run's ends outwards from the strip's edges.
    TLongRun& run = table.runs[index];
    const int last = std::min(run.midY + m_context.m_unit, height - 1);
    for (int j = startRow; j <= last; ++j) {
        const std::uint16_t* record = m_context.m_rlePage.GetRowRecord(j);
        for (const int side : {-1, 1}) {
            const int edge = side < 0 ? b : e;
            int end = 0;
            int length = BridgedRunAt(record, edge + side * m_context.m_unit, end);
            // A probe just outside the strip may fall on a break or a symbol, so two points
            // farther out are tried, and the longest run of the three counts.
            if (length < a) {
                for (const int step : {a / 4, a / 2}) {
                    int otherEnd = 0;
                    const int other = BridgedRunAt(record, edge + side * step, otherEnd);
                    if (other > length) {
                        length = other;
                        end = otherEnd;
                    }
                }
            }
            // Only runs longer than half the strip may move an end, and ends move outwards only,
            // each taking along the row it was seen on.
            if (length > a) {
                if (end - length < run.runLeft) {
                    run.runLeft = static_cast<std::int16_t>(end - length);
                    run.leftY = static_cast<std::int16_t>(j);
                }
                if (end > run.runRight) {
                    run.runRight = static_cast<std::int16_t>(end);
                    run.rightY = static_cast<std::int16_t>(j);
                }
            }
        }
    }
    // The product is positive when both ends lie on the same side of the middle, which a straight
    // line would not do. With both ends 3 rows below and a unit of 8, 9 reaches the limit and the
    // middle becomes their mean. On a sloping line the signs differ and nothing changes.
    if ((run.rightY - run.midY2) * (run.leftY - run.midY) >= m_context.m_unit)
        run.midY = run.midY2 = static_cast<std::int16_t>((run.leftY + run.rightY) / 2);
    return accepted;
}

// Returns the length of the ink through column x with small breaks bridged, and its end in the
// last argument; the start is end minus length. Both are 0 if x lies outside the page or in a gap
// that may not be bridged.
int CStaffFinder::BridgedRunAt(const std::uint16_t* row, int x, int& end) const
{
    end = 0;
    if (row == nullptr || x < 0 || x >= m_context.GetPageWidth())
        return 0;
    const SRowRuns runs(row, m_context.GetPageWidth());
    const int n = runs.n;
    // k: the run containing x, or the run before the gap containing it.
    int k = 0;
    while (k < n && runs.Start(k + 1) <= x)
        ++k;
    if (k == 0)
        return 0;
    const bool inRun = x < runs.End(k);
    const int dpi = m_context.m_dpi;
    if (!inRun) {
        if (k == 1 || k >= n - 2)
            return 0;
        const int gap = runs.Start(k + 1) - runs.End(k);
        // At 300 dpi a gap may be 8 columns wide at most, and both neighbours must be at least
        // twice as long as the gap: 12 columns each for a gap of 6.
        if (gap >= dpi / 32 || runs.Length(k) < 2 * gap || runs.Length(k + 1) < 2 * gap)
            return 0;
        if (runs.Length(k) + runs.Length(k + 1) < 3 * gap)
            return 0;
        end = runs.End(k + 1);
        return end - runs.Start(k);
    }
    const int length = runs.Length(k);
    end = runs.End(k);
    // The joins below look two runs to either side, so k - 2 and k + 2 must exist; the last pair
    // of the record is not reached either. A run over an eighth of an inch stands for itself.
    if (k <= 2 || k >= n - 2 || length > dpi / 8)
        return length;
    // A short piece: joined to close neighbours.
    int left = runs.Start(k);
    int right = runs.End(k);
    int ink = length;
    const int leftGap = runs.Start(k) - runs.End(k - 1);
    const int l1 = runs.Length(k - 1);
    if (leftGap < dpi / 16 && leftGap < 2 * length && leftGap < 2 * l1) {
        left = runs.Start(k - 1);
        ink += l1;
        const int gap2 = runs.Start(k - 1) - runs.End(k - 2);
        // The second neighbour is joined only across a first one that is itself at least a
        // sixteenth of an inch long, so a chain of specks does not grow.
        if (l1 >= dpi / 16 && gap2 < dpi / 16 && gap2 < 2 * l1) {
            left = runs.Start(k - 2);
            ink += runs.Length(k - 2);
        }
    }
    const int rightGap = runs.Start(k + 1) - runs.End(k);
    const int r1 = runs.Length(k + 1);
    if (rightGap < dpi / 32 && rightGap < 2 * length && rightGap < 2 * r1) {
        right = runs.End(k + 1);
        ink += r1;
        const int gap2 = runs.Start(k + 2) - runs.End(k + 1);
        const int r2 = runs.Length(k + 2);
        if (r2 >= dpi / 16 && gap2 < 2 * r1 && gap2 < dpi / 16 && gap2 < 2 * r2) {
            right = runs.End(k + 2);
            ink += r2;
        }
    }
    // The joined piece must hold more ink than blank. Three pieces of 5 columns with gaps of 8
    // have 15 of ink against 16 of blank, so only the middle piece is returned, with the end set
    // earlier.
    if (ink <= (right - left) - ink)
        return length;
    end = right;
    return right - left;
}

// Bit 1 of the mask asks for the right ends, bit 2 for the left ones. The mean length is renewed
// only if an end moved; the filters that follow use it.
int CStaffFinder::ImproveRunEnds(TLongRunTable& table, int which) const
{
    int moved = 0;
    for (int k = 1; k < table.count; ++k) {
        if ((which & 1) != 0)
            moved |= ExtendRunEnd(table.runs[k], 2);
        if ((which & 2) != 0)
            moved |= ExtendRunEnd(table.runs[k], 0);
    }
    if (moved != 0 && table.count > 0) {
        int sum = 0;
        for (int k = 1; k < table.count; ++k)
            sum += table.runs[k].Length();
        table.meanLength = sum / table.count;
    }
    return moved;
}

// Follows one end outwards row by row, once upwards and once downwards from the same start, and
// keeps the pass that got farther. Returns 1 if the end moved, with the row where it came to rest
// stored beside it.
int CStaffFinder::ExtendRunEnd(TLongRun& run, int side) const
{
    const bool leftEnd = side == 0;
    const int x0 = leftEnd ? run.runLeft : run.runRight;
    const int y0 = leftEnd ? run.leftY : run.rightY;
    const int half = m_context.m_sixth / 2;
    const int width = m_context.GetPageWidth();
    // The end after the upward pass (0) and the downward pass (1).
    std::array<std::array<int, 2>, 2> ends{};
    for (int pass = 0; pass < 2; ++pass) {
        int x = x0;
        int y = y0;
        const int step = pass == 0 ? -1 : 1;
        for (int row = y0, rows = 0; rows < m_context.m_unit && row >= 0 && row < m_context.GetPageHeight();
             ++rows, row += step) {
            for (;;) {
                bool moved = false;
                // Each pair is a distance beyond the end and the length a run there must exceed.
                // The farther probes step over breaks in the line; the farthest asks for a longer
                // run in return.
                const int probes[3][2] = {{0, half}, {half, half}, {m_context.m_sixth, m_context.m_sixth}};
                for (const auto& probe : probes) {
                    const int px = leftEnd ? x - probe[0] : x + probe[0];
                    if (px < 0 || px >= width)
                        continue;
                    int start = px;
                    int end = 0;
                    if (m_context.m_rlePage.GetRowRun(start, end, row) != kRleInkRun || end - start <= probe[1])
                        continue;
                    // Only a strict gain counts, so the repetition ends at the page border at the
                    // latest.
                    if (leftEnd ? start < x : end > x) {
                        x = leftEnd ? start : end;
                        y = row;
                        moved = true;
                        break;
                    }
                }
                if (!moved)
                    break;
            }
        }
        ends[pass] = {x, y};
    }
    const auto& chosen = leftEnd ? (ends[0][0] < ends[1][0] ? ends[0] : ends[1])
                                 : (ends[0][0] > ends[1][0] ? ends[0] : ends[1]);
    if (chosen[0] == x0)
        return 0;
    if (leftEnd) {
        run.runLeft = static_cast<std::int16_t>(chosen[0]);
        run.leftY = static_cast<std::int16_t>(chosen[1]);
    } else {
        run.runRight = static_cast<std::int16_t>(chosen[0]);
        run.rightY = static_cast<std::int16_t>(chosen[1]);
    }
    return 1;
}

int CStaffFinder::KeepLongerRuns(TLongRunTable& table, int minimum)
{
    int kept = 0;
    for (int k = 1; k < table.count; ++k) {
        // The survivors are moved down in place, which is sound because the write index does not
        // overtake the read index. Order is kept.
        if (table.runs[k].Length() > minimum)
            table.runs[++kept] = table.runs[k];
    }
    table.count = kept + 1;
    return table.count;
}

// Estimates a merging distance from the rows between neighbouring long runs, as about three
// quarters of the most frequent distance, or 0 if no pair qualifies.
int CStaffFinder::EstimateLineSpacing(const TLongRunTable& table) const
{
    struct SCluster {
        int value;
        int count;
    };
    std::array<SCluster, 20> clusters{};
    int used = 0;
    const int quarter = m_context.GetPageWidth() / 4;
    for (int k = 2; k < table.count && used < int(clusters.size()); ++k) {
        const TLongRun& p = table.runs[k - 1];
        const TLongRun& q = table.runs[k];
        if (p.Length() <= quarter || q.Length() <= quarter)
            continue;
        // Averaging the differences at both ends evens out a slight tilt: 21 rows at the left and
        // 19 at the right give 20.
        const int c = ((q.leftY - p.leftY) + (q.rightY - p.rightY)) >> 1;
        if (c <= m_context.m_unit || c >= m_context.m_dpi / 8)
            continue;
        int i = 0;
        while (i < used && std::abs(clusters[i].value - c) >= (m_context.m_unit + 1) / 2)
            ++i;
        if (i < used) {
            clusters[i].value = (clusters[i].value + c + 1) / 2;
            ++clusters[i].count;
        } else {
            clusters[used++] = {c, 1};
        }
    }
    std::stable_sort(clusters.begin(), clusters.begin() + used,
                     [](const SCluster& x, const SCluster& y) { return x.value < y.value; });
    const SCluster* best = nullptr;
    for (int i = 0; i < used; ++i) {
        const SCluster& c = clusters[i];
        // The clusters are sorted by value and only a higher count replaces the one held, so the
        // smaller distance wins a tie.
        if (c.value + (c.value + 1) / 2 > m_context.m_unit && (best == nullptr || c.count > best->count))
            best = &c;
    }
    // A distance of 20 gives 20 - 22 / 4 = 15.
    return best != nullptr ? best->value - (best->value + 2) / 4 : 0;
}

int CStaffFinder::MergeSameLineRuns(TLongRunTable& table) const
{
    const int g = EstimateLineSpacing(table);
    int tolerance = 0;
    if (g != 0) {
        table.mergeGap = g;
        tolerance = g - m_context.m_unit;
    } else {
        const int dpi = m_context.m_dpi;
        int adjust = -2;
        if (dpi > 512)
            adjust = (dpi / 64) & ~7;
        else if (dpi >= 306)
            adjust = (dpi / 64) & ~3;
        else if (dpi >= 206)
            adjust = 0;
        // Without an estimate the resolution decides: 200 dpi gives 9 rows, 300 gives 11 and 600
        // gives 14.
        tolerance = table.mergeGap = dpi / 128 + dpi / 32 - adjust;
    }
    if (table.count < 2)
        return table.count;
    const int near = std::max(5, tolerance - tolerance / 4);
    auto score = [&](int difference) {
        difference = std::abs(difference);
        return difference >= tolerance ? 2 : difference >= near ? 1 : 0;
    };
    int kept = 1;
    for (int k = 2; k < table.count; ++k) {
        const TLongRun& held = table.runs[kept];
        const TLongRun& next = table.runs[k];
        const int total =
            score(next.leftY - held.leftY) + score(next.rightY - held.rightY) + score(next.midY - held.midY);
        // Each of the three distances scores 0 to 2. Two far ones and a close one make 4 and still
        // count as the same line; 2, 2 and 1 make 5 and part the runs. Of two runs on one line the
        // longer is kept.
        if (total <= 4) {
            if (next.Length() > held.Length())
                table.runs[kept] = next;
        } else {
            table.runs[++kept] = next;
        }
    }
    table.count = kept + 1;
    return table.count;
}

// Measures the usual line distances, stores them in the table, and then removes runs that have no
// neighbour within reach. If no two successive runs are close enough, the table is left empty.
void CStaffFinder::DropIsolatedRuns(TLongRunTable& table) const
{
    struct SCluster {
        int value;
        int count;
    };
    std::array<SCluster, 10> clusters{};
    int used = 0;
    const int tolerance = std::max<int>(3, m_context.m_unit);
    for (int k = 2; k < table.count; ++k) {
        const TLongRun& p = table.runs[k - 1];
        const TLongRun& q = table.runs[k];
        const int dl = q.leftY - p.leftY;
        const int dr = q.rightY - p.rightY;
        const int dm = q.midY - p.midY;
        const int mean = (dl + dr + dm + 1) / 3;
        int i = 0;
        while (i < used
               && !(std::abs(clusters[i].value - dl) <= tolerance && std::abs(clusters[i].value - dr) <= tolerance
                    && std::abs(clusters[i].value - dm) <= tolerance))
            ++i;
        if (i < used) {
            clusters[i].value = (clusters[i].value * clusters[i].count + mean) / (clusters[i].count + 1);
            ++clusters[i].count;
            continue;
        }
        if (used == int(clusters.size())) {
            int smallest = 0;
            for (int j = 1; j < used; ++j) {
                if (clusters[j].count < clusters[smallest].count)
                    smallest = j;
            }
            // When all ten places are taken, the cluster with the fewest distances makes way.
            // Closing the gap keeps the others in order of age, which the ranking of ties below
            // depends on.
            std::copy(clusters.begin() + smallest + 1, clusters.begin() + used, clusters.begin() + smallest);
            --used;
        }
        clusters[used++] = {mean, 1};
    }
    // The two clusters of most distances, a later one ranking higher on
    // equal counts.
    int best = -1;
    int second = -1;
    for (int i = 0; i < used; ++i) {
        if (best < 0 || clusters[i].count >= clusters[best].count) {
            second = best;
            best = i;
        } else if (second < 0 || clusters[i].count >= clusters[second].count) {
            second = i;
        }
    }
    auto usable = [&](int i) {
        return i >= 0 && clusters[i].count > 4 && clusters[i].value > m_context.m_unit
            && clusters[i].value < m_context.m_sixth;
    };
    // A distance counts only if seen at least 5 times and if it lies between a unit and m_sixth;
    // otherwise the gap is 0 and the reach below falls back on the resolution alone.
    table.lineGap = usable(best) ? clusters[best].value : 0;
    if (usable(second))
        table.smallGap = std::min(table.lineGap, clusters[second].value);

    // At 300 dpi the reach is at least 37 + 18 = 55 rows; a line gap of 50 raises it to 68.
    const int reach = std::max(table.lineGap + m_context.m_dpi / 16, m_context.m_dpi / 8 + m_context.m_dpi / 16);
    int first = 1;
    while (first + 1 < table.count && table.runs[first + 1].midY - table.runs[first].midY > reach)
        ++first;
    if (first + 1 >= table.count) {
        table.count = 0;
        return;
    }
    auto far = [&](const TLongRun& x, const TLongRun& y) { return std::abs(x.midY - y.midY) > reach; };
    int kept = 1;
    table.runs[1] = table.runs[first];
    for (int k = first + 1; k < table.count; ++k) {
        const TLongRun next = table.runs[k];
        // A held run far from both the one before it and the one after it is overwritten by the
        // latter. The first kept run is exempt, as the loop above has already found its neighbour.
        if (kept >= 2 && far(table.runs[kept], table.runs[kept - 1]) && far(table.runs[kept], next))
            table.runs[kept] = next;
        else
            table.runs[++kept] = next;
    }
    // The last run has no successor to expose it in the loop, so it is checked against its
    // predecessor here.
    if (kept >= 2 && table.runs[kept].midY - table.runs[kept - 1].midY > reach)
        --kept;
    table.count = kept + 1;
}

} // namespace ov
