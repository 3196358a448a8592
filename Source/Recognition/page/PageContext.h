#pragma once

// CPageContext: what every stage of a page reads about the page: its
// resolution units, its geometry, its run-length page and the run's options,
// with the profile queries on windows that may reach past the page. The page
// recogniser sets it up at the start of every page and keeps it for the
// worker's whole run. Never copied: the run-length page holds the addresses
// of the geometry, the unit and the sixth beside it.

#include "Recognition/RecognitionOptions.h"
#include "Recognition/ShortRect.h"
#include "Recognition/page/RleGeometry.h"
#include "Recognition/page/RlePage.h"

#include <cstdint>
#include <vector>

namespace ov {

// The page's resolution units: dpi, unit = dpi >> 6 (at least 1) and the
// sixth of the resolution (dpi / 6), from the page's dots per inch (0 stands
// for 300).
struct SResolutionUnits {
    std::int16_t dpi = 0;
    std::int16_t unit = 0;
    std::int16_t sixth = 0;
};
SResolutionUnits ResolutionUnitsFromDpi(int dpi);
// Largest minus smallest value of [start, end); 0 for an empty range.
int GetProfileRange(const std::int16_t* values, int start, int end);

class CPageContext {
public:
    // Minimum, maximum and rounded mean of a profile.
    struct SProfileStats {
        int minimum = 0;
        int maximum = 0;
        int mean = 0;
    };

    CPageContext();
    CPageContext(const CPageContext&) = delete;
    CPageContext& operator=(const CPageContext&) = delete;

    // The options of the run; the job hands them over before the first
    // page.
    void SetOptions(const SRecognitionOptions& options) { m_options = options; }
    const SRecognitionOptions& GetOptions() const { return m_options; }

    int GetPageWidth() const { return m_pageGeometry.width; }
    int GetPageHeight() const { return m_pageGeometry.height; }

    // The window [left, right) x [top, bottom) clipped to the page.
    CShortRect ClipToPage(int left, int top, int right, int bottom) const;
    // The column (row) profile of the window clipped to the page; a window
    // left without columns or rows gives zeros. The column counts go to
    // `profile` (indexed from the clipped left) when it is given.
    SProfileStats ColumnStatsInPage(int left, int top, int right, int bottom,
                                    std::vector<std::int16_t>* profile = nullptr) const;
    SProfileStats RowStatsInPage(int left, int top, int right, int bottom) const;
    // Grows the rectangle by dx on both sides and dy above and below and,
    // unless that leaves it empty, clips it to the page; true when no edge
    // was clipped (an empty result is left unclipped and answers true).
    bool InflateRectInPage(CShortRect& rect, int dx, int dy) const;
    // `out` = the non-empty `in` clipped to the page; false for an empty
    // input (out untouched) or an empty result.
    bool ClipShortRectToPage(CShortRect& out, const CShortRect& in) const;

    std::int16_t m_dpi = 0;
    std::int16_t m_unit = 0;
    std::int16_t m_sixth = 0;
    CRleGeometry m_pageGeometry;
    // Built on the geometry, sixth and unit above.
    CRlePage m_rlePage;

protected:
    SRecognitionOptions m_options;
};

} // namespace ov
