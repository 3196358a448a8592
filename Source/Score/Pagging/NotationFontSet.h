#pragma once

// CNotationFontSet: the 21 font slots the score is drawn with: the notation
// font "Belmor12" in four sizes and seventeen text fonts. Each slot's font is
// made on first use from three sizes in device units: S, the line spacing of
// the staff row being drawn; A, the typical line spacing of the laid-out
// pages; B, scale * 16 / 3 (the chord-symbol base). Fonts are kept while the
// device context, S, A and the scale stay the same.
//
// Slots that name document settings (font groups 8197 to 8297) read them
// from the document's settings owner; a set without one draws the groups'
// slots with slot 2 or 4, and slots 1, 4 and 17 with the groups' defaults.
//
// The score drawing context is one; the MIDI views and the tempo control
// keep sets of their own. GUI thread only; the device context is not owned.

#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CDC;
class IPropertiesOwner;

class CNotationFontSet {
public:
    static constexpr int kSlotCount = 21;

    // No fonts, S, B and the font scale -1, no device context or settings.
    CNotationFontSet();
    virtual ~CNotationFontSet();
    CNotationFontSet(const CNotationFontSet&) = delete;
    CNotationFontSet& operator=(const CNotationFontSet&) = delete;

    // The document whose settings the slots read (not owned; none allowed).
    void SetDocumentSettings(const IPropertiesOwner* settings) { m_pDocumentSettings = settings; }
    const IPropertiesOwner* GetDocumentSettings() const { return m_pDocumentSettings; }

    // When the device context, S, A or the scale differ from those the fonts
    // were made for, the fonts are dropped and the new values kept (B from
    // the scale). With a device context, its background mode becomes
    // transparent and its text alignment baseline-left in every case.
    void SetFontScale(CDC* dc, int staffSpacing, int averageSpacing, double scale);
    // Makes the slot's font if needed and selects it into the device
    // context; nothing without one or for a slot outside 0..20.
    void SelectFontSlot(int slot);
    // Drops the fonts of all slots.
    void DeleteFonts();

    bool IsFontMade(int slot) const;
    // The slot's font (empty until made); slot 0 for one outside 0..20.
    const CFont& GetSlotFont(int slot) const;
    // The height the slot's font was made with (absolute for text slots).
    int GetFontHeight(int slot) const;
    int GetStaffSpacing() const { return m_staffSpacing; }
    int GetAverageSpacing() const { return m_averageSpacing; }
    int GetChordBase() const { return m_chordBase; }
    double GetFontScale() const { return m_fontScale; }
    CDC* GetFontDC() const { return m_pFontDC; }

private:
    // The slot drawn in place of the one asked for.
    int EffectiveSlot(int slot) const;
    void MakeFont(int slot);

    CFont m_fonts[kSlotCount];
    BYTE m_fontMade[kSlotCount] = {};
    int m_fontHeight[kSlotCount] = {};
    int m_staffSpacing = -1;
    int m_averageSpacing = 0;
    int m_chordBase = -1;
    double m_fontScale = -1.0;
    CDC* m_pFontDC = nullptr;
    const IPropertiesOwner* m_pDocumentSettings = nullptr;
};

// Draws one text run in a font derived from a logical-font record: the
// given height, the record's weight, italic flag and face name, the default
// character set. While it lives the font is selected with a transparent
// background, the text colour and the alignment; the destructor restores
// alignment, text colour, background mode and font, then deletes the font.
class CScopedTextFont {
public:
    CScopedTextFont(CDC* dc, int height, const LOGFONT& logFont, UINT textAlign, COLORREF textColour);
    ~CScopedTextFont();
    CScopedTextFont(const CScopedTextFont&) = delete;
    CScopedTextFont& operator=(const CScopedTextFont&) = delete;

    const CFont& GetFont() const { return m_font; }

private:
    CDC* m_pDC;
    CFont m_font;
    CFont* m_pPreviousFont = nullptr;
    int m_previousBkMode = 0;
    COLORREF m_previousTextColour = 0;
    UINT m_previousTextAlign = 0;
};

} // namespace ov
