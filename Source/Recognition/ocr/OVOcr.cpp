/*
 * Reads text in a page bitmap by cutting out a rectangle, inverting it so that ink is set, and
 * handing its blobs or the whole cutout to the character recogniser. The page run turns the staves
 * into bands, reads the blobs of their union, lets the network's findings correct the recogniser's
 * symbols and then post-processes them; the smaller readings use parts of that path. The
 * recogniser gets a plain pointer to the working image, so that member must stay alive while the
 * recogniser uses it. Published results are a converted copy, taken last.
 */
#include "Recognition/ocr/OVOcr.h"

#include "ImageEditor/Records/Image.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Recognition/networks/Tarvix.h"
#include "Recognition/ocr/BlobLineFinder.h"
#include "Recognition/ocr/OcrMacRoman.h"
#include "Recognition/ocr/OcrPage.h"
#include "Recognition/ocr/OcrPostProcessor.h"
#include "Recognition/ocr/SVMModelData.h"
#include "Score/Progress.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace ov {

namespace {

// The network's text recogniser is asked for this many candidates.
constexpr int kTextCandidates = 4;
// Above this the network's digit replaces an accepted short reading.
constexpr float kSureDigit = 0.9f;

// Every pixel of the picture flipped (ink and paper trade places); the
// bits past the right edge stay clear.
void Invert(CImage& image)
{
    if (image.IsEmpty())
        return;
    const int width = image.GetWidth();
    const int bytes = (width + 7) / 8;
    // Pixels fill a byte from its high bit: width 10 gives 2 bytes and a shift of 6, so the mask
    // is 0xC0; width 16 gives shift 0 and 0xFF.
    const auto lastMask = static_cast<std::uint8_t>(0xFF << ((8 - width % 8) % 8));
    for (int y = 0; y < image.GetHeight(); ++y) {
        std::uint8_t* row = image.GetRow(y);
        for (int i = 0; i < bytes; ++i)
            row[i] = static_cast<std::uint8_t>(~row[i]);
        row[bytes - 1] &= lastMask;
    }
}

// The page's size from the bitmap header; (0, 0) without one.
void PageSize(const SOcrPictures& pictures, int& width, int& height)
{
    width = pictures.pBitmap != nullptr ? pictures.pBitmap->biWidth : 0;
    // The height in a bitmap header is negative when the rows run top to bottom.
    height = pictures.pBitmap != nullptr ? std::abs(pictures.pBitmap->biHeight) : 0;
}

CRect UnionOfBands(const std::vector<CRect>& bands)
{
    CRect area;
    bool first = true;
    for (const CRect& band : bands) {
        // Staves that touch or overlap leave a band without height, which must not stretch the
        // union.
        if (band.top >= band.bottom)
            continue;
        if (first) {
            area = band;
            first = false;
            continue;
        }
        area.left = std::min(area.left, band.left);
        area.top = std::min(area.top, band.top);
        area.right = std::max(area.right, band.right);
        area.bottom = std::max(area.bottom, band.bottom);
    }
    return area;
}

tarvix::Rect NetworkRect(const CRect& rect)
{
    return tarvix::Rect{rect.left, rect.top, rect.Width(), rect.Height()};
}

// This and the next two helpers accept a null progress, so callers need no check of their own.
void PushRange(IProgress* progress, int steps)
{
    if (progress != nullptr)
        progress->PushRange(steps);
}

void Step(IProgress* progress)
{
    if (progress != nullptr)
        progress->Step(1);
}

void PopRange(IProgress* progress)
{
    if (progress != nullptr)
        progress->PopRange();
}

// The blob's ink as set bits.
CImage InkOfBlob(const CBlob& blob)
{
    CImage ink = blob.GetImage()->GetSubImage(CRect());
    Invert(ink);
    return ink;
}

CRect BlobBox(const CBlob& blob)
{
    return CRect(blob.m_nLeft, blob.m_nTop, blob.m_nLeft + blob.m_nWidth, blob.m_nTop + blob.m_nHeight);
}

// The rectangle's part of the page, ink set; empty outside the page.
CImage RegionOfPage(const SOcrPictures& pictures, const CRect& rect)
{
    if (rect.IsRectEmpty() || rect.left < 0 || rect.top < 0)
        return CImage();
    const CImage page(pictures.pBitmap);
    if (page.IsEmpty())
        return CImage();
    CImage region = page.GetSubImage(rect);
    Invert(region);
    return region;
}

} // namespace

COVOcr::COVOcr(tarvix::Tarvix* network, CScoreBuilder* builder) : COVOcr(network, builder, CSVMModelData::Program()) {}

COVOcr::COVOcr(tarvix::Tarvix* network, CScoreBuilder* builder, const CSVMModelData& models)
    : CTextOcr(builder), m_pNetwork(network), m_pRecognizer(std::make_unique<COcrRecognizer>(models))
{
}

// Defined here because the header only forward-declares CImage, whose full type is needed to
// delete the working image.
COVOcr::~COVOcr() = default;

