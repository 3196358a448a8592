#pragma once

// The locator suites' page: a drawn layout (DrawStaffPage) or a rendered
// score page, its recogniser with the run tables built and the drawing's
// staff table installed (staff 0 current), the network stand-in attached,
// a parameter record of the current staff with eleven work buffers as long
// as the page's larger side, and a scratch of the page's size for the
// raters.

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/TableTarvix.h"

#include <array>
#include <memory>
#include <vector>

namespace ov::test {

// Glyph ids of the notation font that the suites draw.
constexpr int kGlyphGClef = 24;
constexpr int kGlyphFClef = 25;
constexpr int kGlyphCClef = 26;
constexpr int kGlyphSharp = 31;
constexpr int kGlyphFlat = 35;
constexpr int kGlyphNatural = 39;

class CLocatorPage;

// The candidate a clef matcher would cut for a glyph drawn from column
// `from`: the columns holding more ink than the staff's lines over its rows
// and `margin` rows above and below, gaps narrower than `bridge` columns
// bridged; rows from the top to the bottom line.
TRect16 GlyphCandidate(const CLocatorPage& page, const SDrawnStaff& staff, int from, int bridge, int margin);

class CLocatorPage {
public:
    explicit CLocatorPage(const SStaffPageLayout& layout);
    // A picture with its own staff table (pages rendered from scores).
    CLocatorPage(RecordPtr picture, const TStaveTable& table);
    CLocatorPage(const CLocatorPage&) = delete;
    CLocatorPage& operator=(const CLocatorPage&) = delete;

    bool IsReady() const { return m_ready; }
    // Makes staff n current and points the parameter record at it.
    void SetStaff(int n);
    TWorkSpan Buffer(int n) { return {m_buffers[std::size_t(n)].data(), int(m_buffers[std::size_t(n)].size())}; }
    TWorkSpan Scratch() { return {m_scratch.data(), int(m_scratch.size())}; }
    // Whether (x, y) is ink on the drawn page.
    bool Ink(int x, int y) const;
    // The page as the networks see it: 0 ink, 255 paper
    // (LocatorPageImage.cpp).
    std::shared_ptr<tarvix::Image> ByteImage() const;

    RecordPtr m_image;
    CPageRecognizer m_recognizer;
    CTableTarvix m_networks;
    CLocStaveParams m_params;

private:
    void Prepare(const TStaveTable& table);

    bool m_ready = false;
    std::array<std::vector<std::int16_t>, kStaveWorkBuffers> m_buffers;
    std::array<std::int16_t*, kStaveWorkBuffers> m_pointers{};
    std::vector<std::int16_t> m_scratch;
};

} // namespace ov::test
