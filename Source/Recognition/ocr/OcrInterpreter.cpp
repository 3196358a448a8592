#include "Recognition/ocr/OcrInterpreter.h"

#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/ocr/OcrKeywordTable.h"
#include "Recognition/ocr/TextOcr.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Spans/All8ChunkData.h"
#include "Score/Spans/LongChunkData.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ov {

namespace {

constexpr int kWidestPhrase = 5;

// The marks text recognition sets for a doubtful character, which the text
// keeps as blanks.
constexpr const char* kDoubtfulMarks = "~@^*";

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

// The greatest horizontal gap within a phrase: twice the line's tallest
// item.
int PhraseGap(const TOcrLine& line)
{
    int tallest = 0;
    for (const TOcrSymbol& item : line)
        tallest = std::max(tallest, item.rect.Height());
    return 2 * tallest;
}

// Whether the items of the line not used yet follow each other within the
// phrase gap: what is left of the line is one phrase, not words spread
// under the notes as lyrics are.
bool LeftIsOnePhrase(const TOcrLine& line)
{
    const int gap = PhraseGap(line);
    const TOcrSymbol* previous = nullptr;
    for (const TOcrSymbol& item : line) {
        if (item.bInserted)
            continue;
        if (previous != nullptr && item.rect.left - previous->rect.right > gap)
            return false;
        previous = &item;
    }
    return true;
}

bool IsJumpWord(const CString& text)
{
    std::uint32_t kind = 0;
    return FindOcrKeyword(text, &kind, nullptr, nullptr) && kind == MakeKind("repe");
}

// Whether the phrase that the items from start on open is a word of a
// longer text: the run of the line's items before it, each within the
// phrase gap of the next, opens with a word that is no jump ("gli DC" is a
// line of text; "D.C. al Fine" is a jump phrase whatever order its words
// are matched in).
bool ContinuesAText(const TOcrLine& line, std::size_t start)
{
    const int gap = PhraseGap(line);
    std::size_t first = start;
    while (first > 0 && line[first].rect.left - line[first - 1].rect.right <= gap)
        --first;
    if (first == start)
        return false;
    const CString& opening = line[first].Recognized;
    return !IsJumpWord(opening) && !IsJumpWord(opening + " " + line[first + 1].Recognized);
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

// The located marks of the page store; a missing store holds none.
bool OverlapsOttava(const CLocPage* page, const CRect& box)
{
    return page != nullptr && page->OverlapsOttava(box);
}

bool OverlapsDynamics(const CLocPage* page, const CRect& box)
{
    CRect found = box;
    return page != nullptr && page->IsDynamicsAt(found);
}

bool OverlapsTrill(const CLocPage* page, const CRect& box)
{
    return page != nullptr && page->m_trills.Overlaps(box);
}

bool OverlapsFingering(const CLocPage* page, const CRect& box)
{
    return page != nullptr && page->m_fingerings.OverlapsDigit(box);
}

// The octave line takes the kind the word names; its height follows.
void SetOttavaKind(CLongChunkData* span, int kind)
{
    auto* line = dynamic_cast<CAll8ChunkData*>(span);
    if (line == nullptr || kind == 0)
        return;
    line->SetKindDirect(kind);
    line->SetBasePitchDirect(CAll8ChunkData::DefaultBasePitch(kind));
}

} // namespace

COcrInterpreter::COcrInterpreter(CTextOcr* engine) : m_pEngine(engine) {}

CScoreBuilder* COcrInterpreter::Builder() const
{
    return m_pEngine != nullptr ? m_pEngine->GetScoreBuilder() : nullptr;
}

void COcrInterpreter::Interpret(CLocPage* page)
{
    if (Builder() == nullptr)
        return;
    for (TOcrLine& line : m_pEngine->GetLineResults())
        InterpretLine(line, page);
}

void COcrInterpreter::InterpretLine(TOcrLine& line, CLocPage* page)
{
    CScoreBuilder* builder = Builder();
    if (line.empty() || builder == nullptr)
        return;
    const int number = line.front().Line;
    const bool italic = IsItalicLine(line);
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
    if (MatchKeywordPhrases(line, anchorY, page))
        return;

    const int gap = PhraseGap(line);
    const bool onePhrase = LeftIsOnePhrase(line);
    builder->SetCursorToStaffBelow(0, anchorY);
    SPhrase phrase;
    // Left over: a keyword, else text with a letter and two characters
    // (the last flush of a line: two letters or digits). The engine's marks
    // of a doubtful character become blanks in the text and count for
    // none: "^a" is a text of one character.
    const auto flush = [&](bool last) {
        CString trimmed(phrase.text.c_str());
        trimmed.TrimLeft(' ');
        trimmed.TrimRight(' ');
        const std::string text(static_cast<const char*>(trimmed));
        if (!ApplyKeyword(trimmed, phrase.box, page, onePhrase) && HasAsciiLetter(text)) {
            const auto alphanumerics = std::count_if(text.begin(), text.end(), IsAsciiLetterOrDigit);
            const auto kept = std::count_if(text.begin(), text.end(), [](char c) {
                return c != ' ' && std::strchr(kDoubtfulMarks, c) == nullptr;
            });
            if (last ? alphanumerics >= 2 : kept >= 2)
                builder->AddText(0, phrase.box, trimmed, 2 * lineHeight, italic);
        }
        phrase = SPhrase();
    };
    for (const TOcrSymbol& item : line) {
        if (item.bInserted || OverlapsFingering(page, item.rect))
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

bool COcrInterpreter::MatchKeywordPhrases(TOcrLine& line, int anchorY, CLocPage* page)
{
    CScoreBuilder* builder = Builder();
    if (builder == nullptr)
        return false;
    builder->SetCursorToStaffBelow(0, anchorY);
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
            const bool apart = LeftIsOnePhrase(line) && !ContinuesAText(line, start);
            if (!ApplyKeyword(CString(phrase.c_str()), box, page, apart))
                continue;
            for (std::size_t i = start; i < end; ++i)
                line[i].bInserted = true;
            used += static_cast<std::size_t>(width);
        }
    }
    return used == line.size();
}

bool COcrInterpreter::ApplyKeyword(const CString& phrase, const CRect& box, CLocPage* page, bool apart)
{
    std::uint32_t kind = 0;
    std::int32_t parameter = 0;
    CString text;
    if (!FindOcrKeyword(phrase, &kind, &parameter, &text) || (kind == MakeKind("repe") && !apart))
        return false;
    CScoreBuilder* builder = Builder();
    if (builder == nullptr)
        return true;
    const int middle = (box.top + box.bottom) / 2;
    // Marks that belong to the nearest staff are made there, and cursor 0
    // goes back where the line's anchor put it.
    const auto atNearestStaff = [&](auto create) {
        builder->PushStaveCursor();
        builder->SetCursorToNearestStaff(0, middle);
        create();
        builder->PopStaveCursor();
    };
    switch (kind) {
    case MakeKind("acc-"):
        if (CLongChunkData* span = builder->AddAccelerando(0, box, parameter))
            span->SetUncommonNameDirect(text);
        break;
    case MakeKind("al8-"):
        if (!OverlapsOttava(page, box))
            atNearestStaff([&] { SetOttavaKind(builder->AddOttava(0, box), parameter); });
        break;
    case MakeKind("cre-"):
        atNearestStaff([&] {
            if (CLongChunkData* span = builder->AddCrescendo(0, box, parameter))
                span->SetUncommonNameDirect(text);
        });
        break;
    case MakeKind("dyns"):
        if (!OverlapsDynamics(page, box))
            atNearestStaff([&] { builder->AddDynamics(0, box, parameter); });
        break;
    case MakeKind("repe"):
        builder->AddJump(0, box, parameter);
        break;
    case MakeKind("temp"):
        builder->AddTempoSymbol(0, box, parameter);
        break;
    case MakeKind("tri-"):
        if (!OverlapsTrill(page, box))
            builder->AddTrill(0, box);
        break;
    default:
        break;
    }
    return true;
}

} // namespace ov
