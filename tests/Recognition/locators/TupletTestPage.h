#pragma once

// The tuplet suites' page: the arc suites' page (staff space 25, lines 2
// thick, heads 25 wide, columns 100 .. 900) whose drawing also makes the
// recognition context's three pictures, a stand-in text engine answering
// each box it is asked (CStandInTextEngines) and the page's own recognised
// words, as the symbol stage's text engine would hold them.

#include "Recognition/StandInTextOcr.h"
#include "Recognition/locators/ArcTestPage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/arcs/TupletDigits.h"
#include "Recognition/ocr/OcrPage.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/TextPictures.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ov::test {

class CTupletPage {
public:
    explicit CTupletPage(TTextAnswer answer = [](const CRect&) { return std::vector<std::string>{}; })
        : m_engines(std::move(answer))
    {
    }
    ~CTupletPage() { m_arc.m_recognizer.m_pTextOcr = nullptr; }
    CTupletPage(const CTupletPage&) = delete;
    CTupletPage& operator=(const CTupletPage&) = delete;

    bool Draw(std::vector<QRect> blocks, std::vector<SDrawnSymbol> symbols = {}, std::vector<int> tops = {600})
    {
        if (!m_arc.Draw(std::move(tops), std::move(blocks), std::move(symbols)))
            return false;
        const QImage grey = DrawStaffGrey(m_arc.m_layout);
        m_packed = PackedPageOf(grey);
        m_picture = PixOf(grey);
        m_pictures.pBitmap = reinterpret_cast<const tagBITMAPINFOHEADER*>(m_packed.data());
        m_pictures.pPage = m_arc.m_image.get();
        m_pictures.pOcrPicture = m_picture.Get();
        Arcs().SetOcrPictures(m_pictures);
        return true;
    }
    // Words the page's text recognition found, one line each.
    void AddWord(const char* text, const CRect& rect)
    {
        if (m_words == nullptr) {
            m_words = std::make_unique<CStandInTextOcr>([](const CRect&) { return std::vector<std::string>{}; },
                                                        nullptr);
            m_arc.m_recognizer.m_pTextOcr = m_words.get();
        }
        TOcrSymbol word;
        word.rect = rect;
        word.Recognized = text;
        word.Group = 1;
        m_words->GetLineResults().push_back({word});
    }
    // A digit the single-digit network accepted.
    void AddCandidate(const CRect& rect, int digit)
    {
        m_arc.m_page.m_singleDigits.GetDigits().push_back({{rect.left, rect.top, rect.Width(), rect.Height()}, digit});
    }
    CArcheLocator& Arcs() { return m_arc.Arcs(); }
    CLocPage& Store() { return m_arc.m_page; }
    const CLocStaveParams& Params(int staff = 0) { return Store().GetStave(staff)->m_params; }
    CTupletDigits Digits() { return CTupletDigits(m_pictures, *Arcs().m_pPage, Store(), Params()); }
    // The boxes the engines were asked, and whether one was asked twice.
    const std::vector<CRect>& Asked() const { return m_engines.Asked(); }
    bool AskedTwice() const
    {
        const std::vector<CRect>& asked = Asked();
        for (std::size_t i = 0; i < asked.size(); ++i) {
            for (std::size_t j = i + 1; j < asked.size(); ++j) {
                if (asked[i] == asked[j])
                    return true;
            }
        }
        return false;
    }

    CArcPage m_arc;
    CStandInTextEngines m_engines;
    SOcrPictures m_pictures;

private:
    std::vector<std::uint8_t> m_packed;
    OVPix m_picture;
    std::unique_ptr<CStandInTextOcr> m_words;
};

} // namespace ov::test
