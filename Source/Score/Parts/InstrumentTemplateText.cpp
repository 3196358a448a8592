// CInstrumentTemplateList: the text form of the user's template file and
// of the built-in default text, and the rows the Instrument Templates
// dialog adds.

#include "Score/Parts/InstrumentTemplateList.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Parts/InstrumentTemplateDefaults.h"

#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QSaveFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ov {

namespace {

constexpr UINT kNewTemplateName = 24737; // "Piano"
// A name takes 25 bytes of text, an abbreviation 11.
constexpr int kNameBytes = 25;
constexpr int kAbbreviationBytes = 11;

// How many leading bytes of the text fit into the limit without cutting a
// UTF-8 character in two (a character already cut in the text is left
// out too).
int CharacterCut(const char* text, int length, int limit)
{
    const int end = std::min(length, limit);
    int cut = 0;
    while (cut < end) {
        const auto lead = static_cast<unsigned char>(text[cut]);
        const int bytes = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
        if (cut + bytes > end)
            break;
        cut += bytes;
    }
    return cut;
}

// The field cleared, then the text cut to its width at a character
// boundary.
void StoreField(char* field, std::size_t size, const QByteArray& text)
{
    std::memset(field, 0, size);
    // A field ends at its terminator: bytes after a zero in the text are
    // not kept.
    const int terminator = text.indexOf('\0');
    const int length = CharacterCut(text.constData(), terminator < 0 ? text.size() : terminator,
                                    static_cast<int>(size) - 1);
    std::memcpy(field, text.constData(), static_cast<std::size_t>(length));
}

// The leading integer of the text as the C library reads it: white space,
// a sign and digits; 0 without digits.
int LeadingInt(const QByteArray& text)
{
    const std::string copy(text.constData(), static_cast<std::size_t>(text.size()));
    return static_cast<int>(std::strtol(copy.c_str(), nullptr, 10));
}

// The text of a field: the quote, the text, a backslash and zero, dots up
// to the width and the closing quote.
QByteArray QuotedField(const char* field, std::size_t size, int width)
{
    const int length = CharacterCut(field, static_cast<int>(strnlen(field, size)), width);
    QByteArray text("\"");
    text.append(field, length);
    text.append("\\0");
    text.append(QByteArray(width - length, '.'));
    text.append('"');
    return text;
}

// Reads the lines of a text one by one.
class CTemplateLines {
public:
    explicit CTemplateLines(QByteArray text)
    {
        text.replace("\r\n", "\n");
        text.replace('\r', '\n');
        m_lines = text.split('\n');
    }
    bool Next(QByteArray& line)
    {
        if (m_next >= m_lines.size())
            return false;
        line = m_lines.at(m_next++);
        return true;
    }

private:
    QList<QByteArray> m_lines;
    int m_next = 0;
};

// Of the next bytes of the line from the position (at most the window),
// the text before the last backslash among them; the position moves past
// that backslash (past the window without one).
QByteArray TakeBeforeBackslash(const QByteArray& line, int& position, int window)
{
    const QByteArray part = line.mid(position, window);
    const int backslash = part.lastIndexOf('\\');
    if (backslash < 0) {
        position += part.size();
        return part;
    }
    position += backslash + 1;
    return part.left(backslash);
}

// Moves the position past the next occurrence of the character; to the
// end without one.
void SkipPast(const QByteArray& line, int& position, char character)
{
    const int found = line.indexOf(character, position);
    position = found < 0 ? line.size() : found + 1;
}

// The integer from the position up to the next comma; the position moves
// past that comma.
int TakeInt(const QByteArray& line, int& position)
{
    const int start = position;
    SkipPast(line, position, ',');
    return LeadingInt(line.mid(start, position - start));
}

} // namespace

void CInstrumentTemplateList::SetName(int index, const QByteArray& text)
{
    TInstrumentTemplate& row = GetTemplate(index);
    StoreField(row.name, sizeof(row.name), text);
}

void CInstrumentTemplateList::SetAbbreviation(int index, const QByteArray& text)
{
    TInstrumentTemplate& row = GetTemplate(index);
    StoreField(row.abbreviation, sizeof(row.abbreviation), text);
}

int CInstrumentTemplateList::AddTemplate()
{
    if (m_count >= kMaxTemplates)
        return -1;
    const int index = m_count;
    TInstrumentTemplate& row = m_templates[index];
    CString name;
    name.LoadString(kNewTemplateName);
    const QByteArray text = name.ToQString().toUtf8();
    row.number = static_cast<std::int16_t>(index);
    StoreField(row.name, sizeof(row.name), text);
    StoreField(row.abbreviation, sizeof(row.abbreviation), text);
    row.program = 0;
    row.transposition = 0;
    row.drum = 0;
    ++m_count;
    return index;
}

