#pragma once

// The bridge from page image records to CImg, for the measurements that use
// CImg's filters. CImg itself is included by callers that use the result.

namespace cimg_library {
template <typename T>
struct CImg;
} // namespace cimg_library

namespace ov {

struct ImageRecord;

// A one-channel 8-bit image of the record's size holding its rows from the
// top; an empty image when the record is not grey.
cimg_library::CImg<unsigned char> GreyImageToCImg(const ImageRecord* record);

} // namespace ov
