/*
 * Matches a recognised phrase to a musical keyword and hands back the kind, type and span text of
 * the score object it stands for. The search walks one constant table from the top, at most twice:
 * first with only the marks of doubt and surplus blanks taken out, so that keys written with
 * punctuation can match, then with the punctuation gone as well. The interpreter tries many
 * windows of a line this way, so finding nothing is an ordinary result and leaves the caller's
 * outputs as they were.
 */
#include "Recognition/ocr/OcrKeywordTable.h"

#include "Score/Format/ScoreKind.h"

#include <cstring>
#include <string>

namespace ov {

// Keys are compared with a cleaned phrase, which limits how they can be written: a key holding
// "~", "*", "@", "^" or "$" could not match, and one holding ".", "-", "," or "_" matches in the
// first pass only. The record with the empty key ends the search and has to stay last. The
// parameter has meaning only together with the kind: 5 is a dynamic in one record and a jump in
// another.
const TOcrKeyword OcrKeywordTable[77] = {
    {"p", MakeKind("dyns"), 5, 0, ""},
    {"(p)", MakeKind("dyns"), 5, 0, ""},
    {"pp", MakeKind("dyns"), 4, 0, ""},
    {"ppp", MakeKind("dyns"), 3, 0, ""},
    {"pppp", MakeKind("dyns"), 13, 0, ""},
    {"f", MakeKind("dyns"), 8, 1, ""},
    {"(f)", MakeKind("dyns"), 8, 1, ""},
    {"ff", MakeKind("dyns"), 9, 1, ""},
    {"fff", MakeKind("dyns"), 10, 1, ""},
    {"ffff", MakeKind("dyns"), 14, 1, ""},
    {"fp", MakeKind("dyns"), 15, 1, ""},
    {"mf", MakeKind("dyns"), 7, 1, ""},
    {"mp", MakeKind("dyns"), 6, 1, ""},
    {"cresc", MakeKind("cre-"), 1, 1, "cresc."},
    {"cresc.", MakeKind("cre-"), 1, 1, "cresc."},
    {"cresc,", MakeKind("cre-"), 1, 1, "cresc."},
    {"crescendo", MakeKind("cre-"), 1, 1, ""},
    {"decrescendo", MakeKind("cre-"), 2, 1, ""},
    {"decr", MakeKind("cre-"), 2, 1, ""},
    {"decr.", MakeKind("cre-"), 2, 1, ""},
    {"dim.", MakeKind("cre-"), 2, 1, "dim."},
    {"dim", MakeKind("cre-"), 2, 1, "dim."},
    {"decresc.", MakeKind("cre-"), 2, 1, ""},
    {"decresc", MakeKind("cre-"), 2, 1, ""},
    {"accel", MakeKind("acc-"), 3, 0, ""},
    {"accel.", MakeKind("acc-"), 3, 0, ""},
    {"accelerando", MakeKind("acc-"), 3, 0, ""},
    {"descel", MakeKind("acc-"), 4, 0, ""},
    {"descel.", MakeKind("acc-"), 4, 0, ""},
    {"descelerando", MakeKind("acc-"), 4, 0, ""},
    {"poco ritard", MakeKind("acc-"), 9, 0, "poco ritard."},
    {"poco rit", MakeKind("acc-"), 9, 0, "poco rit."},
    {"poco rit.", MakeKind("acc-"), 9, 0, "poco rit."},
    {"rit", MakeKind("acc-"), 9, 0, ""},
    {"rit.", MakeKind("acc-"), 9, 0, ""},
    {"rit,", MakeKind("acc-"), 9, 0, ""},
    {"rit_", MakeKind("acc-"), 9, 0, ""},
    {"ritard.", MakeKind("acc-"), 9, 0, "ritard."},
    {"ritard", MakeKind("acc-"), 9, 0, "ritard."},
    {"Lento", MakeKind("temp"), 1, 0, ""},
    {"Largo", MakeKind("temp"), 2, 0, ""},
    {"Adagio", MakeKind("temp"), 3, 0, ""},
    {"Andante", MakeKind("temp"), 4, 0, ""},
    {"Allegro", MakeKind("temp"), 5, 0, ""},
    {"Allegretto", MakeKind("temp"), 6, 0, ""},
    {"Presto", MakeKind("temp"), 7, 0, ""},
    {"Prestissimo", MakeKind("temp"), 8, 0, ""},
    {"atempo", MakeKind("temp"), 9, 0, ""},
    {"a tempo", MakeKind("temp"), 9, 0, ""},
    {"fine", MakeKind("repe"), 5, 0, ""},
    {"DC", MakeKind("repe"), 11, 0, ""},
    {"D.C.", MakeKind("repe"), 11, 0, ""},
    {"D. C.", MakeKind("repe"), 11, 0, ""},
    {"DS", MakeKind("repe"), 12, 0, ""},
    {"D.S.", MakeKind("repe"), 12, 0, ""},
    {"D. S.", MakeKind("repe"), 12, 0, ""},
    {"To Coda", MakeKind("repe"), 9, 0, ""},
    {"To Coda -", MakeKind("repe"), 9, 0, ""},
    {"ToCoda", MakeKind("repe"), 9, 0, ""},
    {"(l)- Coda", MakeKind("repe"), 8, 0, ""},
    {"(1)- Coda", MakeKind("repe"), 8, 0, ""},
    {"(I)- Coda", MakeKind("repe"), 8, 0, ""},
    {"Coda", MakeKind("repe"), 8, 0, ""},
    {"D.S. Al Coda", MakeKind("repe"), 2, 0, ""},
    {"D.X. Al Coda", MakeKind("repe"), 2, 0, ""},
    {"D.X Al Coda", MakeKind("repe"), 2, 0, ""},
    {"D S Al Coda", MakeKind("repe"), 2, 0, ""},
    {"S al Coda", MakeKind("repe"), 2, 0, ""},
    {"D S. Al C da", MakeKind("repe"), 2, 0, ""},
    {"D. C. Al Coda", MakeKind("repe"), 1, 0, ""},
    {"tr", MakeKind("tri-"), 0, 1, ""},
    {"Tr", MakeKind("tri-"), 0, 1, ""},
    {"8va", MakeKind("al8-"), 5, 1, ""},
    {"8 a", MakeKind("al8-"), 5, 1, ""},
    {"8a", MakeKind("al8-"), 5, 1, ""},
    {"8vb", MakeKind("al8-"), 6, 1, ""},
    {"", 0, 0, 0, ""},
};

namespace {

// Folds A to Z only; other bytes have to be identical. The loop stops where the shorter text ends,
// and the last test demands that both ended there: "rit" against "ritard" stops at 3 and fails.
bool SameIgnoringCase(const char* a, const std::string& b)
{
    std::size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return a[i] == '\0' && i == b.size();
}

std::string WithoutCharacters(const std::string& text, const char* characters)
{
    std::string kept;
    for (const char c : text) {
        if (std::strchr(characters, c) == nullptr)
            kept += c;
    }
    return kept;
}

// Each pair of blanks becomes one, in one pass from the left.
std::string SingleBlanks(const std::string& text)
{
    std::string single;
    for (std::size_t i = 0; i < text.size(); ++i) {
        single += text[i];
        // The skipped blank is not compared with the one after it, so three blanks shrink to two
        // here and to one only when the second lookup runs this again.
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ')
            ++i;
    }
    return single;
}

std::string TrimBlanks(const std::string& text)
{
    // A text of blanks alone has no first character; the early return keeps npos away from substr,
    // which would throw.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

const TOcrKeyword* Lookup(const std::string& text)
{
    // The loop ends on the empty key before comparing it, so a phrase cleaned down to nothing
    // finds no record.
    for (const TOcrKeyword* record = OcrKeywordTable; record->key[0] != '\0'; ++record) {
        // Case is decided record by record: "P" finds "p", but "F" does not find "f".
        if (record->exactCase != 0 ? text == record->key : SameIgnoringCase(record->key, text))
            return record;
    }
    return nullptr;
}

} // namespace

bool FindOcrKeyword(const char* text, std::uint32_t* kind, std::int32_t* parameter, CString* spanText)
{
    if (text == nullptr)
        return false;
    // Blanks are trimmed before the marks go, so "~ p" becomes " p" here and misses; the trim of
    // the second pass then finds "p".
    std::string key = SingleBlanks(WithoutCharacters(TrimBlanks(text), "~*@^$"));
    const TOcrKeyword* record = Lookup(key);
    if (record == nullptr) {
        // Starts from the key already freed of marks. "D. S. Al Coda" is no key itself, but
        // becomes "D S Al Coda", which is one. The trim comes last because removed punctuation can
        // bare a blank at either end, as in "- Coda".
        key = TrimBlanks(SingleBlanks(WithoutCharacters(key, ".-,_")));
        record = Lookup(key);
    }
    if (record == nullptr)
        return false;
    if (kind != nullptr)
        *kind = record->kind;
    if (parameter != nullptr)
        *parameter = record->parameter;
    // Many records have no text; the caller's string is then overwritten with an empty one.
    if (spanText != nullptr)
        *spanText = record->text;
    return true;
}

} // namespace ov
