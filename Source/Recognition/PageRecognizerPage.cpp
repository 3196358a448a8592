// One page from its black-and-white image to the page score: the page's
// units and geometry, staff finding, the barline analysis, the page begun
// in the builder with its staves and measure columns, the barlines handed
// to the barline locator, the ossias when asked, the symbol stage, and the
// page ended and its tables released whatever happened. Worker thread.

#include "Recognition/PageRecognizer.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/SkewMeasurement.h"
#include "Recognition/LocExc.h"
#include "Recognition/RecogPage.h"
#include "Recognition/RecognitionLogging.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/ocr/OcrPage.h"
#include "Score/PageLayout/Pages/PageTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcRecognition)

namespace ov {

namespace {

// A page tilted less than this is recognised as it stands (the staff
// finder itself asks for no retry below about a third of a degree).
constexpr double kLeastRetriedSkewDegrees = 0.2;

} // namespace

void CPageRecognizer::RegisterBarlines(CLocMgrBarline& locator) const
{
    if (m_pStaveTable == nullptr || m_pBarlinesOnPage == nullptr || m_pSpaceBarLines == nullptr)
        return;
    const int reach = 2 * m_unit;
    for (int i = 0; i < std::min(m_pStaveTable->count, kMaxStaves); ++i) {
        const TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(i)];
        const TBarlineList& gaps = m_pSpaceBarLines->lists[std::size_t(i)];
        const int count = std::min(list.Count(), kBarlineListEntries);
        const int gapCount = std::min(gaps.Count(), kBarlineListEntries);
        for (int j = 1; j < count; ++j) {
            const TBarline& entry = list.entries[std::size_t(j)];
            locator.AddBarline(i, CRect(entry.x0, entry.y0, entry.x1, entry.y1), 1, 1);
            for (int k = 1; k < gapCount; ++k) {
                const TBarline& gap = gaps.entries[std::size_t(k)];
                if (gap.x0 > entry.x0 + reach)
                    break;
                if (std::abs(gap.x0 - entry.x0) <= reach)
                    locator.AddBarline(i, CRect(gap.x0, gap.y0, gap.x1, gap.y1), 1, 1);
            }
        }
    }
}

int CPageRecognizer::SkewOfPageWithoutStaves(const ImageRecord* page)
{
    // The staff finder follows a line through a strip a third of an inch
    // wide: a thin staff line turned by more than a degree leaves no row
    // that long, and the page shows no staff at all. The page's tilt is then
    // measured across narrow strips instead, as a skew in the staff
    // finder's terms (columns per pixel of drift, falling to the right
    // positive); 0 when the page shows no tilt worth a retry.
    const double degrees = MeasureSkewAndSpacing(page, false, nullptr);
    if (std::abs(degrees) < kLeastRetriedSkewDegrees)
        return 0;
    const double columns = -1.0 / std::tan(degrees / 57.29577950560105);
    return static_cast<int>(std::lround(std::clamp(columns, -32767.0, 32767.0)));
}

int CPageRecognizer::RecognizePage(CRecogPage& record, CScoreBuilder& builder, IProgress* progress)
{
    if (!SetPage(record.page))
        return 0;
    CPageTemplate pageTemplate;
    pageTemplate.SetSizeFromPixels(GetPageWidth(), GetPageHeight(), m_dpi);
    bool started = false;
    int result = 0;
    try {
        result = PrepareStaffFinding();
        if (record.retryAllowed != 0 && (result == 0 || m_pStaveTable->count == 0)) {
            const int tilt = SkewOfPageWithoutStaves(record.page);
            if (tilt != 0) {
                record.skew = tilt;
                result = 0;
            }
        }
        if (result != 0) {
            if (m_pStaveTable->skew != 0 && record.retryAllowed != 0) {
                record.skew = m_pStaveTable->skew;
                result = 0;
            } else {
                const CString* file = record.fileName.IsEmpty() ? nullptr : &record.fileName;
                builder.BeginPage(file, record.pageNumber, pageTemplate, m_dpi);
                started = true;
                result = GetBarlines();
                builder.SetPageStaves(*m_pStaveTable);
            }
        }
        if (result != 0) {
            CLocPage& page = GetLocPage();
            BuildMeasureColumns(builder, page.m_barlines);
            RegisterBarlines(page.m_barlines);
            if (m_options.recognizeOssias)
                FindOssias(builder);
            SOcrPictures pictures;
            pictures.pBitmap = reinterpret_cast<const tagBITMAPINFOHEADER*>(GetImageHeader(record.page));
            pictures.pPage = record.page;
            pictures.pOcrPicture = record.ocrPicture;
            result = RecognizeSymbols(builder, pictures, record.grey, progress) != 0 ? 1 : 0;
        }
    } catch (const CLocExc& fault) {
        qCCritical(lcRecognition) << "page recognition: the page fails:" << fault.what().ToQString();
        result = 0;
    } catch (const CLocExc_BadNum& fault) {
        qCCritical(lcRecognition) << "page recognition: the page fails:" << fault.what().ToQString();
        result = 0;
    } catch (const std::exception& fault) {
        qCCritical(lcRecognition) << "page recognition: the page fails:" << fault.what();
        result = 0;
    }
    GetLocPage().Reset();
    if (started)
        builder.EndPage();
    ReleasePageTables();
    return result;
}

} // namespace ov
