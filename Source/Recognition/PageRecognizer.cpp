#include "Recognition/PageRecognizer.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/RecognitionLogging.h"
#include "Recognition/locators/LocPage.h"

#include <algorithm>
#include <new>

namespace ov {

namespace {

// Resolutions past this are taken for damaged headers.
constexpr int kMaxDpi = 32767;

} // namespace

SResolutionUnits ResolutionUnitsFromDpi(int dpi)
{
    SResolutionUnits units;
    units.dpi = static_cast<std::int16_t>(dpi == 0 ? 300 : dpi);
    units.unit = static_cast<std::int16_t>(std::max(1, units.dpi >> 6));
    units.sixth = static_cast<std::int16_t>(units.dpi / 6);
    return units;
}

CPageRecognizer::CPageRecognizer(CRecogWorkerState* worker)
    : m_pWorker(worker)
    , m_rlePage(&m_pageGeometry, &m_sixth, &m_unit)
{
}

CPageRecognizer::~CPageRecognizer() = default;

bool CPageRecognizer::SetPage(ImageRecord* page)
{
    ReleasePageTables();
    if (page == nullptr || page->block == nullptr || GetImageKind(page) != kImageBilevel) {
        qCCritical(lcRecognition) << "page recognition: the page is not a black and white page";
        return false;
    }
    const int width = GetImageWidth(page);
    const int height = GetImageHeight(page);
    const int dpi = (GetImageXDpi(page) + GetImageYDpi(page)) >> 1;
    CRleGeometry geometry;
    geometry.width = static_cast<std::uint16_t>(std::clamp(width, 0, 0xFFFF));
    geometry.height = static_cast<std::uint16_t>(std::clamp(height, 0, 0xFFFF));
    geometry.rowBytes = static_cast<std::uint16_t>(RleRowBytes(geometry.width));
    geometry.imageBytes = std::uint32_t(geometry.rowBytes) * geometry.height;
    geometry.polarity = 1;
    if (width != geometry.width || height != geometry.height || !CRlePage::CanBuild(geometry)
        || page->stride != geometry.rowBytes) {
        qCCritical(lcRecognition) << "page recognition: a page of" << width << "x" << height
                                  << "pixels is too large to recognise";
        return false;
    }
    if (dpi < 0 || dpi > kMaxDpi) {
        qCCritical(lcRecognition) << "page recognition: the page's resolution" << dpi << "dpi is refused";
        return false;
    }
    const SResolutionUnits units = ResolutionUnitsFromDpi(dpi);
    m_dpi = units.dpi;
    m_unit = units.unit;
    m_sixth = units.sixth;
    m_pageGeometry = geometry;
    m_stripCentre = geometry.width / 2;
    m_pPage = page;
    return true;
}

bool CPageRecognizer::BuildRunTables()
{
    if (m_pPage == nullptr)
        return false;
    return m_rlePage.Build(m_pageGeometry, GetImageBits(m_pPage)) != 0;
}

bool CPageRecognizer::ObtainStaffTables()
{
    try {
        if (m_pStaveTable == nullptr)
            m_pStaveTable = std::make_unique<TStaveTable>();
        else
            *m_pStaveTable = TStaveTable();
        if (m_pBarlinesOnPage == nullptr)
            m_pBarlinesOnPage = std::make_unique<TBarlineTable>();
        else
            *m_pBarlinesOnPage = TBarlineTable();
        if (m_pSpaceBarLines == nullptr)
            m_pSpaceBarLines = std::make_unique<TBarlineTable>();
        else
            *m_pSpaceBarLines = TBarlineTable();
        m_profileScratch.assign(kProfileScratchBytes / 2, 0);
    } catch (const std::bad_alloc&) {
        qCCritical(lcRecognition) << "page recognition: not enough memory for the staff and barline tables";
        ReleasePageTables();
        return false;
    }
    m_pCurrentBarlines = nullptr;
    m_candidateRuns = TCandidateRuns();
    return true;
}

bool CPageRecognizer::InflateRectInPage(CShortRect& rect, int dx, int dy) const
{
    rect.left = static_cast<std::int16_t>(rect.left - dx);
    rect.right = static_cast<std::int16_t>(rect.right + dx);
    rect.top = static_cast<std::int16_t>(rect.top - dy);
    rect.bottom = static_cast<std::int16_t>(rect.bottom + dy);
    if (rect.IsEmpty())
        return true;
    const CShortRect inflated = rect;
    m_rlePage.ClipShortRect(rect);
    return rect.left == inflated.left && rect.top == inflated.top && rect.right == inflated.right
           && rect.bottom == inflated.bottom;
}

bool CPageRecognizer::ClipShortRectToPage(CShortRect& out, const CShortRect& in) const
{
    if (in.IsEmpty())
        return false;
    out = in;
    m_rlePage.ClipShortRect(out);
    return !out.IsEmpty();
}

void CPageRecognizer::ReleasePageTables()
{
    m_pStaveTable.reset();
    m_pBarlinesOnPage.reset();
    m_pCurrentBarlines = nullptr;
    m_pSpaceBarLines.reset();
    m_rlePage.Release();
    std::vector<std::int16_t>().swap(m_profileScratch);
    m_pPage = nullptr;
}

} // namespace ov
