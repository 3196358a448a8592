#pragma once

// CTesseractOcr: the text engine over Tesseract ("eng+deu"). It reads the
// page's OCR picture band by band, each band line by line (Tesseract's
// layout first, then each line recognised on its own), and numbers the
// lines after those of the bands before. One thread.

#include "Recognition/ocr/OcrInterpreter.h"
#include "Recognition/ocr/TextOcr.h"

#include <memory>
#include <vector>

namespace ov {

namespace tesseract_ocr {
class RecognitionAPI;
}

class CTesseractOcr final : public CTextOcr {
public:
    // defaultMode false asks for Tesseract's legacy engine.
    CTesseractOcr(const CString& dataFolder, CScoreBuilder* builder, bool defaultMode);
    ~CTesseractOcr() override;

    void RecognizeRegions(const SOcrPictures& page, const std::vector<TOcrStaff>& staves,
                          IProgress* progress) override;
    void RecognizeRegion(const SOcrPictures& page, const CRect& rect) override;
    void RecognizeShortText(const SOcrPictures& page, const CRect& rect) override;
    // The value of the first symbol read (one digit); -1 for none.
    int ReadNumber(const SOcrPictures& page, const CRect& rect) override;

    const COcrResults& GetResults() const override { return m_results; }
    COcrResults& GetResults() override { return m_results; }

    void Interpret(CLocPage* page) override;
    // The text bands, then the results.
    std::string Dump() const override;

    // The bands of the page: above the first staff, between neighbouring
    // staves, below the last (page pixels, not clamped). None without
    // staves.
    static std::vector<CRect> BuildTextBands(int pageWidth, int pageHeight, const std::vector<TOcrStaff>& staves);
    const std::vector<CRect>& GetTextBands() const { return m_bands; }

private:
    // The words of the picture last recognised, as lines numbered after the
    // lines already held.
    void CollectLine();

    std::unique_ptr<tesseract_ocr::RecognitionAPI> m_pApi;
    std::vector<CRect> m_bands;
    COcrResults m_results;
    COcrInterpreter m_interpreter{this};
};

} // namespace ov