bool CInstrumentTemplateList::ResetToDefaults()
{
    return Parse(GetDefaultInstrumentTemplatesText());
}

bool CInstrumentTemplateList::Parse(const QByteArray& text)
{
    // Parsed into a copy: a text that fails part way leaves every row as it
    // was, not the rows before the fault overwritten.
    CInstrumentTemplateList parsed(*this);
    if (!parsed.ParseOver(text))
        return false;
    *this = parsed;
    return true;
}

bool CInstrumentTemplateList::ParseOver(const QByteArray& text)
{
    CTemplateLines lines(text);
    QByteArray header;
    if (!lines.Next(header))
        return false;
    header = header.left(1023);
    const int firstComma = header.indexOf(',');
    const int secondComma = firstComma < 0 ? -1 : header.indexOf(',', firstComma + 1);
    const int count = LeadingInt(firstComma < 0 ? header : header.left(firstComma));
    if (count <= 0)
        return false;
    const int instrumentSet = firstComma < 0 ? 0 : LeadingInt(header.mid(firstComma + 1, secondComma - firstComma - 1));
    const QByteArray rest = secondComma < 0 ? QByteArray() : header.mid(secondComma + 1);
    const int drumSet = LeadingInt(rest.left(rest.size() - 1));

    for (int index = 0; index < count; ++index) {
        if (index >= m_count && m_count >= kMaxTemplates)
            return false;
        QByteArray line;
        if (!lines.Next(line))
            return false;
        const int comma = line.indexOf(',');
        if (comma < 0 || LeadingInt(line.left(comma)) != index)
            return false;
        int position = comma;
        SkipPast(line, position, '"');
        const QByteArray name = TakeBeforeBackslash(line, position, kNameBytes + 2);
        SkipPast(line, position, ',');
        SkipPast(line, position, '"');
        const QByteArray abbreviation = TakeBeforeBackslash(line, position, kAbbreviationBytes + 2);
        SkipPast(line, position, ',');
        const int program = TakeInt(line, position);
        const int transposition = TakeInt(line, position);
        SkipPast(line, position, ',');
        const auto colour = static_cast<COLORREF>(std::strtoul(line.mid(position).constData(), nullptr, 10));
        if (index >= m_count)
            AddTemplate();
        TInstrumentTemplate& row = m_templates[index];
        StoreField(row.name, sizeof(row.name), name);
        StoreField(row.abbreviation, sizeof(row.abbreviation), abbreviation);
        row.program = static_cast<std::int16_t>(program);
        row.transposition = static_cast<std::int16_t>(transposition);
        row.color = colour;
    }
    if (m_count > count) {
        for (int index = count; index < m_count; ++index)
            m_templates[index] = TInstrumentTemplate{};
        m_count = static_cast<std::int16_t>(count);
    }
    SetNameSets(instrumentSet, drumSet);
    return true;
}

QByteArray CInstrumentTemplateList::FormatText() const
{
    QByteArray text = QByteArray::number(m_count) + ", " + QByteArray::number(m_instrumentNameSet) + ", "
        + QByteArray::number(m_drumNameSet) + ",\n";
    for (int index = 0; index < m_count; ++index) {
        const TInstrumentTemplate& row = m_templates[index];
        text += "        " + QByteArray::number(index).rightJustified(3) + ", ";
        text += QuotedField(row.name, sizeof(row.name), kNameBytes) + ", ";
        text += QuotedField(row.abbreviation, sizeof(row.abbreviation), kAbbreviationBytes) + ", ";
        text += QByteArray::number(row.program).rightJustified(3) + ", ";
        text += QByteArray::number(row.transposition).rightJustified(3) + ", 0, ";
        text += QByteArray::number(static_cast<qulonglong>(row.color)).rightJustified(3) + ", ";
        text += "\"\\000\", \"\\000\", 0,\n";
    }
    return text;
}

bool CInstrumentTemplateList::ReadFile(const CString& path)
{
    QFile file(path.ToQString());
    if (path.IsEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    return Parse(file.readAll());
}

bool CInstrumentTemplateList::WriteFile(const CString& path) const
{
    QSaveFile file(path.ToQString());
    if (path.IsEmpty() || !file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = FormatText();
    return file.write(text) == text.size() && file.commit();
}

} // namespace ov
