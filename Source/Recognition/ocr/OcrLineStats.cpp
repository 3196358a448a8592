/*
 * Gathers the measurements of one text line symbol by symbol and answers questions about its
 * height and baseline. The constructor seeds the values from the first symbol; AddSymbol then
 * settles doubtful thin marks by their position and passes the symbol to Update, which feeds the
 * height clusters, baseline points, means and box. BaselineAt, IsTall, IsDescending and LineHeight
 * only read that state, so their answers can change while symbols are still being added.
 * MakeLineInfo copies the result into the record that the interpreter looks up by line number.
 */
#include "Recognition/ocr/OcrLineStats.h"

#include "Recognition/ocr/OcrSymbolTests.h"
#include "Recognition/ocr/RoundTwoStep.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// Glyph heights below this are too small to tell capitals from small
// letters.
constexpr int kSmallestMeasuredHeight = 8;

// Letters and signs that carry a line's size: no reject, blank or small
// punctuation, and taller than 4 pixels.
bool IsBodyCharacter(const TOcrSymbol& symbol)
{
    return !HasAnyOf(symbol.Recognized, "iIl* .,-_'") && symbol.rect.Height() > 4;
}

// Lets "i", "I" and "l" through, which the body test refuses, and refuses brackets and other signs
// that the body test accepts. Height is not checked here; UpdateHeights has its own lower limit.
bool IsMetricCharacter(const TOcrSymbol& symbol)
{
    return !HasAnyOf(symbol.Recognized, "* .,-_'") && !HasAnyOf(symbol.Recognized, "()?!/=:;#$&");
}

// The bottoms of these glyphs lie below the baseline, so they are kept out of p1 and p2.
constexpr const char* kDescenders = "qypjgJQ";
constexpr const char* kCapitals = "ABEFGHKMNRTY";
constexpr const char* kSmallLetters = "aemn";

} // namespace

// A baseline point with x = 0 counts as not set, though p1 already carries the box's bottom as its
// y. When the first symbol is not counted, nChar stays 0 and the first body character added later
// sets the means by itself. The height clusters stay empty until Update runs.
COcrLineStats::COcrLineStats(const TOcrSymbol& first)
    : rcLine(first.rect), group(first.Group), lastSymbol(first), p1(0, first.rect.bottom), p2(0, 0)
{
    if (!HasAnyOf(first.Recognized, "* .,-_'") && IsAcceptedSymbol(first)) {
        meanHeight = first.rect.Height();
        meanWidth = first.rect.Width();
        nChar = 1;
        AnchorPoint = first.rect.TopLeft();
        if (!HasAnyOf(first.Recognized, kDescenders))
            p1 = CPoint(first.rect.CenterPoint().x, first.rect.bottom);
    }
    CountLetterHeight(first);
}

void COcrLineStats::CountLetterHeight(const TOcrSymbol& symbol)
{
    if (HasAnyOf(symbol.Recognized, kCapitals)) {
        ++capitalCount;
        capitalSum += symbol.rect.Height();
    } else if (HasAnyOf(symbol.Recognized, kSmallLetters)) {
        ++smallCount;
        smallSum += symbol.rect.Height();
    }
}

