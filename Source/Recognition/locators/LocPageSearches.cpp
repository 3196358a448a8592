// The page store's per-staff searches of the symbol stage: the ink of a
// stretch of staff line, segno and coda signs, and ossia staves.

#include "Recognition/locators/LocPage.h"

#include "ImageEditor/Records/Image.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/LocWorkArea.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/classification/ThreeClassGlyphClassifier.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// Buffers are reused from one search to the next, so they grow and never shrink. Old values stay
// beyond the range a profile call has just written, so readers must keep to that range.
void GrowProfile(std::vector<std::int16_t>& buffer, int values)
{
    if (values > 0 && buffer.size() < std::size_t(values))
        buffer.resize(std::size_t(values));
}

// Clamps where a plain cast would wrap: 40000 becomes 32767, not -25536, so a box edge beyond the
// 16-bit range stays on its own side.
std::int16_t SearchShort(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

} // namespace

// The result is the median black count of boxes one space wide laid along every staff line, so a
// few boxes crossed by notes or stems hardly move it. It is 0 when there is no page, no spacing,
// no valid sample or no box inside the page.
std::int32_t CLocPage::MeasureLineInk(int, const TStaveRecord& record, std::vector<std::int16_t>& buffer) const
{
    const int s = record.spacing;
    if (m_pRlePage == nullptr || s <= 0 || record.ValidSampleCount() == 0)
        return 0;
    const int lines = std::clamp<int>(record.FirstSample().lineCount, 0, kMaxStaffLines);
    // The box height is a third of a space, rounded: a spacing of 20 gives 43 / 6 = 7 rows, and
    // the box then starts 3 rows above the line to centre on it.
    const int b = (2 * s + 3) / 6;
    GrowProfile(buffer, std::max(s, b));
    const int width = m_pRlePage->GetWidth();
    const int height = m_pRlePage->GetHeight();
    std::vector<std::int32_t> counts;
    for (int x = record.left; x < record.right - s; x += s) {
        TStaveSample section;
        section.x = x + s / 2;
        // The lines are read again at the middle of each step, so the boxes follow a staff that
        // slopes or bends.
        StaffLinesAt(record, section);
        for (int i = 0; i < lines && i < section.lineCount; ++i) {
            const int top = section.lineY[std::size_t(i)] - (b - 1) / 2;
            // A box partly off the page is dropped, not clipped, since a smaller box would hold
            // less ink and pull the median down.
            if (x < 0 || x + s > width || top < 0 || top + b > height)
                continue;
            counts.push_back(m_pRlePage->CountBlackInRect(CBox{x, top, s, b}, buffer.data()));
        }
    }
    if (counts.empty())
        return 0;
    // For an even number of boxes this is the upper of the two middle values: counts of 4, 6, 8
    // and 30 give 8.
    const auto middle = counts.begin() + std::ptrdiff_t(counts.size() / 2);
    std::nth_element(counts.begin(), middle, counts.end());
    return *middle;
}

