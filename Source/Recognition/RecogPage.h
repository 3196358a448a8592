#pragma once

// CRecogPage: the page the recognition job hands a worker: where it came
// from, its black-and-white page in the form the recogniser reads (paper in
// set bits), its grey page and the text engines' picture, the page size of
// the run, and the rotated retry the recogniser may ask for. The job fills
// it under its lock for one worker; the images stay the item's.

#include "Mac/MacMFC/Collections/String.h"

#include <cstdint>

struct Pix;

namespace ov {

class CRecogItem;
struct ImageRecord;

struct CRecogPage {
    // The item's whole path.
    CString fileName;
    std::int32_t pageNumber = 0;
    ImageRecord* page = nullptr;
    ImageRecord* grey = nullptr;
    Pix* ocrPicture = nullptr;
    // 0 to 3 by the run's largest page side: up to 11, 11.7, 14 inches,
    // larger.
    std::int32_t sizeClass = 0;
    std::int32_t landscape = 0;
    // The run's largest page, inches.
    double pageWidth = 0.0;
    double pageHeight = 0.0;
    std::int32_t recognizeText = 0;
    std::int32_t recognizeTuplets = 0;
    // 1 on the first attempt at a page, 0 on the rotated retry.
    std::int32_t retryAllowed = 0;
    // The staff finder's skew, written when a rotated retry is wanted.
    std::int32_t skew = 0;
    CRecogItem* item = nullptr;
    // 1 when the job passed over an item (a part header, or a page without
    // images) before this page: the page starts a new part.
    std::uint8_t newPart = 0;
};

} // namespace ov
