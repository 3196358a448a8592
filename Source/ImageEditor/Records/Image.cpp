/*
 * Keeps one heap page record in a move-only owner: constructors, moves and Attach take a record
 * in, Release hands it out, and the destructor frees what is still held. Size, row and fill calls
 * pass straight to the record functions, while GetPixel, SetPixel and Paste work on the bits of
 * GetRow and so need a bilevel record.
 */
#include "ImageEditor/Records/Image.h"

#include "ImageEditor/Records/ImageImport.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/Rect.h"

#include <algorithm>
#include <utility>

namespace ov {

CImage::CImage(ImageRecord* record) : m_pRecord(record) {}

CImage::CImage(int width, int height) : m_pRecord(NewBilevelImage(height, width)) {}

// Anything but a one-bit DIB leaves the image empty. Passing no colour table keeps
// DibToImageRecord from inverting; with a 40-byte header the pixels start at byte 48.
CImage::CImage(const tagBITMAPINFOHEADER* packedDib)
    : m_pRecord(packedDib == nullptr || packedDib->biBitCount != 1
                    ? nullptr
                    : DibToImageRecord(packedDib, nullptr,
                                       reinterpret_cast<const std::uint8_t*>(packedDib) + packedDib->biSize + 8))
{
}

CImage::CImage(CImage&& other) noexcept : m_pRecord(std::exchange(other.m_pRecord, nullptr)) {}

CImage& CImage::operator=(CImage&& other) noexcept
{
    if (this != &other)
        Attach(std::exchange(other.m_pRecord, nullptr));
    return *this;
}

CImage::~CImage()
{
    FreeImageRecord(m_pRecord);
}

ImageRecord* CImage::Release()
{
    return std::exchange(m_pRecord, nullptr);
}

void CImage::Attach(ImageRecord* record)
{
    // Attaching the record already held must do nothing, or it would be freed and then kept as a
    // dangling pointer.
    if (record == m_pRecord)
        return;
    FreeImageRecord(m_pRecord);
    m_pRecord = record;
}

int CImage::GetWidth() const
{
    return GetImageWidth(m_pRecord);
}

int CImage::GetHeight() const
{
    return GetImageHeight(m_pRecord);
}

int CImage::GetPixel(int x, int y) const
{
    // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1 shifted right by 5.
    return (GetRow(y)[x / 8] >> (7 - x % 8)) & 1;
}

void CImage::SetPixel(int x, int y, int value)
{
    std::uint8_t& byte = GetRow(y)[x / 8];
    const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
    byte = value != 0 ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

std::uint8_t* CImage::GetRow(int y) const
{
    return GetImageRow(m_pRecord, y);
}

int CImage::GetRowStep() const
{
    return GetImageRowStep(m_pRecord);
}

void CImage::Fill(int value)
{
    FillImageRect(m_pRecord, 0, 0, GetWidth(), GetHeight(), value);
}

void CImage::Paste(int x, int y, const CImage& source)
{
    // With a width of 100, x = 90 and a source 20 wide, only columns 90 to 99 are written.
    const int right = std::min(GetWidth(), x + source.GetWidth());
    const int bottom = std::min(GetHeight(), y + source.GetHeight());
    for (int row = y; row < bottom; ++row) {
        for (int column = x; column < right; ++column)
            SetPixel(column, row, source.GetPixel(column - x, row - y));
    }
}

CImage CImage::GetSubImage(const CRect& rect) const
{
    if (m_pRecord == nullptr)
        return CImage();
    // Caught first, because its zero width and height would otherwise reach CopyImageRect.
    if (rect.IsRectNull())
        return CImage(CopyImageRect(m_pRecord, 0, 0, GetWidth(), GetHeight()));
    return CImage(CopyImageRect(m_pRecord, rect.left, rect.top, rect.Width(), rect.Height()));
}

} // namespace ov
