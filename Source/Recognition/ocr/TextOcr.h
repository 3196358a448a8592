#pragma once

// CTextOcr: the one interface through which the recognition pipeline reads
// text: the page recogniser's engine recognises the text bands between the
// staves and later interprets the lines; locators make short-lived engines
// of their own to read a number or a short word in one rectangle. Every
// recognition call appends to the engine's results; nothing clears them.
// An engine belongs to the thread that made it.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/ocr/OcrPage.h"
#include "Recognition/ocr/OcrResults.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov {

class CLocPage;
class CScoreBuilder;
class IProgress;

namespace tarvix {
class Tarvix;
}

// The values of the engine choice (setting 8359).
enum ETextEngine {
    kOwnTextEngine = 0,
    kTesseractLegacyEngine = 1,
    kTesseractEngine = 2,
    kNoTextEngine = 3,
};

class CTextOcr {
public:
    // Builds engines for the recognition; tests install one of their own.
    using EngineMaker = std::function<std::unique_ptr<CTextOcr>(tarvix::Tarvix*, CScoreBuilder*, int)>;

    // The builder is not owned and may be null (locators' engines never
    // interpret).
    explicit CTextOcr(CScoreBuilder* builder);
    virtual ~CTextOcr();
    CTextOcr(const CTextOcr&) = delete;
    CTextOcr& operator=(const CTextOcr&) = delete;

    // The engine that `engineChoice` (the recognition options' copy of
    // setting 8359) names; an unknown value is logged and gives the own
    // engine. `network` is used by the own engine only.
    static std::unique_ptr<CTextOcr> CreateEngine(tarvix::Tarvix* network, CScoreBuilder* builder, int engineChoice);
    // Replaces the engines CreateEngine makes (null restores them). Set
    // before recognition starts, never while workers run.
    static void SetEngineMaker(EngineMaker maker);
    // The folder of the Tesseract language data: the program's resources
    // folder + "/tesseract".
    static CString GetTesseractDataFolder();

    // The text bands between and around the staves of the page.
    virtual void RecognizeRegions(const SOcrPictures& page, const std::vector<TOcrStaff>& staves,
                                  IProgress* progress) = 0;
    // All text inside the rectangle (page pixels).
    virtual void RecognizeRegion(const SOcrPictures& page, const CRect& rect) = 0;
    // The rectangle's contents as one short item (a number or a word).
    virtual void RecognizeShortText(const SOcrPictures& page, const CRect& rect) = 0;
    // A whole number read in the rectangle; -1 for none.
    virtual int ReadNumber(const SOcrPictures& page, const CRect& rect) = 0;

    // The engine's results; the accessors below return its lists, valid
    // until the engine is deleted.
    virtual const COcrResults& GetResults() const = 0;
    virtual COcrResults& GetResults() = 0;
    const std::vector<TOcrSymbol>& GetSymbolResults() const { return GetResults().GetSymbols(); }
    std::vector<TOcrSymbol>& GetSymbolResults() { return GetResults().GetSymbols(); }
    const std::vector<TOcrLine>& GetLineResults() const { return GetResults().GetLines(); }
    std::vector<TOcrLine>& GetLineResults() { return GetResults().GetLines(); }
    const std::vector<TOcrLineInfo>& GetLinesInfo() const { return GetResults().GetLineInfos(); }
    std::vector<TOcrLineInfo>& GetLinesInfo() { return GetResults().GetLineInfos(); }

    // Turns the line results into score marks and texts through the score
    // builder, after the locators' symbols were exported.
    virtual void Interpret(CLocPage* page) = 0;
    // The text form of the results.
    virtual std::string Dump() const;

    CScoreBuilder* GetScoreBuilder() const { return m_pBuilder; }

private:
    CScoreBuilder* m_pBuilder;
};

} // namespace ov
