#pragma once

// Turning page images by an angle in degrees. Quarter and half turns copy
// pixels exactly; other angles turn about the centre into a picture large
// enough to hold the whole turned page. Bilevel and grey records only.
//
// Sense: quarter and half turns and the bilevel path turn counter-clockwise
// on the screen for a positive angle; the grey path of other angles turns
// clockwise, so callers wanting one sense pass the negated angle for grey
// pictures.

namespace ov {

struct ImageRecord;

// The turned picture in an empty target, with the source's kind and dots
// per inch and the source's transform composed with the turn. -4 for other
// kinds, -1 when memory runs out.
int Rotate(ImageRecord* target, const ImageRecord* source, double degrees);
// In place; -1 with the record unchanged on failure. Exactly 90 or -90
// swaps the X and Y resolutions.
int RotateImage(ImageRecord* record, double degrees);

} // namespace ov
