#pragma once

// Small helpers of the text symbol recogniser on its symbols: the code and
// probability of the first candidate, the rows and columns of a box, the
// box covering several symbols, and the character network's look-alike
// groups.

#include "Recognition/networks/SymbolData.h"
#include "Recognition/networks/TarvixImage.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace ov::tarvix {

inline int Code(const ComplexSymbolData& symbol)
{
    return symbol.candidates.empty() ? 0 : symbol.candidates.front().code;
}

inline float Probability(const ComplexSymbolData& symbol)
{
    return symbol.candidates.empty() ? 0.0f : symbol.candidates.front().probability;
}

// The last column and the last row of the box.
inline int RightColumn(const ComplexSymbolData& symbol)
{
    return symbol.x + symbol.width - 1;
}

inline int BottomRow(const ComplexSymbolData& symbol)
{
    return symbol.y + symbol.height - 1;
}

// Whether outer's box holds inner's box.
inline bool Holds(const ComplexSymbolData& outer, const ComplexSymbolData& inner)
{
    return inner.x >= outer.x && inner.x + inner.width <= outer.x + outer.width && inner.y >= outer.y &&
           inner.y + inner.height <= outer.y + outer.height;
}

inline Rect Covering(std::initializer_list<const ComplexSymbolData*> symbols)
{
    const ComplexSymbolData& first = **symbols.begin();
    int left = first.x;
    int top = first.y;
    int right = first.x + first.width;
    int bottom = first.y + first.height;
    for (const ComplexSymbolData* symbol : symbols) {
        left = std::min(left, symbol->x);
        top = std::min(top, symbol->y);
        right = std::max(right, symbol->x + symbol->width);
        bottom = std::max(bottom, symbol->y + symbol->height);
    }
    return {left, top, right - left, bottom - top};
}

inline bool CodeIn(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The classes the character network is trained to answer alike, since a
// glyph fitted to 29 x 29 does not tell them apart: c C, 0 O o, s S, u U,
// v V, w W, x X, z Z, l I 1 |, the comma and the grave accent, the hyphen
// and the underscore (the look-alike line of AllNet's recipe).
inline const std::vector<std::vector<int>>& CharacterLookAlikes()
{
    static const std::vector<std::vector<int>> groups = {{68, 36},     {17, 48, 80}, {84, 52}, {86, 54},
                                                         {87, 55},     {88, 56},     {89, 57}, {91, 59},
                                                         {77, 42, 18, 93}, {13, 65}, {14, 64}};
    return groups;
}

// The comma and the full stop are one group as well for an object lower
// than this: there they are the same few pixels, and only the base line of
// the letters beside them tells them apart.
constexpr int kSmallMarkHeight = 8;
inline const std::vector<int>& SmallMarkLookAlikes()
{
    static const std::vector<int> group = {13, 15};
    return group;
}

// Whether an answer `code` for an object `height` pixels high is the class
// `named` or one of its look-alikes.
inline bool IsLookAlike(int code, int named, int height)
{
    if (code == named)
        return true;
    const auto holdsBoth = [code, named](const std::vector<int>& group) {
        return std::find(group.begin(), group.end(), code) != group.end() &&
               std::find(group.begin(), group.end(), named) != group.end();
    };
    const std::vector<std::vector<int>>& groups = CharacterLookAlikes();
    return std::any_of(groups.begin(), groups.end(), holdsBoth) ||
           (height < kSmallMarkHeight && holdsBoth(SmallMarkLookAlikes()));
}

// Whether the symbol reads as one of the named classes or a look-alike.
inline bool ReadsAs(const ComplexSymbolData& symbol, const std::vector<int>& named)
{
    return std::any_of(named.begin(), named.end(),
                       [&symbol](int code) { return IsLookAlike(Code(symbol), code, symbol.height); });
}

// The probability of the look-alike group of `named` in the symbol's
// candidates: that of its best member; 0 when none is a candidate.
inline float GroupProbability(const ComplexSymbolData& symbol, int named)
{
    float best = 0.0f;
    for (const SymbolCandidate& candidate : symbol.candidates)
        if (IsLookAlike(candidate.code, named, symbol.height))
            best = std::max(best, candidate.probability);
    return best;
}

} // namespace ov::tarvix
