#pragma once

// The results every text engine fills and the locators and the interpreter
// read: recognised characters and words (TOcrSymbol), the statistics of
// each text line (TOcrLineInfo), line results (a line's items left to
// right) and the record holding the four lists (COcrResults). Each engine
// owns its record; one thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ov {

// One recognised character (symbol list) or word (word list, line results).
struct TOcrSymbol {
    // Page pixels.
    CRect rect;
    // One character for a symbol, the word for a word; "*" rejects.
    CString Recognized = "*";
    CString Alternative;
    // Above 0 accepted, below 0 rejected: 1 accepted; 2 accepted, not at
    // the first try; 3 accepted on the page image; 4 confirmed by the
    // symbol network; -1 rejected by the classifier or not kept; -2 out of
    // the class's ranges.
    std::int32_t Group = -1;
    // The text line, 1, 2, ... in the order the engine found the lines.
    std::int32_t Line = 0;
    // The line's sorting key (Line + 100 once line infos are built).
    std::int32_t sLine = 0;
    // A symbol: 1 italic. A word: the number of its italic letters.
    std::int32_t iItalic = 0;
    // Ink pixels of the glyph (own engine); 0 for Tesseract items.
    std::int32_t countBlack = -1;
    std::int32_t Umlaut = -1;
    // Set once the interpreter made (part of) a score object of the item.
    bool bInserted = false;
};

// The statistics of one text line.
struct TOcrLineInfo {
    std::int32_t nLine = 0;
    std::int32_t nChar = 0;
    CRect rcLine;
    std::int32_t group = -1;
    // An x below 0: the line has no anchor (rcLine's top left stands in).
    CPoint AnchorPoint{-1, -1};
    std::int32_t lineHeight = 0;

    // AnchorPoint, or rcLine's top left without an anchor.
    CPoint GetAnchor() const;
};

using TOcrLine = std::vector<TOcrSymbol>;

// Text forms: each field preceded by `depth` tabs and followed by the
// separator (a blank, or a line feed).
void AppendSymbolText(std::string& text, const TOcrSymbol& symbol, int depth, char separator);
void AppendLineInfoText(std::string& text, const TOcrLineInfo& info, int depth, char separator);
// The union box of the items ("Rect: [0 0 0 0]" when empty) and a line
// feed, then the items at depth + 1 joined by line feeds.
void AppendLineText(std::string& text, const TOcrLine& line, int depth, char separator);

// More than half of the word's letters are italic.
bool IsItalicWord(const TOcrSymbol& word);
// More than half of the line's words are italic.
bool IsItalicLine(const TOcrLine& line);
// The union of the items' rectangles; (0, 0, 0, 0) for an empty line.
CRect LineResultRect(const TOcrLine& line);
// The stretches of the line's text, left to right: the unions of its items'
// rectangles (empty ones left out) where each item begins at most `gap`
// times the height of the line's box (LineResultRect) after the stretch
// before it ends.
std::vector<CRect> LineStretches(const TOcrLine& line, int gap);

class COcrResults {
public:
    std::vector<TOcrSymbol>& GetSymbols() { return m_symbols; }
    const std::vector<TOcrSymbol>& GetSymbols() const { return m_symbols; }
    std::vector<TOcrSymbol>& GetWords() { return m_words; }
    const std::vector<TOcrSymbol>& GetWords() const { return m_words; }
    std::vector<TOcrLine>& GetLines() { return m_lines; }
    const std::vector<TOcrLine>& GetLines() const { return m_lines; }
    std::vector<TOcrLineInfo>& GetLineInfos() { return m_lineInfos; }
    const std::vector<TOcrLineInfo>& GetLineInfos() const { return m_lineInfos; }

    // Copies of the other's four lists go to the ends of these.
    void Append(const COcrResults& other);
    // The largest line number of the line infos; -1 without any.
    int GetMaxLineNumber() const;
    // Adds n to every item's Line and sLine and every line info's nLine.
    void OffsetLineNumbers(int n);
    // Drops symbols whose box has no width or height.
    void RemoveEmptySymbols();
    // Drops words whose Line is no symbol's Line.
    void RemoveOrphanWords();
    // Stable sorts by ascending Line.
    void SortSymbolsByLine();
    void SortWordsByLine();
    // One line info per run of symbols of equal Line (the symbols sorted by
    // Line); each symbol's sLine becomes its Line + 100.
    void BuildLineInfos();
    // One line result per run of words of equal Line, appended.
    void BuildLineResults();
    // Drops the weaker of two overlapping symbols of a line next to one
    // accepted on the page image (Group 3).
    void RemoveOverlaps();
    // The symbols of line n, in list order.
    std::vector<const TOcrSymbol*> GetSymbolsOfLine(int n) const;

private:
    std::vector<TOcrSymbol> m_symbols;
    std::vector<TOcrSymbol> m_words;
    std::vector<TOcrLine> m_lines;
    std::vector<TOcrLineInfo> m_lineInfos;
};

} // namespace ov
