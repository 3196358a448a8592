// CString: conversions to and from Qt strings, wide text and standard
// strings, and the free UTF conversion functions. Wide text is the
// platform's wchar_t string, converted by Qt.

#include "Mac/MacMFC/Collections/String.h"

#include "Mac/MacMFC/Collections/StringBuffer.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstring>

namespace ov {

namespace {

// Qt sizes are int; longer texts are refused rather than cut.
int QtSize(std::size_t size)
{
    return stringbuffer::CheckedLength(size);
}

QString FromUtf8(const char* utf8, std::size_t length)
{
    if (utf8 == nullptr || length == 0)
        return QString();
    return QString::fromUtf8(utf8, QtSize(length));
}

} // namespace

CString::CString(const wchar_t* text)
{
    Init();
    if (text != nullptr)
        *this = QString::fromWCharArray(text);
}

CString::CString(const QString& text)
{
    Init();
    const QByteArray utf8 = text.toUtf8();
    *this = utf8.constData();
}

CString::CString(const std::string& text)
{
    Init();
    *this = text.c_str();
}

QString CString::ToQString() const
{
    return FromUtf8(m_pchData, static_cast<std::size_t>(GetData()->length));
}

std::string CString::ToStdString() const
{
    return std::string(m_pchData);
}

std::wstring CString::ToStdWString() const
{
    return ToQString().toStdWString();
}

std::string UTF32ToUTF8(const std::u32string& text)
{
    return QString::fromUcs4(text.data(), QtSize(text.size())).toStdString();
}

std::u32string UTF8ToUTF32(const std::string& text)
{
    return FromUtf8(text.data(), text.size()).toStdU32String();
}

std::wstring UTF8ToWide(std::string_view utf8)
{
    return FromUtf8(utf8.data(), utf8.size()).toStdWString();
}

bool ConvertUTF8ToWide(const char* utf8, std::size_t length, std::wstring* out)
{
    if (out != nullptr)
        *out = FromUtf8(utf8, length).toStdWString();
    return true;
}

bool ConvertWideToUTF8(const wchar_t* wide, std::size_t length, std::string* out)
{
    if (out == nullptr)
        return true;
    if (wide == nullptr || length == 0)
        out->clear();
    else
        *out = QString::fromWCharArray(wide, QtSize(length)).toStdString();
    return true;
}

} // namespace ov
