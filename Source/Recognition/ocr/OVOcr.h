#pragma once

// COVOcr: the program's own text engine. It cuts the page into text bands
// above, between and below the staves, extracts the blobs there and lines
// them up, classifies every blob with the character recogniser, corrects
// the answers by the findings of the symbol network's text recogniser,
// reads umlauts once more with Tesseract, and post-processes the symbols
// into words, lines and line statistics. It also serves the locators' small
// readings: a region, a short text, a number. The recogniser's texts are
// single bytes; what the engine hands on (its results) is UTF-8, as from
// every engine. One engine per page or reading, on one thread.

#include "Recognition/ocr/OcrInterpreter.h"
#include "Recognition/ocr/OcrNetworkCorrection.h"
#include "Recognition/ocr/OcrRecognizer.h"
#include "Recognition/ocr/TextOcr.h"

#include <memory>
#include <vector>

namespace ov {

class CImage;
class CSVMModelData;

class COVOcr final : public CTextOcr {
public:
    // The network (may be null: no corrections) and builder are not owned;
    // the classifier's models default to the program's.
    COVOcr(tarvix::Tarvix* network, CScoreBuilder* builder);
    COVOcr(tarvix::Tarvix* network, CScoreBuilder* builder, const CSVMModelData& models);
    ~COVOcr() override;

    void RecognizeRegions(const SOcrPictures& page, const std::vector<TOcrStaff>& staves,
                          IProgress* progress) override;
    void RecognizeRegion(const SOcrPictures& page, const CRect& rect) override;
    // One glyph read in the rectangle; a digit the network is sure of (or
    // any digit over an unread glyph) wins.
    void RecognizeShortText(const SOcrPictures& page, const CRect& rect) override;
    // The number at the start of the reading recorded for the rectangle,
    // which the engine records unread: always -1.
    int ReadNumber(const SOcrPictures& page, const CRect& rect) override;

    const COcrResults& GetResults() const override { return m_results; }
    COcrResults& GetResults() override { return m_results; }

    void Interpret(CLocPage* page) override;

    // The bands of the page (page pixels): above the first staff (as far
    // as the page goes), between neighbouring staves and below the last,
    // those two clamped to the page image. None without staves.
    static std::vector<CRect> BuildTextBands(int pageWidth, int pageHeight, int imageWidth, int imageHeight,
                                             const std::vector<TOcrStaff>& staves);
    const std::vector<CRect>& GetTextBands() const { return m_bands; }
    const TOcrFindings& GetFindings() const { return m_findings; }

private:
    // The union's region of the page read blob by blob, then the network's
    // corrections and the post-processing.
    void RecognizeBands(const SOcrPictures& pictures, const CRect& area, IProgress* progress);
    // Every blob of the lines found in the region image (ink set, region
    // coordinates) recognised; opens the progress range.
    void RecognizeBlobs(CImage& region, const CRect& area, int pageWidth, IProgress* progress);
    // The recogniser's results, finished, become the engine's in UTF-8.
    void PublishResults();

    tarvix::Tarvix* m_pNetwork;
    TOcrFindings m_findings;
    std::unique_ptr<COcrRecognizer> m_pRecognizer;
    std::vector<CRect> m_bands;
    COcrInterpreter m_interpreter{this};
    // The recogniser's image of the region being read, kept for its
    // post-processing.
    std::unique_ptr<CImage> m_pWorkingImage;
    // What the engine hands on: the recogniser's results in UTF-8.
    COcrResults m_results;
};

} // namespace ov
