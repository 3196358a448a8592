// Staff finding, staff formation: staff candidates built from the long runs,
// their lines traced to the staff ends, and the staves stored in the staff
// table.

#include "Recognition/staves/StaffFinder.h"

#include "Recognition/RecognitionLogging.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// The slope of a run in 1/1024 pixel per pixel; 0 for a run of no length.
int RunSlope(const TLongRun& run)
{
    const int length = run.runRight - run.runLeft;
    if (length == 0)
        return 0;
    // Both divisions truncate toward zero. A rise of 3 over 1000 pixels gives 196608 / 1000 = 196,
    // then 196 / 64 = 3, and a fall of 3 gives -3.
    return ((run.rightY - run.leftY) * 65536 / length) / 64;
}

// z / 2048 rounded half away from zero.
int Round2048(int z)
{
    return (z + (z >= 0 ? 1024 : -1024)) >> 11;
}

// A new candidate line from a long run: its ends pushed out by a sixth of
// an inch when the run hardly leaves the central strip.
TCandidateLine LineFromRun(const TLongRun& run, int sixth, int index, int slope)
{
    // Points 7 and 10 are the line's ends, points 8 and 9 the edges of the central strip. Both
    // strip points take midY, so the line is level across the strip, and LineYAt relies on that.
    TCandidateLine line;
    line.first = TCandidateLine::kFirstNewPoint;
    line.end = TCandidateLine::kEndNewPoint;
    line.run = static_cast<std::int16_t>(index);
    line.lineSlope = static_cast<std::int16_t>(slope);
    // With a sixth of 50, a run that passes the strip edge by 25 pixels or less has that end
    // pushed out by 50; one that passes it by 26 keeps its own end.
    const int outLeft = run.stripLeft - run.runLeft <= sixth / 2 ? sixth : 0;
    const int outRight = run.runRight - run.stripRight <= sixth / 2 ? sixth : 0;
    line.points[7] = {static_cast<std::int16_t>(run.runLeft - outLeft), run.leftY};
    line.points[8] = {run.stripLeft, run.midY};
    line.points[9] = {run.stripRight, run.midY};
    line.points[10] = {static_cast<std::int16_t>(run.runRight + outRight), run.rightY};
    return line;
}

} // namespace

