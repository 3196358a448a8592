#pragma once

// COcrPostProcessor: turns the own engine's recognised characters into
// text. The symbols lie in the recogniser's results ordered by left edge;
// the post-processor deals them out into text lines while learning each
// line's metrics, orders the lines by baseline, merges pieces of one glyph
// and drops duplicate readings, corrects single characters by their line
// (hyphen or underscore, period or noise, comma, capitals, shape codes for
// unreadable glyphs), cuts each line into words by its gaps, joins each
// word's characters into one word symbol with the word rules for the look-
// alikes of digits, and builds the line results and line infos the
// interpreter reads. The lines are split over three files: the lines, the
// words and the rules. Made for one run over one region or page; one
// thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/ocr/OcrLineStats.h"
#include "Recognition/ocr/OcrResults.h"

#include <cstddef>
#include <vector>

namespace ov {

class COcrRecognizer;

class COcrPostProcessor {
public:
    // Works on the recogniser's results (nothing to do without one); the
    // recogniser reads boxes again when its page image is set.
    explicit COcrPostProcessor(COcrRecognizer* recognizer);
    COcrPostProcessor(const COcrPostProcessor&) = delete;
    COcrPostProcessor& operator=(const COcrPostProcessor&) = delete;

    // The whole post-processing: lines, merges and duplicates, the chord
    // rules, words, line results and line infos.
    void Run();

    // Deals the symbols out into lines, opening lines for accepted symbols
    // that fit none; the lines are then ordered by their baseline and the
    // symbols list rebuilt line by line (symbols of no line leave it).
    void AssignLines();
    // Lines holding no word character get Group -1 for all their symbols.
    void MarkLinesWithoutWords();
    // Joins neighbouring pieces of one glyph of a line.
    void MergeNeighbours();
    // Drops a symbol that reads as the one before it and lies mostly
    // inside it.
    void RemoveDuplicates();
    // The unreadable sign of "A*maj" and "E*maj" and an apostrophe over an
    // unreadable glyph become "%".
    void ApplyChordRules();
    // Recognises the union of both boxes again; a positive score makes it
    // a's reading with Group 1. Both of Group 2, or no page image: 0.0.
    double MergePair(TOcrSymbol& a, const TOcrSymbol& b);
    // The character rules of one symbol by its line; false only when an
    // unreadable glyph was found too narrow to be a character ("~").
    bool CharRules(const COcrLineStats& line, TOcrSymbol& symbol);
    // The words of every line, each one word symbol, appended to the words.
    void BuildWords();
    // One line result per line of the words built by this run.
    void BuildLineResults();
    // The line infos replaced by those of the lines, in their order.
    void BuildLineInfos();

    const std::vector<COcrLineStats>& GetLines() const { return m_lines; }

private:
    // The statistics of line number n; null for none.
    const COcrLineStats* FindLine(int n) const;
    // Recognises the box (page pixels) again on the page image; the
    // score, with the reading in `reading`. 0.0 without a page image.
    double RecognizeAgain(const CRect& box, TOcrSymbol& reading);
    // The page image's ink in the box; -1 without a page image.
    int InkOnPage(const CRect& box) const;
    // Rules c and d of the accepted glyphs: a glyph whose box holds more
    // ink on the page than it had is read again there.
    void RereadWhenInkMissing(TOcrSymbol& symbol);
    // One word symbol of the word's symbols, or none (a rejected first
    // symbol); `kept` tells.
    TOcrSymbol JoinWord(const COcrLineStats& line, const std::vector<TOcrSymbol>& word, bool& kept);

    COcrRecognizer* m_pRecognizer;
    COcrResults* m_pResults;
    std::vector<COcrLineStats> m_lines;
    // Where this run's words begin in the words list.
    std::size_t m_nFirstWord = 0;
};

// The symbol lies on the line of the box, whose mean glyph height and last
// symbol are given: enough vertical overlap, and no stray far away.
bool IsOnLine(const TOcrSymbol& symbol, const CRect& line, int meanHeight, const TOcrSymbol& last);
// A small mark just right of the line, reaching down into it.
bool IsNearLine(const CRect& symbol, const CRect& line);
// The line's symbols cut into words at the gaps wider than its spacing.
std::vector<std::vector<TOcrSymbol>> SplitWords(const std::vector<TOcrSymbol>& line);
// The symbol's text, box, group and italic count join the word.
void AppendItem(TOcrSymbol& word, const TOcrSymbol& symbol);
// As AppendItem, with the text given in place of the symbol's.
void AppendText(TOcrSymbol& word, const CString& text, const TOcrSymbol& symbol);
// The look-alikes of digits and capitals in a word: O and 0, l, I and 1.
void ApplyWordRules(TOcrSymbol& word);
// The symbols' texts one after the other.
CString JoinTexts(const std::vector<TOcrSymbol>& symbols);
// The text holds a letter, a digit, "&", "%" or one of the umlaut letters
// and ß (Mac OS Roman bytes).
bool HasWordCharacter(const CString& text);

} // namespace ov
