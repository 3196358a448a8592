/*
 * Sets a page up for recognition and hands it to the stages the recogniser keeps. SetPage checks
 * the record and stores its units and geometry; PrepareStaffFinding then builds the run tables,
 * obtains the staff and barline tables and finds the staves; GetBarlines and BuildMeasureColumns
 * follow in that order. ReleasePageTables drops the page with its tables, so SetPage must run
 * again after it.
 */
#include "Recognition/PageRecognizer.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/LocMgrBarline.h"
#include "Recognition/RecognitionLogging.h"
#include "Recognition/locators/LocPage.h"

#include <algorithm>
#include <new>

namespace ov {

namespace {

// Resolutions past this are taken for damaged headers.
constexpr int kMaxDpi = 32767;

} // namespace

CPageRecognizer::CPageRecognizer(CRecogWorkerState* worker)
    : m_pWorker(worker)
{
}

CPageRecognizer::~CPageRecognizer() = default;

bool CPageRecognizer::SetPage(ImageRecord* page)
{
    // Releasing first leaves m_pPage null when the new page is refused, so BuildRunTables then
    // fails instead of reading the page before.
    ReleasePageTables();
    if (page == nullptr || page->block == nullptr || GetImageKind(page) != kImageBilevel) {
        qCCritical(lcRecognition) << "page recognition: the page is not a black and white page";
        return false;
    }
    const int width = GetImageWidth(page);
    const int height = GetImageHeight(page);
    // The shift drops the half: 300 and 301 dpi give 300.
    const int dpi = (GetImageXDpi(page) + GetImageYDpi(page)) >> 1;
    CRleGeometry geometry;
    geometry.width = static_cast<std::uint16_t>(std::clamp(width, 0, 0xFFFF));
    geometry.height = static_cast<std::uint16_t>(std::clamp(height, 0, 0xFFFF));
    geometry.rowBytes = static_cast<std::uint16_t>(RleRowBytes(geometry.width));
    geometry.imageBytes = std::uint32_t(geometry.rowBytes) * geometry.height;
    geometry.polarity = 1;
    // The geometry's sides hold 16 bits, so a clamped side no longer equals the real one: a width
    // of 70000 becomes 65535 and is refused. The stride must match too, because Build gets only
    // the geometry and the bits, not the record's own stride.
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
    // The page's members are written only from here on, once every check has passed.
    const SResolutionUnits units = ResolutionUnitsFromDpi(dpi);
    m_dpi = units.dpi;
    m_unit = units.unit;
    m_sixth = units.sixth;
    m_pageGeometry = geometry;
    m_staffFinder.BeginPage(geometry.width);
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
        m_tables.Obtain();
        m_staffFinder.ObtainScratch();
    } catch (const std::bad_alloc&) {
        qCCritical(lcRecognition) << "page recognition: not enough memory for the staff and barline tables";
        // This also forgets the page, so another attempt needs SetPage first.
        ReleasePageTables();
        return false;
    }
    m_barlineAnalysis.Reset();
    return true;
}

int CPageRecognizer::PrepareStaffFinding()
{
    if (!BuildRunTables()) {
        qCCritical(lcRecognition) << "staff finding: the run tables of the page could not be built";
        return 0;
    }
    // FindStaves takes the staff table by reference, so the table must exist before the call.
    if (!ObtainStaffTables())
        return 0;
    return m_staffFinder.FindStaves(*m_pStaveTable);
}

int CPageRecognizer::GetBarlines()
{
    return m_barlineAnalysis.Analyse();
}

int CPageRecognizer::BuildMeasureColumns(CScoreBuilder& builder, CLocMgrBarline& barlines)
{
    // The rectangle carries only the column's x, as its left edge; the other edges are 0.
    for (const SColumnBarline& column : m_barlineAnalysis.BuildMeasureColumns(builder.GetPageSystems()))
        barlines.AddBarline(column.staff, CRect(column.x, 0, 0, 0), 0, column.type);
    return 1;
}

bool CPageRecognizer::IsArpeggioStroke(CRect& box, std::int16_t* buffer, int n, int period) const
{
    return m_arpeggioStrokes.IsArpeggioStroke(box, buffer, n, period);
}

void CPageRecognizer::ReleasePageTables()
{
    m_tables.Release();
    m_barlineAnalysis.Reset();
    m_rlePage.Release();
    m_staffFinder.ReleaseScratch();
    m_pPage = nullptr;
}

} // namespace ov
