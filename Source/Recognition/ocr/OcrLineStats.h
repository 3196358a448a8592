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
    // Learns the symbol's size, its baseline point and the line's extent;
    // a rejected symbol only stretches the line to its right.
    void Update(const TOcrSymbol& symbol);
    // Feeds one glyph height to the two height clusters (small letters and
    // tall ones); heights below 8 are too small to tell.
    void UpdateHeights(int height);
    // The baseline's y at column x: the line through the two baseline
    // points, the first point's y at x = -1. A line whose points share a
    // column or that has no second point answers its first point's y, and
    // without any point its box's bottom.
    double BaselineAt(int x) const;
    // The line's height: the mean capital height, the upper height cluster,
    // or the mean glyph height scaled up slightly, rounded with
    // RoundTwoStep.
    int LineHeight() const;
    // The symbol is as tall as the line's capitals or its upper heights.
    bool IsTall(const TOcrSymbol& symbol) const;
    // The symbol reaches below the baseline.
    bool IsDescending(const TOcrSymbol& symbol) const;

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
    void JoinLow(int height);
    void JoinHigh(int height);
    void CountLetterHeight(const TOcrSymbol& symbol);
};

// The line's record for the interpreter: its number, character count,
// box, group and anchor, with the height given.
TOcrLineInfo MakeLineInfo(const COcrLineStats& stats, int lineHeight);

} // namespace ov
