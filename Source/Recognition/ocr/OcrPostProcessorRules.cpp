// The post-processor's correction rules: pieces of one glyph merged and
// read again, duplicate readings dropped, the chord rules, the rules of
// single characters by their line's metrics and the word rules for the
// look-alikes the classifier cannot tell (it knows no "0").

#include "Recognition/ocr/OcrPostProcessor.h"

#include "Recognition/ocr/OcrRecognizer.h"
#include "Recognition/ocr/OcrSymbolTests.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace ov {

namespace {

// Letters whose box should stand taller than a plain small letter: the capitals and small letters
// with a stroke up or down. CharRules doubts such a reading when the box is short.
constexpr const char* kTallLetters = "QWERTYUIOPASDFGHJKLZXCVBNMqtypdfghklb";
constexpr const char* kMayDescend = "qypjgf)(";
constexpr const char* kCapitalShapes = "cosuvxzw";
// The digits that mark a word as a number. "1" is left out, so "l1" does not turn into "11".
constexpr const char* kDigitsButOne = "234567890";
constexpr const char* kSmallLettersButL = "qwertyuiopkjhgfdsazxcvbnm";

std::int64_t BoxArea(const CRect& rect)
{
    // Widened before the multiplication, so the product of two large sides cannot overflow an int.
    return static_cast<std::int64_t>(rect.Width()) * rect.Height();
}

CRect UnionBox(const CRect& a, const CRect& b)
{
    CRect united;
    united.UnionRect(a, b);
    return united;
}

// The glyph's centre is nearer to the line box's bottom than to its middle.
bool SitsLow(const CRect& glyph, const CRect& line)
{
    // For a line box from 0 to 40 the middle is 20: a glyph centred at 31 sits low (9 against 11),
    // one at 30 is a tie and does not.
    const int y = glyph.CenterPoint().y;
    return std::abs(y - line.bottom) < std::abs(y - line.CenterPoint().y);
}

// The index of the symbol (of those listed) whose text holds byte k of
// their joined texts; the count for none.
std::size_t SymbolAtByte(const std::vector<TOcrSymbol>& symbols, int k)
{
    int start = 0;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const int length = symbols[i].Recognized.GetLength();
        // The symbols before this one end at or before k, so comparing with the end is enough. An
        // empty text holds no byte and is passed over.
        if (k < start + length)
            return i;
        start += length;
    }
    return symbols.size();
}

} // namespace

CString JoinTexts(const std::vector<TOcrSymbol>& symbols)
{
    CString text;
    for (const TOcrSymbol& symbol : symbols)
        text += symbol.Recognized;
    return text;
}

// The digit rules run first, so the last rule sees an "l" only in words without a digit other than
// "1". "lO5" becomes "105", and "lBM" becomes "IBM".
void ApplyWordRules(TOcrSymbol& word)
{
    CString& text = word.Recognized;
    if (text.Find('O') >= 0 && HasAnyOf(text, kDigitsButOne))
        text.Replace('O', '0');
    if (text.Find('l') >= 0 && HasAnyOf(text, kDigitsButOne))
        text.Replace('l', '1');
    if (text.Find('I') >= 0 && HasAnyOf(text, kDigitsButOne))
        text.Replace('I', '1');
    // A small letter beside it, or a double "ll", speaks for a real "l", and the word is left
    // alone.
    if (text.Find('l') >= 0 && !HasAnyOf(text, kSmallLettersButL) && text.Find("ll") < 0)
        text.Replace('l', 'I');
}

// The box is in page coordinates and the origin is subtracted to find it in the page image: left
// 130 with origin 100 is column 30. The reading is neither split nor added to the candidates.
// Without a page image the result is 0.0, which callers treat as a failed reading.
double COcrPostProcessor::RecognizeAgain(const CRect& box, TOcrSymbol& reading)
{
    const CImage* page = m_pRecognizer != nullptr ? m_pRecognizer->GetPageImage() : nullptr;
    if (page == nullptr)
        return 0.0;
    const CPoint origin = m_pRecognizer->GetOrigin();
    int tries = 0;
    return m_pRecognizer->RecognizeRect(*page, box, reading, false, false, tries, box.left - origin.x,
                                        box.top - origin.y);
}

