#pragma once

// What a text engine reads of a page: its three pictures and the staves
// found on it. The pictures belong to the caller and outlive every call.

#include <cstdint>
#include <vector>

struct Pix;

namespace ov {

struct ImageRecord;
struct tagBITMAPINFOHEADER;

struct SOcrPictures {
    // The black-and-white page as a packed bitmap (its header gives the
    // page size in pixels).
    const tagBITMAPINFOHEADER* pBitmap = nullptr;
    // The same page as a record of the image library.
    const ImageRecord* pPage = nullptr;
    // The page's OCR picture (Leptonica), which the Tesseract engine reads.
    Pix* pOcrPicture = nullptr;
};

// A staff sampled at one column: the y of each staff line from the top.
struct SOcrStaffColumn {
    std::int32_t x = 0;
    std::vector<std::int32_t> lineY;
};

// A staff's sample columns, ordered by x; the page's staves top to bottom.
using TOcrStaff = std::vector<SOcrStaffColumn>;

} // namespace ov
