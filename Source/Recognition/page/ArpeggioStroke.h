#pragma once

// CArpeggioStrokeTest: whether a box of the page holds an arpeggio's wavy
// stroke, a tall narrow column of ink whose two edges wave with a steady
// period over most of its height. The barline analysis asks it of a stroke
// in a gap, the leftover classification of a leftover object. Made for the
// worker's whole run on the run-length page; its own scratch is kept from
// the first use on.

#include <cstdint>
#include <vector>

namespace ov {

class CRect;
class CRlePage;

class CArpeggioStrokeTest {
public:
    // The values of the test's own scratch.
    static constexpr int kScratchValues = 11648;

    explicit CArpeggioStrokeTest(const CRlePage& page) : m_rlePage(page) {}
    CArpeggioStrokeTest(const CArpeggioStrokeTest&) = delete;
    CArpeggioStrokeTest& operator=(const CArpeggioStrokeTest&) = delete;

    // Whether the box holds a tall wavy stroke whose edges wave with periods
    // of at most 1.5 `period`; the box is then narrowed to the stroke.
    // `buffer` holds `n` values; a box that needs more fails.
    bool IsArpeggioStroke(CRect& box, std::int16_t* buffer, int n, int period) const;
    // The same on a copy of the box with the test's own scratch and a
    // period of a fifth of the box's height.
    bool IsArpeggioStrokeInBox(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);

private:
    // The stroke's ink run of row y probed a quarter into the box.
    bool StrokeRunAtRow(const CRect& box, int y, int& start, int& end) const;

    const CRlePage& m_rlePage;
    std::vector<std::int16_t> m_scratch;
};

} // namespace ov