// Cuts the area around position[0] into bands by its column profile, then each band into pieces by
// its row profile, and hands each piece to CheckSegnoCoda. On entry rightLimit is the column the
// search must stay right of; on return it is the right end of this search or of the last sign
// candidate examined.
void CLocPage::FindSegnoCoda(const TStaveRecord& record, const std::int16_t position[4], TLocWorkArea& work,
                             int& rightLimit, int staff, const ImageRecord* page)
{
    const int s = record.spacing;
    if (m_pRlePage == nullptr || s <= 0)
        return;
    const int x = position[0];
    // Starting past rightLimit keeps a call from searching ink an earlier one covered. With a
    // spacing of 20, x at 500 and a limit of 450, the area runs from 451 to 580 instead of from
    // 420.
    CShortRect area{SearchShort(std::max(rightLimit + 1, x - 4 * s)), position[1], SearchShort(x + 4 * s),
                    SearchShort(std::max(0, position[3] - s / 2))};
    // The limit moves on before the area is tested, so it advances even when nothing is left to
    // search.
    rightLimit = x + 4 * s;
    if (area.IsEmpty())
        return;
    GrowProfile(work.profile, area.right - area.left);
    GrowProfile(work.secondProfile, area.bottom - area.top);
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    m_pRlePage->ColumnProfile(area, minimum, maximum, mean, work.profile.data());
    // A band needs a column above one space, so a maximum at or below that leaves nothing to cut
    // out.
    if (maximum <= s)
        return;
    // The row profiles go to the second buffer; the first keeps the columns.
    const std::int16_t* columns = work.profile.data();
    int runStart = -1;
    for (int k = 0; k < area.right - area.left; ++k) {
        if (columns[k] > s) {
            if (runStart < 0)
                runStart = k;
            continue;
        }
        if (runStart < 0)
            continue;
        const CShortRect band{SearchShort(area.left + runStart), area.top, SearchShort(area.left + k), area.bottom};
        runStart = -1;
        m_pRlePage->RowProfile(band, minimum, maximum, mean, work.secondProfile.data());
        const int rows = band.bottom - band.top;
        int rowStart = -1;
        // The extra turn at r == rows counts as blank and closes a run that reaches the bottom of
        // the band; the test on r also keeps it from reading the profile there.
        for (int r = 0; r <= rows; ++r) {
            const bool inked = r < rows && work.secondProfile[std::size_t(r)] > 0;
            if (inked && rowStart < 0)
                rowStart = r;
            if (inked || rowStart < 0)
                continue;
            const int last = r < rows ? band.top + r - 1 : band.bottom;
            CheckSegnoCoda(CShortRect{band.left, SearchShort(band.top + rowStart), band.right, SearchShort(last)},
                           record, rightLimit, staff, page);
            rowStart = -1;
        }
    }
}

// Grows the blob to a box with clear edges, settles overlaps with the signs already held, and only
// then classifies it. Just the kinds 'C' and 'S' are filed.
void CLocPage::CheckSegnoCoda(const CShortRect& blob, const TStaveRecord& record, int& rightLimit, int staff,
                              const ImageRecord* page)
{
    const int s = record.spacing;
    if (m_pRlePage == nullptr || blob.bottom - blob.top < 1.5 * s)
        return;
    CShortRect grown = blob;
    if (m_pRlePage->GrowBoxToClearLines(grown, 6 * s) == 0)
        return;
    const int width = grown.right - grown.left;
    const int height = grown.bottom - grown.top;
    if (width < s || height < s)
        return;
    const CRect rect(grown.left, grown.top, grown.right, grown.bottom);
    const long long area = static_cast<long long>(width) * height;
    // The index advances only past an item that does not overlap; after a removal the next item
    // has moved into the same place.
    for (int i = 0; i < m_jumps.GetCount();) {
        CRect shared;
        const CRect item = m_jumps.GetAt(i)->rect;
        if (!shared.IntersectRect(item, rect)) {
            ++i;
            continue;
        }
        // The larger box wins, and an equal one replaces the held sign, as the comparison is
        // strict.
        if (area < static_cast<long long>(item.Width()) * item.Height()) {
            rightLimit = grown.right;
            return;
        }
        m_jumps.RemoveAt(i);
    }
    rightLimit = grown.right;

    // This value stays when there is no page image or the cut-out is empty, and then nothing is
    // filed.
    char kind = '0';
    if (page != nullptr) {
        // The cut-out's ink becomes its set bits, as the classifier reads it.
        CImage cutout(CopyImageRect(page, grown.left, grown.top, width, height));
        if (!cutout.IsEmpty()) {
            Invert(cutout.GetRecord());
            kind = ClassifyJumpSign(cutout);
        }
    }
    if (kind == 'C') {
        // A coda needs its vertical stroke through the centre.
        const int cx = (grown.left + grown.right) / 2;
        const int cy = (grown.top + grown.bottom) / 2;
        bool stroke = false;
        // Six columns around the centre are tried, to allow for a stroke slightly off it. The ink
        // run through the centre row must exceed 0.8 of the width: for a sign 40 wide, more than
        // 32 rows.
        for (int x = cx - 3; x <= cx + 2 && !stroke; ++x) {
            int start = cy;
            int end = 0;
            stroke = m_pRlePage->GetColumnRun(x, start, end) == kRleInkRun && end - start > 0.8 * width;
        }
        if (!stroke)
            return;
    }
    if (kind == 'C' || kind == 'S')
        m_jumps.AddKindItem(staff, rect, std::uint8_t(kind));
}

