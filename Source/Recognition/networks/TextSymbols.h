#pragma once

// Small helpers of the text symbol recogniser on its symbols: the code and
// probability of the first candidate, the rows and columns of a box, and the
// box covering several symbols.

#include "Recognition/networks/SymbolData.h"
#include "Recognition/networks/TarvixImage.h"

#include <algorithm>
#include <initializer_list>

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

} // namespace ov::tarvix
