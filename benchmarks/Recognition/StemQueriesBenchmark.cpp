// What a stem asks of the page, on the A4 page of the page-image
// benchmarks (the piano score at 300 dpi): for every stem the two stem
// finders found on every staff, the beam search at both its ends, the
// filled heads beside it at every staff position along it, and its flags
// (without a network engine: the strokes are found, none is confirmed).

#include "../ImageEditor/BenchmarkPage.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/LocStaveParams.h"
#include "Recognition/LocWorkArea.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/classification/StemEndBeamFinder.h"
#include "Recognition/classification/StemHeadCandidates.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/StaffStep.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace ov {
namespace {

// Built on the first call and held for the whole run, so the runs with different arguments share
// one page and none pays for the copy again. The inversion is done on a copy, which leaves the
// shared benchmark page as it was.
ImageRecord* HeldStemPage()
{
    static ImageRecord* held = [] {
        ImageRecord* copy = NewImageRecord();
        CopyImage(copy, BenchmarkPage());
        InvertRecord(copy);
        return copy;
    }();
    return held;
}

// The median ink of columns across a staff's lines, as the barline
// analysis measures it for the staff record.
int MeasureLineInk(const CRlePage& rle, const TStaveRecord& staff)
{
    std::vector<int> inks;
    // Samples columns half a staff space apart; the minimum of 1 keeps the loop moving when the
    // spacing is 0 or 1.
    for (int x = staff.left; x <= staff.right; x += std::max(1, staff.spacing / 2)) {
        TStaffCrossSection section;
        section.x = x;
        section.lineCount = 5;
        GetStaffGeometryLinesAt(section, staff);
        int ink = 0;
        // Reaches a third of a space beyond the outer lines, so thick or slightly displaced lines
        // are counted whole. With a spacing of 24, columns are 12 pixels apart and the rows run
        // from 8 above the top line to 8 below the bottom one.
        for (int y = section.TopLine() - staff.spacing / 3; y <= section.BottomLine() + staff.spacing / 3; ++y) {
            int start = x;
            int end = 0;
            ink += rle.GetRowRun(start, end, y) == kRleInkRun ? 1 : 0;
        }
        inks.push_back(ink);
    }
    // No column is sampled when the staff's right edge lies left of its left edge; the median
    // below needs at least one value.
    if (inks.empty())
        return 0;
    // Only the middle element has to be in its sorted place, so a full sort is not needed. For an
    // even count it is the upper middle: of 10 values, the sixth smallest. The median keeps the
    // few columns that cross notes or barlines from raising the result.
    std::nth_element(inks.begin(), inks.begin() + std::ptrdiff_t(inks.size() / 2), inks.end());
    return inks[inks.size() / 2];
}

// The searches run: 1 the beam search, 2 the heads, 4 the flags. Goal:
// under 50 ms on one core for all three (7).
void BM_StemQueriesOfAnA4Page(benchmark::State& state)
{
    // A bit mask, so searches can be timed alone or together: 7 is 1 + 2 + 4 and runs all three.
    const auto searches = state.range(0);
    CPageRecognizer recognizer;
    if (!recognizer.SetPage(HeldStemPage()) || recognizer.PrepareStaffFinding() == 0) {
        state.SkipWithError("staff finding failed");
        return;
    }
    TStaveTable& table = *recognizer.m_pStaveTable;
    CLocPage page(&recognizer);
    // Owns the memory the stave parameters work in, so it must outlive the timed loop. All staves
    // are given the same buffers, so nothing a stave leaves there can be relied on after another
    // stave has been worked on.
    std::array<std::vector<std::int16_t>, kStaveWorkBuffers> buffers;
    std::array<std::int16_t*, kStaveWorkBuffers> pointers{};
    // Long enough to be indexed by any pixel position along either side of the page, with one
    // entry to spare.
    const int longest = std::max(page.GetPageWidth(), page.GetPageHeight()) + 1;
    for (int i = 0; i < kStaveWorkBuffers; ++i) {
        buffers[std::size_t(i)].assign(std::size_t(longest), 0);
        pointers[std::size_t(i)] = buffers[std::size_t(i)].data();
    }
    const int staves = std::min(table.count, CLocPage::kMaxStaves);
    TLocWorkArea work;
    for (int staff = 0; staff < staves; ++staff) {
        TStaveRecord& record = table.staves[std::size_t(staff)];
        // Has to come first: SetStaveParams and SegmentStaffBand below both take the line ink from
        // this record.
        record.lineInk = MeasureLineInk(recognizer.m_rlePage, record);
        page.SetStaveParams(staff, &record, &recognizer.m_pageGeometry, record.spacing, record.spacing,
                            record.lineInk);
        // The staff with its neighbours above and below, null at the top and bottom of the page.
        // The neighbour comes from the full table, even for the last staff within the page's stave
        // limit.
        const TStaffTriple triple{staff > 0 ? &table.staves[std::size_t(staff - 1)] : nullptr, &record,
                                  staff + 1 < table.count ? &table.staves[std::size_t(staff + 1)] : nullptr};
        const TBarlineList& barlines = recognizer.m_pBarlinesOnPage->lists[std::size_t(staff)];
        // Cleared once per staff, not per measure area, so the blobs of one staff do not carry
        // over into the next.
        for (auto* list : {&work.boxList, &work.above, &work.inside, &work.below})
            list->Clear();
        TStaffRegions regions;
        // The number of measure areas is not known beforehand; any result other than 1 ends the
        // staff.
        for (int a = 0; recognizer.ComputeMeasureRegions(a, table, staff, regions, barlines) == 1; ++a) {
            recognizer.SegmentStaffBand(record.spacing, record.lineInk, work, regions);
            page.FindStemCandidates(triple, regions, work, staff);
        }
        // Moves to the stave what the finders gathered, so it runs only after the last measure
        // area. The timed loop reads its stems from the stave.
        page.TakeStemCandidates(staff, work);
        page.GetStave(staff)->m_params.AttachWorkBuffers(pointers.data());
    }
    int stems = 0;
    int beams = 0;
    int heads = 0;
    int flagged = 0;
    for (auto _ : state) {
        // Reset on every pass, so the counters give the figures of one pass however many the
        // benchmark library runs.
        stems = beams = heads = flagged = 0;
        for (int staff = 0; staff < staves; ++staff) {
            CLocStave& stave = *page.GetStave(staff);
            CLocStaveParams& params = stave.m_params;
            const int s = params.Spacing();
            for (int m = 0; m < stave.GetStemCount(); ++m) {
                const CLocStem& stem = stave.GetStem(m);
                ++stems;
                if ((searches & 1) != 0) {
                    CStemEndBeamFinder finder(stem, &page, params);
                    CLocBeamLine top(&page);
                    CLocBeamLine bottom(&page);
                    finder.FindBeams(top, bottom);
                    // Adds the valid marks of both ends, so a stem with beams at its top and its
                    // bottom counts twice.
                    beams += top.valid + bottom.valid;
                }
                if ((searches & 2) != 0) {
                    CStemHeadCandidates candidates(RectToBox(stem.stemRect), &page, params);
                    const CPoint lines = stave.GetLineSpan(stem.stemRect.left);
                    // Steps half a staff space at a time, from one staff position to the next.
                    // Position 128 lies at lines.y and the numbers grow upwards: with a spacing of
                    // 20, a y 10 above it gives 128 + 20 / 20 = 129 and a y 20 above gives 130. A
                    // spacing of 0 adds no position.
                    for (int y = stem.stemRect.top; y < stem.stemRect.bottom && s > 0; y += std::max(1, s / 2))
                        candidates.AddPosition(128 + 2 * (lines.y - y) / std::max(1, s), y);
                    // Judges the positions gathered above together, so it follows the loop that
                    // adds them.
                    candidates.FindHeads();
                    heads += candidates.GetResultCount();
                }
                if ((searches & 4) != 0) {
                    CRect flags;
                    // A copy, so that shortening it by a row leaves the stem unchanged for the
                    // other searches and later passes.
                    CRect rect = stem.stemRect;
                    rect.bottom -= 1;
                    recognizer.CountFlags(rect, true, flags, params);
                    // Counts stems for which a flag rectangle came back, not the number of flags;
                    // the call's own result is not used.
                    flagged += flags.IsRectEmpty() ? 0 : 1;
                }
            }
        }
    }
    // The stem count is the same for every argument and shows how much work a pass covers; the
    // counter of a search that was not selected stays 0.
    state.counters["stems"] = stems;
    state.counters["beams"] = beams;
    state.counters["heads"] = heads;
    state.counters["flag rects"] = flagged;
}
// Times each search by itself and then all three together, so a slow total can be traced to one of
// them.
BENCHMARK(BM_StemQueriesOfAnA4Page)->Arg(1)->Arg(2)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