// Walks the long runs down the page, grows each possible staff to its ends and stores those that
// pass StoreStaff, then refines, links and splits the table. The result counts the staves stored
// from candidates; records added by a split show in staves.count alone.
int CStaffFinder::BuildStaves(TStaveTable& staves, TLongRunTable& table)
{
    staves = TStaveTable();
    staves.current = 0;
    std::fill(m_candidateBuffer.begin(), m_candidateBuffer.end(), TStaffCandidate());
    // Candidates are numbered from 1 and slot 0 keeps its default, so n is the next free slot and
    // n - 1 the number stored.
    int n = 1;
    // A page of three long runs or fewer forms no staff.
    const int count = table.count;
    // Runs are numbered from 1 too, so count - 1 of them exist. The loop bound leaves at least two
    // further runs below c, since a candidate needs three.
    if (count - 1 > 3) {
        int lastY = 0;
        for (int c = 1; c < count - 2; ++c) {
            // A new staff may start only some way below the last run of the one before. With a
            // sixth of 50 the distance is 50 - 12 = 38 rows, counted from the page top for the
            // first staff.
            if (table.runs[c].midY - lastY < m_context.m_sixth - m_context.m_sixth / 4)
                continue;
            TStaffCandidate candidate;
            const int used = BuildStaffCandidate(c, candidate, table);
            if (used == 0)
                continue;
            // The end clusters describe the lines as they stand at the call, so they are collected
            // again after the steps that can move a line's end.
            CollectLineEnds(candidate, 0);
            CollectLineEnds(candidate, 1);
            // Pad 1 cuts the candidate to five lines and then adds shifted copies towards seven,
            // so the extension also tries the places just above and below. The later calls with
            // pad 0 drop the shorter outer lines again.
            TrimStaffLines(candidate, 1);
            ExtendStaffLines(candidate, table, 0);
            CollectLineEnds(candidate, 0);
            ExtendStaffLines(candidate, table, 1);
            CollectLineEnds(candidate, 1);
            TrimStaffLines(candidate, 0);
            const int leftDone = ReachStaveEnds(candidate, table, 0, 0);
            ExtendStaffLines(candidate, table, 0);
            CollectLineEnds(candidate, 0);
            const int rightDone = ReachStaveEnds(candidate, table, 0, 1);
            ExtendStaffLines(candidate, table, 1);
            CollectLineEnds(candidate, 1);
            TrimStaffLines(candidate, 0);
            CollectLineEnds(candidate, 0);
            CollectLineEnds(candidate, 1);
            // A left end not yet reached gets up to five passes with extension, then up to five
            // with the third argument set to 1 and no extension. A pass that leaves leftX where it
            // was ends its loop, as another would start from the same end.
            if (leftDone == 0) {
                for (int i = 0; i < 5; ++i) {
                    const int before = candidate.leftX;
                    ExtendStaffLines(candidate, table, 0);
                    const int done = ReachStaveEnds(candidate, table, 0, 0);
                    CollectLineEnds(candidate, 0);
                    if (done != 0 || candidate.leftX == before)
                        break;
                }
                for (int i = 0; i < 5; ++i) {
                    const int before = candidate.leftX;
                    const int done = ReachStaveEnds(candidate, table, 1, 0);
                    CollectLineEnds(candidate, 0);
                    if (done != 0 || candidate.leftX == before)
                        break;
                }
            }
            // On the right only a finished end stops a loop early; otherwise all five passes run.
            if (rightDone == 0) {
                for (int i = 0; i < 5; ++i) {
                    ExtendStaffLines(candidate, table, 1);
                    const int done = ReachStaveEnds(candidate, table, 0, 1);
                    CollectLineEnds(candidate, 1);
                    if (done != 0)
                        break;
                }
                for (int i = 0; i < 5; ++i) {
                    const int done = ReachStaveEnds(candidate, table, 1, 1);
                    CollectLineEnds(candidate, 1);
                    if (done != 0)
                        break;
                }
            }
            // Tested before the write below, so slot kMaxStaves is the last one filled.
            if (n > kMaxStaves) {
                qCWarning(lcRecognition) << "staff finding: this version recognizes up to" << kMaxStaves
                                         << "staves on a page; the staves below are left out";
                break;
            }
            // The candidate goes into its slot before StoreStaff decides. If the staff is refused,
            // n stays put and the next candidate overwrites the slot.
            m_candidateBuffer[n] = candidate;
            TrimStaffLines(candidate, 0);
            if (StoreStaff(staves, candidate) != 0) {
                ++n;
                // Moves c to about the last run used, the loop's own step going one further. Lines
                // found by a new scan are not in the count, as they have no entry in the run
                // table. lastY is then read at the moved c.
                c += used - 1;
            }
            lastY = table.runs[c].midY;
        }
    }
    // The order matters: GetSystems sets the links by which SplitStavesAtGaps finds its groups,
    // and it also moves the first and last samples, which the loop below has to put right.
    RefineStaves(staves);
    const int systems = GetSystems(staves);
    for (int i = 0; i < staves.count; ++i) {
        TStaveRecord& staff = staves.staves[i];
        int kept = std::min(staff.ValidSampleCount(), kMaxStaveSamples);
        // Keeps the sample positions strictly rising. A first sample moved to 120 before others at
        // 100, 300 and 500 leaves 120, 300, 500. After a removal k stays, so the sample that moved
        // in is tested against the same neighbour.
        for (int k = 1; k < kept;) {
            if (staff.samples[k].x <= staff.samples[k - 1].x) {
                std::copy(staff.samples.begin() + k + 1, staff.samples.begin() + kept, staff.samples.begin() + k);
                staff.samples[--kept] = TStaveSample();
            } else {
                ++k;
            }
        }
        staff.sampleCount = kept;
        if (kept > 0)
            staff.right = staff.samples[kept - 1].x;
    }
    MeasureSkew(staves);
    SplitStavesAtGaps(staves);
    m_storedCandidates = n;
    return systems != 0 ? n - 1 : 0;
}

