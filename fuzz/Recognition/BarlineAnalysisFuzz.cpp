// Draws a small bilevel page from the bytes and runs staff finding and the
// barline analysis over it. Bytes 0-1 the width and 2-3 the height (64 to
// 1,024 pixels), byte 4 the resolution (100 to 355 dpi); then rectangles of
// five bytes each: x and y (scaled to the page), width and height (a kind
// bit chooses horizontal strokes for staff lines, vertical ones for
// barlines and stems), and the thickness.

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/PageRecognizer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const int width = 64 + (((data[0] << 8) | data[1]) % 961);
    const int height = 64 + (((data[2] << 8) | data[3]) % 961);
    const int dpi = 100 + data[4];
    std::unique_ptr<ov::ImageRecord, void (*)(ov::ImageRecord*)> page(ov::NewBilevelImage(height, width),
                                                                      ov::FreeImageRecord);
    if (page == nullptr)
        return 0;
    // Paper in set bits, as a recognition worker holds a page.
    ov::FillImageRect(page.get(), 0, 0, width, height, 1);
    for (std::size_t i = 5; i + 5 <= size; i += 5) {
        const int x = data[i] * width / 256;
        const int y = data[i + 1] * height / 256;
        const int thickness = 1 + (data[i + 4] & 0x0F);
        const bool across = (data[i + 4] & 0x80) != 0;
        const int length = data[i + 2] * (across ? width : height) / 256 + data[i + 3];
        if (across)
            ov::FillImageRect(page.get(), x, y, length, thickness, 0);
        else
            ov::FillImageRect(page.get(), x, y, thickness, length, 0);
    }
    ov::SetImageXDpi(page.get(), dpi);
    ov::SetImageYDpi(page.get(), dpi);
    ov::CPageRecognizer recognizer;
    if (recognizer.SetPage(page.get()) && recognizer.PrepareStaffFinding() == 1)
        recognizer.GetBarlines();
    return 0;
}
