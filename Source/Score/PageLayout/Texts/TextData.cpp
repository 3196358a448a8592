/*
 * Holds editable text as separate lines of code points and moves it between UTF-8, memory and the
 * score file. The editing methods check the line index first and ignore one outside the block,
 * while columns are clamped or tested against the line's length. Constructors give one line, but
 * Read can leave none, so code that picks a line has to cope with an empty list. Read and Write go
 * through the two conversion functions, so columns count code points and not bytes.
 */
#include "Score/PageLayout/Texts/TextData.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Format/ENFFormat.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/PageLayout/PaggingLogging.h"
#include "Score/Texts/TextEncoding.h"

#include <QString>
#include <QVector>

#include <algorithm>
#include <limits>

namespace ov {

namespace {

// Styles from this index on moved up by one when the rehearsal-mark style
// was inserted before them.
constexpr int kTextDataFirstMovedStyle = 5;

} // namespace

std::u32string Utf8ToUcs4(const std::string& text)
{
    // QString holds UTF-16; toUcs4 joins surrogate pairs, so a character outside the basic plane
    // still takes one column.
    const QVector<uint> codes = QString::fromUtf8(text.data(), static_cast<int>(text.size())).toUcs4();
    return std::u32string(codes.begin(), codes.end());
}

std::string Ucs4ToUtf8(const std::u32string& text)
{
    // char32_t and uint have the same size here, which the cast relies on. Passing the length
    // keeps embedded zero characters.
    const QByteArray bytes
        = QString::fromUcs4(reinterpret_cast<const uint*>(text.data()), static_cast<int>(text.size())).toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

CTextData::CTextData() : m_lines(1)
{
}

CTextData::CTextData(const std::u32string& text, int style) : m_lines(1, text), m_style(style)
{
}

void CTextData::AppendLine(const CString& text)
{
    m_lines.push_back(Utf8ToUcs4(text.ToStdString()));
}

std::u32string CTextData::GetLine(int line) const
{
    if (m_lines.empty())
        return std::u32string();
    return m_lines[static_cast<std::size_t>(std::clamp(line, 0, GetLineCount() - 1))];
}

bool CTextData::IsEmpty() const
{
    return std::all_of(m_lines.begin(), m_lines.end(), [](const std::u32string& line) { return line.empty(); });
}

void CTextData::InsertChar(int column, int line, char32_t code)
{
    if (!HasLine(line))
        return;
    std::u32string& text = m_lines[static_cast<std::size_t>(line)];
    const auto at = static_cast<std::size_t>(std::clamp(column, 0, static_cast<int>(text.size())));
    text.insert(at, 1, code);
}

void CTextData::EraseChar(int column, int line)
{
    if (!HasLine(line))
        return;
    std::u32string& text = m_lines[static_cast<std::size_t>(line)];
    // Unlike in InsertChar, the column is not clamped to the end: in "abc" column 1 removes the b,
    // and column 3 removes nothing.
    const auto at = static_cast<std::size_t>(std::max(column, 0));
    if (at < text.size())
        text.erase(at, 1);
}

void CTextData::SplitLine(int column, int line)
{
    if (!HasLine(line))
        return;
    std::u32string& text = m_lines[static_cast<std::size_t>(line)];
    const auto at = static_cast<std::size_t>(std::clamp(column, 0, static_cast<int>(text.size())));
    // The tail is copied before it is cut off. Splitting "abcd" at column 1 leaves "a" and inserts
    // "bcd" below; column 0 leaves an empty line above. The reference must not be used after the
    // insert, which can move the lines.
    std::u32string rest = text.substr(at);
    text.erase(at);
    m_lines.insert(m_lines.begin() + line + 1, std::move(rest));
}

void CTextData::JoinWithNext(int line)
{
    if (!HasLine(line) || !HasLine(line + 1))
        return;
    // The text is appended before the next line is erased; this undoes a SplitLine at the same
    // line.
    m_lines[static_cast<std::size_t>(line)] += m_lines[static_cast<std::size_t>(line) + 1];
    m_lines.erase(m_lines.begin() + line + 1);
}

void CTextData::Read(CENFReader& reader)
{
    WORD style = 0;
    WORD count = 0;
    reader.ReadBigEndian(&style, 2);
    reader.ReadBigEndian(&count, 2);
    // Every stored line holds at least its length (and, from version 583, its
    // encoding byte). A text refused keeps its style as well as its lines.
    const int lineHead = reader.GetVersion() >= kFirstVersionWithEncoding ? 3 : 2;
    // Checked before the vector is sized, so a false count cannot cause a large allocation. With
    // 10 bytes remaining and 3 per line, at most 3 lines are accepted.
    if (count > reader.GetRemaining() / lineHead) {
        qCWarning(lcPagging) << "a text of" << count << "lines does not fit the data";
        reader.SetCorrupt();
        return;
    }
    m_style = style;
    // In older files style 4 stays 4 and style 5 becomes 6.
    if (reader.GetVersion() < kENFVersion && m_style >= kTextDataFirstMovedStyle)
        ++m_style;
    std::vector<std::u32string> lines(count);
    for (std::u32string& line : lines) {
        std::string text;
        reader.ReadString(text, kEncodingUtf8);
        line = Utf8ToUcs4(text);
    }
    // Replaces the old lines in one step once the loop is done; a count of 0 leaves a block
    // without lines.
    m_lines = std::move(lines);
}

void CTextData::Write(CENFWriter& writer) const
{
    // The count field holds at most 65535 lines; the lines written match it.
    const auto count = static_cast<WORD>(std::min<std::size_t>(m_lines.size(), std::numeric_limits<WORD>::max()));
    const auto style = static_cast<WORD>(m_style);
    writer.WriteBigEndian(&style, 2);
    writer.WriteBigEndian(&count, 2);
    for (std::size_t index = 0; index < count; ++index)
        writer.WriteString(Ucs4ToUtf8(m_lines[index]), kEncodingUtf8);
}

} // namespace ov