// Fills the candidate's line slots: run c in slot 4, run c + 1 in slot 5, further lines from slot
// 6 on, and up to three lines above in slots 3 to 1. Returns the number of table runs used, or 0
// for no staff, when the candidate may be partly filled. The slopes of the runs it examines are
// written into the table.
int CStaffFinder::BuildStaffCandidate(int c, TStaffCandidate& candidate, TLongRunTable& table) const
{
    const int dpi64 = m_context.m_dpi / 64;
    int w = table.smallGap != 0 ? table.smallGap : table.mergeGap;
    // w and W bound the distance accepted between the first two lines. At 300 dpi, with w = 16 and
    // a line gap of 20, W is the larger of 20 + 4 and 4 + 32, so 36.
    int W = std::max(table.lineGap + std::max(3, dpi64), dpi64 + 2 * w);
    const int count = table.count;
    if (c < 1 || c + 1 >= count)
        return 0;

    // The distances below c, clustered.
    struct SCluster {
        int value;
        int count;
    };
    std::array<SCluster, 20> clusters{};
    int used = 0;
    int last = 0;
    // Gathers distances until one reaches 2 * W, which most likely leaves the staff; that one is
    // still counted. Five alike also end the search.
    for (int k = c + 1; k < count && used < 20 && last < 2 * W; ++k) {
        const int d = table.runs[k].leftY - table.runs[k - 1].leftY;
        last = d;
        int i = 0;
        while (i < used && std::abs(clusters[i].value - d) >= m_context.m_unit)
            ++i;
        if (i < used) {
            const int m = ++clusters[i].count;
            // A rounded running mean: a cluster at 20 with one member that takes in 21 becomes (20
            // + 1 + 21) / 2 = 21.
            clusters[i].value = ((m - 1) * clusters[i].value + (m + 1) / 2 + d) / m;
            if (clusters[i].count > 4)
                break;
        } else {
            clusters[used++] = {d, 1};
        }
    }
    int largest = -1;
    for (int i = 0; i < used; ++i) {
        if (largest < 0 || clusters[i].count > clusters[largest].count)
            largest = i;
    }
    // Four or more like distances narrow the bounds but cannot widen them: a cluster at 20 with a
    // unit of 3 allows at most 17 to 23.
    if (largest >= 0 && clusters[largest].count > 3) {
        w = std::max(w, clusters[largest].value - m_context.m_unit);
        W = std::min(W, clusters[largest].value + m_context.m_unit);
    }

    // The first two runs agree on their slope.
    TLongRun& A = table.runs[c];
    TLongRun& B = table.runs[c + 1];
    const int slopeA = RunSlope(A);
    const int slopeB = RunSlope(B);
    if (std::abs(slopeA) > 63 || std::abs(slopeB) > 63)
        return 0;
    // Runs whose ends lie far apart cover different stretches of the page, so their slopes may
    // differ by 8 instead of 4, in 1/1024 pixel per pixel.
    const bool apart = std::abs(A.runLeft - B.runLeft) > 4 * m_context.m_sixth
        || std::abs(A.runRight - B.runRight) > 4 * m_context.m_sixth;
    if (std::abs(slopeA - slopeB) > (apart ? 8 : 4))
        return 0;
    const int s = (slopeA + slopeB) >> 1;
    A.slope = static_cast<std::int16_t>(slopeA);
    B.slope = static_cast<std::int16_t>(slopeB);
    // delta is twice the distance between the strip centres, which is why the product with s is
    // divided by 2048 and not 1024. Centres 100 apart at slope 10 give 2000, which rounds to 1
    // pixel of height owed to the slope.
    const int delta = (B.stripLeft + B.stripRight) - (A.stripLeft + A.stripRight);
    const int R = B.midY - A.midY - Round2048(delta * s);
    candidate.lines[4] = LineFromRun(A, m_context.m_sixth, c, slopeA);
    candidate.lines[5] = LineFromRun(B, m_context.m_sixth, c + 1, slopeB);
    int j = 6;
    int runsUsed = 2;
    if (R < w || R > W + (m_context.m_unit + 2) / 4)
        return 0;

    // A missing line re-scanned in the strip of a third of an inch from the
    // page centre, from `from` over `rows` rows.
    auto rescan = [&](int from, int rows, TCandidateLine& line) {
        // Each row is tried with the same local table, and the first run found, at index 1,
        // becomes the line. It gets run index 0 and slope 0, as it has no entry in the page's
        // table.
        TLongRunTable local;
        for (int row = std::max(from, 0); row < from + rows && row < m_context.GetPageHeight(); ++row) {
            TrackLongRun(row, local, m_context.m_sixth, m_stripCentre, 1);
            if (local.count >= 2) {
                line = LineFromRun(local.runs[1], m_context.m_sixth, 0, 0);
                return true;
            }
        }
        return false;
    };

    int b = R;
    const TLongRun* P = &B;
    for (int k = c + 2; k < count && j <= 13; ++k) {
        TLongRun& Q = table.runs[k];
        // A run more than two line distances below the last one taken ends the staff, with w / 4
        // to spare: for w = 16 and b = 20 the limit is 44 rows.
        if (Q.midY - P->midY > w / 4 + 2 * b)
            break;
        const int slopeQ = RunSlope(Q);
        if (std::abs(slopeQ) > 63)
            break;
        Q.slope = static_cast<std::int16_t>(slopeQ);
        const int Z = Round2048(((Q.stripLeft + Q.stripRight) - (P->stripLeft + P->stripRight)) * s);
        const int o = Q.midY - Z - P->midY;
        const int rise = Q.midY - P->midY - Z;
        bool take = false;
        // The usual next line. With w = 16 and b = 20 a distance of 15 to 25 passes, and 22 moves
        // b to 21, so b follows the staff down. A run that no branch takes is passed over, and P
        // stays the last line taken.
        if (std::abs(slopeQ - s) < 16 && std::abs(o - b) <= w / 4 + 1) {
            b = (o + b) / 2;
            take = true;
        } else if (std::abs(o - 2 * b) <= w / 4 + 2) {
            TCandidateLine found;
            // A distance near 2 * b means one line is missing between P and Q. It is looked for
            // around its expected row, and the rise then spans two distances: b = 20 and a rise of
            // 41 give 61 / 3 = 20. Q is taken only if a slot is left for it.
            if (rescan(candidate.lines[j - 1].points[8][1] + b - w / 4, w / 2 + 1, found)) {
                candidate.lines[j++] = found;
                b = (b + rise) / 3;
                take = j < TStaffCandidate::kSlots;
            } else if (rise - b <= w / 2 + 1) {
                b = (b + rise) / 2;
                take = true;
            }
        } else if (std::abs(rise - b) <= w / 2 + 1) {
            b = (Q.midY + b - Z - P->midY) / 2;
            take = true;
        }
        if (take) {
            candidate.lines[j++] = LineFromRun(Q, m_context.m_sixth, k, slopeQ);
            P = &Q;
            ++runsUsed;
        }
    }
    candidate.lineDistance = static_cast<std::int16_t>(b);
    if (j == 6)
        return 0;

    int firstLine = 4;
    // Looks for lines above the first run, one distance at a time. From a line at row 200 with b =
    // 20 and w = 16, rows 176 to 185 are scanned. The first miss ends the search, so the filled
    // slots have no hole.
    for (int m = 3; m >= 1; --m) {
        const int expected = candidate.lines[m + 1].points[8][1] - w / 4 - b;
        if (expected < m_context.m_unit)
            break;
        TCandidateLine found;
        if (!rescan(expected, w / 2 + 2, found))
            break;
        candidate.lines[m] = found;
        firstLine = m;
    }
    // The same search downwards, as far as slot 10; it does nothing when the runs have already
    // filled the slots to there.
    int e = j;
    for (; e < 11; ++e) {
        const int expected = candidate.lines[e - 1].points[8][1] - w / 4 + b;
        if (expected + w + 4 > m_context.GetPageHeight())
            break;
        TCandidateLine found;
        if (!rescan(expected, w / 2 + 2, found))
            break;
        candidate.lines[e] = found;
    }
    candidate.firstLine = static_cast<std::int16_t>(firstLine);
    candidate.endLine = static_cast<std::int16_t>(e);
    // Lines found by a new scan do not count here: at least three runs of the page's table must
    // support a staff.
    return runsUsed >= 3 ? runsUsed : 0;
}

