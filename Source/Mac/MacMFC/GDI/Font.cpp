/*
 * Fills and hands out the logical-font record that a font object stores. Each creating operation
 * checks its input, writes the record and only then calls SetCreated, so a refused call leaves the
 * earlier record and state as they were. No QFont is kept: ToQFont builds one from the record on
 * every use, so creating the font again takes effect at the next drawing or measuring call.
 */
#include "Mac/MacMFC/GDI/Font.h"

#include <cstring>

namespace ov {

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

namespace {

// Copies a face name into the record's field, cut to 255 bytes.
void SetFaceName(LOGFONT& logFont, const char* faceName)
{
    // strncpy adds no terminator when the name fills the space, so the field is cleared first and
    // its last byte is left out of the copy.
    std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
    if (faceName)
        std::strncpy(logFont.lfFaceName, faceName, sizeof logFont.lfFaceName - 1);
}

} // namespace

CFont::CFont() : m_logFont{}
{
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCSTR faceName)
{
    m_logFont.lfHeight = height;
    m_logFont.lfWidth = width;
    m_logFont.lfEscapement = escapement;
    m_logFont.lfOrientation = orientation;
    m_logFont.lfWeight = weight;
    m_logFont.lfItalic = italic;
    m_logFont.lfUnderline = underline;
    m_logFont.lfStrikeOut = strikeOut;
    m_logFont.lfCharSet = charSet;
    m_logFont.lfOutPrecision = outPrecision;
    m_logFont.lfClipPrecision = clipPrecision;
    m_logFont.lfQuality = quality;
    m_logFont.lfPitchAndFamily = pitchAndFamily;
    SetFaceName(m_logFont, faceName);
    SetCreated();
    return TRUE;
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont)
        return FALSE;
    m_logFont = *logFont;
    // The caller's record may hold a name that fills the whole field, so the last byte is forced
    // to be a terminator.
    m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    SetCreated();
    return TRUE;
}

BOOL CFont::CreateFromQFont(const QFont& font, const QPaintDevice* device)
{
    if (!device)
        return FALSE;
    QFontToLogFont(font, device, &m_logFont);
    SetCreated();
    return TRUE;
}

BOOL CFont::CreateStockObject(int index)
{
    if (index != ANSI_VAR_FONT && index != DEFAULT_GUI_FONT)
        return FALSE;
    // Clears values left by an earlier creation, such as weight or orientation, that the stock
    // font does not set.
    m_logFont = LOGFONT{};
    m_logFont.lfHeight = -10;
    SetFaceName(m_logFont, "Arial");
    SetCreated();
    return TRUE;
}

int CFont::GetLogFont(LOGFONT* logFont) const
{
    if (!logFont)
        return FALSE;
    *logFont = m_logFont;
    return TRUE;
}

int CFont::GetObject(int size, void* buffer) const
{
    if (!buffer)
        return static_cast<int>(sizeof(LOGFONT));
    // The size of the record is cast to int so that a negative size counts as too small; compared
    // as unsigned, it would pass as a huge one.
    if (size < static_cast<int>(sizeof(LOGFONT)))
        return 0;
    std::memcpy(buffer, &m_logFont, sizeof(LOGFONT));
    return 1;
}

// Drawing and measuring both decode through this, so widths match the characters drawn. TextOut
// also uses it to leave symbol text unstretched.
TextCoding CFont::GetTextCoding() const
{
    return m_logFont.lfCharSet == SYMBOL_CHARSET ? TextCoding::Symbol : TextCoding::Utf8;
}

} // namespace ov
