#pragma once

// 8-bit grey page records as Leptonica pictures and back, and black-and-white
// records as pictures, for the page preparations Leptonica does better than
// a loop here (a threshold that follows the light, smooth scaling, the
// measure of a page's turn). Any thread.

#include "Recognition/ocr/OVPix.h"

namespace ov {

struct ImageRecord;

// The grey record's levels as an 8-bit picture at its resolution; empty for a record that is
// not grey or when memory runs out.
OVPix PictureOfGreyRecord(const ImageRecord* grey);
// The black-and-white record (ink in clear bits, as the holders keep it)
// as a 1-bit picture (ink set, as Leptonica keeps it) at its resolution;
// empty for a record
// that is not black and white or when memory runs out.
OVPix PictureOfBilevelRecord(const ImageRecord* bilevel);
// The 8-bit picture's levels into an empty grey record of its size, at the
// resolution; false for another depth or when memory runs out.
bool GreyRecordOfPicture(ImageRecord* target, const Pix* picture, int dpi);

} // namespace ov