// Groups the lines' ends on one side into the outermost cluster and the next one inward. With a
// tolerance of 3, left ends 100, 101, 140 and 60 give 60 with one line as main and 100 with two as
// second. StoreStaff then prefers 100, where more lines end.
void CStaffFinder::CollectLineEnds(TStaffCandidate& candidate, int side) const
{
    const int a = (m_context.m_unit + 1) / 2 + 1;
    const bool left = side == 0;
    struct SCluster {
        int x;
        int count;
        int line;
    };
    // The empty clusters start at the innermost x for their side, so that real ends lie further
    // out and replace them.
    SCluster main{left ? 32767 : 0, 0, 0};
    SCluster second = main;
    for (int l = candidate.firstLine; l < candidate.endLine; ++l) {
        const TCandidateLine& line = candidate.lines[l];
        const int x = left ? line.FirstX() : line.LastX();
        const int out = left ? -1 : 1;
        if (std::abs(x - main.x) < a) {
            ++main.count;
            if (left)
                main.line = l;
        } else if (std::abs(x - second.x) < a) {
            ++second.count;
            if (left)
                second.line = l;
        } else if ((x - main.x) * out > a) {
            // A new outermost end pushes main down to second, and the old second is lost.
            second = main;
            main = {x, 1, l};
        } else if ((x - second.x) * out > a) {
            second = {x, 1, l};
        }
    }
    auto store = [](std::int16_t& x, std::int16_t& count, std::int16_t& line, const SCluster& cluster) {
        x = static_cast<std::int16_t>(cluster.x);
        count = static_cast<std::int16_t>(cluster.count);
        line = static_cast<std::int16_t>(cluster.line);
    };
    if (left) {
        store(candidate.leftX, candidate.leftCount, candidate.leftLine, main);
        store(candidate.leftX2, candidate.leftCount2, candidate.leftLine2, second);
    } else {
        store(candidate.rightX, candidate.rightCount, candidate.rightLine, main);
        store(candidate.rightX2, candidate.rightCount2, candidate.rightLine2, second);
    }
}

