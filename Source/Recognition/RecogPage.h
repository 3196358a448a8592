#pragma once

// CRecogPage: the page the recognition job hands a worker: where it came
// from, its black-and-white page in the form the recogniser reads (paper in
// set bits), its grey page and the text engines' picture, and the rotation
// the recogniser may ask for. The job fills it for one worker at a time;
// the images stay the recognition item's.

#include "Mac/MacMFC/Collections/String.h"

#include <cstdint>

struct Pix;

namespace ov {

class CRecogItem;
struct ImageRecord;

struct CRecogPage {
    CString fileName;
    std::int32_t pageNumber = 0;
    ImageRecord* page = nullptr;
    ImageRecord* grey = nullptr;
    Pix* ocrPicture = nullptr;
    // Set by the worker: the page may be rotated and tried again.
    std::int32_t rotationAllowed = 0;
    // The staff finder's skew, written when a rotation is wanted; 0 none.
    std::int32_t rotation = 0;
    // 1 when the job passed over an item without images before this page.
    std::uint8_t skippedItem = 0;
    CRecogItem* item = nullptr;
};

} // namespace ov
