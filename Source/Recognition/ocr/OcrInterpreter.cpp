#include "Recognition/ocr/OcrInterpreter.h"

#include "Recognition/ocr/OcrKeywordTable.h"
#include "Recognition/ocr/OcrScoreTarget.h"
#include "Recognition/ocr/TextOcr.h"
#include "Score/Format/ScoreKind.h"

#include <algorithm>
#include <string>

namespace ov {

namespace {

constexpr int kWidestPhrase = 5;

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiLetterOrDigit(char c)
{
    return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

bool HasAsciiLetter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), IsAsciiLetter);
}

bool HasAsciiLetterOrDigit(const CString& text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        if (IsAsciiLetterOrDigit(*c))
            return true;
    }
    return false;
}

bool IsItalicItem(const TOcrSymbol& item)
{
    return item.iItalic > 0.5 * item.Recognized.GetLength();
}

CRect UnionOf(const CRect& box, const CRect& rect)
{
    if (box.IsRectNull())
        return rect;
    return CRect(std::min(box.left, rect.left), std::min(box.top, rect.top), std::max(box.right, rect.right),
                 std::max(box.bottom, rect.bottom));
}

// The phrase of the leftover items of a line, and its box.
struct SPhrase {
    std::string text;
    CRect box;
};

} // namespace

COcrInterpreter::COcrInterpreter(CTextOcr* engine) : m_pEngine(engine) {}

void COcrInterpreter::Interpret(IOcrScoreTarget& target)
{
    if (m_pEngine == nullptr)
        return;
    for (TOcrLine& line : m_pEngine->GetLineResults())
        InterpretLine(line, target);
}

void COcrInterpreter::InterpretLine(TOcrLine& line, IOcrScoreTarget& target)
{
    if (line.empty())
        return;
    const int number = line.front().Line;
    const auto italicItems = std::count_if(line.begin(), line.end(), IsItalicItem);
    const bool italic = 2 * static_cast<std::size_t>(italicItems) > line.size();
    int lineHeight = 0;
    int anchorY = -1;
    if (m_pEngine != nullptr) {
        for (const TOcrLineInfo& info : m_pEngine->GetLinesInfo()) {
            if (info.nLine == number) {
                lineHeight = info.lineHeight;
                anchorY = info.GetAnchor().y;
                break;
            }
        }
    }
    if (MatchKeywordPhrases(line, anchorY, target))
        return;

    int tallest = 0;
    for (const TOcrSymbol& item : line)
        tallest = std::max(tallest, item.rect.Height());
    const int gap = 2 * tallest;
    target.SetCursorToStaveBelow(anchorY);
    SPhrase phrase;
    // Left over: a keyword, else text with a letter and two characters
    // (the last flush of a line: two letters or digits).
    const auto flush = [&](bool last) {
        CString trimmed(phrase.text.c_str());
        trimmed.TrimLeft(' ');
        trimmed.TrimRight(' ');
        const std::string text(static_cast<const char*>(trimmed));
        if (!ApplyKeyword(trimmed, phrase.box, target) && HasAsciiLetter(text)) {
            const auto alphanumerics = std::count_if(text.begin(), text.end(), IsAsciiLetterOrDigit);
            if (last ? alphanumerics >= 2 : text.size() >= 2)
                target.AddText(phrase.box, trimmed, 2 * lineHeight, italic);
        }
        phrase = SPhrase();
    };
    for (const TOcrSymbol& item : line) {
        if (item.bInserted || target.OverlapsFingeringDigit(item.rect))
            continue;
        if (!phrase.text.empty() && item.rect.left - phrase.box.right > gap)
            flush(false);
        std::string word(static_cast<const char*>(item.Recognized));
        word.erase(std::remove(word.begin(), word.end(), '~'), word.end());
        phrase.text += word + " ";
        phrase.box = UnionOf(phrase.box, item.rect);
    }
    if (!phrase.text.empty())
        flush(true);
}

bool COcrInterpreter::MatchKeywordPhrases(TOcrLine& line, int anchorY, IOcrScoreTarget& target)
{
    target.SetCursorToStaveBelow(anchorY);
    std::size_t used = 0;
    for (int width = kWidestPhrase; width >= 1; --width) {
        for (std::size_t start = 0; start < line.size(); ++start) {
            if (line[start].bInserted || !HasAsciiLetterOrDigit(line[start].Recognized))
                continue;
            std::size_t end = start;
            while (end < line.size() && !line[end].bInserted && end - start < static_cast<std::size_t>(width))
                ++end;
            if (end - start != static_cast<std::size_t>(width))
                continue;
            std::string phrase;
            CRect box;
            for (std::size_t i = start; i < end; ++i) {
                if (i > start)
                    phrase += ' ';
                phrase += line[i].Recognized;
                box = UnionOf(box, line[i].rect);
            }
            if (!ApplyKeyword(CString(phrase.c_str()), box, target))
                continue;
            for (std::size_t i = start; i < end; ++i)
                line[i].bInserted = true;
            used += static_cast<std::size_t>(width);
        }
    }
    return used == line.size();
}

bool COcrInterpreter::ApplyKeyword(const CString& phrase, const CRect& box, IOcrScoreTarget& target)
{
    std::uint32_t kind = 0;
    std::int32_t parameter = 0;
    CString text;
    if (!FindOcrKeyword(phrase, &kind, &parameter, &text))
        return false;
    const int middle = (box.top + box.bottom) / 2;
    // Marks that belong to the nearest staff are made there, and cursor 0
    // goes back where the line's anchor put it.
    const auto atNearestStaff = [&](auto create) {
        target.PushStaveCursor();
        target.SetCursorToNearestStave(middle);
        create();
        target.PopStaveCursor();
    };
    switch (kind) {
    case MakeKind("acc-"):
        target.AddAccelerando(box, parameter, text);
        break;
    case MakeKind("al8-"):
        if (!target.OverlapsOttava(box))
            atNearestStaff([&] { target.AddOttava(box, parameter); });
        break;
    case MakeKind("cre-"):
        atNearestStaff([&] { target.AddCrescendo(box, parameter, text); });
        break;
    case MakeKind("dyns"):
        if (!target.OverlapsDynamics(box))
            atNearestStaff([&] { target.AddDynamics(box, parameter); });
        break;
    case MakeKind("repe"):
        target.AddJump(box, parameter);
        break;
    case MakeKind("temp"):
        target.AddTempoSymbol(box, parameter);
        break;
    case MakeKind("tri-"):
        if (!target.OverlapsTrill(box))
            target.AddTrill(box);
        break;
    default:
        break;
    }
    return true;
}

} // namespace ov