// Staves must come in order from top to bottom, since neighbours in the list bound each band; n
// usable staves give n + 1 bands. For example, on a page 1000 high, one staff has its first line
// at 200 (left) and 210 (right) and its last at 280 and 290, the next its first at 400 and its
// last at 480 and 490: the bands are 0-210, 280-400 and 490-1000.
std::vector<CRect> COVOcr::BuildTextBands(int pageWidth, int pageHeight, int imageWidth, int imageHeight,
                                          const std::vector<TOcrStaff>& staves)
{
    std::vector<const TOcrStaff*> valid;
    for (const TOcrStaff& staff : staves) {
        // Staves without sample columns or lines are left out rather than
        // read past their ends.
        if (!staff.empty() && !staff.front().lineY.empty() && !staff.back().lineY.empty())
            valid.push_back(&staff);
    }
    std::vector<CRect> bands;
    if (valid.empty())
        return bands;
    const auto topY = [](const TOcrStaff& staff) {
        return std::max(staff.front().lineY.front(), staff.back().lineY.front());
    };
    bands.emplace_back(0, 0, pageWidth, topY(*valid.front()));
    for (std::size_t i = 0; i + 1 < valid.size(); ++i) {
        const TOcrStaff& upper = *valid[i];
        const TOcrStaff& lower = *valid[i + 1];
        bands.emplace_back(std::min(upper.front().x, lower.front().x),
                           std::min(upper.front().lineY.back(), upper.back().lineY.back()),
                           std::max(upper.back().x, lower.back().x), lower.front().lineY.front());
    }
    const TOcrStaff& last = *valid.back();
    bands.emplace_back(0, std::max(last.front().lineY.back(), last.back().lineY.back()), pageWidth, pageHeight);
    // Starts at the second band; the first keeps the page's own width.
    for (std::size_t i = 1; i < bands.size(); ++i) {
        CRect& band = bands[i];
        band.left = std::max(band.left, 0);
        band.top = std::max(band.top, 0);
        band.right = std::min(band.right, imageWidth);
        band.bottom = std::min(band.bottom, imageHeight);
    }
    return bands;
}

void COVOcr::RecognizeRegions(const SOcrPictures& page, const std::vector<TOcrStaff>& staves, IProgress* progress)
{
    int pageWidth = 0;
    int pageHeight = 0;
    PageSize(page, pageWidth, pageHeight);
    const int imageWidth = page.pPage != nullptr ? GetImageWidth(page.pPage) : pageWidth;
    const int imageHeight = page.pPage != nullptr ? GetImageHeight(page.pPage) : pageHeight;
    m_bands = BuildTextBands(pageWidth, pageHeight, imageWidth, imageHeight, staves);
    const CRect area = UnionOfBands(m_bands);
    // Without usable staves the area is empty, and nothing is read or published.
    if (!area.IsRectEmpty())
        RecognizeBands(page, area, progress);
}

void COVOcr::RecognizeBands(const SOcrPictures& pictures, const CRect& area, IProgress* progress)
{
    int pageWidth = 0;
    int pageHeight = 0;
    PageSize(pictures, pageWidth, pageHeight);
    CImage region = RegionOfPage(pictures, area);
    if (region.IsEmpty())
        return;
    // Copied before RecognizeBlobs, which moves the region into the line finder, where its bits
    // are cleared.
    m_pWorkingImage = std::make_unique<CImage>(region.GetSubImage(CRect()));
    m_pRecognizer->SetPageImage(m_pWorkingImage.get(), area.left, area.top);
    RecognizeBlobs(region, area, pageWidth, progress);

    if (m_pNetwork != nullptr) {
        for (const CRect& band : m_bands) {
            m_pNetwork->RecognizeText(NetworkRect(band), m_findings, kTextCandidates);
            Step(progress);
        }
    } else {
        for (std::size_t i = 0; i < m_bands.size(); ++i)
            Step(progress);
    }
    Step(progress);
    SortFindings(m_findings);
    Step(progress);
    // A reference to the recogniser's own list: the corrections below change it in place, so the
    // post-processor, which is given the recogniser, works on corrected symbols.
    std::vector<TOcrSymbol>& symbols = m_pRecognizer->GetResults().GetSymbols();
    MergeFindings(m_findings, symbols);
    Step(progress);
    RemoveStrayPunctuation(symbols);
    Step(progress);
    CheckUmlauts(pictures, symbols);
    COcrPostProcessor(m_pRecognizer.get()).Run();
    Step(progress);
    PopRange(progress);
    PublishResults();
}

