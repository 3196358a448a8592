// The barline analysis of a page after staff finding: the ink of each
// staff's lines in one column, the strokes in the gaps between joined
// staves, the barline candidates of every staff with their width classes,
// repeat dots beside barline pairs, and the brackets and braces at the
// systems' starts.

#include "Recognition/staves/BarlineAnalysis.h"

#include "Recognition/page/ProfileHistogram.h"
#include "Recognition/RecognitionLogging.h"

#include <algorithm>
#include <new>
#include <vector>

namespace ov {

namespace {

// The rows of a staff's window from its end samples: a sample of three
// lines or fewer reaches a spacing beyond its outer lines. `together`
// widens the last sample only when the first is widened too.
void StaffWindowRows(const TStaveRecord& staff, bool together, int& top, int& bottom)
{
    const TStaveSample& first = staff.FirstSample();
    const TStaveSample& last = staff.LastSample();
    const int s = staff.spacing;
    const bool firstWide = first.lineCount <= 3;
    const bool lastWide = together ? firstWide && last.lineCount <= 3 : last.lineCount <= 3;
    // Taking the extremes of both end samples keeps a slanted staff inside the window along its
    // whole length.
    top = std::min(first.TopLine() - (firstWide ? s : 0), last.TopLine() - (lastWide ? s : 0));
    bottom = std::max(first.BottomLine() + (firstWide ? s : 0), last.BottomLine() + (lastWide ? s : 0));
}

// The runs of the profile (from column `left`) reaching the level; at most
// the table's capacity.
void CollectRuns(const std::vector<std::int16_t>& profile, int left, int level, TCandidateRuns& runs)
{
    // Each run is stored as its page column and its width. The table is emptied first, and runs
    // that no longer fit are dropped from the right.
    runs = TCandidateRuns();
    const int n = int(profile.size());
    for (int i = 0; i < n; ++i) {
        if (profile[std::size_t(i)] < level)
            continue;
        const int first = i;
        while (i < n && profile[std::size_t(i)] >= level)
            ++i;
        if (!runs.Append(left + first, i - first))
            return;
    }
}

// x1 and y1 are exclusive. The kind stays empty until a classifier sets it.
TBarline RunEntry(int x, int width, int top, int bottom)
{
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(top), static_cast<std::int16_t>(x + width),
            static_cast<std::int16_t>(bottom), kBarlineEmpty};
}

} // namespace

// The table members are references to the page tables' own pointers, so tables exchanged there are
// seen here without rebinding; the context and the page tables must outlive this object.
CBarlineAnalysis::CBarlineAnalysis(const CPageContext& context, SPageTables& tables,
                                   CArpeggioStrokeTest& arpeggioStrokes)
    : m_context(context),
      m_pStaveTable(tables.m_pStaveTable),
      m_pBarlinesOnPage(tables.m_pBarlinesOnPage),
      m_pSpaceBarLines(tables.m_pSpaceBarLines),
      m_arpeggioStrokes(arpeggioStrokes)
{
}

void CBarlineAnalysis::Reset()
{
    // This pointer leads into the BarlinesOnPage table and would dangle once that table is
    // released.
    m_pCurrentBarlines = nullptr;
    m_candidateRuns = TCandidateRuns();
}

