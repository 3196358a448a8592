/*
 * Cuts the page into text bands from the staves' outer sample columns, then reads each band in two
 * passes: a layout pass that yields line boxes, and a recognition pass over each box by itself.
 * The words of a line are tidied in a local result list and only then join m_results, to which
 * short texts and numbers are added directly. All reading goes through the one m_pApi, whose
 * segmentation mode and picture carry over from call to call, so both must be set before each
 * recognition.
 */
#include "Recognition/ocr/TesseractOcr.h"

#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Recognition/ocr/RecognitionAPI.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// Line boxes from the layout are recognised with this much room around.
constexpr int kLineRoom = 10;

// Holds pointers into the staves handed to StaffEnds, so an entry must not outlive that vector.
struct SStaffEnds {
    const SOcrStaffColumn* first;
    const SOcrStaffColumn* last;

    // Y grows downwards, so max picks the lower end of a tilted staff: top lines at 100 on the
    // left and 112 on the right give 112, and the band above reaches the staff at both ends.
    int TopY() const { return std::max(first->lineY.front(), last->lineY.front()); }
    int BottomY() const { return std::max(first->lineY.back(), last->lineY.back()); }
    // Takes the higher end instead, so that the gap band under a tilted staff starts early enough
    // to include the text below its raised end.
    int TopMostBottom() const { return std::min(first->lineY.back(), last->lineY.back()); }
};

// The staves that have sample columns with lines; malformed ones are left
// out rather than read past their ends.
std::vector<SStaffEnds> StaffEnds(const std::vector<TOcrStaff>& staves)
{
    std::vector<SStaffEnds> ends;
    for (const TOcrStaff& staff : staves) {
        if (staff.empty() || staff.front().lineY.empty() || staff.back().lineY.empty())
            continue;
        ends.push_back({&staff.front(), &staff.back()});
    }
    return ends;
}

} // namespace

CTesseractOcr::CTesseractOcr(const CString& dataFolder, CScoreBuilder* builder, bool defaultMode)
    : CTextOcr(builder), m_pApi(std::make_unique<tesseract_ocr::RecognitionAPI>(dataFolder, defaultMode))
{
}

CTesseractOcr::~CTesseractOcr() = default;

std::vector<CRect> CTesseractOcr::BuildTextBands(int pageWidth, int pageHeight, const std::vector<TOcrStaff>& staves)
{
    std::vector<CRect> bands;
    const std::vector<SStaffEnds> ends = StaffEnds(staves);
    if (ends.empty())
        return bands;
    bands.emplace_back(0, 0, pageWidth, ends.front().TopY());
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
        const SStaffEnds& upper = ends[i];
        const SStaffEnds& lower = ends[i + 1];
        // Sideways the gap spans both staves: left ends at 80 and 95 with right ends at 1900 and
        // 1880 give 80 to 1900. Staves that overlap in height give a band whose bottom is not
        // below its top, which RecognizeRegion skips as empty.
        bands.emplace_back(std::min(upper.first->x, lower.first->x), upper.TopMostBottom(),
                           std::max(upper.last->x, lower.last->x), lower.TopY());
    }
    bands.emplace_back(0, ends.back().BottomY(), pageWidth, pageHeight);
    return bands;
}

void CTesseractOcr::RecognizeRegions(const SOcrPictures& page, const std::vector<TOcrStaff>& staves, IProgress*)
{
    int width = 0;
    int height = 0;
    if (page.pBitmap != nullptr) {
        width = page.pBitmap->biWidth;
        // A top-down bitmap stores its height as a negative number.
        height = std::abs(page.pBitmap->biHeight);
    } else if (page.pOcrPicture != nullptr) {
        width = pixGetWidth(page.pOcrPicture);
        height = pixGetHeight(page.pOcrPicture);
    }
    m_bands = BuildTextBands(width, height, staves);
    for (const CRect& band : m_bands)
        RecognizeRegion(page, band);
    m_pApi->Clear();
}

void CTesseractOcr::RecognizeRegion(const SOcrPictures& page, const CRect& rect)
{
    if (rect.IsRectEmpty() || page.pOcrPicture == nullptr || !m_pApi->HasEngine())
        return;
    m_pApi->SetPageSegMode(tesseract_ocr::kSparseText);
    m_pApi->SetImage(page.pOcrPicture, rect);
    // The boxes are copied out before the loop because each SetImage there replaces the picture
    // they were found in.
    const std::vector<CRect> lines = m_pApi->LayoutLines();
    m_pApi->SetPageSegMode(tesseract_ocr::kSingleBlock);
    for (const CRect& line : lines) {
        if (line.IsRectEmpty())
            continue;
        // Works on a copy grown on all four sides: a line of 200 by 30 pixels is read as 220 by
        // 50.
        CRect room = line;
        room.InflateRect(kLineRoom, kLineRoom);
        m_pApi->SetImage(page.pOcrPicture, room);
        m_pApi->Recognize(nullptr);
        CollectLine();
    }
}

void CTesseractOcr::CollectLine()
{
    COcrResults line;
    m_pApi->CollectWords(line);
    line.RemoveEmptySymbols();
    line.RemoveOrphanWords();
    line.SortSymbolsByLine();
    line.SortWordsByLine();
    line.BuildLineInfos();
    line.RemoveOverlaps();
    line.BuildLineResults();
    const int before = m_results.GetMaxLineNumber();
    if (before > 0)
        line.OffsetLineNumbers(before);
    m_results.Append(line);
}

void CTesseractOcr::RecognizeShortText(const SOcrPictures& page, const CRect& rect)
{
    if (rect.IsRectEmpty() || page.pOcrPicture == nullptr || !m_pApi->HasEngine())
        return;
    m_pApi->SetPageSegMode(tesseract_ocr::kSingleWord);
    m_pApi->SetImage(page.pOcrPicture, rect);
    m_pApi->Recognize(nullptr);
    m_pApi->CollectSymbols(m_results);
}

int CTesseractOcr::ReadNumber(const SOcrPictures& page, const CRect& rect)
{
    if (rect.IsRectEmpty() || page.pOcrPicture == nullptr || !m_pApi->HasEngine())
        return -1;
    m_pApi->SetPageSegMode(tesseract_ocr::kSingleBlock);
    m_pApi->SetImage(page.pOcrPicture, rect);
    m_pApi->Recognize(nullptr);
    m_pApi->CollectSymbols(m_results);
    if (m_results.GetSymbols().empty())
        return -1;
    const CString& text = m_results.GetSymbols().front().Recognized;
    if (text.IsEmpty())
        return -1;
    const int value = std::atoi(text);
    // atoi gives 0 both for a real zero and for text without a number, so the first character
    // decides: "0" returns 0, "x" returns -1.
    return value != 0 || text[0] == '0' ? value : -1;
}

void CTesseractOcr::Interpret(CLocPage* page)
{
    m_interpreter.Interpret(page);
}

std::string CTesseractOcr::Dump() const
{
    std::string text = "Rectognition rectangles[" + std::to_string(m_bands.size()) + "]:\n";
    for (const CRect& band : m_bands) {
        text += "rect: [" + std::to_string(band.left) + " " + std::to_string(band.top) + " " +
                std::to_string(band.Width()) + " " + std::to_string(band.Height()) + "]\n";
    }
    return text + CTextOcr::Dump();
}

} // namespace ov
