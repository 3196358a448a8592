// TextSymbolRecognizer: composing separate marks into one character (double
// quote, colon, semicolon, diaeresis, exclamation mark, equals sign). S is the entry being
// composed; every test on where its partner T lies uses S's box before the
// composition. S takes the new code (its probability stays), its box grows
// and T is removed.

#include "Recognition/networks/TextSymbolRecognizer.h"

#include "Recognition/networks/TextSymbols.h"

#include <cmath>
#include <functional>

namespace ov::tarvix {

namespace {

constexpr float kComposedAtLeast = 0.9f;
constexpr float kPartnerAtLeast = 0.75f;

bool IsQuoteMark(int code)
{
    return CodeIn(code, {8, 13, 65});
}

// The hyphen and the underscore, which the network cannot tell apart: each
// bar of an equals sign reads as one of them.
bool IsBarMark(int code)
{
    return CodeIn(code, {14, 64});
}

// S widened by x to cover T's columns.
void WidenByX(ComplexSymbolData& s, const ComplexSymbolData& t)
{
    s.x = std::min(s.x, t.x);
    if (RightColumn(s) < RightColumn(t))
        s.width = t.x + t.width - s.x;
}

void SetCode(ComplexSymbolData& s, int code)
{
    s.candidates.front().code = code;
}

// The columns a colon's or semicolon's second dot may take.
bool InDotColumns(const ComplexSymbolData& t, const ComplexSymbolData& s)
{
    return t.x >= s.x - s.width / 2 && RightColumn(t) <= s.x + s.width + s.width / 2 - 1;
}

bool JustBelow(const ComplexSymbolData& t, const ComplexSymbolData& s)
{
    return BottomRow(s) < t.y && t.y <= s.y + 3 * s.height - 1;
}

// S becomes the code and reaches down over T, which lies below it.
void TakeBelow(ComplexSymbolData& s, const ComplexSymbolData& t, int code)
{
    SetCode(s, code);
    WidenByX(s, t);
    s.height = t.y + t.height - s.y;
}

} // namespace

std::size_t TextSymbolRecognizer::RemovePartner(std::size_t partner, std::size_t index)
{
    m_output.erase(m_output.begin() + static_cast<std::ptrdiff_t>(partner));
    return partner < index ? 1 : 0;
}

std::optional<std::size_t> TextSymbolRecognizer::FindPartner(
    std::size_t start, std::size_t index, const std::function<bool(const ComplexSymbolData&)>& fits) const
{
    for (std::size_t j = start; j < m_output.size(); ++j)
        if (j != index && Probability(*m_output[j]) >= kPartnerAtLeast && fits(*m_output[j]))
            return j;
    return std::nullopt;
}

std::optional<std::size_t> TextSymbolRecognizer::ComposeDoubleQuote(std::size_t start, std::size_t index)
{
    ComplexSymbolData& s = *m_output[index];
    if (Probability(s) < kComposedAtLeast || !IsQuoteMark(Code(s)))
        return std::nullopt;
    const std::optional<std::size_t> partner = FindPartner(start, index, [&](const ComplexSymbolData& t) {
        return IsQuoteMark(Code(t)) && t.x >= RightColumn(s) && t.x <= s.x + 2 * s.width - 1 &&
               t.y >= s.y - s.height / 2 && BottomRow(t) <= s.y + s.height + s.height / 2 - 1;
    });
    if (!partner)
        return std::nullopt;
    const ComplexSymbolData& t = *m_output[*partner];
    SetCode(s, 3);
    s.y = std::min(s.y, t.y);
    s.width = t.x + t.width - s.x;
    if (BottomRow(s) < BottomRow(t))
        s.height = t.y + t.height - s.y;
    return RemovePartner(*partner, index);
}

std::optional<std::size_t> TextSymbolRecognizer::ComposeColon(std::size_t start, std::size_t index)
{
    ComplexSymbolData& s = *m_output[index];
    if (Probability(s) < kComposedAtLeast || Code(s) != 15)
        return std::nullopt;
    const std::optional<std::size_t> below = FindPartner(start, index, [&](const ComplexSymbolData& t) {
        return Code(t) == 15 && InDotColumns(t, s) && JustBelow(t, s);
    });
    if (below) {
        TakeBelow(s, *m_output[*below], 27);
        return RemovePartner(*below, index);
    }
    const std::optional<std::size_t> above = FindPartner(start, index, [&](const ComplexSymbolData& t) {
        return Code(t) == 15 && InDotColumns(t, s) && BottomRow(t) >= s.y - 2 * s.height && BottomRow(t) <= s.y - 1;
    });
    if (!above)
        return std::nullopt;
    const ComplexSymbolData& t = *m_output[*above];
    SetCode(s, 27);
    WidenByX(s, t);
    s.height = s.y + s.height - t.y;
    s.y = t.y;
    return RemovePartner(*above, index);
}

std::optional<std::size_t> TextSymbolRecognizer::ComposeSemicolon(std::size_t start, std::size_t index)
{
    ComplexSymbolData& s = *m_output[index];
    if (Probability(s) < kComposedAtLeast || Code(s) != 15)
        return std::nullopt;
    const std::optional<std::size_t> partner = FindPartner(start, index, [&](const ComplexSymbolData& t) {
        return IsQuoteMark(Code(t)) && InDotColumns(t, s) && JustBelow(t, s);
    });
    if (!partner)
        return std::nullopt;
    TakeBelow(s, *m_output[*partner], 28);
    return RemovePartner(*partner, index);
}

std::optional<std::size_t> TextSymbolRecognizer::ComposeDiaeresis(std::size_t start, std::size_t index)
{
    ComplexSymbolData& s = *m_output[index];
    if (Probability(s) < kComposedAtLeast || !CodeIn(Code(s), {34, 48, 54, 66, 80, 86}))
        return std::nullopt;
    // The marks need more than the other partners' least probability.
    std::size_t marks[2] = {};
    std::size_t found = 0;
    for (std::size_t j = start; j < m_output.size() && found < 2; ++j) {
        const ComplexSymbolData& t = *m_output[j];
        if (j != index && Probability(t) > kPartnerAtLeast && CodeIn(Code(t), {8, 13, 15, 65}) && t.x >= s.x &&
            RightColumn(t) <= RightColumn(s) && BottomRow(t) >= s.y - s.height / 2 && BottomRow(t) <= s.y)
            marks[found++] = j;
    }
    if (found < 2)
        return std::nullopt;
    const int bottom = BottomRow(s);
    s.y = std::min(m_output[marks[0]]->y, m_output[marks[1]]->y);
    s.height = bottom - s.y + 1;
    s.candidates.front().flags |= kDiaeresisFlag;
    // The later index first, so that the earlier one stays where it is.
    const std::size_t removedLater = RemovePartner(marks[1], index);
    return removedLater + RemovePartner(marks[0], index);
}

std::optional<std::size_t> TextSymbolRecognizer::ComposeExclamationMark(std::size_t start, std::size_t index)
{
    ComplexSymbolData& s = *m_output[index];
    if (Probability(s) < kComposedAtLeast || !CodeIn(Code(s), {93, 18, 42, 77}))
        return std::nullopt;
    const int lowest = static_cast<int>(static_cast<double>(s.height) * 0.5 + s.y + s.height - 1);
    const std::optional<std::size_t> partner = FindPartner(start, index, [&](const ComplexSymbolData& t) {
        return Code(t) == 15 && t.x >= s.x - 1 && RightColumn(t) <= s.x + s.width && t.y > BottomRow(s) &&
               t.y <= lowest;
    });
    if (!partner)
        return std::nullopt;
    TakeBelow(s, *m_output[*partner], 2);
    return RemovePartner(*partner, index);
}

std::optional<std::size_t> TextSymbolRecognizer::ComposeEquals(std::size_t start, std::size_t index)
{
    ComplexSymbolData& s = *m_output[index];
    if (Probability(s) < kComposedAtLeast || !IsBarMark(Code(s)))
        return std::nullopt;
    // The bars of an equals sign lie over each other less than half their
    // length apart; stacked hyphens of two lines of text lie a line apart.
    const std::optional<std::size_t> partner = FindPartner(start, index, [&](const ComplexSymbolData& t) {
        if (!IsBarMark(Code(t)) || !InDotColumns(t, s))
            return false;
        const int gap = t.y > BottomRow(s) ? t.y - BottomRow(s) : s.y - BottomRow(t);
        return gap > 0 && gap <= s.width / 2;
    });
    if (!partner)
        return std::nullopt;
    const ComplexSymbolData& t = *m_output[*partner];
    const int bottom = std::max(BottomRow(s), BottomRow(t));
    SetCode(s, 30);
    WidenByX(s, t);
    s.y = std::min(s.y, t.y);
    s.height = bottom - s.y + 1;
    return RemovePartner(*partner, index);
}

} // namespace ov::tarvix
