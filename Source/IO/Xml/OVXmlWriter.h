#pragma once

// A streaming XML writer: appends indented, well-formed UTF-8 text to one
// growing buffer while keeping the stack of open elements, and saves the
// buffer to a file in one piece. Lines end in CR LF; each start tag begins a
// new line indented by one tab per open element. Used by one thread.

#include "Mac/MacMFC/Collections/String.h"

#include <QtCore/QByteArray>

#include <vector>

namespace ov {

class COVXmlWriter
{
public:
    COVXmlWriter();

    void WriteDeclaration(bool standalone);
    void WriteDocType(const CString& text);
    void WriteSeparatorComment();

    // Attributes may follow only while the start tag is kept open; a kept-open
    // tag is ended by CloseStartTag before any text, child or end tag.
    void StartElement(const char* name, bool empty = false, bool keepOpen = false);
    void AddAttribute(const char* name, const CString& text);
    void AddAttribute(const char* name, int value);
    void AddAttribute(const char* name, double value); // four decimals, point
    // Red in the low byte, then green, then blue: "#RRGGBB".
    void AddColorAttribute(const char* name, unsigned int color);
    void CloseStartTag();

    void WriteText(const CString& text);
    void WriteText(int value);
    void WriteTextElement(const char* name, const CString& text);
    void WriteTextElement(const char* name, int value);
    void WriteTextElement(const char* name, double value); // two decimals, point

    void EndElement();

    // Writes the whole buffer through a temporary file and one rename, so a
    // failed save leaves any existing file as it was. The buffer is kept.
    bool SaveToFile(const CString& path) const;

    const QByteArray& GetBuffer() const { return m_buffer; }
    int GetDepth() const { return static_cast<int>(m_open.size()); }

private:
    struct TOpenElement
    {
        QByteArray name;
        bool empty;
        bool hasChildren;
    };

    void WriteLineBreak(size_t depth);
    static QByteArray Escape(const CString& text);
    void WriteAttributeValue(const char* name, const QByteArray& value);

    QByteArray m_buffer;
    std::vector<TOpenElement> m_open; // innermost last
};

} // namespace ov
