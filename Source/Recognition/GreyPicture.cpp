#include "Recognition/GreyPicture.h"

#include "ImageEditor/Records/ImageRecord.h"

#include <leptonica/allheaders.h>

#include <cstdint>
#include <cstring>

namespace ov {

OVPix PictureOfGreyRecord(const ImageRecord* grey)
{
    if (grey == nullptr || grey->block == nullptr || GetImageKind(grey) != kImageGrey)
        return OVPix();
    const int width = GetImageWidth(grey);
    const int height = GetImageHeight(grey);
    OVPix picture(pixCreate(width, height, 8));
    if (!picture.IsValid())
        return picture;
    pixSetResolution(picture.Get(), GetImageXDpi(grey), GetImageYDpi(grey));
    // The rows are copied whole and their words put in Leptonica's order in
    // one pass: a byte at a time, the copy took as long as a page's
    // binarisation.
    l_uint32* data = pixGetData(picture.Get());
    const int words = pixGetWpl(picture.Get());
    for (int y = 0; y < height; ++y)
        std::memcpy(data + std::int64_t(y) * words, GetImageRow(grey, y), static_cast<std::size_t>(width));
    pixEndianByteSwap(picture.Get());
    return picture;
}

OVPix PictureOfBilevelRecord(const ImageRecord* bilevel)
{
    if (bilevel == nullptr || bilevel->block == nullptr || GetImageKind(bilevel) != kImageBilevel)
        return OVPix();
    const int width = GetImageWidth(bilevel);
    const int height = GetImageHeight(bilevel);
    OVPix picture(pixCreate(width, height, 1));
    if (!picture.IsValid())
        return picture;
    pixSetResolution(picture.Get(), GetImageXDpi(bilevel), GetImageYDpi(bilevel));
    l_uint32* data = pixGetData(picture.Get());
    const int words = pixGetWpl(picture.Get());
    const int bytes = (width + 7) / 8;
    // The last byte's bits past the page's width stay paper.
    const auto lastMask = static_cast<std::uint8_t>(0xFF << ((8 - width % 8) % 8));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = GetImageRow(bilevel, y);
        l_uint32* line = data + std::int64_t(y) * words;
        for (int i = 0; i < bytes; ++i) {
            const auto ink = static_cast<std::uint8_t>(~row[i]);
            SET_DATA_BYTE(line, i, i + 1 < bytes ? ink : ink & lastMask);
        }
    }
    return picture;
}

bool GreyRecordOfPicture(ImageRecord* target, const Pix* picture, int dpi)
{
    Pix* source = const_cast<Pix*>(picture);
    if (target == nullptr || source == nullptr || pixGetDepth(source) != 8)
        return false;
    const int width = pixGetWidth(source);
    const int height = pixGetHeight(source);
    if (CreateImage(target, height, width, kImageGrey) != kImageOk)
        return false;
    SetImageXDpi(target, dpi);
    SetImageYDpi(target, dpi);
    const l_uint32* data = pixGetData(source);
    const int words = pixGetWpl(source);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = GetImageRow(target, y);
        const l_uint32* line = data + std::int64_t(y) * words;
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<std::uint8_t>(GET_DATA_BYTE(line, x));
    }
    return true;
}

} // namespace ov
