#pragma once

// DummyOcr: the engine that recognises nothing (engine choice 3): its lists
// stay empty, ReadNumber gives -1 and Interpret does nothing.

#include "Recognition/ocr/TextOcr.h"

namespace ov {

class DummyOcr final : public CTextOcr {
public:
    DummyOcr();

    void RecognizeRegions(const SOcrPictures& page, const std::vector<TOcrStaff>& staves,
                          IProgress* progress) override;
    void RecognizeRegion(const SOcrPictures& page, const CRect& rect) override;
    void RecognizeShortText(const SOcrPictures& page, const CRect& rect) override;
    int ReadNumber(const SOcrPictures& page, const CRect& rect) override;

    const COcrResults& GetResults() const override { return m_results; }
    COcrResults& GetResults() override { return m_results; }

    void Interpret(CLocPage* page) override;

private:
    COcrResults m_results;
};

} // namespace ov
