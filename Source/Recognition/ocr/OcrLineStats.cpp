#include "Recognition/ocr/OcrLineStats.h"

#include "Recognition/ocr/RoundTwoStep.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ov {

namespace {

// Glyph heights below this are too small to tell capitals from small
// letters.
constexpr int kSmallestMeasuredHeight = 8;

bool ContainsAnyOf(const CString& text, const char* characters)
{
    for (const char* c = static_cast<const char*>(text); *c != '\0'; ++c) {
        if (std::strchr(characters, *c) != nullptr)
            return true;
    }
    return false;
}

bool IsAccepted(const TOcrSymbol& symbol)
{
    return symbol.Group > 0;
}

int CentreX(const CRect& rect)
{
    return rect.CenterPoint().x;
}

int CentreY(const CRect& rect)
{
    return rect.CenterPoint().y;
}

// Letters and signs that carry a line's size: no reject, blank or small
// punctuation, and taller than 4 pixels.
bool IsBodyCharacter(const TOcrSymbol& symbol)
{
    return !ContainsAnyOf(symbol.Recognized, "iIl* .,-_'") && symbol.rect.Height() > 4;
}

bool IsMetricCharacter(const TOcrSymbol& symbol)
{
    return !ContainsAnyOf(symbol.Recognized, "* .,-_'") && !ContainsAnyOf(symbol.Recognized, "()?!/=:;#$&");
}

constexpr const char* kDescenders = "qypjgJQ";
constexpr const char* kCapitals = "ABEFGHKMNRTY";
constexpr const char* kSmallLetters = "aemn";

} // namespace

COcrLineStats::COcrLineStats(const TOcrSymbol& first)
    : rcLine(first.rect), group(first.Group), lastSymbol(first), p1(0, first.rect.bottom), p2(0, 0)
{
    if (!ContainsAnyOf(first.Recognized, "* .,-_'") && IsAccepted(first)) {
        meanHeight = first.rect.Height();
        meanWidth = first.rect.Width();
        nChar = 1;
        AnchorPoint = first.rect.TopLeft();
        if (!ContainsAnyOf(first.Recognized, kDescenders))
            p1 = CPoint(CentreX(first.rect), first.rect.bottom);
    }
    CountLetterHeight(first);
}

void COcrLineStats::CountLetterHeight(const TOcrSymbol& symbol)
{
    if (ContainsAnyOf(symbol.Recognized, kCapitals)) {
        ++capitalCount;
        capitalSum += symbol.rect.Height();
    } else if (ContainsAnyOf(symbol.Recognized, kSmallLetters)) {
        ++smallCount;
        smallSum += symbol.rect.Height();
    }
}

void COcrLineStats::AddSymbol(TOcrSymbol& symbol)
{
    if (group < 0)
        group = symbol.Group;
    const CRect& rect = symbol.rect;
    const int cy = CentreY(rect);
    const int lineCy = CentreY(rcLine);
    const bool thin = rect.Width() > 0 && static_cast<double>(rect.Height()) / rect.Width() >= 1.5 &&
                      0.8 * meanHeight >= rect.Height();
    if (std::abs(cy - lineCy) > std::abs(cy - rcLine.top)) {
        if (thin) {
            symbol.Recognized = "'";
            symbol.Group = 1;
        }
    } else if (std::abs(cy - lineCy) > std::abs(cy - rcLine.bottom) && thin) {
        symbol.Recognized = ",";
        symbol.Group = 1;
    }
    symbol.Line = nLine;
    Update(symbol);
}

void COcrLineStats::Update(const TOcrSymbol& symbol)
{
    const CRect& rect = symbol.rect;
    if (symbol.Group < 0) {
        if (rect.bottom > rcLine.top && rcLine.top > rect.top)
            rcLine.right = rect.right;
        return;
    }
    lastSymbol = symbol;
    if (IsMetricCharacter(symbol)) {
        UpdateHeights(rect.Height());
        if (!ContainsAnyOf(symbol.Recognized, kDescenders)) {
            if (p2.x == p1.x)
                p1 = CPoint(CentreX(rect), rect.bottom);
            else
                p2 = CPoint(CentreX(rect), rect.bottom);
        }
    }
    rcLine.right = std::max(rcLine.right, rect.right);
    CountLetterHeight(symbol);
    if (IsBodyCharacter(symbol)) {
        meanHeight = (meanHeight * nChar + rect.Height()) / (nChar + 1);
        meanWidth = (meanWidth * nChar + rect.Width()) / (nChar + 1);
        rcLine.top = rect.top;
        rcLine.bottom = rect.bottom;
        ++nChar;
    }
    if (AnchorPoint.x < 0 && !ContainsAnyOf(symbol.Recognized, " .,-_"))
        AnchorPoint = rect.TopLeft();
}

void COcrLineStats::JoinLow(int height)
{
    lowHeight = lowCount == 0 ? height : (lowCount * lowHeight + height) / (lowCount + 1);
    ++lowCount;
}

void COcrLineStats::JoinHigh(int height)
{
    highHeight = (highCount * highHeight + height) / (highCount + 1);
    ++highCount;
}

void COcrLineStats::UpdateHeights(int height)
{
    if (height < kSmallestMeasuredHeight)
        return;
    if (highHeight == 0) {
        highHeight = height;
        ++highCount;
        return;
    }
    if (lowHeight == 0) {
        if (height > highHeight) {
            lowHeight = highHeight;
            highHeight = height;
        } else {
            lowHeight = height;
        }
        ++lowCount;
    }
    const int gap = highHeight - lowHeight;
    if (height > highHeight) {
        if (height - highHeight < gap) {
            JoinHigh(height);
        } else {
            // The old clusters become the lower one; the height opens the
            // upper one.
            lowHeight = lowCount == 0 ? highHeight
                                      : (lowCount * lowHeight + highCount * highHeight) / (lowCount + highCount);
            lowCount += highCount;
            highHeight = height;
            highCount = 1;
        }
    } else if (height < lowHeight) {
        if (lowHeight - height < gap) {
            JoinLow(height);
        } else {
            highHeight = (highCount * highHeight + lowCount * lowHeight) / (lowCount + highCount);
            highCount += lowCount;
            lowHeight = height;
            lowCount = 1;
        }
    } else if (height - lowHeight < highHeight - height) {
        JoinLow(height);
    } else {
        JoinHigh(height);
    }
}

int COcrLineStats::LineHeight() const
{
    if (capitalCount > 0) {
        const int capital = capitalSum / capitalCount;
        if (2 * highHeight > capital)
            return capital;
    }
    if (highCount > 0 && highHeight > 1.2 * lowHeight)
        return highHeight;
    return RoundTwoStep(meanHeight * 1.029 + 0.2);
}

} // namespace ov
