// TextSymbolRecognizer: the ordering of a run's symbols and the merge pass,
// which puts broken characters back together and joins dots to their stems.

#include "Recognition/networks/TextSymbolRecognizer.h"

#include "Recognition/networks/ClassCodes.h"
#include "Recognition/networks/TextSymbols.h"

#include <algorithm>
#include <vector>

namespace ov::tarvix {

namespace {

// The rules that accept a merged box by its code, where the code alone
// does not: M read as `merged` (or a look-alike) with the group's
// probability above `above`, A as one of `left`, B as one of `right`; A
// and B may also be all but refused (below 0.01) where `unsure` says so.
struct CodeRule {
    int merged;
    float above;
    std::vector<int> left;
    std::vector<int> right;
    bool unsure = false;
};

const std::vector<CodeRule>& CodeRules()
{
    static const std::vector<CodeRule> rules = {
        {69, 0.79f, {9}, {94}},              // d of ( and }
        {70, 0.25f, {36, 9}, {31, 34}},      // e of C or ( and > or A
        {73, 0.63f, {94, 77, 42}, {77, 85}}, // h
        {78, 0.92f, {79}, {18, 77}},         // m of n and 1 or l
        {79, 0.68f, {77, 42, 83}, {77, 18}, true}, // n
        {85, 0.48f, {93}, {15}},             // t of | and .
        {86, 0.21f, {77, 42}, {77}},         // u
        {90, 0.59f, {61}, {13}},             // y of \ and ,
        {88, 0.93f, {16, 46}, {83}},         // w of / or M and r
        {37, 0.91f, {77, 42, 18}, {10}},     // D
        {48, 0.87f, {9, 45}, {10}},          // O of ( or L and )
        {3, 0.91f, {13}, {13}},              // double quote of two commas
    };
    return rules;
}

// A merged box M of A (left) and B accepted by its code. Where a rule names
// a class, its look-alikes are accepted too, the group's probability being
// that of its best member: the network is trained to answer them alike
// (an o broken into two parentheses is joined when answered o, O or 0).
bool MergeRuleHolds(const ComplexSymbolData& m, const ComplexSymbolData& a, const ComplexSymbolData& b)
{
    const int ac = Code(a);
    const int bc = Code(b);
    const float pa = Probability(a);
    const float pb = Probability(b);
    const bool asA = IsLookAlike(Code(m), ac, m.height);
    const bool asB = IsLookAlike(Code(m), bc, m.height);
    const float pmA = GroupProbability(m, ac);
    const float pmB = GroupProbability(m, bc);
    // The general rule: never m or w, which two letters side by side imitate.
    if (IsAlphanumericCode(Code(m)) && !ReadsAs(m, {78, 88}) &&
        ((asA && pmA >= pa && pb < 0.99f) || (asB && pmB >= pb && pa < 0.99f) ||
         (Probability(m) >= pa && Probability(m) >= pb && pa < 0.67f && pb < 0.67f)))
        return true;
    if (ReadsAs(b, {15}) && asA && pmA > pa)
        return true;
    if (ReadsAs(a, {15}) && asB && pmB > pb)
        return true;
    for (const CodeRule& rule : CodeRules()) {
        if (!ReadsAs(m, {rule.merged}))
            continue;
        return GroupProbability(m, rule.merged) > rule.above && (ReadsAs(a, rule.left) || (rule.unsure && pa < 0.01f)) &&
               (ReadsAs(b, rule.right) || (rule.unsure && pb < 0.01f));
    }
    return false;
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