// A classifier function set on the page takes precedence over the built-in one.
char CLocPage::ClassifyJumpSign(const CImage& cutout) const
{
    if (m_jumpSignClassifier)
        return m_jumpSignClassifier(*cutout.GetRecord());
    CThreeClassGlyphClassifier classifier(EGlyphClassifierKind::JumpSign);
    return classifier.Classify(cutout);
}

// Looks for five evenly spaced long rows of ink and files them as a staff record. It returns 1 on
// success; on 0 both the table and rightEnd are unchanged.
int CLocPage::FindOssiaStaff(const TStaffTriple& staves, TLocWorkArea& work, const CShortRect& region, int index,
                             int& rightEnd, TStaveTable& table, bool insert)
{
    if (m_pRlePage == nullptr || staves.current == nullptr || table.count < 0
        || table.count >= static_cast<int>(table.staves.size()))
        return 0;
    const int s = staves.current->spacing;
    CShortRect area = region;
    area.bottom = SearchShort(area.bottom - s);
    // A staff line must ink at least 70% of the region's width, and that share must itself span
    // five spaces: a region 400 wide needs rows of 280.
    const int b = static_cast<int>((area.right - area.left) * 0.7);
    if (area.top >= area.bottom || b < 5 * s)
        return 0;
    GrowProfile(work.profile, area.bottom - area.top);
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    m_pRlePage->RowProfile(area, minimum, maximum, mean, work.profile.data());
    if (maximum < b)
        return 0;
    std::array<std::int32_t, 5> rows{};
    int taken = 0;
    for (int r = 0; r < area.bottom - area.top && taken < 5; ++r) {
        const int y = area.top + r;
        // Rows within a quarter space of the last one taken count as the same thick line. With a
        // spacing of 20, a line taken at 100 absorbs row 103.
        if (work.profile[std::size_t(r)] >= b && (taken == 0 || y - rows[std::size_t(taken - 1)] > s / 4))
            rows[std::size_t(taken++)] = y;
    }
    if (taken != 5)
        return 0;
    std::array<int, 4> gaps{};
    for (int i = 0; i < 4; ++i)
        gaps[std::size_t(i)] = rows[std::size_t(i + 1)] - rows[std::size_t(i)];
    for (int i = 1; i < 4; ++i) {
        // Each gap is compared with the one before it, not with the first: 20, 23, 27 passes,
        // while 20 followed by 25 fails.
        if (std::abs(gaps[std::size_t(i)] - gaps[std::size_t(i - 1)]) > 0.2 * gaps[std::size_t(i - 1)])
            return 0;
    }
    CShortRect fitted{area.left, SearchShort(rows[0]), area.right, SearchShort(rows[4])};
    m_pRlePage->FitLineEnds(fitted, rows.data(), 5);
    if (fitted.right - fitted.left < 5 * s)
        return 0;
    rightEnd = fitted.right;

    TStaveRecord ossia;
    ossia.left = fitted.left;
    ossia.right = fitted.right;
    // Both samples get the same rows, so the ossia is recorded as level from end to end.
    ossia.sampleCount = 2;
    for (int k = 0; k < 2; ++k) {
        TStaveSample& sample = ossia.samples[std::size_t(k)];
        sample.x = k == 0 ? fitted.left : fitted.right;
        sample.lineCount = 5;
        std::copy(rows.begin(), rows.end(), sample.lineY.begin());
    }
    ossia.spacing = gaps[3];
    ossia.lineInk = 2;
    ossia.ossiaMark = 1;
    int place = table.count;
    if (!insert) {
        ossia.links = kStaveLinkUp;
    } else {
        place = std::clamp(index + 1, 0, table.count);
        ossia.links = kStaveLinkDown;
        if (place < table.count) {
            // The neighbour's link is changed before the records shift, so the change moves along
            // with it. If it was already joined upwards, the new staff takes on an upward link too
            // and stands inside that join.
            TStaveRecord& next = table.staves[std::size_t(place)];
            if ((next.links & kStaveLinkUp) != 0)
                ossia.links |= kStaveLinkUp;
            else
                next.links |= kStaveLinkUp;
        }
    }
    // Copying from the end down moves each record before its place is overwritten; a record added
    // at the end shifts nothing.
    for (int i = table.count; i > place; --i)
        table.staves[std::size_t(i)] = table.staves[std::size_t(i - 1)];
    table.staves[std::size_t(place)] = ossia;
    ++table.count;
    return 1;
}

} // namespace ov