void COVOcr::RecognizeBlobs(CImage& region, const CRect& area, int pageWidth, IProgress* progress)
{
    CBlobLineFinder finder;
    // The bands in the region's coordinates: only their tops and bottoms
    // count.
    std::vector<CRect> bands = m_bands;
    // With the area's top at 50, a page band 280-400 becomes 230-350 in the region.
    for (CRect& band : bands)
        band.OffsetRect(-area.left, -area.top);
    finder.SetTextBands(bands);
    finder.SetImage(new CImage(std::move(region)));
    finder.BuildLines();
    const auto& lines = finder.GetLines();
    // One step per line and per band, plus the five single steps in RecognizeBands, which also
    // closes the range; a step added or removed there must change this sum.
    PushRange(progress, static_cast<int>(lines.size() + m_bands.size()) + 5);
    for (const auto& line : lines) {
        for (const CBlob& blob : line->m_blobs) {
            // Rules and frames as wide as half the page are no characters.
            if (blob.m_nWidth >= pageWidth / 2)
                continue;
            CImage ink = InkOfBlob(blob);
            TOcrSymbol item;
            item.countBlack = blob.m_nPixelCount;
            item.Umlaut = blob.m_nUmlautMark;
            m_pRecognizer->RecognizeBlob(ink, BlobBox(blob), item, true);
        }
        Step(progress);
    }
}

// Reads one rectangle blob by blob, without the network or progress, and with no limit on a blob's
// width.
void COVOcr::RecognizeRegion(const SOcrPictures& page, const CRect& rect)
{
    CImage region = RegionOfPage(page, rect);
    if (region.IsEmpty())
        return;
    // This band is already in region coordinates, so unlike the page's bands it needs no offset
    // before it goes to the finder.
    m_bands.emplace_back(0, 0, std::min(rect.Width(), region.GetWidth()), std::min(rect.Height(), region.GetHeight()));
    m_pWorkingImage = std::make_unique<CImage>(region.GetSubImage(CRect()));
    CBlobLineFinder finder;
    finder.SetTextBands(m_bands);
    finder.SetImage(new CImage(std::move(region)));
    finder.BuildLines();
    m_pRecognizer->SetPageImage(m_pWorkingImage.get(), rect.left, rect.top);
    for (const auto& line : finder.GetLines()) {
        for (const CBlob& blob : line->m_blobs) {
            CImage ink = InkOfBlob(blob);
            TOcrSymbol item;
            item.countBlack = blob.m_nPixelCount;
            m_pRecognizer->RecognizeBlob(ink, BlobBox(blob), item, true);
        }
    }
    COcrPostProcessor(m_pRecognizer.get()).Run();
    PublishResults();
}

void COVOcr::RecognizeShortText(const SOcrPictures& page, const CRect& rect)
{
    m_pWorkingImage = std::make_unique<CImage>(RegionOfPage(page, rect));
    if (m_pWorkingImage->IsEmpty())
        return;
    const CImage& region = *m_pWorkingImage;
    m_pRecognizer->SetPageImage(&region, rect.left, rect.top);
    TOcrSymbol item;
    // The whole cutout goes in as a single glyph; no blobs are extracted.
    m_pRecognizer->RecognizeBlob(region, CRect(0, 0, region.GetWidth(), region.GetHeight()), item, false);
    std::vector<TOcrSymbol>& symbols = m_pRecognizer->GetResults().GetSymbols();
    if (m_pNetwork != nullptr && !symbols.empty()) {
        const std::shared_ptr<tarvix::SymbolData> digit = m_pNetwork->RecognizeCharacter(NetworkRect(rect));
        // An accepted reading (Group 1) gives way only to a digit above 0.9, so one at 0.85 leaves
        // it alone; over any other group, a digit of any confidence wins.
        if (digit != nullptr && IsDigitClass(digit->code) &&
            (digit->confidence > kSureDigit || symbols.front().Group != 1))
            symbols.front().Recognized = ClassToText(digit->code);
    }
    PublishResults();
}

int COVOcr::ReadNumber(const SOcrPictures& page, const CRect& rect)
{
    m_pWorkingImage = std::make_unique<CImage>(RegionOfPage(page, rect));
    if (m_pWorkingImage->IsEmpty())
        return -1;
    m_pRecognizer->SetPageImage(m_pWorkingImage.get(), rect.left, rect.top);
    TOcrSymbol item;
    m_pRecognizer->AddUnrecognised(CRect(0, 0, m_pWorkingImage->GetWidth(), m_pWorkingImage->GetHeight()), item);
    PublishResults();
    const CString& text = item.Recognized;
    const int value = std::atoi(text);
    // atoi returns 0 both for a real zero and for text without a number, so the first character
    // decides: "0" gives 0, "07" gives 7, while "x" and an empty text give -1. The item is
    // recorded unread, which leads to the last case.
    return value != 0 || (!text.IsEmpty() && text[0] == '0') ? value : -1;
}

void COVOcr::Interpret(CLocPage* page)
{
    m_interpreter.Interpret(page);
}

void COVOcr::PublishResults()
{
    // Only the copy is converted. The recogniser keeps its single-byte texts, so publishing again
    // starts from those and never converts a text twice.
    m_results = m_pRecognizer->GetResults();
    ConvertResultsToUtf8(m_results);
}

} // namespace ov
