#pragma once

// CGuitarChordChunkDrawer: draws a guitar chord's fret diagram (strings,
// frets, open, fretted and muted strings, barres, the first-fret label) and
// its name. It reads the chord's diagram record:
//   byte 22   high nibble the strings, low nibble the fret spaces shown
//             (0 means 6 and 5; the defaults are written back on drawing);
//   byte 23   low nibble the first fret, labelled when above 1;
//   byte 24.. one 16-bit word per string, low byte first: bits 0-3 the
//             fret, bits 4-5 the marker (1 played, 2 muted), bit 7 a barre
//             from this string to the string of bits 12-15 at the fret of
//             bits 8-11.
// Words beyond the record's length are not read: those strings draw without
// markers. The record belongs to the chord; the drawer keeps a pointer for
// its lifetime. The scale is device pixels per 100 layout units; one
// diagram unit is 1/10 mm. GUI thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

class CDC;
class CNotationFontSet;
class IPropertiesOwner;

class CGuitarChordChunkDrawer {
public:
    static constexpr int kGridByte = 22;
    static constexpr int kFirstFretByte = 23;
    static constexpr int kFirstStringByte = 24;

    // The chord font (face 8197, italic 8198, bold 8200, size 8201; taller
    // in display mode 2 of setting 8194) and the chord colour (8193) come
    // from the document's settings (none allowed: their defaults).
    CGuitarChordChunkDrawer(BYTE* record, int recordLength, const CString& name, const IPropertiesOwner* settings);
    virtual ~CGuitarChordChunkDrawer();
    CGuitarChordChunkDrawer(const CGuitarChordChunkDrawer&) = delete;
    CGuitarChordChunkDrawer& operator=(const CGuitarChordChunkDrawer&) = delete;

    // Draws the chord with its last fret line at device y and centred on x:
    // display mode 0 the diagram with the name above it, 1 the diagram, 2
    // the name alone; other modes nothing. size is the diagram's size in
    // percent. The string x and horizontal line y are reported when asked.
    // The font set draws the name and must be scaled for dc.
    void Draw(CDC* dc, CNotationFontSet* fonts, int x, int y, int size, double scale, std::vector<int>* stringX,
              std::vector<int>* lineY, COLORREF gridColour, COLORREF markerColour, UINT flags, int displayMode);

    void DrawGrid();
    void DrawOpenString(int string);
    void DrawFretDot(int string, int fret);
    void DrawMutedString(int string);
    void DrawBarre(int firstString, int lastString, int fret);
    void DrawFretLabel();
    void DrawName(bool nameOnly, bool small);
    // A filled rectangle thickness high up from y, or a one-pixel line.
    void DrawGridLine(int x1, int y, int x2, int thickness);
    // A length in diagram units, in device pixels rounded up.
    int Scaled(double length) const;

    int GetStringCount() const;
    int GetFretCount() const;
    int GetFirstFret() const;
    const LOGFONT& GetChordFont() const { return m_chordFont; }
    COLORREF GetChordColour() const { return m_chordColour; }
    COLORREF GetNameColour() const { return m_nameColour; }
    // Device position of the leftmost string and of the top line.
    int GetLeft() const { return m_left; }
    int GetTop() const { return m_top; }

private:
    // The string's word; 0 for a string beyond the record.
    int StringWord(int string) const;
    // Sizes in device pixels at the current scale and size.
    double Unit() const;
    int StringSpacing() const;
    int FretSpacing() const;
    int LineWidth() const;
    int StringX(int string) const;

    BYTE* m_pRecord;
    int m_recordLength;
    CString m_name;
    LOGFONT m_chordFont;
    COLORREF m_chordColour;
    CDC* m_pDC = nullptr;
    CNotationFontSet* m_pFonts = nullptr;
    double m_scale = 100.0;
    int m_size = 100;
    COLORREF m_gridColour = 0;
    COLORREF m_markerColour = 0;
    COLORREF m_nameColour = 0;
    int m_left = 0;
    int m_top = 0;
    std::vector<int>* m_pStringX = nullptr;
    std::vector<int>* m_pLineY = nullptr;
};

} // namespace ov
