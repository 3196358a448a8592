#pragma once

// Reading values out of MusicXML elements: numbers as MusicXML writes them
// (leading decimal digits; anything after them is ignored), child lookups
// and the note type codes.

#include "Mac/MacMFC/Collections/String.h"

#include <QtCore/QtGlobal>

#include <string>

namespace ov {

class COVXmlElement;

// The largest magnitude a number read from a file keeps: larger values
// saturate, so arithmetic on them cannot overflow 64 bits.
constexpr qint64 kXmlNumberLimit = 0x7FFFFFFF;

// Leading white space, an optional sign and the decimal digits that
// follow, saturated at +-kXmlNumberLimit; 0 without digits.
qint64 XmlLeadingInteger(const CString& text);
// The same with a decimal fraction ("-45.5"); 0 without digits.
double XmlLeadingDecimal(const CString& text);
// The text of an element, or empty for none.
CString XmlText(const COVXmlElement* element);
// The element's name equals the name byte for byte.
bool XmlNameIs(const COVXmlElement& element, const char* name);
// The first child of that name, or none.
const COVXmlElement* XmlFindChild(const COVXmlElement& element, const char* name);
// The attribute's value, or empty when it is absent.
CString XmlAttribute(const COVXmlElement& element, const char* name);

// A map key of the text's bytes (ids are compared byte by byte).
std::string XmlKey(const CString& text);

// The duration code of a note type text (exact comparison): 1 "long" and
// "breve" ... 9 "128th" and "256th"; 0 for any other.
int NoteTypeCode(const CString& type);

} // namespace ov
