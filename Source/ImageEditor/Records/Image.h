#pragma once

// CImage: owns one heap page image record (of any kind; the scanner hands
// over what it acquired). Its pixel, row, fill and paste operations assume
// one bit per pixel and are used on bilevel pictures only; a set bit reads
// as 1, whose meaning (black, or paper in pages normalised by the page-image
// holder) is the caller's. Pixel (x, y) counts from the top left; no range
// checks. Moves, never copies. One thread at a time.

#include "ImageEditor/Records/ImageRecord.h"

namespace ov {

class CRect;
struct tagBITMAPINFOHEADER;

class CImage {
public:
    CImage() = default;
    // Takes ownership of the heap record.
    explicit CImage(ImageRecord* record);
    // A new bilevel picture whose pixels are undefined until Fill or
    // SetPixel.
    CImage(int width, int height);
    // A copy of a one-bit packed DIB whose pixels follow its two-entry colour
    // table (header size + 8 bytes on), bit for bit, with its resolution
    // fields as they are; empty when it cannot be copied.
    explicit CImage(const tagBITMAPINFOHEADER* packedDib);
    CImage(CImage&& other) noexcept;
    CImage& operator=(CImage&& other) noexcept;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;
    virtual ~CImage();

    // The record (null for an empty image); the image keeps it.
    ImageRecord* GetRecord() const { return m_pRecord; }
    bool IsEmpty() const { return m_pRecord == nullptr; }
    // Hands the record to the caller and leaves the image empty.
    ImageRecord* Release();
    // Owns the record, freeing the one held before.
    void Attach(ImageRecord* record);

    int GetWidth() const;
    int GetHeight() const;
    int GetPixel(int x, int y) const;
    void SetPixel(int x, int y, int value);
    std::uint8_t* GetRow(int y) const;
    // -stride: from a row to the one below it.
    int GetRowStep() const;
    // Sets every bit (value non-zero) or clears every bit.
    void Fill(int value);

    // Copies the source's pixels with its top left at (x, y), cut at this
    // picture's right and bottom edges; x and y are not negative.
    void Paste(int x, int y, const CImage& source);
    // A copy of the rectangle, cut at the right and bottom edges; the null
    // rectangle is the whole picture. Empty when the rectangle starts
    // outside the picture or memory runs out.
    CImage GetSubImage(const CRect& rect) const;

private:
    ImageRecord* m_pRecord = nullptr;
};

} // namespace ov
