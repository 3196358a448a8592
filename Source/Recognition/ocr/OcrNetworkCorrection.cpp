// The merge of the network's findings into the recognised symbols: the text
// classes, the per-class thresholds, the search of a finding's symbols, and
// the removal of stray dots and commas.

#include "Recognition/ocr/OcrNetworkCorrection.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace ov {

namespace {

// Class c stands for the character c + 31.
constexpr int kClassOffset = 31;
// 27 + 31 = 58, the code of ":".
constexpr int kColonClass = 27;
// 64 + 31 = 95, the code of "_".
constexpr int kUnderscoreClass = 64;
// Below this best confidence a finding marks its first symbol only.
constexpr float kLeastSearchConfidence = 0.18f;
// Above this a confident finding removes the other pieces inside its box.
constexpr float kLeastRemovalConfidence = 0.9f;
// A dot's neighbours on the left are looked at this far.
constexpr int kDotReach = 100;

// The signs a finding may name: ! " ( ) , - . : ; ? and _.
constexpr int kSignClasses[] = {2, 3, 9, 10, 13, 14, 15, 27, 28, 32, 64};

bool IsSignClass(int textClass)
{
    return std::find(std::begin(kSignClasses), std::end(kSignClasses), textClass) != std::end(kSignClasses);
}

// The cast keeps bytes from 0x80 up positive where char is signed. "a" gives 97 - 31 = 66.
int ClassOfCharacter(char c)
{
    return static_cast<unsigned char>(c) - kClassOffset;
}

// Every class with the defaults, then the exceptions named by character.
std::array<SOcrClassThresholds, kTextClassCount> BuildThresholds()
{
    std::array<SOcrClassThresholds, kTextClassCount> table{};
    // The values follow the field order of SOcrClassThresholds. The last two are so strict that a
    // class without an exception below replaces an accepted symbol only above 0.9999 with a
    // runner-up under 0.0007.
    table.fill({0.44f, 0.01f, 0.8f, 0.87f, 0.02f, 0.9999f, 0.0007f});
    // The index is not checked, so the character's code must lie between 31 and 126.
    const auto at = [&table](char c) -> SOcrClassThresholds& {
        return table[static_cast<std::size_t>(ClassOfCharacter(c))];
    };
    at('e').reject = 0.03f;
    const std::pair<char, float> alternatives[] = {{'2', 0.38f}, {'8', 0.19f}, {'a', 0.31f}, {'c', 0.19f},
                                                   {'e', 0.12f}, {'n', 0.17f}, {'r', 0.1f},  {'s', 0.15f},
                                                   {'t', 0.21f}, {'w', 0.63f}};
    for (const auto& [c, value] : alternatives)
        at(c).alternative = value;
    // Character, rejectedBest, rejectedRunnerUp: an "a" may rescue a rejected symbol from just
    // above 0.14, provided its runner-up stays below 0.1.
    const std::tuple<char, float, float> rejected[] = {
        {',', 0.87f, 0.18f}, {'.', 0.87f, 0.07f}, {'C', 0.57f, 0.02f}, {'F', 0.5f, 0.02f},  {'P', 0.64f, 0.02f},
        {'_', 0.76f, 0.3f},  {'a', 0.14f, 0.1f},  {'e', 0.82f, 0.02f}, {'f', 0.25f, 0.07f}, {'g', 0.87f, 0.24f},
        {'n', 0.14f, 0.06f}, {'r', 0.4f, 0.19f},  {'s', 0.79f, 0.1f},  {'t', 0.25f, 0.13f}};
    for (const auto& [c, best, runnerUp] : rejected) {
        at(c).rejectedBest = best;
        at(c).rejectedRunnerUp = runnerUp;
    }
    // Character, recognisedBest, recognisedRunnerUp, which guard symbols the recogniser had
    // already accepted.
    const std::tuple<char, float, float> recognised[] = {
        {'1', 0.9975f, 0.0037f}, {'8', 0.7051f, 0.0539f}, {'B', 0.3845f, 0.066f},  {'I', 0.9983f, 0.0019f},
        {'N', 0.5785f, 0.0302f}, {'c', 0.7588f, 0.3105f}, {'e', 0.752f, 0.0206f},  {'f', 0.1259f, 0.0444f},
        {'h', 0.639f, 0.0209f},  {'i', 0.2529f, 0.2792f}, {'n', 0.6882f, 0.3657f}, {'r', 0.8729f, 0.0063f},
        {'s', 0.3453f, 0.0279f}, {'t', 0.1459f, 0.043f}};
    for (const auto& [c, best, runnerUp] : recognised) {
        at(c).recognisedBest = best;
        at(c).recognisedRunnerUp = runnerUp;
    }
    return table;
}

bool IsValidClass(int textClass)
{
    return textClass >= 0 && textClass < kTextClassCount;
}

// The finding names a letter, a digit or a sign among its candidates, and
// its best class has thresholds.
bool Qualifies(const tarvix::ComplexSymbolData& finding)
{
    // Tested first because the merge takes the front candidate and its thresholds without asking
    // again.
    if (finding.candidates.empty() || !IsValidClass(finding.candidates.front().code))
        return false;
    // One fitting candidate of any rank is enough. The best class may therefore be neither letter,
    // digit nor sign; such a finding can still reject a symbol, but ApplyFinding refuses to write
    // it.
    return std::any_of(finding.candidates.begin(), finding.candidates.end(),
                       [](const tarvix::SymbolCandidate& candidate) {
                           return IsLetterOrDigitClass(candidate.code) || IsSignClass(candidate.code);
                       });
}

// A finding of one candidate has a runner-up of no confidence.
float RunnerUpConfidence(const tarvix::ComplexSymbolData& finding)
{
    return finding.candidates.size() > 1 ? finding.candidates[1].probability : 0.0f;
}

// Shared edges count as inside.
bool Inside(const CRect& rect, const CRect& box)
{
    return rect.left >= box.left && rect.top >= box.top && rect.right <= box.right && rect.bottom <= box.bottom;
}

// Compares left edges first, then the other edges to break ties, which gives the left-to-right
// order the searches depend on.
bool RectBefore(const TOcrSymbol& a, const TOcrSymbol& b)
{
    return std::tie(a.rect.left, a.rect.top, a.rect.right, a.rect.bottom) <
           std::tie(b.rect.left, b.rect.top, b.rect.right, b.rect.bottom);
}

bool Overlap(const CRect& a, const CRect& b)
{
    CRect common;
    return common.IntersectRect(a, b) != 0;
}

// Umlaut letters of the classes of A, O, U, a, o and u.
struct TUmlautByte {
    char letter;
    unsigned char byte;
};
constexpr TUmlautByte kUmlautBytes[] = {{'A', 0x80}, {'O', 0x85}, {'U', 0x86},
                                        {'a', 0x8A}, {'o', 0x9A}, {'u', 0x9F}};

} // namespace

