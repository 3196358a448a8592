#include "Score/Parts/PageImageStore.h"

#include "Score/Parts/PageImageFile.h"
#include "Score/ScoreLogging.h"

#include <QVector>

#include <utility>

namespace ov {

namespace {

// A page in dots per inch when its file gives no resolution.
constexpr double kDefaultPageImageDpi = 300.0;

// Bytes of the grey copy (8 bits a pixel) and of the 1-bit copy that
// MakeInkBits makes of a page of the size; QImage pads rows to 32 bits.
qint64 InkConversionBytes(qint64 width, qint64 height)
{
    return ((width + 3) / 4 * 4) * height + ((width + 31) / 32 * 4) * height;
}

// The page as 1-bit pixels whose set bits are ink (dark pixels, threshold
// 128).
QImage MakeInkBits(const QImage& page)
{
    QImage bits = page.convertToFormat(QImage::Format_Grayscale8)
                      .convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    QVector<QRgb> colours = bits.colorTable();
    if (colours.size() == 2 && qGray(colours[1]) > qGray(colours[0])) {
        bits.invertPixels();
        std::swap(colours[0], colours[1]);
        bits.setColorTable(colours);
    }
    return bits;
}

} // namespace

CPageImageStore::CPageImageStore(qint64 budget) : m_budget(budget) {}

const SDecodedPageImage* CPageImageStore::GetPage(const QString& file, int page)
{
    const auto key = std::make_pair(file, page);
    const auto found = m_pages.find(key);
    if (found != m_pages.end())
        return found->second.get();
    auto decoded = std::make_unique<SDecodedPageImage>();
    decoded->bits = Decode(file, page, decoded->resolution);
    if (decoded->bits.isNull())
        decoded.reset();
    else
        m_used += decoded->bits.sizeInBytes();
    return (m_pages[key] = std::move(decoded)).get();
}

int CPageImageStore::GetPageCount() const
{
    int count = 0;
    for (const auto& page : m_pages)
        count += page.second != nullptr ? 1 : 0;
    return count;
}

void CPageImageStore::Clear()
{
    m_pages.clear();
    m_used = 0;
}

QImage CPageImageStore::Decode(const QString& file, int page, double& resolution) const
{
    const std::unique_ptr<CPageImageFile> opened = CPageImageFile::Open(file);
    if (opened == nullptr)
        return {};
    // The page as read, then its grey and 1-bit copies, are held at once:
    // together they must fit what the budget leaves.
    const qint64 room = m_budget - m_used;
    double dotsPerInch = 0.0;
    const QImage read = opened->ReadPage(page, kMaxPageSide, kMaxPagePixels, room, dotsPerInch);
    if (read.isNull() || read.sizeInBytes() + InkConversionBytes(read.width(), read.height()) > room) {
        qCWarning(lcScore) << "page" << page << "of" << file
                           << "cannot be read within the pixel caps and the score's page-image memory";
        return {};
    }
    resolution = dotsPerInch > 0.0 ? dotsPerInch : kDefaultPageImageDpi;
    return MakeInkBits(read);
}

} // namespace ov