// Cuts the candidate to five lines from the outside, dropping the shorter outer line each time;
// with a pad it then adds copies until seven lines are counted or neither side has room. Returns
// the line count.
int CStaffFinder::TrimStaffLines(TStaffCandidate& candidate, int pad) const
{
    auto length = [&](int slot) {
        const TCandidateLine& line = candidate.lines[slot];
        return line.LastX() - line.FirstX();
    };
    while (candidate.LineCount() > 5) {
        const int first = length(candidate.firstLine);
        const int last = length(candidate.endLine - 1);
        if (first < last) {
            ++candidate.firstLine;
        } else if (last < first) {
            --candidate.endLine;
        } else {
            // Equal outer lines give no preference, so the bottom one goes, and with eight or more
            // lines the top one as well: eight equal lines become six, then five.
            const bool eight = candidate.LineCount() >= 8;
            --candidate.endLine;
            if (eight)
                ++candidate.firstLine;
        }
    }
    if (pad == 0)
        return candidate.LineCount();

    const int b = candidate.lineDistance;
    auto copyLine = [&](const TCandidateLine& source, int shift) {
        TCandidateLine copy;
        copy.first = TCandidateLine::kFirstNewPoint;
        copy.end = TCandidateLine::kEndNewPoint;
        copy.run = source.run;
        copy.lineSlope = source.lineSlope;
        int low = source.points[7][1];
        int high = low;
        for (int p = 7; p <= 10; ++p) {
            copy.points[p] = {source.points[p][0], static_cast<std::int16_t>(source.points[p][1] + shift)};
            low = std::min<int>(low, source.points[p][1]);
            high = std::max<int>(high, source.points[p][1]);
        }
        // A copy keeps only the middle of its source. Where the source's four points differ in
        // height by more than a unit, the ends are unreliable, so they are set level with the
        // strip and one unit outside it.
        if (high - low > m_context.m_unit) {
            copy.points[7][1] = copy.points[8][1];
            copy.points[10][1] = copy.points[9][1];
            copy.points[7][0] = static_cast<std::int16_t>(copy.points[8][0] - m_context.m_unit);
            copy.points[10][0] = static_cast<std::int16_t>(copy.points[9][0] + m_context.m_unit);
        } else {
            const int xs[4] = {m_stripCentre - 2 * b, m_stripCentre - b, m_stripCentre + b, m_stripCentre + 2 * b};
            for (int p = 0; p < 4; ++p)
                copy.points[7 + p][0] = static_cast<std::int16_t>(xs[p]);
        }
        return copy;
    };
    int virtualAbove = 0;
    while (candidate.LineCount() + virtualAbove < 7) {
        bool added = false;
        // No slot is left above slot 1, so a line that would go there is only counted. The loop
        // still ends at seven, with fewer copies added below.
        if (candidate.firstLine == 1) {
            ++virtualAbove;
            added = true;
        } else if (candidate.lines[candidate.firstLine].points[8][1] - b > m_context.m_unit) {
            candidate.lines[candidate.firstLine - 1] = copyLine(candidate.lines[candidate.firstLine], -b);
            --candidate.firstLine;
            added = true;
        }
        if (candidate.LineCount() + virtualAbove >= 7)
            break;
        const int lastSlot = candidate.endLine - 1;
        if (lastSlot < 12
            && candidate.lines[lastSlot].points[8][1] + b < m_context.GetPageHeight() - m_context.m_unit) {
            candidate.lines[candidate.endLine] = copyLine(candidate.lines[lastSlot], b);
            ++candidate.endLine;
            added = true;
        }
        if (!added)
            break;
    }
    return candidate.LineCount();
}

