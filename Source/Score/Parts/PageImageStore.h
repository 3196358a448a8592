#pragma once

// CPageImageStore: the decoded pages behind the pages of one score (or of
// one part outside a score). A page is decoded when it is first asked for,
// and every page-image entry that names the same page of the same file
// shares it. The pages kept, together with the page being decoded, stay
// within the store's memory budget: a page that would pass it is not
// decoded, and its entries show as not found. A page that failed is not
// tried again until the store is cleared. GUI thread.

#include <QImage>
#include <QString>

#include <map>
#include <memory>
#include <utility>

namespace ov {

// A decoded page: its pixels as a 1-bit image whose set bits are ink
// (dark pixels, threshold 128), and its resolution in dots per inch.
struct SDecodedPageImage {
    QImage bits;
    double resolution = 300.0;
};

class CPageImageStore {
public:
    // Bytes one score keeps decoded at most: 1 GiB.
    static constexpr qint64 kDefaultBudget = qint64(1) << 30;
    // Pixel caps of one page: larger pages are refused before their pixels
    // are read.
    static constexpr int kMaxPageSide = 40000;
    static constexpr qint64 kMaxPagePixels = 300000000;

    explicit CPageImageStore(qint64 budget = kDefaultBudget);

    CPageImageStore(const CPageImageStore&) = delete;
    CPageImageStore& operator=(const CPageImageStore&) = delete;

    // The page (counted from 0) of the image file at the path, decoded on
    // first use; none when the file does not open, the page cannot be read,
    // is past the pixel caps, or would pass the budget.
    const SDecodedPageImage* GetPage(const QString& file, int page);
    // Bytes the decoded pages take.
    qint64 GetUsedBytes() const { return m_used; }
    // Number of pages decoded.
    int GetPageCount() const;
    // Forgets every page, decoded or failed.
    void Clear();

private:
    // The page as ink bits, or a null image.
    QImage Decode(const QString& file, int page, double& resolution) const;

    qint64 m_budget;
    qint64 m_used = 0;
    // A null entry stands for a page that failed.
    std::map<std::pair<QString, int>, std::unique_ptr<SDecodedPageImage>> m_pages;
};

} // namespace ov
