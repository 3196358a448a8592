#include "Recognition/GreyPicture.h"

#include "ImageEditor/Records/ImageRecord.h"

#include <leptonica/allheaders.h>

#include <QtCore/QtEndian>

#include <cstdint>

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
    // Leptonica holds a row's first pixel in the top byte of its first word:
    // each four levels are made one word as they are copied (a byte at a
    // time, the copy took as long as a page's binarisation; copied and then
    // put in that order, the row was gone through twice).
    l_uint32* data = pixGetData(picture.Get());
    const int words = pixGetWpl(picture.Get());
    const int whole = width / 4;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = GetImageRow(grey, y);
        l_uint32* line = data + std::int64_t(y) * words;
        for (int i = 0; i < whole; ++i)
            line[i] = qFromBigEndian<l_uint32>(row + 4 * i);
        for (int x = 4 * whole; x < width; ++x)
            SET_DATA_BYTE(line, x, row[x]);
    }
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