// Gives the line's height at x by interpolating between its points; outside its ends, the height
// of the nearer end.
int CStaffFinder::LineYAt(int x, const TCandidateLine& line)
{
    if (x <= line.FirstX())
        return line.FirstY();
    for (int i = line.first + 1; i < line.end; ++i) {
        const auto& p1 = line.points[i];
        if (p1[0] < x)
            continue;
        const auto& p0 = line.points[i - 1];
        if (i - 1 == 8 && i == 9)
            return p0[1];
        // Two points at one x would make the division below divide by zero. Between (100, 50) and
        // (200, 53), x = 170 gives 50 + 210 / 100 = 52.
        if (p1[0] == p0[0])
            return p1[1];
        return p0[1] + (p1[1] - p0[1]) * (x - p0[0]) / (p1[0] - p0[0]);
    }
    return line.LastY();
}

// Turns a candidate into a staff record of sampled line heights. The record enters the table only
// after all the checks, so a refusal, returned as 0, leaves the table as it was.
int CStaffFinder::StoreStaff(TStaveTable& table, const TStaffCandidate& candidate) const
{
    if (table.current < 0 || table.current >= kMaxStaves)
        return 0;
    TStaveRecord staff;
    staff.spacing = candidate.lineDistance;
    // The cluster with more line ends gives the staff's end; on equal counts the inner one wins.
    staff.left = candidate.leftCount > candidate.leftCount2 ? candidate.leftX : candidate.leftX2;
    staff.right = candidate.rightCount > candidate.rightCount2 ? candidate.rightX : candidate.rightX2;
    const int lines = std::min(candidate.LineCount(), kMaxStaffLines);
    if (lines <= 0)
        return 0;
    int points = 0;
    for (int l = candidate.firstLine; l < candidate.endLine; ++l)
        points = std::max(points, candidate.lines[l].PointCount());
    const int n = std::max(1, std::min(4, points / 2));
    const int samples = 2 * n + 1;
    staff.sampleCount = samples;
    std::array<int, kMaxStaveSamples> xs{};
    xs[0] = staff.left;
    xs[samples - 1] = staff.right;
    // Samples lie closer together near the ends, where the step doubles inwards from both sides.
    // For n = 3 and a staff from 0 to 800 they fall at 0, 100, 200, 400, 600, 700 and 800.
    int step = (staff.right - staff.left) >> n;
    for (int i = 1; i < n; ++i, step *= 2) {
        xs[i] = staff.left + step;
        xs[samples - 1 - i] = staff.right - step;
    }
    xs[n] = (xs[n - 1] + xs[n + 1]) / 2;
    for (int k = 0; k < samples; ++k) {
        TStaveSample& sample = staff.samples[k];
        sample.x = xs[k];
        sample.lineCount = lines;
        for (int l = 0; l < lines; ++l) {
            const TCandidateLine& line = candidate.lines[candidate.firstLine + l];
            sample.lineY[l] = k == 0 ? line.FirstY() : k == samples - 1 ? line.LastY() : LineYAt(xs[k], line);
        }
    }

    // The staff's checks.
    if (staff.right - staff.left < m_context.GetPageWidth() / 8)
        return 0;
    // Neighbouring lines must keep this distance in every sample, which also refuses lines that
    // cross. With a unit of 3 and a spacing of 20 it is min(6, 10) = 6.
    const int minimumGap = std::min(2 * m_context.m_unit, (staff.spacing + 1) / 2);
    for (int k = 0; k < samples; ++k) {
        for (int l = 1; l < lines; ++l) {
            if (staff.samples[k].lineY[l] - staff.samples[k].lineY[l - 1] < minimumGap)
                return 0;
        }
    }
    int solid = 0;
    for (int k = 1; k + 1 < samples; ++k) {
        const TStaveSample& sample = staff.samples[k];
        const int top = sample.TopLine();
        const int h = sample.BottomLine() - top;
        if (h > 1999)
            return 0;
        const int left = std::max(xs[k - 1], xs[k] - h);
        const int right = std::min(xs[k + 1], xs[k] + h);
        const CBox box{left, top, right - left, h + 1};
        const std::int64_t area = std::int64_t(box.width) * box.height;
        if (area > 0 && std::int64_t(m_context.m_rlePage.CountBlackByColumns(box, nullptr)) * 10 > area * 9)
            ++solid;
    }
    // A block more than nine tenths black is a picture or a bar, not a staff. Of seven samples
    // five are inner ones, and three solid ones refuse the staff; with three samples the single
    // inner one is enough.
    if (solid > 0 && solid >= (samples - 1) - 3)
        return 0;
    if (!LinesRunAsInk(staff))
        return 0;
    table.staves[table.current] = staff;
    ++table.current;
    table.count = table.current;
    return 1;
}

