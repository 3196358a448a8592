/*
 * Prepares the stems that the stem benchmarks query. Staff finding on the held page yields the
 * staff table; each staff then gets its measured line ink, its parameters and, measure by measure,
 * its stem candidates. The page store takes the candidates over staff by staff, and Prepare must
 * have returned true before they are queried.
 */
#include "locators/BenchmarkStems.h"

#include "../ImageEditor/BenchmarkPage.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/LocWorkArea.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/StaffStep.h"

#include <algorithm>
#include <cstddef>

namespace ov {

namespace {

ImageRecord* HeldStemPage()
{
    // Made on the first call and kept for the rest of the process, so later calls share one page.
    static ImageRecord* held = NewHeldBenchmarkPage();
    return held;
}

// The median ink of columns across a staff's lines, as the barline
// analysis measures it for the staff record.
int MeasureLineInk(const CRlePage& rle, const TStaveRecord& staff)
{
    // The median keeps a few columns through heads or stems from raising the result. With an even
    // count it is the upper middle value: inks 3, 5, 7 and 9 give 7. A staff whose right lies
    // before its left has no columns and gives 0.
    std::vector<int> inks;
    for (int x = staff.left; x <= staff.right; x += std::max(1, staff.spacing / 2)) {
        TStaffCrossSection section;
        section.x = x;
        section.lineCount = 5;
        GetStaffGeometryLinesAt(section, staff);
        int ink = 0;
        for (int y = section.TopLine() - staff.spacing / 3; y <= section.BottomLine() + staff.spacing / 3; ++y) {
            int start = x;
            int end = 0;
            ink += rle.GetRowRun(start, end, y) == kRleInkRun ? 1 : 0;
        }
        inks.push_back(ink);
    }
    if (inks.empty())
        return 0;
    std::nth_element(inks.begin(), inks.begin() + std::ptrdiff_t(inks.size() / 2), inks.end());
    return inks[inks.size() / 2];
}

} // namespace

bool CBenchmarkStems::Prepare()
{
    if (!m_recognizer.SetPage(HeldStemPage()) || m_recognizer.PrepareStaffFinding() == 0)
        return false;
    TStaveTable& table = *m_recognizer.m_pStaveTable;
    const int longest = std::max(m_page.GetPageWidth(), m_page.GetPageHeight()) + 1;
    // One set of buffers serves all staves, so a staff's contents do not outlast work on another.
    for (int i = 0; i < kStaveWorkBuffers; ++i) {
        m_buffers[std::size_t(i)].assign(std::size_t(longest), 0);
        m_pointers[std::size_t(i)] = m_buffers[std::size_t(i)].data();
    }
    m_staves = std::min(table.count, CLocPage::kMaxStaves);
    TLocWorkArea work;
    for (int staff = 0; staff < m_staves; ++staff) {
        TStaveRecord& record = table.staves[std::size_t(staff)];
        // Must come before the parameters and the segmentation, which both receive this value.
        record.lineInk = MeasureLineInk(m_recognizer.m_rlePage, record);
        m_page.SetStaveParams(staff, &record, &m_recognizer.m_pageGeometry, record.spacing, record.spacing,
                              record.lineInk);
        // The first and last staff of the table have a null neighbour.
        const TStaffTriple triple{staff > 0 ? &table.staves[std::size_t(staff - 1)] : nullptr, &record,
                                  staff + 1 < table.count ? &table.staves[std::size_t(staff + 1)] : nullptr};
        const TBarlineList& barlines = m_recognizer.m_pBarlinesOnPage->lists[std::size_t(staff)];
        // The work area is shared between staves, so the previous staff's boxes must go first.
        for (auto* list : {&work.boxList, &work.above, &work.inside, &work.below})
            list->Clear();
        TStaffRegions regions;
        for (int a = 0; m_recognizer.ComputeMeasureRegions(a, table, staff, regions, barlines) == 1; ++a) {
            m_recognizer.SegmentStaffBand(record.spacing, record.lineInk, work, regions);
            m_page.FindStemCandidates(triple, regions, work, staff);
        }
        m_page.TakeStemCandidates(staff, work);
        m_page.GetStave(staff)->m_params.AttachWorkBuffers(m_pointers.data());
    }
    return true;
}

} // namespace ov
