#pragma once

// CStemEndBeamFinder: the search for a sloped band of beam ink that leaves
// a stem at its top or bottom end, asked by the second stem-end analysis
// of a staff. Four band thicknesses between the staff's least beam run and
// two thirds of a space, twenty slopes each way and both sides of the stem
// are tried; every trial band is judged by its ink in parts per thousand
// on the page's run-length image, and only bands lying wholly inside the
// page are measured. Built on the stack per stem; borrows everything; the
// counts go through the staff's work buffer 4. The bands near each end are
// counted from a window of column sums round that end, which holds what
// the slope trials measure; bands reaching past it go to the page.

#include "Recognition/networks/SlantBand.h"
#include "Recognition/page/RleColumnWindow.h"

#include <memory>

namespace ov {

class CLocBeamLine;
class CLocPage;
class CLocStaveParams;
class CLocStem;
class CRlePage;

// A band with the density of its last measurement (-1 when unset).
struct TScoredBand {
    CSlantBand band;
    int score = -1;

    int Left() const { return band.GetLeftX(); }
    int Right() const { return band.GetRightX(); }
    int Thickness() const { return band.GetThickness(); }
};

class CStemEndBeamFinder {
public:
    CStemEndBeamFinder(const CLocStem& stem, CLocPage* page, CLocStaveParams& params);

    // Clears both records, then stores the band found at each end as its
    // beam line (the shorter of two lines cleared, the top one on a tie).
    void FindBeams(CLocBeamLine& top, CLocBeamLine& bottom);

    // --- The steps, open to the tests ----------------------------------
    // The four band thicknesses tried, thinnest first.
    void GetThicknesses(int thickness[4]) const;
    // The band chosen at end 0 (top) or 1 (bottom); score -1 for none.
    TScoredBand FindAtEnd(int end) const;
    // The densest level band a space long touching the stem's end, of
    // thickness t; score -1 for none.
    TScoredBand FindSeedPiece(int t, int end) const;
    // The seed turned to the densest of the stored slopes, cut back to its
    // columns; the seed itself when no turned band is measurable.
    TScoredBand FitSlope(const TScoredBand& seed, int end) const;
    // The last (side +1) or first (-1) two thirds of a space of the band.
    TScoredBand EndPiece(const TScoredBand& band, int side) const;
    // Follows the beam from the piece in the direction half a piece at a
    // time, then trims where its ink falls below the piece's.
    TScoredBand ExtendPiece(const TScoredBand& piece, int end, int direction) const;
    // The band's density as its score, and whether the band one thickness
    // further from the stem holds at most 400 per mille in both halves
    // (its greater half's density in `outer`); a rejected band gets score
    // -1 and outer -1.
    bool CheckOuterBand(TScoredBand& band, int end, int& outer) const;

    // Ink of the band in per mille of its area; 0 for an empty band.
    int Density(const CSlantBand& band) const;
    bool IsMeasurable(const CSlantBand& band) const;
    // The y of the band's line at column x (rounded half away from zero).
    static int YAt(const CSlantBand& band, int x);

private:
    int CountAlong(const CSlantBand& band) const;
    // The window round end 0 (top) or 1 (bottom), made when first asked.
    CRleColumnWindow& Window(int end) const;

    const CLocStem& m_stem;
    CLocPage* m_pPage;
    CLocStaveParams& m_params;
    const CRlePage* m_pRle = nullptr;
    int m_space = 0;
    mutable std::unique_ptr<CRleColumnWindow> m_windows[2];
};

} // namespace ov