// Tells a printed staff from rows of text by how many lines have ink in the same column. Where
// nothing can be measured it returns true, so the staff is kept.
bool CStaffFinder::LinesRunAsInk(const TStaveRecord& staff) const
{
    const int samples = std::min(staff.ValidSampleCount(), kMaxStaveSamples);
    if (samples < 2)
        return true;
    const int lines = std::min(staff.samples[0].lineCount, kMaxStaffLines);
    const int left = staff.samples[0].x;
    const int columns = staff.samples[samples - 1].x - left + 1;
    if (lines < 2 || columns <= 0)
        return true;
    // Each column counts the lines with ink in a band of half a space about
    // them. Columns where no line has ink (a gap in the staff, a margin
    // between a staff and its coda) say nothing; where any has, a printed
    // staff has ink on nearly every line, apart from a scan's breaks, while
    // the rows through a line of text have ink only where the letters'
    // strokes cross them.
    std::vector<std::uint8_t> inked(static_cast<std::size_t>(columns), 0);
    std::vector<std::int16_t> band(static_cast<std::size_t>(columns), 0);
    const int half = std::max(1, staff.spacing / 4);
    for (int l = 0; l < lines; ++l) {
        for (int k = 0; k + 1 < samples; ++k) {
            const TStaveSample& from = staff.samples[k];
            const TStaveSample& to = staff.samples[k + 1];
            // Each segment but the last stops a column short of the next sample, so a line counts
            // at most once in a shared column.
            const int last = std::min(k + 2 < samples ? to.x - 1 : to.x, left + columns - 1);
            if (last < from.x || from.x < left)
                continue;
            const TLineBand segment{from.x, from.lineY[l] - half, last, to.lineY[l] - half, 2 * half + 1};
            if (m_context.m_rlePage.CountBlackAlongLine(segment, band.data()) < 0)
                return true;
            for (int x = from.x; x <= last; ++x) {
                if (band[std::size_t(x - from.x)] > 0)
                    ++inked[std::size_t(x - left)];
            }
        }
    }
    std::int64_t seen = 0;
    std::int64_t hits = 0;
    for (const std::uint8_t count : inked) {
        if (count > 0) {
            ++seen;
            hits += count;
        }
    }
    // On average three quarters of the lines must have ink in the columns seen: five lines over
    // 1000 such columns need 3750 hits. With no ink at all both sides are 0 and the staff passes.
    return 4 * hits >= 3 * seen * lines;
}

} // namespace ov
