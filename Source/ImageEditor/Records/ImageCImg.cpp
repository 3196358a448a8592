/*
 * Copies a grey page record into a CImg image that owns its own pixels, so the result does not
 * depend on the record afterwards.
 */
#include "ImageEditor/Records/ImageCImg.h"

#include "ImageEditor/Records/ImageRecord.h"

#include <cstring>

// Only the image container: no display, no outside programs.
#define cimg_display 0
#define cimg_use_openmp 0
#include <CImg.h>

namespace ov {

cimg_library::CImg<unsigned char> GreyImageToCImg(const ImageRecord* record)
{
    if (GetImageKind(record) != kImageGrey)
        return {};
    const int width = GetImageWidth(record);
    const int height = GetImageHeight(record);
    cimg_library::CImg<unsigned char> image(static_cast<unsigned>(width), static_cast<unsigned>(height), 1, 1);
    // Copied row by row because the record's rows are padded and stored bottom first, while CImg
    // packs them from the top.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.data(0, static_cast<unsigned>(y)), GetImageRow(record, y), static_cast<std::size_t>(width));
    return image;
}

} // namespace ov
