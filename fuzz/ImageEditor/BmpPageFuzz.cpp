// Feeds arbitrary bytes to the bitmap reader and walks the page it made.

#include "ImageEditor/Files/BmpPageFile.h"
#include "PageWalk.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::uint16_t compression = 0;
    WalkPages(ov::ParseBmpPages(data, size, &compression));
    return 0;
}