void COcrLineStats::AddSymbol(TOcrSymbol& symbol)
{
    if (group < 0)
        group = symbol.Group;
    const CRect& rect = symbol.rect;
    const int cy = rect.CenterPoint().y;
    const int lineCy = rcLine.CenterPoint().y;
    // Thin means at least 1.5 times as high as wide and at most 0.8 of the mean height: with a
    // mean of 30, a mark 5 wide and 12 high passes (2.4, and 12 against 24). The width test comes
    // first to avoid dividing by zero.
    const bool thin = rect.Width() > 0 && static_cast<double>(rect.Height()) / rect.Width() >= 1.5 &&
                      0.8 * meanHeight >= rect.Height();
    // Compares whether the mark's centre is nearer to the line's top than to its middle. In a line
    // from 100 to 140 a centre at 106 is 6 from the top and 14 from the middle, so a thin mark
    // becomes an apostrophe; at 134 it becomes a comma. Text and group have to change before
    // Update, which reads both.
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
    // A rejected symbol moves the right edge only when its box crosses the line's top; lastSymbol
    // and all the statistics stay untouched.
    if (symbol.Group < 0) {
        if (rect.bottom > rcLine.top && rcLine.top > rect.top)
            rcLine.right = rect.right;
        return;
    }
    lastSymbol = symbol;
    if (IsMetricCharacter(symbol)) {
        UpdateHeights(rect.Height());
        if (!HasAnyOf(symbol.Recognized, kDescenders)) {
            // With both x values still 0 the first usable symbol sets p1. From then on the columns
            // differ and p2 is replaced each time, so the slope runs from the first usable symbol
            // to the latest.
            if (p2.x == p1.x)
                p1 = CPoint(rect.CenterPoint().x, rect.bottom);
            else
                p2 = CPoint(rect.CenterPoint().x, rect.bottom);
        }
    }
    rcLine.right = std::max(rcLine.right, rect.right);
    CountLetterHeight(symbol);
    if (IsBodyCharacter(symbol)) {
        // Running means in whole numbers, cut at each step: 20 and then 25 give 22. Both need the
        // old nChar, so it is raised last.
        meanHeight = (meanHeight * nChar + rect.Height()) / (nChar + 1);
        meanWidth = (meanWidth * nChar + rect.Width()) / (nChar + 1);
        // Top and bottom are those of the latest body character, not a union, so the box follows a
        // sloping line; AddSymbol judges the next mark against them.
        rcLine.top = rect.top;
        rcLine.bottom = rect.bottom;
        ++nChar;
    }
    if (AnchorPoint.x < 0 && !HasAnyOf(symbol.Recognized, " .,-_"))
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
    // The second height opens the lower cluster. If it is the taller one, the first height moves
    // down: 30 and then 40 give low 30 and high 40.
    if (lowHeight == 0) {
        if (height > highHeight) {
            lowHeight = highHeight;
            highHeight = height;
        } else {
            lowHeight = height;
        }
        ++lowCount;
    }
    // The gap decides whether an outlying height joins a cluster or opens a new one. With low 20
    // and high 30, a height of 35 joins the upper cluster, while 45 merges the old two (into 25
    // when their counts are equal) and becomes the new upper one.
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
            // The mirror case: the merged mean has to be stored before lowHeight and lowCount are
            // overwritten.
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

double COcrLineStats::BaselineAt(int x) const
{
    if (x == -1)
        return p1.y;
    // Without two points in different columns there is no slope to follow.
    if (p2.x == 0 || p2.x == p1.x)
        return p1.x != 0 ? p1.y : rcLine.bottom;
    // Widened before multiplying so that the product cannot overflow 32 bits. With p1 (100, 200)
    // and p2 (300, 204), x = 200 gives 400 / 200, so 202.
    const std::int64_t rise = static_cast<std::int64_t>(p2.y - p1.y) * (x - p1.x);
    return p1.y + static_cast<double>(rise) / (p2.x - p1.x);
}

bool COcrLineStats::IsTall(const TOcrSymbol& symbol) const
{
    const int height = symbol.rect.Height();
    // From five capitals on, their mean decides: a sum of 150 puts the limit at 27. Below that the
    // nearer height cluster decides if the two lie more than a fifth apart, with a tie counting as
    // not tall.
    if (capitalCount >= 5)
        return height >= 0.9 * capitalSum / capitalCount;
    if (highHeight - lowHeight > 0.2 * lowHeight)
        return std::abs(lowHeight - height) > std::abs(highHeight - height);
    // The clusters are too close to tell tall from small, so any capital seen so far makes the
    // symbol count as tall.
    return capitalCount > 0;
}

bool COcrLineStats::IsDescending(const TOcrSymbol& symbol) const
{
    const CRect& rect = symbol.rect;
    // Five pixels of slack absorb uneven glyph bottoms. With one point only, the baseline is taken
    // as level; with none, the slack is a tenth of the symbol's height.
    if (p2.x != 0)
        return rect.bottom >= BaselineAt(rect.CenterPoint().x) + 5;
    if (p1.x != 0)
        return rect.bottom >= p1.y + 5;
    return std::abs(rect.bottom - rcLine.bottom) >= 0.1 * rect.Height();
}

int COcrLineStats::LineHeight() const
{
    if (capitalCount > 0) {
        const int capital = capitalSum / capitalCount;
        // The capital mean is used only if the upper cluster exceeds half of it. A line holding
        // just its first symbol has empty clusters and falls through to the scaled mean.
        if (2 * highHeight > capital)
            return capital;
    }
    if (highCount > 0 && highHeight > 1.2 * lowHeight)
        return highHeight;
    return RoundTwoStep(meanHeight * 1.029 + 0.2);
}

TOcrLineInfo MakeLineInfo(const COcrLineStats& stats, int lineHeight)
{
    TOcrLineInfo info;
    // Has to equal the number AddSymbol wrote into the symbols, since the interpreter finds a
    // line's height and anchor by it.
    info.nLine = stats.nLine;
    info.nChar = stats.nChar;
    info.rcLine = stats.rcLine;
    info.group = stats.group;
    info.AnchorPoint = stats.AnchorPoint;
    info.lineHeight = lineHeight;
    return info;
}

} // namespace ov
