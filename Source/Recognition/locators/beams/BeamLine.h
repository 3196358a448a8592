#pragma once

// CLocBeamLine: one straight beam piece (its two ends on the beam's edge,
// the thickness of one beam, how many are stacked, and the fitted line),
// and the tracing that finds such a piece by following the ink sideways
// from a stem's end: the edge column by column, the thickness of the ink
// hanging at it, and a line fitted through the edge. Records are plain
// values holding their page store (not owned). Rounding adds 0.5 and
// truncates toward zero.

#include <cstdint>

namespace ov {

class CLocPage;
class CLocStaveParams;
class CPoint;
class CSlantBand;

class CLocBeamLine {
public:
    explicit CLocBeamLine(CLocPage* page = nullptr)
        : page(page)
    {
    }

    // A valid one-beam piece along the band's line, its thickness the
    // band's; slope 0 unless the band runs left to right.
    static CLocBeamLine FromBand(const CSlantBand& band, CLocPage* page);

    // Traces from (x0, y0) toward xLimit's side; the piece lies below y0
    // when y0 < yLimit. 1 when a piece was found (and its thickness fed to
    // the staff's beam estimate when it is long enough).
    int TraceFromStemEnd(int x0, int y0, int xLimit, int yLimit, CLocStaveParams& staff);
    // The thickness and stack count of the traced columns buffer[1 ..
    // count - 1]; may shorten count at three thin columns in a row. 1 when
    // measured.
    int MeasureThickness(int x0, int step, int& count, const std::int16_t* buffer, const CLocStaveParams& staff);
    void Normalize();
    void SetEnds(int newX1, int newX2);
    void SetSlopeFromEnds();
    int GetYAt(int x) const;
    // The slopes and intercepts weighted by the pieces' lengths.
    void BlendSlope(const CLocBeamLine& other);
    // Moves a stack to one beam more or fewer when its per-beam thickness
    // is far from the staff's mean beam thickness.
    void AdjustBeamCount(const CLocStaveParams& staff);
    // Every field but the page store to 0.
    void Clear();

    std::int32_t valid = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    // Negative while a piece traced upwards is held (its edge the lower
    // one); Normalize makes it positive.
    std::int32_t thickness = 0;
    std::int32_t count = 0;
    double slope = 0.0;
    double intercept = 0.0;
    CLocPage* page = nullptr;
};

// The band line record of the slur and tie passes is this record.
using TLocBandLine = CLocBeamLine;

// v + 0.5 truncated toward zero.
int RoundBeam(double v);
// Joins the piece traced leftwards from a stem with the one traced
// rightwards; pieces whose slopes differ by 0.9 or more give none.
int JoinBeamLines(CLocBeamLine& out, CLocBeamLine& left, const CLocBeamLine& right);
// Follows the beam's edge (upper when downwards) from (x0, y0) column by
// column into buffer (one value per column, at most the page's width);
// count gets the number of columns stored.
void TraceBeamEdge(const CLocBeamLine& line, int x0, int y0, int step, bool downwards, int& count,
                   std::int16_t* buffer, const CLocStaveParams& staff);
// Fits the line through the traced edge by windows, keeping the slope of
// the windows that agree, and drops up to five disagreeing end columns.
int FitBeamLine(CLocBeamLine& line, int x0, int step, int& count, const std::int16_t* buffer,
                const CLocStaveParams& staff);
// Least squares through (x + i dx, y[i]); slope and intercept 0 when
// degenerate or n < 1.
void FitLineLeastSquares(int x, int dx, int n, const std::int16_t* y, double& slope, double& intercept);
int LineYAt(int x, const CPoint& point, double slope);
int DistanceFromLine(const CPoint& p, const CPoint& q, double slope);

} // namespace ov
