/*
 * Reads plain values out of XML elements for the importer, with a fallback of 0, empty or null
 * where the text, child or attribute is missing. Both number readers let XmlNumberStart skip white
 * space and sign, then take digits until the first other character and apply the sign last. The
 * child lookup compares names through XmlNameIs and looks at direct children only.
 */
#include "IO/MusicXML_Import/MusicXmlValues.h"

#include "IO/Xml/OVXmlNodes.h"

#include <cstring>

namespace ov {

namespace {

bool XmlIsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

bool XmlIsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// Skips white space and a sign; answers the index of the first digit and
// whether the number is negative.
int XmlNumberStart(const char* text, int length, bool& negative)
{
    int at = 0;
    while (at < length && XmlIsSpace(text[at]))
        ++at;
    negative = false;
    if (at < length && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    return at;
}

} // namespace

qint64 XmlLeadingInteger(const CString& text)
{
    const char* data = text;
    const int length = text.GetLength();
    bool negative = false;
    int at = XmlNumberStart(data, length, negative);
    qint64 value = 0;
    // "12abc" gives 12, and "- 5" gives 0 because no digit directly follows the sign. The clamp
    // after each digit keeps the next value * 10 inside 64 bits however long the text is:
    // 99999999999 ends at 2147483647.
    for (; at < length && XmlIsDigit(data[at]); ++at) {
        value = value * 10 + (data[at] - '0');
        if (value > kXmlNumberLimit)
            value = kXmlNumberLimit;
    }
    return negative ? -value : value;
}

double XmlLeadingDecimal(const CString& text)
{
    const char* data = text;
    const int length = text.GetLength();
    bool negative = false;
    int at = XmlNumberStart(data, length, negative);
    double value = 0.0;
    for (; at < length && XmlIsDigit(data[at]); ++at)
        value = qMin(value * 10.0 + (data[at] - '0'), double(kXmlNumberLimit));
    if (at < length && data[at] == '.') {
        double scale = 0.1;
        // Each digit weighs a tenth of the one before: in "-45.5" the 45 gains 5 * 0.1 and turns
        // negative at the end. The whole part may be missing, so ".5" gives 0.5.
        for (++at; at < length && XmlIsDigit(data[at]); ++at) {
            value += (data[at] - '0') * scale;
            scale /= 10.0;
        }
    }
    return negative ? -value : value;
}

CString XmlText(const COVXmlElement* element)
{
    return element != nullptr ? element->GetText() : CString();
}

bool XmlNameIs(const COVXmlElement& element, const char* name)
{
    return std::strcmp(element.GetName(), name) == 0;
}

const COVXmlElement* XmlFindChild(const COVXmlElement& element, const char* name)
{
    for (const COVXmlElement* child = element.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (XmlNameIs(*child, name))
            return child;
    }
    return nullptr;
}

CString XmlAttribute(const COVXmlElement& element, const char* name)
{
    // GetAttribute writes to value only on a match, so an absent attribute leaves it empty.
    CString value;
    element.GetAttribute(name, value);
    return value;
}

std::string XmlKey(const CString& text)
{
    return std::string(static_cast<const char*>(text), static_cast<std::size_t>(text.GetLength()));
}

int NoteTypeCode(const CString& type)
{
    static const struct {
        const char* text;
        int code;
    } kTypes[] = {
        { "long", 1 }, { "breve", 1 }, { "whole", 2 }, { "half", 3 }, { "quarter", 4 }, { "eighth", 5 },
        { "16th", 6 }, { "32nd", 7 },  { "64th", 8 },  { "128th", 9 }, { "256th", 9 },
    };
    for (const auto& entry : kTypes) {
        if (type.Compare(entry.text) == 0)
            return entry.code;
    }
    return 0;
}

} // namespace ov
