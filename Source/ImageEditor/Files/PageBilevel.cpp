/*
 * Turns a grey or colour page into a black and white one in place: made grey first, then cut at a
 * computed threshold, which the user may change when asked.
 */
#include "ImageEditor/Files/PageBilevel.h"

#include "ImageEditor/Files/ThresholdQuestion.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"

namespace ov {

int MakePageBilevel(ImageRecord& page, bool ask)
{
    // A bilevel page is done already, so no question is asked for it.
    switch (GetImageKind(&page)) {
    case kImageBilevel: return kImageOk;
    case kImageGrey:
    case kImageRgb:
    case kImageRgb32:
    case kImageGreyAlpha: break;
    default: return kImageBadArgument;
    }
    if (ConvertToGrey(&page) != kImageOk)
        return kImageNoMemory;
    int threshold = ComputeGreyThreshold(&page);
    if (ask)
        threshold = AskThresholdLevel(threshold);
    return BinarizeImage(&page, threshold);
}

} // namespace ov
