/*
 * Cuts the staff lines into short segments and edits a bilevel page in place. Build binds the page
 * slot and records the size that the other calls clip to and compare with. Painting, inking and
 * copying back all end in ApplySpan, which does nothing until Build has succeeded. Painting a
 * symbol also wipes the staff lines under it, so RestoreStaffLines belongs after the painting and
 * BuildRunTables after both. The page is reached through the slot at each call, so after SwapImage
 * the same calls work on the record put in.
 */
#include "Recognition/locators/LocPageMask.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/RecognitionLogging.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaveTable.h"

#include <algorithm>

namespace ov {

namespace {

// At this limit each stretch between two samples is cut into 1024 pieces.
constexpr int kMaxSubdivision = 10;
// Staff lines a mask re-inks.
constexpr int kMaskedLines = 5;

// The crossing of an edge from (0, from) to (width, to) with row y, as an
// offset from its left end; false when the edge is level or misses the row.
bool EdgeCrossing(int y, int from, int to, int width, int& offset)
{
    // Turning level edges away here also keeps the divisions below from dividing by zero.
    if (from == to || y < std::min(from, to) || y > std::max(from, to))
        return false;
    // The product of width and row distance is formed in 64 bits so that it cannot overflow an
    // int.
    const std::int64_t w = width;
    // With width 100 and y 13, an edge from 10 to 20 crosses at 100 * 3 / 10 = 30; an edge from 20
    // to 10 crosses at 100 - 30 = 70.
    if (to > from)
        offset = static_cast<int>(w * (y - from) / (to - from));
    else
        offset = static_cast<int>(w - w * (y - to) / (from - to));
    return true;
}

} // namespace

CLocPageMask::CLocPageMask(CRlePage* rlePage)
    : m_pRlePage(rlePage)
{
}

// The page slot and the run-length page are borrowed, so neither is freed.
CLocPageMask::~CLocPageMask()
{
    m_built = false;
}

void CLocPageMask::Reset()
{
    m_built = false;
    m_segments.clear();
    m_ppPage = nullptr;
}

bool CLocPageMask::Build(ImageRecord** page, const TStaveTable& staves, int k)
{
    // Resetting before the checks means that a refused page leaves the mask unbuilt instead of
    // still bound to the page before.
    Reset();
    if (page == nullptr || *page == nullptr || (*page)->block == nullptr || GetImageKind(*page) != kImageBilevel
        || k < 0 || k > kMaxSubdivision) {
        qCCritical(lcRecognition) << "occupancy mask: no black and white page to mask";
        return false;
    }
    m_ppPage = page;
    m_width = GetImageWidth(*page);
    m_height = GetImageHeight(*page);
    m_rowBytes = (*page)->stride;
    m_geometry.width = static_cast<std::uint16_t>(m_width);
    m_geometry.height = static_cast<std::uint16_t>(m_height);
    m_geometry.rowBytes = static_cast<std::uint16_t>(RleRowBytes(m_width));
    m_geometry.imageBytes = std::uint32_t(m_geometry.rowBytes) * m_geometry.height;
    m_geometry.polarity = 1;

    // With k = 3 there are 8 pieces and so 9 points, both ends included.
    const int pieces = 1 << k;
    std::vector<int> xs(pieces + 1);
    std::vector<int> ys(pieces + 1);
    const int staffCount = std::clamp(staves.count, 0, kMaxStaves);
    for (int s = 0; s < staffCount; ++s) {
        const TStaveRecord& staff = staves.staves[s];
        const int samples = staff.ValidSampleCount();
        const int lineCount = staff.samples[0].lineCount;
        // The mean ink per line, counted by the first sample's lines; a staff without lines gets 0
        // instead of a division by zero.
        const int thickness = lineCount > 0 ? staff.lineInk / lineCount : 0;
        for (int line = 0; line < kMaskedLines; ++line) {
            // Samples are taken in neighbouring pairs, so a staff with fewer than two valid ones
            // yields no segments.
            for (int i = 0; i + 1 < samples; ++i) {
                const TStaveSample& a = staff.samples[i];
                const TStaveSample& b = staff.samples[i + 1];
                // A line is cut only where both samples of the pair have it.
                if (line >= std::min(std::min(a.lineCount, b.lineCount), kMaxStaffLines))
                    continue;
                xs[0] = a.x;
                ys[0] = a.lineY[line];
                xs[pieces] = b.x;
                ys[pieces] = b.lineY[line];
                // Halves the stretch level by level, reading only points already set. With 8
                // pieces, level 1 fills point 4 from 0 and 8, level 2 fills 2 and 6, and level 3
                // fills 1, 3, 5 and 7.
                for (int level = 1; level <= k; ++level) {
                    const int step = pieces >> level;
                    for (int p = step; p < pieces; p += 2 * step) {
                        xs[p] = (xs[p - step] + xs[p + step]) >> 1;
                        ys[p] = (ys[p - step] + ys[p + step]) >> 1;
                    }
                }
                for (int p = 0; p < pieces; ++p) {
                    TMaskSegment segment;
                    // The right column is excluded, so a piece ends exactly where the next one
                    // starts.
                    segment.x0 = xs[p];
                    segment.x1 = xs[p + 1];
                    // A line may rise or fall, hence the min and max. The margin is a whole number
                    // of rows: a thickness of 25 adds 2 above and 2 below, and one under 10 adds
                    // none.
                    segment.y0 = std::min(ys[p], ys[p + 1]) - thickness / 10;
                    segment.y1 = std::max(ys[p], ys[p + 1]) + thickness / 10;
                    m_segments.push_back(segment);
                }
            }
        }
    }
    m_built = true;
    return true;
}

// Copying uses one row and one byte index for both images, so a record must match the page in size
// before it is accepted.
bool CLocPageMask::HasPageGeometry(const ImageRecord* record) const
{
    return record != nullptr && record->block != nullptr && GetImageKind(record) == kImageBilevel
           && GetImageWidth(record) == m_width && GetImageHeight(record) == m_height
           && record->stride == m_rowBytes;
}

void CLocPageMask::ApplySpan(int y, int x0, int x1, ESpan how, const ImageRecord* source)
{
    if (!m_built || y < 0 || y >= m_height)
        return;
    // Clipping comes before any row is fetched, so callers may pass columns outside the page; a
    // span left empty writes nothing.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_width);
    if (x0 >= x1)
        return;
    std::uint8_t* row = GetImageRow(*m_ppPage, y);
    // Only Copy reads the source; the other two modes may pass null.
    const std::uint8_t* from = source != nullptr ? GetImageRow(source, y) : nullptr;
    auto apply = [&](int i, std::uint8_t mask) {
        switch (how) {
        case ESpan::Paint:
            row[i] |= mask;
            break;
        case ESpan::Ink:
            row[i] &= static_cast<std::uint8_t>(~mask);
            break;
        case ESpan::Copy:
            row[i] = static_cast<std::uint8_t>((row[i] & ~mask) | (from[i] & mask));
            break;
        }
    };
    // The leftmost pixel sits in the highest bit. Columns 3 to 12 (x0 = 3, x1 = 13) touch bytes 0
    // and 1, with head 0x1F for columns 3 to 7 and tail 0xF8 for columns 8 to 12.
    const int first = x0 >> 3;
    const int last = (x1 - 1) >> 3;
    const auto head = static_cast<std::uint8_t>(0xFF >> (x0 & 7));
    const auto tail = static_cast<std::uint8_t>(0xFF << (7 - ((x1 - 1) & 7)));
    // A span within one byte needs both masks at once: x0 = 2 and x1 = 5 give 0x3F & 0xF8 = 0x38.
    // Applying them one after the other would touch pixels outside the span.
    if (first == last) {
        apply(first, static_cast<std::uint8_t>(head & tail));
        return;
    }
    apply(first, head);
    for (int i = first + 1; i < last; ++i)
        apply(i, 0xFF);
    apply(last, tail);
}

void CLocPageMask::PaintRowSpan(int y, int x0, int x1)
{
    ApplySpan(y, x0, x1, ESpan::Paint, nullptr);
}

void CLocPageMask::PaintRect(const CRect& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const int top = std::max<int>(rect.top, 0);
    const int bottom = std::min<int>(rect.bottom, m_height);
    for (int y = top; y < bottom; ++y)
        ApplySpan(y, rect.left, rect.right, ESpan::Paint, nullptr);
}

// Works row by row, finding where the slanted top and bottom edges cross the row and painting the
// part between them. A row that neither edge crosses is painted over the full width.
void CLocPageMask::PaintParallelogram(int x0, int top0, int bottom0, int x1, int top1, int bottom1)
{
    const int width = x1 - x0;
    const int first = std::max(std::min(top0, top1), 0);
    const int end = std::min(std::max(bottom0, bottom1), m_height);
    for (int y = first; y < end; ++y) {
        int c = 0;
        int d = 0;
        const bool topCrossing = EdgeCrossing(y, top0, top1, width, c);
        const bool bottomCrossing = EdgeCrossing(y, bottom0, bottom1, width, d);
        int from = x0;
        int to = x1;
        // With a top edge from 10 to 20, a bottom edge from 15 to 25 and width 100, row 17 meets
        // the top at 70 and the bottom at 20, so columns x0 + 20 up to x0 + 70 are painted.
        if (topCrossing && bottomCrossing) {
            from = x0 + std::min(c, d);
            to = x0 + std::max(c, d);
        } else if (topCrossing) {
            // Where the top edge runs downward to the right, the row lies below it only left of
            // the crossing; otherwise only right of it.
            if (top1 > top0)
                to = x0 + c;
            else
                from = x0 + c;
        } else if (bottomCrossing) {
            if (bottom1 > bottom0)
                from = x0 + d;
            else
                to = x0 + d;
        }
        ApplySpan(y, from, to, ESpan::Paint, nullptr);
    }
}

void CLocPageMask::RestoreStaffLines()
{
    for (const TMaskSegment& segment : m_segments) {
        const int top = std::max(segment.y0, 0);
        // Segment rows include y1, so the limit is the last row and not the height.
        const int bottom = std::min(segment.y1, m_height - 1);
        for (int y = top; y <= bottom; ++y)
            ApplySpan(y, segment.x0, segment.x1, ESpan::Ink, nullptr);
    }
}

int CLocPageMask::BuildRunTables()
{
    if (!m_built || m_pRlePage == nullptr)
        return 0;
    // Reads whatever record is in the slot now, including one put there by SwapImage.
    return m_pRlePage->Build(m_geometry, GetImageBits(*m_ppPage));
}

ImageRecord* CLocPageMask::Snapshot() const
{
    if (!m_built)
        return nullptr;
    ImageRecord* copy = NewImageRecord();
    if (copy == nullptr)
        return nullptr;
    // The new record belongs to this method until the copy succeeds, so a failed copy has to free
    // it.
    if (CopyImage(copy, *m_ppPage) != kImageOk) {
        FreeImageRecord(copy);
        qCCritical(lcRecognition) << "occupancy mask: not enough memory for a snapshot of the page";
        return nullptr;
    }
    return copy;
}

ImageRecord* CLocPageMask::SwapImage(ImageRecord* record)
{
    if (!m_built || !HasPageGeometry(record)) {
        qCCritical(lcRecognition) << "occupancy mask: an image of another size cannot replace the page";
        return nullptr;
    }
    // Only the slot changes; segments and sizes stay valid because the geometry is the same.
    // Passing the returned record back in undoes the swap.
    ImageRecord* before = *m_ppPage;
    *m_ppPage = record;
    return before;
}

void CLocPageMask::RestoreRect(const CRect& rect, const ImageRecord* snapshot)
{
    if (!m_built || !HasPageGeometry(snapshot)) {
        qCCritical(lcRecognition) << "occupancy mask: a snapshot of another size cannot be copied back";
        return;
    }
    // Rows are clipped here and columns in ApplySpan.
    const int top = std::max<int>(rect.top, 0);
    const int bottom = std::min<int>(rect.bottom, m_height);
    for (int y = top; y < bottom; ++y)
        ApplySpan(y, rect.left, rect.right, ESpan::Copy, snapshot);
}

} // namespace ov
