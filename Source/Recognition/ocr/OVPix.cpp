#include "Recognition/ocr/OVPix.h"

#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/IO/MirrorFile.h"

#include <tiffio.h>

#include <leptonica/allheaders.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace ov {

namespace {

// The file is read in pieces of this size.
constexpr UINT kReadPiece = 1000;

// Leptonica takes pictures without const even where it only reads them.
Pix* Mutable(const Pix* picture)
{
    return const_cast<Pix*>(picture);
}

// The whole file, or nothing when it cannot be opened or read.
bool ReadWholeFile(const CString& path, std::vector<l_uint8>& bytes)
{
    bytes.clear();
    CMirrorFile file;
    try {
        if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
            return false;
        l_uint8 piece[kReadPiece];
        for (;;) {
            const UINT count = file.Read(piece, kReadPiece);
            bytes.insert(bytes.end(), piece, piece + count);
            if (count < kReadPiece)
                break;
        }
        file.Close();
    } catch (CException* error) {
        error->Delete();
        bytes.clear();
        return false;
    }
    return true;
}

// The bits per pixel of the picture Leptonica makes of a header: several
// samples become 32-bit colour.
int LeptonicaDepth(l_int32 bitsPerSample, l_int32 samples)
{
    return samples > 1 ? 32 : std::max<l_int32>(bitsPerSample, 1);
}

// Whether the TIFF page (0 the first) passes the page loader's checks.
bool TiffPageFits(const CString& path, int page)
{
    STiffHandle* handle = OpenTiffRead(path);
    if (handle == nullptr)
        return false;
    const bool fits = TIFFSetDirectory(GetTiffFile(handle), static_cast<tdir_t>(page)) == 1
        && CheckTiffPage(handle) == 0;
    CloseTiff(handle);
    return fits;
}

// Whether Leptonica may read the picture (page 0 the only picture or a TIFF
// file's first page): the page loader's caps on sides and pixel bytes, read
// from the header before any pixel is allocated, and for a TIFF page the
// page loader's own checks of its compression and strips.
bool FitsPageCaps(const CString& path, const std::vector<l_uint8>& bytes, int page)
{
    l_int32 format = IFF_UNKNOWN;
    l_int32 width = 0;
    l_int32 height = 0;
    l_int32 bitsPerSample = 0;
    l_int32 samples = 0;
    l_int32 colourMap = 0;
    l_int32 resolution = 0;
    const bool header = page > 0
        ? readHeaderMemTiff(bytes.data(), bytes.size(), page, &width, &height, &bitsPerSample, &samples, &resolution,
                            &colourMap, &format) == 0
        : pixReadHeaderMem(bytes.data(), bytes.size(), &format, &width, &height, &bitsPerSample, &samples,
                           &colourMap) == 0;
    if (!header || !FitsImageCaps(width, height, LeptonicaDepth(bitsPerSample, samples)))
        return false;
    return !L_FORMAT_IS_TIFF(format) || TiffPageFits(path, page);
}

} // namespace

OVPix::OVPix(Pix* picture) : m_pPix(picture) {}

OVPix::OVPix(OVPix&& other) noexcept : m_pPix(std::exchange(other.m_pPix, nullptr)) {}

OVPix& OVPix::operator=(OVPix&& other) noexcept
{
    if (this != &other)
        Reset(std::exchange(other.m_pPix, nullptr));
    return *this;
}

OVPix::OVPix(int width, int height, const Pix* model)
{
    if (model == nullptr || width <= 0 || height <= 0)
        return;
    m_pPix = pixCreate(width, height, pixGetDepth(Mutable(model)));
    if (m_pPix != nullptr)
        pixCopyResolution(m_pPix, model);
}

OVPix::OVPix(const Pix* picture, int x, int y, int width, int height)
{
    if (picture == nullptr || width <= 0 || height <= 0)
        return;
    Box* box = boxCreate(x, y, width, height);
    if (box == nullptr)
        return;
    m_pPix = pixClipRectangle(Mutable(picture), box, nullptr);
    boxDestroy(&box);
}

OVPix::~OVPix()
{
    Reset();
}

void OVPix::Reset(Pix* picture)
{
    if (m_pPix != nullptr && m_pPix != picture)
        pixDestroy(&m_pPix);
    m_pPix = picture;
}

void OVPix::Swap(OVPix& other) noexcept
{
    std::swap(m_pPix, other.m_pPix);
}

bool OVPix::Load(const CString& path)
{
    return LoadFile(path, 0);
}

bool OVPix::Load(const CString& path, int page)
{
    return page >= 1 && LoadFile(path, page);
}

bool OVPix::LoadFile(const CString& path, int page)
{
    Reset();
    std::vector<l_uint8> bytes;
    if (!ReadWholeFile(path, bytes) || bytes.empty() || !FitsPageCaps(path, bytes, std::max(page - 1, 0)))
        return false;
    // Leptonica reads both from a memory stream over the bytes; its TIFF
    // pages count from 0.
    Reset(page >= 1 ? pixReadMemTiff(bytes.data(), bytes.size(), page - 1) : pixReadMem(bytes.data(), bytes.size()));
    return IsValid();
}

OVPix CropPix(const Pix* page, int x, int y, int width, int height)
{
    if (page == nullptr || width <= 0 || height <= 0)
        return OVPix();
    // The box cut to the page's non-negative quadrant.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const long long cutWidth = static_cast<long long>(width) - (left - static_cast<long long>(x));
    const long long cutHeight = static_cast<long long>(height) - (top - static_cast<long long>(y));
    if (cutWidth <= 0 || cutHeight <= 0)
        return OVPix();
    OVPix clipped(page, left, top, static_cast<int>(cutWidth), static_cast<int>(cutHeight));
    if (!clipped.IsValid() || (x >= 0 && y >= 0))
        return clipped;
    OVPix padded(width, height, page);
    if (!padded.IsValid())
        return OVPix();
    pixSetBlackOrWhite(padded.Get(), L_SET_WHITE);
    PastePix(padded.Get(), clipped.Get(), left - x, top - y);
    return padded;
}

void PastePix(Pix* destination, const Pix* source, int x, int y)
{
    if (destination == nullptr || source == nullptr)
        return;
    Pix* from = Mutable(source);
    const int depth = pixGetDepth(destination);
    if (pixGetDepth(from) == 1) {
        const int width = pixGetWidth(from);
        const int height = pixGetHeight(from);
        const long long destWidth = pixGetWidth(destination);
        const long long destHeight = pixGetHeight(destination);
        for (int j = 0; j < height; ++j) {
            const long long row = static_cast<long long>(y) + j;
            if (row < 0 || row >= destHeight)
                continue;
            for (int i = 0; i < width; ++i) {
                const long long column = static_cast<long long>(x) + i;
                if (column < 0 || column >= destWidth)
                    continue;
                l_uint32 value = 0;
                pixGetPixel(from, i, j, &value);
                pixSetPixel(destination, static_cast<int>(column), static_cast<int>(row), value);
            }
        }
        return;
    }
    if (depth == 1)
        pixBlendMask(destination, destination, from, x, y, 1.0f, L_BLEND_WITH_INVERSE);
    else if (depth == 8)
        pixBlendGray(destination, destination, from, x, y, 1.0f, L_BLEND_GRAY, 0, 0);
    else
        pixBlendColor(destination, destination, from, x, y, 1.0f, 0, 0);
}

} // namespace ov
