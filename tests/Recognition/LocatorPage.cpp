/*
 * Builds a page on which locator code can run without the earlier recognition stages. Both
 * constructors end in Prepare, which has the recogniser build its tables, replaces the staff table
 * with the given one and lends out the buffers; SetStaff then points the parameter record at one
 * staff.
 */
#include "Recognition/LocatorPage.h"

#include "ImageEditor/Records/ImageRecord.h"

#include <algorithm>
#include <memory>

namespace ov::test {

CLocatorPage::CLocatorPage(const SStaffPageLayout& layout)
    : m_image(DrawStaffPage(layout))
{
    Prepare(DrawnStaveTable(layout));
}

CLocatorPage::CLocatorPage(RecordPtr picture, const TStaveTable& table)
    : m_image(std::move(picture))
{
    Prepare(table);
}

void CLocatorPage::Prepare(const TStaveTable& table)
{
    // The order matters, and the first step that fails stops the rest and leaves the page not
    // ready.
    m_ready = m_image && m_recognizer.SetPage(m_image.get()) && m_recognizer.BuildRunTables()
        && m_recognizer.ObtainStaffTables();
    if (!m_ready)
        return;
    *m_recognizer.m_pStaveTable = table;
    m_recognizer.m_pNetworks = &m_networks;
    const int side = std::max(m_recognizer.GetPageWidth(), m_recognizer.GetPageHeight());
    for (int i = 0; i < kStaveWorkBuffers; ++i) {
        m_buffers[std::size_t(i)].assign(std::size_t(side), 0);
        // The pointers stay valid because the buffers aren't resized after this.
        m_pointers[std::size_t(i)] = m_buffers[std::size_t(i)].data();
    }
    // As the symbol stage lends it: 8 bytes per pixel of the larger side.
    m_scratch.assign(std::size_t(4 * side), 0);
    if (table.count > 0)
        SetStaff(0);
}

void CLocatorPage::SetStaff(int n)
{
    TStaveTable& table = *m_recognizer.m_pStaveTable;
    // A staff number the table refuses leaves the parameters as they were.
    if (!table.SetCurrent(n))
        return;
    m_params.Init(table.currentRecord, &m_recognizer.m_pageGeometry, 20, 20, table.currentRecord->lineInk);
    m_params.AttachWorkBuffers(m_pointers.data());
}

TRect16 GlyphCandidate(const CLocatorPage& page, const SDrawnStaff& staff, int from, int bridge, int margin)
{
    const int top = StepY(staff, 0);
    const int bottom = StepY(staff, 8);
    int left = -1;
    int right = -1;
    for (int x = from; x < from + 6 * staff.spacing; ++x) {
        int ink = 0;
        for (int y = top - margin; y < bottom + margin; ++y)
            ink += page.Ink(x, y) ? 1 : 0;
        if (ink > staff.lines * staff.thickness) {
            left = left < 0 ? x : left;
            right = x + 1;
        } else if (left >= 0 && x - right >= bridge) {
            break;
        }
    }
    return {std::int16_t(left), std::int16_t(top), std::int16_t(right), std::int16_t(bottom)};
}

bool CLocatorPage::Ink(int x, int y) const
{
    // A set bit is paper, and points outside the picture count as paper, so callers may scan past
    // the edges.
    return x >= 0 && y >= 0 && x < GetImageWidth(m_image.get()) && y < GetImageHeight(m_image.get())
        && !BitAt(m_image.get(), x, y);
}

} // namespace ov::test