bool IsLetterOrDigitClass(int textClass)
{
    return (textClass >= 17 && textClass <= 26) || (textClass >= 34 && textClass <= 59) ||
           (textClass >= 66 && textClass <= 91);
}

bool IsDigitClass(int textClass)
{
    return textClass >= 17 && textClass <= 26;
}

CString ClassToText(int textClass)
{
    // Class 0 passes the range check below, so it must be caught here or it would yield the
    // control character 31.
    if (textClass == 0)
        return "X";
    if (!IsValidClass(textClass))
        return "";
    const char c = static_cast<char>(textClass + kClassOffset);
    return CString(&c, 1);
}

// Returns 0 for whatever it does not know. A letter or digit is computed ("b" is 98 - 31 = 67),
// while signs and two-character labels are looked up.
int TextToClass(const CString& text)
{
    if (text.GetLength() == 1) {
        const char c = text[0];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return ClassOfCharacter(c);
        const std::pair<char, int> signs[] = {{'"', 3},  {'*', 11}, {',', 13}, {'-', 14}, {'.', 15},
                                              {':', 27}, {';', 28}, {'?', 32}, {'_', 64}};
        for (const auto& [sign, textClass] : signs) {
            if (c == sign)
                return textClass;
        }
        return 0;
    }
    if (text.GetLength() != 2)
        return 0;
    // "_A" is read as "A" and gives 65 - 31 = 34. The recursion ends after one step because a
    // single character remains.
    if (text[0] == '_')
        return TextToClass(text.Mid(1));
    if (text[0] != 's')
        return 0;
    // The second character of the label picks the class: "sd" gives 15, which is "." since 15 + 31
    // = 46.
    const std::pair<char, int> labels[] = {{'a', 8},  {'c', 13}, {'d', 15}, {'e', 2},  {'f', 6},
                                           {'h', 4},  {'i', 27}, {'j', 28}, {'l', 9},  {'m', 14},
                                           {'n', 7},  {'q', 32}, {'r', 10}, {'s', 16}, {'t', 30}};
    for (const auto& [label, textClass] : labels) {
        if (text[1] == label)
            return textClass;
    }
    return 0;
}

