#pragma once

// A text engine for the locator suites: each recognition call asks the
// answer function for the rectangle's texts and appends one symbol per
// text, over the whole rectangle ("a|b": recognised "a", other reading
// "b"). Install it with
// CTextOcr::SetEngineMaker through CStandInTextEngines, which also counts
// the engines made and the rectangles asked.

#include "Recognition/ocr/TextOcr.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ov::test {

using TTextAnswer = std::function<std::vector<std::string>(const CRect& rect)>;

class CStandInTextOcr : public CTextOcr {
public:
    CStandInTextOcr(TTextAnswer answer, std::vector<CRect>* asked)
        : CTextOcr(nullptr)
        , m_answer(std::move(answer))
        , m_pAsked(asked)
    {
    }

    void RecognizeRegions(const SOcrPictures&, const std::vector<TOcrStaff>&, IProgress*) override {}
    void RecognizeRegion(const SOcrPictures&, const CRect& rect) override { Answer(rect); }
    void RecognizeShortText(const SOcrPictures&, const CRect& rect) override { Answer(rect); }
    int ReadNumber(const SOcrPictures&, const CRect&) override { return -1; }
    const COcrResults& GetResults() const override { return m_results; }
    COcrResults& GetResults() override { return m_results; }
    void Interpret(CLocPage*) override {}

private:
    void Answer(const CRect& rect)
    {
        if (m_pAsked != nullptr)
            m_pAsked->push_back(rect);
        for (const std::string& text : m_answer(rect)) {
            TOcrSymbol symbol;
            symbol.rect = rect;
            const std::size_t bar = text.find('|');
            symbol.Recognized = text.substr(0, bar).c_str();
            if (bar != std::string::npos)
                symbol.Alternative = text.substr(bar + 1).c_str();
            symbol.Group = 1;
            m_results.GetSymbols().push_back(symbol);
        }
    }

    TTextAnswer m_answer;
    std::vector<CRect>* m_pAsked;
    COcrResults m_results;
};

// Installs the stand-in for the scope of a test.
class CStandInTextEngines {
public:
    explicit CStandInTextEngines(TTextAnswer answer)
    {
        CTextOcr::SetEngineMaker([this, answer](tarvix::Tarvix*, CScoreBuilder*, int) -> std::unique_ptr<CTextOcr> {
            ++m_made;
            return std::make_unique<CStandInTextOcr>(answer, &m_asked);
        });
    }
    ~CStandInTextEngines() { CTextOcr::SetEngineMaker(nullptr); }
    CStandInTextEngines(const CStandInTextEngines&) = delete;
    CStandInTextEngines& operator=(const CStandInTextEngines&) = delete;

    int Made() const { return m_made; }
    const std::vector<CRect>& Asked() const { return m_asked; }

private:
    int m_made = 0;
    std::vector<CRect> m_asked;
};

} // namespace ov::test