// The stages build on each other: the line ink sets the level of the staff search, the gap strokes
// feed the system traces, and the staff search then covers the staves whose barlineLinks lack 0x2.
// Pairs and braces come last.
int CBarlineAnalysis::Analyse()
{
    TStaveTable* table = m_pStaveTable.get();
    if (table == nullptr || m_pBarlinesOnPage == nullptr || m_pSpaceBarLines == nullptr) {
        qCCritical(lcRecognition) << "barline analysis: the staff and barline tables are missing";
        return 0;
    }
    std::vector<std::int16_t> profile;
    try {
        // One entry for every pixel of a page row, at eight pixels a byte, reserved once for all
        // the windows below.
        profile.reserve(std::size_t(m_context.m_pageGeometry.rowBytes) * 8);
    } catch (const std::bad_alloc&) {
        qCCritical(lcRecognition) << "Get barlines: Not enough memory";
        return 0;
    }
    const int u = m_context.m_unit;
    const bool high = m_context.m_dpi > 192;
    // The clamp keeps every index below inside the staff and list arrays.
    const int staves = std::clamp(table->count, 0, kMaxStaves);

    // Line ink: the lowest strong peak of the staff's column counts.
    for (int t = 0; t < staves; ++t) {
        table->SetCurrent(t);
        TStaveRecord& staff = table->staves[std::size_t(t)];
        const int s = staff.spacing;
        int top = 0;
        int bottom = 0;
        StaffWindowRows(staff, true, top, bottom);
        top -= u;
        bottom += u;
        // A fallback from the unit alone, 2 for a unit of 3 and 4 for a unit of 9. It stands when
        // the window is 2000 rows or taller and no histogram is built.
        staff.lineInk = u < 4 ? 2 : u / 2;
        if (bottom - top >= 2000)
            continue;
        const CShortRect window = m_context.ClipToPage(staff.FirstSample().x - 4 * s, top, staff.right + 2 * s, bottom);
        m_context.ColumnStatsInPage(window.left, window.top, window.right, window.bottom, &profile);
        CProfileHistogram histogram;
        const int highest = BuildProfileHistogram(window, profile.data(), histogram);
        // The peak search gets the highest value and the spacing through these words, so they are
        // set before the call. They are unsigned, hence the floor of 0 for the spacing.
        histogram.words[CProfileHistogram::kHighestWord] = static_cast<std::uint16_t>(highest);
        histogram.words[CProfileHistogram::kReferenceWord] = static_cast<std::uint16_t>(std::max(0, s));
        staff.lineInk = FindHistogramPeak(histogram);
    }

    // Strokes in the gaps above staves joined to the staff before.
    for (int m = 1; m < staves; ++m) {
        TStaveRecord& staff = table->staves[std::size_t(m)];
        if ((staff.groupLinks & 0x8) == 0)
            continue;
        TStaveRecord& previous = table->staves[std::size_t(m - 1)];
        table->SetCurrent(m);
        const int s = staff.spacing;
        const int L = staff.left;
        const int upperBottom = std::max(previous.FirstSample().BottomLine(), previous.LastSample().BottomLine());
        const int lowerTop = std::min(staff.FirstSample().TopLine(), staff.LastSample().TopLine());
        // The window reaches one unit past the outer lines on both sides of the gap, measured from
        // the higher bottom line and the lower top line, so that it spans the gap of slanted
        // staves too.
        int top = std::min(previous.FirstSample().BottomLine(), previous.LastSample().BottomLine()) - u;
        int bottom = std::max(staff.FirstSample().TopLine(), staff.LastSample().TopLine()) + u;
        if (high && lowerTop - upperBottom > 2 * s && bottom - top > 4 * s) {
            top += (bottom - top - 4 * s) / 4;
            // This uses the top just moved, so less is cut below than above: a window of 200 rows
            // at spacing 20 loses 30 rows at the top, then (170 - 80) / 4 = 22 at the bottom.
            bottom -= (bottom - top - 4 * s) / 4;
        }
        const CShortRect window = m_context.ClipToPage(staff.FirstSample().x - 4 * s, top, staff.right + 2 * s, bottom);
        if (window.IsEmpty())
            continue;
        const SProfileStats stats = m_context.ColumnStatsInPage(window.left, window.top, window.right, window.bottom, &profile);
        const int h = window.bottom - window.top;
        // A column must be inked over half the gap at high resolution. Otherwise the level lies
        // midway between that and the mean: height 80 and mean 10 give 25.
        CollectRuns(profile, window.left, high ? h / 2 : (stats.mean + h / 2) / 2, m_candidateRuns);
        TBarlineList& list = m_pSpaceBarLines->lists[std::size_t(m)];
        const int count = m_candidateRuns.Count();
        // Strokes are stored from slot 1 on; i is the next slot to fill and later the list's
        // count.
        int i = 1;
        int j = 0;
        const auto classify = [&](int run) {
            auto& entry = list.entries[std::size_t(i)];
            const auto& r = m_candidateRuns.runs[std::size_t(run)];
            entry = RunEntry(r[0], r[1], window.top, window.bottom);
            const int result = ClassifyGapStroke(run, s, entry);
            // The classifier may change the rectangle; the rows are put back to the whole window,
            // while its columns are kept.
            entry.y0 = window.top;
            entry.y1 = window.bottom;
            return result;
        };
        // Strokes left of the staff: parts of a bracket or brace.
        for (; j < count && i < kBarlineListEntries; ++j, ++i) {
            const auto& r = m_candidateRuns.runs[std::size_t(j)];
            if (r[0] + r[1] > L - u / 2)
                break;
            const int result = classify(j);
            // i moves on with j whatever the class, so a rejected run here still takes up a slot,
            // marked empty.
            list.entries[std::size_t(i)].kind = result == 2 || result == 4 ? kBarlineBeforeStaff : kBarlineEmpty;
        }
        // The system's start line, held to a line's width at the start.
        if (j < count && i < kBarlineListEntries && m_candidateRuns.runs[std::size_t(j)][0] <= L + u) {
            auto& r = m_candidateRuns.runs[std::size_t(j)];
            const int cap = std::max(6, 2 * u);
            // The run is changed in the table itself, because the classifier is handed only its
            // index. With a unit of 4 and the staff at column 100, a wider run becomes 8 columns
            // from 96.
            if (r[1] > cap) {
                r[1] = static_cast<std::int16_t>(cap);
                r[0] = static_cast<std::int16_t>(L - cap / 2);
            }
            // The start line keeps its slot even when the classifier rejects it.
            if (classify(j) == 0)
                list.entries[std::size_t(i)].kind = kBarlineUnclassed;
            ++i;
            ++j;
        }
        for (; j < count && i < kBarlineListEntries; ++j) {
            if (m_candidateRuns.runs[std::size_t(j)][1] >= s)
                continue;
            // A rejected run, or one whose rectangle does not begin right of the start zone, has
            // its slot cleared for the next run.
            if (classify(j) != 0 && list.entries[std::size_t(i)].x0 > L + u)
                ++i;
            else
                list.entries[std::size_t(i)] = TBarline();
        }
        list.SetCount(i);
        // Slots 1 and 2 are both filled, so at least two strokes stand in this gap; the staves
        // above and below it are both marked.
        if (i > 2) {
            previous.barlineLinks |= 0x4;
            staff.barlineLinks |= 0x8;
        }
    }

    // One barline list for a whole system where its barlines run through
    // the gaps.
    MergeGapStrokes();
    // Works on the lists merged just before, so it cannot come first.
    TraceSystems();

    // Every staff's own barline search; each group closed with its width
    // classes.
    int g = 0;
    // g is the group's first staff. n moves past g once a staff of the group completes its own
    // search; if none does, the closing steps below are skipped.
    int n = 0;
    for (int t = 0; t < staves; ++t) {
        table->SetCurrent(t);
        TStaveRecord& staff = table->staves[std::size_t(t)];
        // The classifiers take the staff from the table's current one and the list from this
        // pointer, so both are set before any run is tested.
        m_pCurrentBarlines = &m_pBarlinesOnPage->lists[std::size_t(t)];
        TBarlineList& list = *m_pCurrentBarlines;
        if ((staff.links & kStaveLinkUp) == 0)
            g = n = t;
        if ((staff.barlineLinks & 0x2) == 0) {
            const int s = staff.spacing;
            const int k = staff.lineInk;
            const int L = staff.left;
            int top = 0;
            int bottom = 0;
            StaffWindowRows(staff, false, top, bottom);
            const CShortRect window = m_context.ClipToPage(staff.FirstSample().x - 4 * s, top - u, staff.right + 2 * s, bottom + u);
            m_context.ColumnStatsInPage(window.left, window.top, window.right, window.bottom, &profile);
            // Nearly twice the ink of the staff lines: line ink 40 gives 75. At high resolution it
            // is at least two spacings, so line ink 16 at spacing 20 gives 40 instead of 30.
            int level = 2 * k - k / 8;
            if (high && level <= 2 * s)
                level = 2 * s;
            CollectRuns(profile, window.left, level, m_candidateRuns);
            const int count = m_candidateRuns.Count();
            if (count == 0)
                continue;
            const int margin = k / 8 + s;
            int f = 1;
            int j = 0;
            const auto entryFor = [&](int run) -> TBarline& {
                TBarline& entry = list.entries[std::size_t(f)];
                const auto& r = m_candidateRuns.runs[std::size_t(run)];
                entry = RunEntry(r[0], r[1], window.top, window.bottom);
                return entry;
            };
            // Runs left of the staff hold their slots, empty.
            for (; j < count && f < kBarlineListEntries; ++j, ++f) {
                const auto& r = m_candidateRuns.runs[std::size_t(j)];
                // With a unit of 6 these are runs that begin up to 14 columns before the staff's
                // left end.
                if (r[0] > L - (u + 2) / 4 - 2 * u)
                    break;
                TBarline& entry = entryFor(j);
                // Called for what it does to the rectangle; the kind it finds is overwritten
                // below.
                if (r[1] < 1000)
                    ClassifyBarlineRun(j, f, margin, entry, false, false);
                entry.kind = kBarlineEmpty;
            }
            // Lines at the staff's start.
            for (; j < count && f < kBarlineListEntries; ++j) {
                const auto& r = m_candidateRuns.runs[std::size_t(j)];
                // With a unit of 6 a start line begins less than 9 columns right of the staff's
                // left end and is narrower than 24. The first run that fails either test ends this
                // stage and is looked at again by the next loop.
                if (r[0] >= L + u + u / 2 || r[1] >= 4 * u)
                    break;
                TBarline& entry = entryFor(j);
                const int kind = ClassifyBarlineRun(j, f, margin, entry, false, false);
                if (kind != 0 && kind != kBarlineUnclassed) {
                    entry.kind = kBarlineSystemStart;
                    // A start line wider than two units is replaced by one unit at the staff's
                    // left end.
                    if (r[1] > 2 * u) {
                        entry.x0 = static_cast<std::int16_t>(L);
                        entry.x1 = static_cast<std::int16_t>(L + u);
                    }
                }
                if (entry.kind != 0)
                    ++f;
            }
            for (; j < count && f < kBarlineListEntries; ++j) {
                // Runs of four units or more are too wide for a barline and take no slot.
                if (m_candidateRuns.runs[std::size_t(j)][1] >= 4 * u)
                    continue;
                TBarline& entry = entryFor(j);
                const bool last = j == count - 1;
                // Joined staves get the group test, where only the rightmost run may have a free
                // top or bottom end, as groupLinks allows. A staff alone has its own test.
                const int kind = (staff.links & (kStaveLinkDown | kStaveLinkUp)) != 0
                                     ? ClassifyBarlineRun(j, f, margin, entry, last && (staff.groupLinks & 0x2) != 0,
                                                          last && (staff.groupLinks & 0x4) != 0)
                                     : ClassifyLoneBarlineRun(j, f, margin, entry);
                // A rejected run does not advance f, so the next one overwrites its slot.
                if (kind != 0)
                    ++f;
            }
            list.SetCount(f);
            ++n;
        }
        if (g < n && (staff.links & kStaveLinkDown) == 0) {
            // Missing closing barlines go in first so that the column alignment counts them; the
            // widths come last, over the entries that both steps leave.
            AddClosingBarlines(g, t + 1);
            AlignBarlineColumns(g, t + 1);
            ClassifyBarlineWidths(g, t + 1);
            n = t + 1;
        }
    }

    // This drops empty entries and so shifts slots, which is why it waits until the columns of
    // every group are aligned.
    ResolveBarlinePairs();
    FindSystemBraces(*table);
    return 1;
}

} // namespace ov