const SOcrClassThresholds& ThresholdsOf(int textClass)
{
    // Built on the first call and shared afterwards. An invalid class gets entry 0, which holds
    // the plain defaults because no exception names its character.
    static const std::array<SOcrClassThresholds, kTextClassCount> table = BuildThresholds();
    return table[static_cast<std::size_t>(IsValidClass(textClass) ? textClass : 0)];
}

CRect FindingBox(const tarvix::ComplexSymbolData& finding)
{
    return CRect(finding.x, finding.y, finding.x + finding.width, finding.y + finding.height);
}

// No entry may be null, since the comparison reads through both pointers. Findings at the same
// corner keep their order.
void SortFindings(TOcrFindings& findings)
{
    std::stable_sort(findings.begin(), findings.end(),
                     [](const std::shared_ptr<tarvix::ComplexSymbolData>& a,
                        const std::shared_ptr<tarvix::ComplexSymbolData>& b) {
                         return std::tie(a->x, a->y) < std::tie(b->x, b->y);
                     });
}

// Needs at least one candidate in the finding and symbols ordered by left edge. When nothing lies
// inside, the cursor keeps its old value, and the merge uses that as the place to insert.
bool FindSymbolsInBox(std::vector<TOcrSymbol>& symbols, std::size_t& cursor,
                      const tarvix::ComplexSymbolData& finding)
{
    if (symbols.empty())
        return false;
    CRect box = FindingBox(finding);
    box.InflateRect(1, 1);
    const tarvix::SymbolCandidate& best = finding.candidates.front();
    std::size_t i = std::min(cursor, symbols.size() - 1);
    // Steps back to a symbol that starts left of the grown box, so that no symbol inside it is
    // skipped when the cursor already stands too far right. For a finding at x = 50 it passes
    // symbols with left edges of 49 or more.
    while (i > 0 && symbols[i].rect.left >= box.left)
        --i;
    bool found = false;
    // With the symbols ordered by left edge, none after the first one starting beyond the box can
    // lie inside.
    while (i < symbols.size() && symbols[i].rect.left <= box.right) {
        if (!Inside(symbols[i].rect, box)) {
            ++i;
            continue;
        }
        if (!found) {
            found = true;
            // The first symbol inside is the one that survives; the walk goes on behind it to look
            // for further pieces.
            cursor = i++;
            if (best.probability < kLeastSearchConfidence)
                break;
            continue;
        }
        // The colon case covers a colon read as two dots: the first dot becomes the cursor symbol
        // and the second is removed.
        const bool removes = best.probability > kLeastRemovalConfidence &&
                             (IsLetterOrDigitClass(best.code) ||
                              (best.code == kColonClass && symbols[i].Recognized == "."));
        if (removes) {
            // The next symbol slides into position i, so i is not advanced. As i is beyond the
            // cursor, the cursor still points at the surviving symbol, whose Group 4 makes the
            // merge apply the finding.
            symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(i));
            symbols[cursor].Group = 4;
        } else {
            ++i;
        }
    }
    return found;
}

bool ApplyFinding(TOcrSymbol& symbol, const tarvix::ComplexSymbolData& finding)
{
    if (finding.candidates.empty())
        return false;
    const tarvix::SymbolCandidate& best = finding.candidates.front();
    if (IsLetterOrDigitClass(best.code)) {
        const CString text = ClassToText(best.code);
        // Folds ASCII capitals for the comparison only: a recognised "S" stays when the finding
        // says "s", while a "5" is replaced by it.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        // The recogniser's letter case stays.
        if (symbol.Recognized.GetLength() != text.GetLength() || symbol.Recognized.IsEmpty() ||
            lower(symbol.Recognized[0]) != lower(text[0]))
            symbol.Recognized = text;
        symbol.Alternative = "";
        symbol.Group = 1;
        if ((best.flags & tarvix::kDiaeresisFlag) != 0) {
            symbol.Umlaut = 1;
            // A letter without a table entry keeps its plain reading, though Umlaut is set.
            for (const TUmlautByte& umlaut : kUmlautBytes) {
                if (text[0] == umlaut.letter) {
                    const char byte = static_cast<char>(umlaut.byte);
                    symbol.Recognized = CString(&byte, 1);
                }
            }
        }
        return true;
    }
    if (IsSignClass(best.code)) {
        // An underscore is stored as a hyphen, so classes 14 and 64 leave the same reading.
        symbol.Recognized = best.code == kUnderscoreClass ? CString("-") : ClassToText(best.code);
        symbol.Alternative = "";
        symbol.Group = 1;
        return true;
    }
    return false;
}

