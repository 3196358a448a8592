#pragma once

// CPageImageFile: the pages of one scanned image file for a part's page
// images: a multi-page TIFF read with libtiff, or a single-page image (BMP
// and what else Qt's image reader knows) read with Qt. Pages wider, taller
// or larger than the caller's caps, or whose pixels as read would take more
// memory than the caller allows, are refused before their pixels are read.
// Any thread; one object per thread.

#include <QImage>
#include <QString>

#include <memory>

namespace ov {

class CPageImageFile {
public:
    virtual ~CPageImageFile() = default;

    // The file at the path, when it is a regular file that opens as an
    // image; none otherwise.
    static std::unique_ptr<CPageImageFile> Open(const QString& path);

    virtual int GetPageCount() const = 0;
    // The page (counted from 0) and its dots per inch (0 when the file
    // gives none); a null image for a page that cannot be read or is past
    // the caps (maxBytes bounds the image returned).
    virtual QImage ReadPage(int page, int maxSide, qint64 maxPixels, qint64 maxBytes, double& dotsPerInch) = 0;
};

} // namespace ov