// -1 means there is no page image, which callers must keep apart from a box with 0 ink.
int COcrPostProcessor::InkOnPage(const CRect& box) const
{
    const CImage* page = m_pRecognizer != nullptr ? m_pRecognizer->GetPageImage() : nullptr;
    if (page == nullptr)
        return -1;
    const CPoint origin = m_pRecognizer->GetOrigin();
    return COcrRecognizer::CountInk(*page, box, box.left - origin.x, box.top - origin.y);
}

// Reads the union of both boxes as one glyph and, on a positive score, lets the first symbol take
// it over. The second is left for the caller to remove; on failure both stay unchanged.
double COcrPostProcessor::MergePair(TOcrSymbol& a, const TOcrSymbol& b)
{
    if (a.Group == 2 && b.Group == 2)
        return 0.0;
    const CRect united = UnionBox(a.rect, b.rect);
    TOcrSymbol reading;
    const double score = RecognizeAgain(united, reading);
    if (score > 0) {
        a.Group = 1;
        a.rect = united;
        a.Alternative = "";
        a.Recognized = reading.Recognized;
    }
    return score;
}

void COcrPostProcessor::MergeNeighbours()
{
    std::vector<TOcrSymbol>& symbols = m_pResults->GetSymbols();
    // Every pair is decided by its first rule that applies; the walk then
    // goes on with the pair's second symbol, or after a removal with the
    // symbol that followed the pair.
    for (std::size_t i = 0; i + 1 < symbols.size(); ++i) {
        TOcrSymbol& a = symbols[i];
        TOcrSymbol& b = symbols[i + 1];
        if (a.Line != b.Line)
            continue;
        const CRect& ra = a.rect;
        const CRect& rb = b.rect;
        // Negative when the boxes overlap.
        const int gap = rb.left - ra.right;
        // Erasing shifts the later symbols down, so the references to the pair are stale
        // afterwards. Nothing may use them in the same pass of the loop.
        const auto removeB = [&] { symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(i + 1)); };
        // A symbol of group 3, such as the percent sign from ApplyChordRules, swallows a follower
        // that it covers by half: with its right edge at 50, a follower from 40 to 56 overlaps by
        // 10 of 16 and goes.
        if (a.Group == 3 && rb.left < ra.right && ra.right - rb.left >= rb.Width() / 2) {
            removeB();
            continue;
        }
        if (b.Group == 3 && rb.left < ra.right && ra.right - rb.left >= ra.Width() / 2) {
            // The box must be widened before the erase, which moves the second symbol into the
            // first one's place.
            b.rect = UnionBox(ra, rb);
            symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // An unread piece is tried with a close follower. One that was read must be less than
        // twice as wide, so a piece 6 wide is tried with a read glyph of up to 11.
        if (a.Group < 0 && gap < 5 && (b.Group < 0 || rb.Width() < 2 * ra.Width())) {
            if (MergePair(a, b) > 0)
                removeB();
            continue;
        }
        const bool aThin = BeginsWithAnyOf(a.Recognized, "lI");
        // A thin stroke followed by a clearly shorter piece: beside a stroke 20 high, a piece of
        // 13 qualifies and one of 14 does not. The height test comes first to keep the division
        // from zero.
        if (aThin && BeginsWithAnyOf(b.Recognized, "lI*") && ra.Height() > 0 &&
            static_cast<double>(rb.Height()) / ra.Height() < 0.7 && gap <= ra.Width()) {
            if (MergePair(a, b) > 0)
                removeB();
            continue;
        }
        const COcrLineStats* line = FindLine(a.Line);
        // Two thin strokes that are both too low for tall letters may be halves of one glyph.
        // Without line metrics this cannot be judged and the pair stays.
        if (aThin && BeginsWithAnyOf(b.Recognized, "lI") && line != nullptr && !line->IsTall(a) &&
            !line->IsTall(b) && gap <= ra.Width()) {
            if (MergePair(a, b) > 0)
                removeB();
        }
    }
}

