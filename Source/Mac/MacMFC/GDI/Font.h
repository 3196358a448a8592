#pragma once

// CFont: a font drawing object holding a Win32 logical-font record; device
// contexts turn the record into a QFont for the device they draw on (the
// height is in that device's pixels). GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/GdiObject.h"
#include "Mac/MacMFC/GDI/GdiText.h"

#include <QtGui/QFont>

class QPaintDevice;
class QPainter;

namespace ov {

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)

public:
    // No handle and an all-zero record until a creating operation fills it.
    CFont();

    // Stores each value; the face name (UTF-8; none for an empty one) is cut
    // to 255 bytes. Returns TRUE.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCSTR faceName);
    // Copies the record; FALSE for none.
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    // The record of a QFont as drawn on the device; FALSE for no device.
    BOOL CreateFromQFont(const QFont& font, const QPaintDevice* device);
    // ANSI_VAR_FONT and DEFAULT_GUI_FONT: "Arial" at height -10 (TRUE);
    // other indexes FALSE.
    BOOL CreateStockObject(int index) override;

    // Copies the record out; FALSE for no record.
    int GetLogFont(LOGFONT* logFont) const;
    // No buffer: the record's size (284). A smaller size: 0. Otherwise the
    // record is copied into the buffer: 1.
    virtual int GetObject(int size, void* buffer) const;
    const LOGFONT& GetLogFontRecord() const { return m_logFont; }

    // The QFont of the record for the device (none: 96 dots per inch).
    QFont ToQFont(const QPaintDevice* device) const;
    // Sets ToQFont of the painter's device as the painter's font.
    void ApplyToPainter(QPainter* painter) const;
    // How the font's text bytes become characters: symbol fonts map byte b to
    // U+F000 + b, other fonts read UTF-8.
    TextCoding GetTextCoding() const;
    // The width in pixels, on the painter's device (none: 96 dots per inch),
    // of the first count bytes of the text.
    int MeasureWidth(const QPainter* painter, const char* text, int count) const;
    // The length of the longest prefix of the first count bytes whose width
    // does not exceed the limit.
    int FitCount(const QPainter* painter, const char* text, int count, int limit) const;

private:
    LOGFONT m_logFont;
};

// The QFont of a record on a device: family from the face name, weight by
// the Windows-to-Qt table (weight 0 leaves Qt's default), point size from
// the height's absolute value and the device's vertical resolution (a
// height of 0 leaves Qt's default size), italic, underline, strike-out.
QFont LogFontToQFont(const LOGFONT& logFont, const QPaintDevice* device);
// The record of a QFont on a device: face name, weight by the Qt-to-Windows
// table, negative pixel height, italic, underline, strike-out; the rest 0.
void QFontToLogFont(const QFont& font, const QPaintDevice* device, LOGFONT* logFont);
// "<face> Bold Italic", "<face> Italic", "<face> Bold" or the face alone.
CString FaceNameWithStyle(const char* faceName, bool italic, bool bold);

} // namespace ov