// Each qualifying finding either matches a symbol, whose Group then decides which thresholds
// apply, or may be added as a new one. Findings should come from SortFindings, as the cursor
// carries on from one to the next.
void MergeFindings(const TOcrFindings& findings, std::vector<TOcrSymbol>& symbols)
{
    if (symbols.empty())
        return;
    std::size_t cursor = 0;
    // The pattern for added symbols: a copy of the symbol last matched, so that an added one takes
    // over the fields that its box and ApplyFinding do not set.
    TOcrSymbol working = symbols.front();
    bool inserted = false;
    for (const std::shared_ptr<tarvix::ComplexSymbolData>& pointer : findings) {
        if (pointer == nullptr || !Qualifies(*pointer))
            continue;
        const tarvix::ComplexSymbolData& finding = *pointer;
        const int textClass = finding.candidates.front().code;
        const float confidence = finding.candidates.front().probability;
        const float runnerUp = RunnerUpConfidence(finding);
        const SOcrClassThresholds& limits = ThresholdsOf(textClass);
        const CRect box = FindingBox(finding);
        if (!FindSymbolsInBox(symbols, cursor, finding)) {
            if (confidence > limits.add) {
                working.rect = box;
                if (ApplyFinding(working, finding)) {
                    // Goes in front of the cursor symbol, which need not be its place by left
                    // edge; the sort at the end puts that right.
                    symbols.insert(symbols.begin() + static_cast<std::ptrdiff_t>(cursor), working);
                    inserted = true;
                }
            }
            continue;
        }
        // Taken only after the search, whose removals could move the symbols, and the group is
        // read here because the search may just have set it to 4.
        TOcrSymbol& symbol = symbols[cursor];
        const int group = symbol.Group;
        bool apply = false;
        // An accepted symbol keeps its old reading as the alternative, so a later finding that
        // names the same class can still restore it. One that was not accepted only gets Group -1.
        if (confidence < limits.reject) {
            if (group == 1) {
                symbol.Alternative = symbol.Recognized;
                symbol.Recognized = "*";
            }
            symbol.Group = -1;
        } else if (group == 4) {
            apply = true;
        } else if (group == -1 || group == -2) {
            // Agreement with the second reading needs less confidence: with "e" as the
            // alternative, an "e" at 0.2 passes its limit of 0.12, whereas without it the finding
            // needs more than 0.82 and a runner-up below 0.02.
            apply = (TextToClass(symbol.Alternative) == textClass && confidence > limits.alternative) ||
                    (confidence > limits.rejectedBest && runnerUp < limits.rejectedRunnerUp);
        } else if (group == 1) {
            // A "c" at 0.8 with a runner-up of 0.2 replaces an accepted symbol, as 0.8 > 0.7588
            // and 0.2 < 0.3105. Symbols of other groups stay as they are.
            apply = confidence > limits.recognisedBest && runnerUp < limits.recognisedRunnerUp;
        }
        if (apply && ApplyFinding(symbol, finding))
            symbol.rect = box;
        working = symbols[cursor];
    }
    if (inserted)
        std::sort(symbols.begin(), symbols.end(), RectBefore);
}

// Of two dots that overlap only each other, the first goes and the second stays, because it is
// tested after the removal.
void RemoveStrayPunctuation(std::vector<TOcrSymbol>& symbols)
{
    std::size_t i = 0;
    while (i < symbols.size()) {
        const TOcrSymbol& dot = symbols[i];
        bool touches = false;
        if (dot.Group == 1 && (dot.Recognized == "." || dot.Recognized == ",")) {
            // The list is ordered by left edges, not right ones, so the walk back ends by
            // distance: for a dot starting at x = 300 it stops at the first symbol ending before
            // 200.
            for (std::size_t j = i; j > 0 && !touches && symbols[j - 1].rect.right + kDotReach >= dot.rect.left; --j)
                touches = Overlap(symbols[j - 1].rect, dot.rect);
            // Here the left-edge order is enough: a symbol starting beyond the dot's right edge
            // ends the search.
            for (std::size_t j = i + 1; j < symbols.size() && !touches && symbols[j].rect.left <= dot.rect.right; ++j)
                touches = Overlap(symbols[j].rect, dot.rect);
        }
        if (touches)
            symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

} // namespace ov