// Each symbol is compared with the last one kept, which stays the reference after a removal, so a
// run of copies shrinks to its first. Equal text is not enough: the boxes must share 70% of the
// later one's area, so a real double letter survives.
void COcrPostProcessor::RemoveDuplicates()
{
    std::vector<TOcrSymbol>& symbols = m_pResults->GetSymbols();
    std::size_t reference = 0;
    std::size_t next = 1;
    while (next < symbols.size()) {
        const TOcrSymbol& kept = symbols[reference];
        const TOcrSymbol& symbol = symbols[next];
        CRect common;
        common.IntersectRect(kept.rect, symbol.rect);
        if (symbol.Recognized == kept.Recognized && BoxArea(common) >= 0.7 * BoxArea(symbol.rect)) {
            symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(next));
        } else {
            reference = next;
            ++next;
        }
    }
}

// Works in two passes: first an unread sign between "A" or "E" and "maj" becomes a percent sign,
// then strokes lying over an unread glyph are joined with it.
void COcrPostProcessor::ApplyChordRules()
{
    std::vector<TOcrSymbol>& symbols = m_pResults->GetSymbols();
    std::vector<int> seen;
    for (const TOcrSymbol& symbol : symbols) {
        if (std::find(seen.begin(), seen.end(), symbol.Line) != seen.end())
            continue;
        seen.push_back(symbol.Line);
    }
    for (const int number : seen) {
        // The line's symbols are copied for the text search; the indices lead back to the
        // originals, which are the ones changed.
        std::vector<std::size_t> indices;
        std::vector<TOcrSymbol> line;
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            if (symbols[i].Line == number) {
                indices.push_back(i);
                line.push_back(symbols[i]);
            }
        }
        const CString joined = JoinTexts(line);
        int k = joined.Find("A*maj");
        if (k < 0)
            k = joined.Find("E*maj");
        if (k < 0)
            continue;
        const std::size_t x = SymbolAtByte(line, k);
        const std::size_t r = SymbolAtByte(line, k + 1);
        if (x >= line.size() || r >= line.size())
            continue;
        TOcrSymbol& sign = symbols[indices[r]];
        // The sign must be unread and start less than half its width past the letter: with the
        // letter ending at 100 and a sign 12 wide, left of 106.
        if (sign.Group < 0 && sign.rect.left < line[x].rect.right + sign.rect.Width() / 2) {
            sign.Recognized = "%";
            // The group must turn positive along with the text, or CharRules would still treat the
            // symbol as unread and overwrite the percent sign.
            sign.Group = 3;
        }
    }

    std::size_t i = 0;
    while (i + 1 < symbols.size()) {
        TOcrSymbol& mark = symbols[i];
        const TOcrSymbol& glyph = symbols[i + 1];
        if (mark.Line == glyph.Line && mark.Recognized == "'" && glyph.Recognized == "*" &&
            mark.rect.left >= glyph.rect.left && mark.rect.right <= glyph.rect.right) {
            // A stroke read over an unread glyph: together a percent sign.
            mark.Recognized = "%";
            mark.Group = 3;
            mark.rect = UnionBox(mark.rect, glyph.rect);
            // The sum keeps the ink count in step with the united box, since RereadWhenInkMissing
            // compares the two.
            mark.countBlack += glyph.countBlack;
            symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(i + 1));
            continue;
        }
        ++i;
    }
}

