#pragma once

// A post-processor over a recogniser whose hand-made models read every
// glyph as one code, for the post-processor suites: the symbols are put in
// by the test, and a page image can be given for the rules that read a box
// again.

#include "ImageEditor/Records/Image.h"
#include "Recognition/ocr/OcrPostProcessor.h"
#include "Recognition/ocr/OcrRecognizer.h"
#include "Recognition/ocr/SVMModelData.h"
#include "Recognition/ocr/SVMTestModels.h"

#include <memory>
#include <string>
#include <vector>

namespace ov::test {

struct SPostProcessorFixture {
    explicit SPostProcessorFixture(const std::string& reads = "a")
        : block(RoutedModels(reads, AcceptingLeaf()))
        , data(block->Data(), block->Size())
        , recognizer(data)
        , post(&recognizer)
    {
    }

    std::vector<TOcrSymbol>& Symbols() { return recognizer.GetResults().GetSymbols(); }
    COcrResults& Results() { return recognizer.GetResults(); }
    // The page image, ink in set bits, with the region at the page's top
    // left.
    void SetPage(const CImage& page) { recognizer.SetPageImage(&page, 0, 0); }

    std::unique_ptr<CModelBlock> block;
    CSVMModelData data;
    COcrRecognizer recognizer;
    COcrPostProcessor post;
};

inline TOcrSymbol MakeSymbol(const char* text, const CRect& rect, int group = 1, int line = 0)
{
    TOcrSymbol symbol;
    symbol.Recognized = text;
    symbol.rect = rect;
    symbol.Group = group;
    symbol.Line = line;
    return symbol;
}

// The symbols' texts joined by "|".
inline std::string TextsOf(const std::vector<TOcrSymbol>& symbols)
{
    std::string texts;
    for (const TOcrSymbol& symbol : symbols)
        texts += (texts.empty() ? "" : "|") + std::string(symbol.Recognized);
    return texts;
}

} // namespace ov::test
