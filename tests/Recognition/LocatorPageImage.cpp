// The locator page's byte image, apart from the kit's other files because
// it touches CImg's pixels.

#include "Recognition/LocatorPage.h"

#include "Recognition/networks/TarvixCImg.h"

namespace ov::test {

std::shared_ptr<tarvix::Image> CLocatorPage::ByteImage() const
{
    const int width = m_recognizer.GetPageWidth();
    const int height = m_recognizer.GetPageHeight();
    auto image = std::make_shared<tarvix::Image>(static_cast<unsigned>(width), static_cast<unsigned>(height), 1, 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            *image->data(static_cast<unsigned>(x), static_cast<unsigned>(y)) = Ink(x, y) ? 0 : 255;
    }
    return image;
}

} // namespace ov::test