// Reads the box again when the page holds over about 1% more ink than the symbol counted: with 100
// counted, 101 on the page is let pass and 102 is not. Only the text is replaced, and only on a
// positive score.
void COcrPostProcessor::RereadWhenInkMissing(TOcrSymbol& symbol)
{
    const int ink = InkOnPage(symbol.rect);
    if (ink < 0 || ink * 0.99 <= symbol.countBlack)
        return;
    TOcrSymbol reading;
    if (RecognizeAgain(symbol.rect, reading) > 0)
        symbol.Recognized = reading.Recognized;
}

bool COcrPostProcessor::CharRules(const COcrLineStats& line, TOcrSymbol& symbol)
{
    const CRect& rect = symbol.rect;
    const int height = rect.Height();
    const int centre = rect.CenterPoint().x;
    const CRect& box = line.rcLine;

    if (symbol.Recognized == "-") {
        bool low = false;
        // The best reference available decides. With the baseline at 100, a dash 3 high becomes
        // "_" when its bottom lies below 97; with only the first point known the margin is three
        // heights.
        if (line.p2.x != 0)
            low = rect.bottom > line.BaselineAt(centre) - height;
        else if (line.p1.y != 0)
            low = rect.bottom > line.p1.y - 3 * height;
        else
            low = SitsLow(rect, box) && std::abs(rect.bottom - box.bottom) < height;
        if (low)
            symbol.Recognized = "_";
    }

    if (symbol.Recognized == ".") {
        bool onBaseline = true;
        if (line.p2.x != 0)
            onBaseline = rect.bottom > line.BaselineAt(centre) - height;
        else if (line.p1.x != 0)
            onBaseline = rect.bottom > line.p1.y - height;
        else if (SitsLow(rect, box))
            onBaseline = std::abs(rect.bottom - box.bottom) < height;
        if (!onBaseline)
            symbol.Recognized = "*";
    }

    if (symbol.Group < 0) {
        // With a mean width of 20, up to 11 counts as a fragment and 30 or more as several glyphs
        // run together. The group stays negative, so the symbol still counts as unread.
        if (rect.Width() <= 0.55 * line.meanWidth) {
            symbol.Recognized = "~";
            return false;
        }
        if (rect.Width() >= 1.5 * line.meanWidth)
            symbol.Recognized = "*";
        else if (line.IsDescending(symbol))
            symbol.Recognized = "$";
        else if (line.IsTall(symbol))
            symbol.Recognized = "^";
        else
            symbol.Recognized = "@";
        return true;
    }

    // A short mark hanging below the baseline is a comma. With mean height 20 and baseline 100, a
    // mark 12 high needs its bottom below 103.6.
    if ((HasAnyOf(symbol.Recognized, "l9y5") || HasAnyOf(symbol.Alternative, "l9y5")) &&
        height <= 0.8 * line.meanHeight && rect.bottom > 0.3 * height + line.BaselineAt(centre)) {
        symbol.Recognized = ",";
        return true;
    }
    if (height < 0.4 * line.meanHeight && !HasAnyOf(symbol.Recognized, "._-',")) {
        symbol.Recognized = "*";
        return true;
    }
    if (HasAnyOf(symbol.Recognized, kTallLetters)) {
        // The average needs two capitals at least; otherwise the line's high height stands in. A
        // tallest of 30 gives a limit of 20, and letters of that height or less are checked for
        // lost ink.
        const int tallest = line.capitalCount > 1 ? line.capitalSum / line.capitalCount : line.highHeight;
        if (std::ceil(2.0 * tallest / 3.0) >= height)
            RereadWhenInkMissing(symbol);
    }
    if (!HasAnyOf(symbol.Recognized, kMayDescend) && line.IsDescending(symbol))
        RereadWhenInkMissing(symbol);
    if (symbol.Recognized == "p" && line.nChar > 1 && !line.IsDescending(symbol))
        symbol.Recognized = "P";
    // These letters have the same shape in both cases, so only the height on the line tells them
    // apart.
    if (HasAnyOf(symbol.Recognized, kCapitalShapes) && line.IsTall(symbol))
        symbol.Recognized.MakeUpper();
    return true;
}

} // namespace ov
