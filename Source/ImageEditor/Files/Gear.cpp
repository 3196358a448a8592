/*
 * Keeps one page record and a reduced copy of it for drawing, and carries the page through
 * loading, fitting, turning and saving. LoadPage, FitToWindow and RotatePage only mark the copy as
 * due; GetDisplayCopy then builds it from the page and the display rectangle, so that rectangle
 * has to be right by then. SetImage and TakeImage drop the copy without marking a new one and
 * leave zoom and rectangles alone. FreeImages sets the shared status to 0, so a method that calls
 * it has to set its own result afterwards.
 */
#include "ImageEditor/Files/Gear.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageScaling.h"
#include "ImageEditor/Records/ImageShell.h"
#include "Mac/MacMFC/IO/File.h"

#include <QtWidgets/QWidget>

#include <cmath>
#include <cstring>
#include <memory>

namespace ov {

namespace {

// Threshold of the display copy's reduction: a reduced pixel is paper only
// where at least 236/255 of its block is paper.
constexpr int kDisplayThreshold = 20;

struct SShellFree {
    void operator()(ImageShell* list) const { FreeImageShell(list); }
};

// Copies the first two colour-table entries (8 bytes) from one bilevel or
// palette record to another when both have them.
void CopyFirstTwoColours(ImageRecord* target, const std::uint8_t* colours)
{
    // The caller's pointer must cover 8 bytes, two entries of four; a target with a shorter table
    // or none is left untouched.
    if (target == nullptr || colours == nullptr || GetImageColorCount(target) < 2)
        return;
    std::memcpy(GetImageColorTable(target), colours, 8);
}

} // namespace

// m_ppPage holds the address of this object's own field, not of a record, so it stays right
// whenever m_pPage is replaced.
CGear::CGear() : m_ppPage(&m_pPage)
{
}

CGear::~CGear()
{
    FreeImages();
}

// Clearing the flag also cancels a rebuild still due. MakeDisplayCopy starts here, so a build that
// fails is not tried again until RenewDisplayCopy sets the flag once more.
void CGear::FreeDisplayCopy()
{
    FreeImageRecord(m_pDisplay);
    m_pDisplay = nullptr;
    m_bDisplayDue = false;
}

void CGear::RenewDisplayCopy()
{
    FreeDisplayCopy();
    m_bDisplayDue = true;
}

ImageRecord* CGear::GetDisplayCopy()
{
    if (m_bDisplayDue)
        MakeDisplayCopy();
    return m_pDisplay;
}

int CGear::FreeImages()
{
    FreeImageRecord(m_pPage);
    m_pPage = nullptr;
    FreeDisplayCopy();
    m_nStatus = 0;
    return 0;
}

int CGear::LoadPage(const char* path, int page, bool askThreshold)
{
    m_nStatus = -1;
    if (path == nullptr || *path == '\0') {
        RenewDisplayCopy();
        return m_nStatus;
    }
    // Opened only to hold the file against writers while it is read; an
    // unopenable file raises its exception to the caller here.
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    // Reached only when the file opened: an exception above leaves the old page held and the
    // status at -1. From here on the old page is gone, even if the new file turns out to have no
    // such page.
    m_nStatus = 0;
    FreeImages();
    std::uint16_t compression = 0;
    const std::unique_ptr<ImageShell, SShellFree> pages(LoadImagePagesBilevel(path, askThreshold, &compression));
    if (!pages) {
        m_nStatus = kGearNoPages;
        return m_nStatus;
    }
    if (page < 1 || page > GetShellCount(pages.get())) {
        m_nStatus = kGearNoSuchPage;
        return m_nStatus;
    }
    // The list frees its records when this method returns, so the page has to be copied out of it.
    // Page numbers count from 1 and list positions from 0.
    const ImageRecord* source = GetShellImage(pages.get(), page - 1);
    m_pPage = CopyImageRect(source, 0, 0, GetImageWidth(source), GetImageHeight(source));
    NormaliseBilevel(m_ppPage);
    UpdateRects();
    m_nStatus = 0;
    RenewDisplayCopy();
    return m_nStatus;
}

int CGear::SetImage(const ImageRecord* record)
{
    // The old page goes before the new one is copied, so the record passed in must not be the one
    // held here.
    FreeImages();
    m_nStatus = -1;
    if (record == nullptr)
        return m_nStatus;
    ImageRecord* copy = NewImageRecord();
    if (copy == nullptr || CopyImage(copy, record) != kImageOk) {
        FreeImageRecord(copy);
        return m_nStatus;
    }
    if (GetImageColorCount(record) >= 2)
        CopyFirstTwoColours(copy, GetImageColorTable(record));
    m_pPage = copy;
    m_nStatus = 0;
    return m_nStatus;
}

int CGear::TakeImage(ImageRecord* record)
{
    // The holder frees this record later, so the caller must not free it or hand it to a second
    // holder.
    FreeImages();
    m_pPage = record;
    m_nStatus = record != nullptr ? 0 : -1;
    return m_nStatus;
}

int CGear::CopyFrom(const CGear& other)
{
    if (other.m_pPage != nullptr)
        SetImage(other.m_pPage);
    else
        m_nStatus = -1;
    // SetImage leaves zoom and rectangles alone, so they are taken over here, and the copy, which
    // was made for the old rectangle, is dropped.
    FreeDisplayCopy();
    m_nZoom = other.m_nZoom;
    m_displayRect = other.m_displayRect;
    m_imageRect = other.m_imageRect;
    return m_nStatus;
}

int CGear::FitToWindow(QWidget* window, CRect* displayRect, int* zoom)
{
    m_nStatus = -1;
    if (m_pPage == nullptr || window == nullptr)
        return m_nStatus;
    const int cw = window->width();
    const int ch = window->height();
    const int w = GetImageWidth(m_pPage);
    const int h = GetImageHeight(m_pPage);
    if (cw <= 0 || ch <= 0 || w <= 0 || h <= 0)
        return m_nStatus;
    m_nStatus = 0;
    // The side that runs out first sets the scale and the other is centred. A 1000 x 2000 page in
    // an 800 x 500 window gives 1.6 > 0.5, so the scale is 500 / 2000 = 0.25, the width 250, dx
    // (800 - 250) / 2 = 275 and the zoom 25.
    const bool wider = double(cw) / ch > double(w) / h;
    const double scale = wider ? double(ch) / h : double(cw) / w;
    const int displayWidth = static_cast<int>(w * scale);
    const int displayHeight = static_cast<int>(h * scale);
    const int dx = wider ? static_cast<int>(cw - w * scale) / 2 : 0;
    const int dy = wider ? 0 : static_cast<int>(ch - h * scale) / 2;
    m_displayRect = CRect(dx, dy, dx + displayWidth, dy + displayHeight);
    m_nZoom = wider ? displayHeight * 100 / h : displayWidth * 100 / w;
    // The division above truncates; this looks at the tenths of a percent and goes up from 6. A
    // scale of 0.1875 gives 187, last digit 7, so 18 becomes 19, while 0.125 ends in 5 and stays
    // 12.
    if (static_cast<long long>(scale * 1000) % 10 > 5)
        ++m_nZoom;
    if (displayRect != nullptr)
        *displayRect = m_displayRect;
    if (zoom != nullptr)
        *zoom = m_nZoom;
    RenewDisplayCopy();
    return m_nStatus;
}

void CGear::UpdateRects()
{
    if (m_pPage == nullptr)
        return;
    const int w = GetImageWidth(m_pPage);
    const int h = GetImageHeight(m_pPage);
    m_imageRect.right = m_imageRect.left + w;
    m_imageRect.bottom = m_imageRect.top + h;
    // The left and top edges stay where they are. The product is taken in 64 bits so that a large
    // side times the zoom cannot overflow; 2480 pixels at 33 percent give 818.
    m_displayRect.right = m_displayRect.left + static_cast<int>(std::int64_t(w) * m_nZoom / 100);
    m_displayRect.bottom = m_displayRect.top + static_cast<int>(std::int64_t(h) * m_nZoom / 100);
}

void CGear::MakeDisplayCopy()
{
    FreeDisplayCopy();
    if (m_pPage == nullptr)
        return;
    m_pDisplay = ScaleBilevel(m_pPage, m_displayRect.Width(), m_displayRect.Height(), kDisplayThreshold);
    if (m_pDisplay == nullptr)
        return;
    // Top-down for drawing, ink in set bits: swap the rows end for end and
    // complement them in one pass.
    const int height = GetImageHeight(m_pDisplay);
    // Rows are worked through in 32-bit words, padding included, which relies on the stride being
    // a multiple of 4.
    const std::size_t words = static_cast<std::size_t>(m_pDisplay->stride) / 4;
    for (int i = 0, j = height - 1; i <= j; ++i, --j) {
        auto* low = reinterpret_cast<std::uint32_t*>(m_pDisplay->pixels + std::int64_t(i) * m_pDisplay->stride);
        auto* high = reinterpret_cast<std::uint32_t*>(m_pDisplay->pixels + std::int64_t(j) * m_pDisplay->stride);
        for (std::size_t k = 0; k < words; ++k) {
            const std::uint32_t word = ~low[k];
            low[k] = ~high[k];
            high[k] = word;
        }
        if (i == j) {
            for (std::size_t k = 0; k < words; ++k)
                low[k] = ~high[k];
        }
    }
}

int CGear::RotatePage(double degrees, bool expand)
{
    if (m_pPage == nullptr) {
        m_nStatus = -1;
        return m_nStatus;
    }
    // Taken before the rotation, which works on the record itself, and put back afterwards whether
    // or not it succeeded.
    std::uint8_t colours[8] = {};
    const bool hasColours = GetImageColorCount(m_pPage) >= 2;
    if (hasColours)
        std::memcpy(colours, GetImageColorTable(m_pPage), sizeof colours);
    m_nStatus = RotateHeldImage(*m_ppPage, degrees, expand);
    if (hasColours)
        CopyFirstTwoColours(m_pPage, colours);
    UpdateRects();
    RenewDisplayCopy();
    return m_nStatus;
}

int CGear::SavePage(const char* path, int saveType, int append)
{
    m_nStatus = -1;
    if (m_pPage == nullptr || path == nullptr || *path == '\0')
        return m_nStatus;
    // The page is inverted in place rather than copied. Nothing between here and the second
    // inversion may return early, or the held page would stay with its ink in set bits.
    InvertRecord(m_pPage);
    bool appending = false;
    if (append > 0) {
        std::unique_ptr<ImageShell, SShellFree> pages(LoadTiffPagesBilevel(path, false));
        if (pages) {
            // Set as soon as the existing pages could be read: if a later step fails, the status
            // stays -1 and the one-page write below is skipped, so it cannot replace a file of
            // many pages.
            appending = true;
            // The list takes over a copy's block; the held page stays ours.
            ImageRecord copy = {};
            if (CopyImage(&copy, m_pPage) == kImageOk) {
                // Once AddImage succeeds the list owns the copy's block and frees it; only after a
                // refusal is the block still ours to free.
                if (AddImage(pages.get(), &copy) == kImageOk) {
                    if (SaveImageShell(path, pages.get(), saveType) == 0)
                        m_nStatus = 0;
                } else {
                    FreeImageBlock(&copy);
                }
            }
        }
    }
    if (!appending && SaveImageTiff(path, m_pPage, saveType) == 0)
        m_nStatus = 0;
    InvertRecord(m_pPage);
    return m_nStatus;
}

int CGear::SetColours(int mode, int background, int foreground)
{
    if (m_pPage == nullptr) {
        m_nStatus = -1;
        return m_nStatus;
    }
    m_nDrawMode = mode;
    // The mask drops the top byte, leaving 0x00BBGGRR. The test for -1 matters most for the
    // foreground, where the mask alone would turn -1 into white instead of black.
    m_background = background == -1 ? 0xFFFFFFu : static_cast<COLORREF>(background) & 0xFFFFFFu;
    m_foreground = foreground == -1 ? 0u : static_cast<COLORREF>(foreground) & 0xFFFFFFu;
    m_nStatus = 0;
    return m_nStatus;
}

std::uint8_t* CGear::GetBits() const
{
    return m_pPage != nullptr ? GetImageBits(m_pPage) : nullptr;
}

std::uint8_t* CGear::GetHeader() const
{
    return m_pPage != nullptr ? GetImageHeader(m_pPage) : nullptr;
}

double CGear::GetResolutionDpi() const
{
    return m_pPage != nullptr ? GetImageXDpi(m_pPage) : 0.0;
}

CSize CGear::GetPageSize() const
{
    return m_pPage != nullptr ? CSize(GetImageWidth(m_pPage), GetImageHeight(m_pPage)) : CSize();
}

} // namespace ov
