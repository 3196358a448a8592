#pragma once

// The scale and the turn at which recognition reads a page: its staff lines
// measured on the black-and-white page, and the page scaled (its resolution
// with it) where they lie too close together or too far apart for the
// lengths the recogniser works with, and turned where they lie too far from
// straight for it. Any thread, one page at a time.

namespace ov {

struct ImageRecord;

// Staff lines closer than this many pixels are too small to read.
constexpr int kLeastReadableSpacing = 6;

// The scale at which to read a page.
struct SReadingScale {
    // The factor by which to scale the page so that its staves lie where
    // recognition reads them; 1 when they do already or none was measured.
    double factor = 1.0;
    // The staves are too small to read at any scale (their lines closer
    // than kLeastReadableSpacing).
    bool tooSmall = false;
    // The measured distance of neighbouring staff lines in pixels; 0 when
    // none was measured.
    int spacing = 0;
};

// The scale for the black-and-white page. A page that states a resolution
// from 150 to 600 dots per inch is scaled by a whole factor towards 300
// (twice at 150, half at 600, twice below 300 where its staff lines are two
// pixels thick or more) where its staves then read; any other page, or one
// whose staves would not read so, has staves too close together or too far
// apart scaled to the spacing recognition was made for.
SReadingScale ReadingScale(const ImageRecord* bilevel);

// The degrees by which to turn the black-and-white page so that its staves
// lie straight (clockwise positive, as Leptonica turns a picture); 0 when
// they are straight enough to read as they stand or the page shows too
// little evidence of its turn.
double PageTurn(const ImageRecord* bilevel);

// How a page is scaled and turned to be read.
struct SPageTransform {
    // As ReadingScale gives it.
    double factor = 1.0;
    // As PageTurn gives them.
    double degrees = 0.0;

    bool IsIdentity() const { return factor == 1.0 && degrees == 0.0; }
};

// Scales the held grey or black-and-white record in place by the factor,
// its dots per inch with it, and then turns it by the degrees, the corners
// brought in as paper (smoothly: a black-and-white page through grey and
// back at half grey). False when it is neither or memory runs out.
bool TransformPageRecord(ImageRecord** page, const SPageTransform& transform);

} // namespace ov
