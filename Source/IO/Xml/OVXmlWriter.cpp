/*
 * Builds XML text by appending to m_buffer, with m_open recording the elements whose end tags are
 * still due. StartElement pushes an entry, and EndElement, or CloseStartTag for an empty element,
 * pops it, so the stack depth gives the indentation. Text and string attribute values pass through
 * Escape, while element names, attribute names and the document type text are appended as given.
 * Nothing reaches the disk until SaveToFile.
 */
#include "IO/Xml/OVXmlWriter.h"

#include <QtCore/QSaveFile>
#include <QtCore/QString>

namespace ov {

namespace {

// Bytes reserved up front to avoid early reallocations; the buffer still grows beyond this.
constexpr int kInitialCapacity = 10240;

// QByteArray::number formats in the C locale, so the separator is a point
// whatever the user's locale is.
QByteArray FormatReal(double value, int decimals)
{
    return QByteArray::number(value, 'f', decimals);
}

} // namespace

COVXmlWriter::COVXmlWriter()
{
    m_buffer.reserve(kInitialCapacity);
}

void COVXmlWriter::WriteDeclaration(bool standalone)
{
    m_buffer += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"";
    m_buffer += standalone ? "yes" : "no";
    m_buffer += "\"?>\r\n";
}

// The text is copied without escaping, so it must already be valid between "<!DOCTYPE " and ">".
void COVXmlWriter::WriteDocType(const CString& text)
{
    m_buffer += "<!DOCTYPE ";
    m_buffer.append(static_cast<const char*>(text), text.GetLength());
    m_buffer += ">\r\n";
}

void COVXmlWriter::WriteSeparatorComment()
{
    m_buffer += "<!--\r\n";
    m_buffer += QByteArray(59, '=');
    m_buffer += "\r\n-->\r\n";
}

void COVXmlWriter::StartElement(const char* name, bool empty, bool keepOpen)
{
    // Tells the parent's EndElement to put its end tag on a line of its own.
    if (!m_open.empty())
        m_open.back().hasChildren = true;
    // The depth is taken before the push: with two elements open, the new tag is indented by two
    // tabs.
    WriteLineBreak(m_open.size());
    m_buffer += '<';
    m_buffer += name;
    m_open.push_back({QByteArray(name), empty, false});
    if (!keepOpen)
        CloseStartTag();
}

// The value must already be escaped; only the quotes around it are added here.
void COVXmlWriter::WriteAttributeValue(const char* name, const QByteArray& value)
{
    m_buffer += ' ';
    m_buffer += name;
    m_buffer += "=\"";
    m_buffer += value;
    m_buffer += '"';
}

void COVXmlWriter::AddAttribute(const char* name, const CString& text)
{
    WriteAttributeValue(name, Escape(text));
}

void COVXmlWriter::AddAttribute(const char* name, int value)
{
    WriteAttributeValue(name, QByteArray::number(value));
}

void COVXmlWriter::AddAttribute(const char* name, double value)
{
    WriteAttributeValue(name, FormatReal(value, 4));
}

// The top byte is ignored: 0x000080FF has red FF, green 80 and blue 00, and gives "#FF8000".
void COVXmlWriter::AddColorAttribute(const char* name, unsigned int color)
{
    WriteAttributeValue(name, QString::asprintf("#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF,
                                                (color >> 16) & 0xFF)
                                  .toLatin1());
}

// Call it once for each tag kept open, since nothing records that a tag was already ended. An
// empty element leaves the stack here, so it must get no EndElement: that call would end its
// parent instead.
void COVXmlWriter::CloseStartTag()
{
    if (m_open.empty())
        return;
    if (m_open.back().empty) {
        m_buffer += "/>";
        m_open.pop_back();
    } else {
        m_buffer += '>';
    }
}

void COVXmlWriter::WriteText(const CString& text)
{
    m_buffer += Escape(text);
}

void COVXmlWriter::WriteText(int value)
{
    m_buffer += QByteArray::number(value);
}

// The element gets no children, so start tag, text and end tag stay on one line.
void COVXmlWriter::WriteTextElement(const char* name, const CString& text)
{
    StartElement(name);
    m_buffer += Escape(text);
    EndElement();
}

void COVXmlWriter::WriteTextElement(const char* name, int value)
{
    StartElement(name);
    m_buffer += QByteArray::number(value);
    EndElement();
}

void COVXmlWriter::WriteTextElement(const char* name, double value)
{
    StartElement(name);
    m_buffer += FormatReal(value, 2);
    EndElement();
}

void COVXmlWriter::EndElement()
{
    if (m_open.empty())
        return;
    // A copy, because pop_back destroys the entry while its name is still needed.
    const TOpenElement entry = m_open.back();
    m_open.pop_back();
    // After the pop the depth equals that of the start tag, so both tags line up. Without children
    // no break is added, which would become part of the text.
    if (entry.hasChildren)
        WriteLineBreak(m_open.size());
    m_buffer += "</";
    m_buffer += entry.name;
    m_buffer += '>';
}

bool COVXmlWriter::SaveToFile(const CString& path) const
{
    QSaveFile file(path.ToQString());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as a failure and the temporary file is dropped; commit can still fail
    // afterwards and return false.
    if (file.write(m_buffer) != m_buffer.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void COVXmlWriter::WriteLineBreak(size_t depth)
{
    m_buffer += "\r\n";
    m_buffer.append(static_cast<int>(depth), '\t');
}

// The text passes through UTF-16 and back, so a malformed UTF-8 sequence
// becomes the replacement character instead of reaching the file. The
// special characters are ASCII and never part of a multi-byte sequence, so
// they are replaced byte by byte afterwards. A line feed is written as its
// character reference, which survives attribute-value normalisation.
QByteArray COVXmlWriter::Escape(const CString& text)
{
    const QByteArray utf8 =
        QString::fromUtf8(static_cast<const char*>(text), text.GetLength()).toUtf8();
    QByteArray escaped;
    escaped.reserve(utf8.size());
    // Writing to a second buffer keeps the new ampersands from being escaped again: "a<b&c"
    // becomes "a&lt;b&amp;c".
    for (const char ch : utf8) {
        switch (ch) {
        case '\n': escaped += "&#xa;"; break;
        case '"': escaped += "&quot;"; break;
        case '&': escaped += "&amp;"; break;
        case '\'': escaped += "&apos;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += ch; break;
        }
    }
    return escaped;
}

} // namespace ov
