#pragma once

// What the page-image fuzz targets do with a list they were given: read
// every pixel byte of every page and convert each page as the program
// would, so that a record whose size or rows disagree with its block is
// caught by the address sanitizer.

#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"

#include <cstddef>

inline std::size_t WalkPages(ov::ImageShell* list)
{
    std::size_t sum = 0;
    for (int i = 0; i < ov::GetShellCount(list); ++i) {
        ov::ImageRecord* page = ov::GetShellImage(list, i);
        const int rowBytes = (ov::GetImageWidth(page) * ov::GetImageBitCount(page) + 7) / 8;
        for (int y = 0; y < ov::GetImageHeight(page); ++y) {
            const std::uint8_t* row = ov::GetImageRow(page, y);
            for (int x = 0; x < rowBytes; ++x)
                sum += row[x];
        }
        ov::BinarizeImage(page, 128);
        sum += static_cast<std::size_t>(ov::GetSetBitRatio(page) * 1000);
    }
    ov::FreeImageShell(list);
    return sum;
}
