#pragma once

// CTextData: a block of multi-line text in the score: the text of a text
// chunk or rehearsal mark, the in-place editor's buffer, and the temporary
// block lyric syllables, titles and headers are measured and drawn through.
// It holds lines of code points (UCS-4, no line breaks) and the index of its
// text style in the score's CETextStyleMgr.
//
// Lines and columns are 0-based; a column is a position between code points
// (0 before the first, the line's length after the last). Copies are deep.
//
// In a score file: the style (16 bits), the line count (16 bits) and every
// line as a UTF-8 string.

#include <string>
#include <vector>

namespace ov {

class CENFReader;
class CENFWriter;
class CString;

class CTextData {
public:
    // One empty line, style 0.
    CTextData();
    // One line holding the text, in the style.
    CTextData(const std::u32string& text, int style);

    int GetStyle() const { return m_style; }
    void SetStyle(int style) { m_style = style; }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }

    // Appends the UTF-8 text as a new last line.
    void AppendLine(const CString& text);
    // A copy of the line; a line beyond the last gives the last, a negative
    // one the first; a block without lines gives the empty string.
    std::u32string GetLine(int line) const;
    // True when every line is empty (also without lines).
    bool IsEmpty() const;

    // Inserts the code point at the column (clamped into the line). A line
    // outside the block changes nothing.
    void InsertChar(int column, int line, char32_t code);
    // Removes the code point after the column (a negative column counts as
    // 0); at the end of the line nothing is removed.
    void EraseChar(int column, int line);
    // The line keeps the code points before the column (clamped into the
    // line); the rest becomes a new line right after it.
    void SplitLine(int column, int line);
    // The line takes the next line's text and the next line goes; on the
    // last line nothing happens.
    void JoinWithNext(int line);

    // Files before version 586 had no rehearsal-mark style at index 5, so
    // their styles 5 and up read one higher. A line count larger than the
    // data can hold makes the reader corrupt and leaves the lines as they
    // were.
    void Read(CENFReader& reader);
    void Write(CENFWriter& writer) const;

private:
    bool HasLine(int line) const { return line >= 0 && line < GetLineCount(); }

    std::vector<std::u32string> m_lines;
    int m_style = 0;
};

// Conversions between the program's UTF-8 and code points; invalid input
// becomes replacement characters.
std::u32string Utf8ToUcs4(const std::string& text);
std::string Ucs4ToUtf8(const std::u32string& text);

} // namespace ov
