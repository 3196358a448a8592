#pragma once

// COcrLineStats: what is learnt of one text line while its symbols are
// added: its box, group and anchor, two clusters of glyph heights, the
// heights of capitals and small letters, the mean glyph size, the last
// symbol and two baseline points; from them the line's height in pixels.
// One thread.

#include "Recognition/ocr/OcrResults.h"

#include <cstdint>

namespace ov {

class COcrLineStats {
public:
    // A line opened by its first symbol (line number 0, no body character
    // counted unless the symbol is an accepted letter or sign).
    explicit COcrLineStats(const TOcrSymbol& first);

    // Adds the symbol to the line: a thin mark sitting high becomes "'",
    // one sitting low ",", both accepted; the symbol takes the line number.
    void AddSymbol(TOcrSymbol& symbol);
    // The line's height: the mean capital height, the upper height cluster,
    // or the mean glyph height scaled up slightly, rounded with
    // RoundTwoStep.
    int LineHeight() const;

    std::int32_t nLine = 0;
    std::int32_t nChar = 0;
    CRect rcLine;
    std::int32_t group = -1;
    CPoint AnchorPoint{-1, -1};
    std::int32_t lowHeight = 0;
    std::int32_t highHeight = 0;
    std::int32_t lowCount = 0;
    std::int32_t highCount = 0;
    std::int32_t capitalSum = 0;
    std::int32_t capitalCount = 0;
    std::int32_t smallSum = 0;
    std::int32_t smallCount = 0;
    std::int32_t meanWidth = 0;
    std::int32_t meanHeight = 0;
    TOcrSymbol lastSymbol;
    CPoint p1;
    CPoint p2;

private:
    void Update(const TOcrSymbol& symbol);
    void UpdateHeights(int height);
    void JoinLow(int height);
    void JoinHigh(int height);
    void CountLetterHeight(const TOcrSymbol& symbol);
};

} // namespace ov
