// TextSymbolRecognizer: the ordering of a run's symbols and the merge pass,
// which puts broken characters back together and joins dots to their stems.

#include "Recognition/networks/TextSymbolRecognizer.h"

#include "Recognition/networks/ClassCodes.h"
#include "Recognition/networks/TextSymbols.h"

#include <algorithm>

namespace ov::tarvix {

namespace {

// A merged box M of A (left) and B accepted by its code.
bool MergeRuleHolds(const ComplexSymbolData& m, const ComplexSymbolData& a, const ComplexSymbolData& b)
{
    const int mc = Code(m);
    const int ac = Code(a);
    const int bc = Code(b);
    const float pm = Probability(m);
    const float pa = Probability(a);
    const float pb = Probability(b);
    // The general rule: never m or w, which two letters side by side imitate.
    if (IsAlphanumericCode(mc) && mc != 78 && mc != 88 &&
        ((mc == ac && pm >= pa && pb < 0.99f) || (mc == bc && pm >= pb && pa < 0.99f) ||
         (pm >= pa && pm >= pb && pa < 0.67f && pb < 0.67f)))
        return true;
    if (bc == 15 && mc == ac && pm > pa)
        return true;
    if (ac == 15 && mc == bc && pm > pb)
        return true;
    switch (mc) {
    case 69: // d
        return pm > 0.79f && ac == 9 && bc == 94;
    case 70: // e
        return pm > 0.25f && CodeIn(ac, {36, 9}) && CodeIn(bc, {31, 34});
    case 73: // h
        return pm > 0.63f && CodeIn(ac, {94, 77, 42}) && CodeIn(bc, {77, 85});
    case 78: // m
        return pm > 0.92f && ac == 79 && CodeIn(bc, {18, 77});
    case 79: // n
        return pm > 0.68f && (CodeIn(ac, {77, 42, 83}) || pa < 0.01f) && (CodeIn(bc, {77, 18}) || pb < 0.01f);
    case 85: // t
        return pm > 0.48f && ac == 93 && bc == 15;
    case 86: // u
        return pm > 0.21f && CodeIn(ac, {77, 42}) && bc == 77;
    case 90: // y
        return pm > 0.59f && ac == 61 && bc == 13;
    case 88: // w
        return pm > 0.93f && CodeIn(ac, {16, 46}) && bc == 83;
    case 37: // D
        return pm > 0.91f && CodeIn(ac, {77, 42, 18}) && bc == 10;
    case 48: // O
        return pm > 0.87f && CodeIn(ac, {9, 45}) && bc == 10;
    case 3: // double quote
        return pm > 0.91f && ac == 13 && bc == 13;
    default:
        return false;
    }
}

// Whether f lies just above or just below s, less than s's height away.
bool AboveOrBelow(const ComplexSymbolData& f, const ComplexSymbolData& s)
{
    return (BottomRow(f) < s.y && s.y - BottomRow(f) < s.height) ||
           (BottomRow(s) < f.y && f.y - BottomRow(s) < s.height);
}

} // namespace

void TextSymbolRecognizer::ResolveSymbols(std::size_t start)
{
    std::stable_sort(m_output.begin() + static_cast<std::ptrdiff_t>(start), m_output.end(),
                     [](const Symbol& a, const Symbol& b) { return a->x != b->x ? a->x < b->x : a->y < b->y; });

    for (std::size_t i = start; i < m_output.size();) {
        const std::optional<Merge> merge = ChooseMerge(start, i);
        if (!merge) {
            ++i;
            continue;
        }
        m_output[merge->replaces] = merge->symbol;
        m_output.erase(m_output.begin() + static_cast<std::ptrdiff_t>(merge->absorbs));
        if (merge->replaces != i)
            ++i;
    }

    for (std::size_t i = start; i < m_output.size(); ++i) {
        if (!(Probability(*m_output[i]) > 0.4f))
            continue;
        std::optional<std::size_t> removedBefore = ComposeDoubleQuote(start, i);
        if (!removedBefore)
            removedBefore = ComposeColon(start, i);
        if (!removedBefore)
            removedBefore = ComposeSemicolon(start, i);
        if (!removedBefore) {
            // The diaeresis does not end the chain: the exclamation mark is
            // tried after it too.
            if (const std::optional<std::size_t> removed = ComposeDiaeresis(start, i))
                i -= *removed;
            removedBefore = ComposeExclamationMark(start, i);
        }
        if (!removedBefore)
            removedBefore = ComposeEquals(start, i);
        if (removedBefore)
            i -= *removedBefore;
    }
}

std::optional<TextSymbolRecognizer::Merge> TextSymbolRecognizer::ChooseMerge(std::size_t start, std::size_t index)
{
    const ComplexSymbolData& a = *m_output[index];
    if (a.height > 5) {
        if (std::optional<Join> dot = JoinDot(start, index))
            return Merge{dot->symbol, index, dot->partner};
    }
    const std::optional<Join> q = MergeWithNext(index);
    if (!q)
        return std::nullopt;
    const std::size_t j = q->partner;
    const std::optional<Merge> r = ChooseMerge(start, j);
    if (r && r->replaces == j) {
        const std::size_t k = r->absorbs;
        const ComplexSymbolData& entryK = *m_output[k];
        if (Probability(a) < 0.1f && Probability(entryK) > 0.5f && Probability(*q->symbol) > 0.5f)
            return Merge{q->symbol, index, j};
        const Symbol t = Classify(Covering({&a, m_output[j].get(), &entryK}));
        if (Code(*t) == Code(*q->symbol) ||
            (Code(*t) == 78 && Probability(*t) > 0.96f && Code(*q->symbol) == 79 && Code(*r->symbol) == 86))
            return Merge{t, index, k};
        if (Probability(a) + Probability(*r->symbol) > Probability(*q->symbol) + Probability(entryK))
            return r;
        return Merge{q->symbol, index, j};
    }
    return Merge{q->symbol, index, j};
}

std::optional<TextSymbolRecognizer::Join> TextSymbolRecognizer::MergeWithNext(std::size_t index)
{
    const Symbol& aSymbol = m_output[index];
    const ComplexSymbolData& a = *aSymbol;
    for (std::size_t j = index + 1; j < m_output.size(); ++j) {
        const Symbol& bSymbol = m_output[j];
        const ComplexSymbolData& b = *bSymbol;
        if (b.x - (a.x + a.width) >= 5)
            return std::nullopt;
        if (b.y > BottomRow(a) || b.y + b.height <= a.y)
            continue;
        int left = 0;
        if (a.x <= b.x && Holds(a, b)) {
            if ((b.width < 5 && b.height < 5) || Probability(a) > Probability(b) || Code(b) == 15 || Code(b) == 31)
                return Join{aSymbol, j};
            continue;
        }
        if (a.x < b.x) {
            left = a.x;
        } else if (Holds(b, a)) {
            if ((a.width < 5 && a.height < 5) || Probability(b) > Probability(a) || Code(a) == 15)
                return Join{bSymbol, j};
            continue;
        } else {
            left = b.x;
        }
        const int top = std::min(a.y, b.y);
        const int right = std::max(a.x + a.width, b.x + b.width);
        const int bottom = std::max(a.y + a.height, b.y + b.height);
        if (right - left < 6 || bottom - top < 6)
            continue;
        const Symbol m = Classify({left, top, right - left, bottom - top});
        if (MergeRuleHolds(*m, a, b))
            return Join{m, j};
    }
    return std::nullopt;
}

std::optional<TextSymbolRecognizer::Join> TextSymbolRecognizer::JoinDot(std::size_t start, std::size_t index)
{
    const ComplexSymbolData& s = *m_output[index];
    const int code = Code(s);
    const float p = Probability(s);
    const int lastColumn = RightColumn(s);
    if (p < 0.01f || CodeIn(code, {10, 13, 18, 42, 43, 61, 62, 65, 77, 85, 93})) {
        std::size_t from = index + 1;
        for (std::size_t k = index; k-- > start && s.x - m_output[k]->x < 10;)
            from = k;
        for (std::size_t f = from; f < m_output.size() && m_output[f]->x <= lastColumn; ++f) {
            if (f == index || !AboveOrBelow(*m_output[f], s))
                continue;
            const Symbol joined = Classify(Covering({&s, m_output[f].get()}));
            if ((Code(*joined) == 74 || Code(*joined) == 75) && Probability(*joined) > 0.21f)
                return Join{joined, f};
        }
    }
    if (p < 0.01f || code == 78) {
        for (std::size_t f = index + 1; f < m_output.size() && m_output[f]->x <= lastColumn; ++f) {
            if (!AboveOrBelow(*m_output[f], s))
                continue;
            const Symbol joined = Classify(Covering({&s, m_output[f].get()}));
            if (Code(*joined) == 72 && Probability(*joined) > 0.46f)
                return Join{joined, f};
        }
    }
    return std::nullopt;
}

} // namespace ov::tarvix
