#pragma once

// The search for one more beam line stacked beside a stem end: the ink of
// each column of a sloped band, and a dark band of beam thickness between
// two rows beside the stem that runs away from it like a beam. Pages are
// read through their run tables; every column and row is bound to the
// page.

#include <cstdint>

namespace ov {

class CLocStaveParams;
class CRlePage;

// Ink of each column x .. min(page width, x + width) - 1 of the band that
// starts at row y + round(i x slope) in column x + i and is `height` rows
// high (cut to the page), into buffer[i]; the least, largest and rounded
// mean count. A band without a column gives 0, 0 and 0.
void MeasureSlopedBand(const CRlePage& rle, int x, int y, int width, int height, double slope, std::int16_t* buffer,
                       int& minimum, int& maximum, int& mean);

// A dark band of a quarter of |y2 - y1| between y1 and y2 in the columns
// from the stem column xa to the search column xb, along the slope, that
// keeps going over twice that span and has little ink after it ends. 1
// with y1 the band's edge, y2 moved with it and `farEdge` its far edge; else 0.
int FindStackedBeam(const CRlePage& rle, int& y1, int& y2, int& farEdge, int xa, int xb, double slope,
                    const CLocStaveParams& params);

} // namespace ov
