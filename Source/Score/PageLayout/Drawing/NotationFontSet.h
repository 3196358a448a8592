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
class CString;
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

    // ---- glyph primitives ----
    // Each draws at a device point, S being the staff spacing of the last
    // SetFontScale; slot 0 unless said otherwise. Nothing is drawn without a
    // device context, or for kinds and codes outside the symbol's table.
    // Accidental codes: 0x80 sharp, 0xC0 double sharp, 0x20 flat, 0x30
    // double flat, 0x08 natural, each plus 0x04 for the form in parentheses.

    // Baseline-right (note accidentals) or baseline-centre (key signatures).
    void DrawAccidental(int x, int y, int code, bool rightAligned);
    void DrawSmallAccidental(int x, int y, int code, bool rightAligned);
    // Kind 1 G, 2 F, 4 C clef (small: the clef-change forms), 10 percussion
    // (one space right), 11 the T-A-B letters of a tablature staff.
    void DrawClef(int kind, bool small, int x, int y);
    // y is the head's staff position; shapes 1-5 are the shaped heads. With
    // the right flag the head ends at x + lineWidth, else it starts at x.
    void DrawNoteHead(int x, int y, int shape, bool right, bool open, int lineWidth);
    // Value 1 breve, 2 whole.
    void DrawWholeNoteHead(int x, int y, int value, bool right);
    void DrawSmallNoteHead(int x, int y, bool right, int offset);
    // count 1 (8th) to 5 (128th); x is the stem, y its end.
    void DrawFlag(int x, int y, int count, bool stemDown);
    void DrawGraceFlagSlashed(int x, int y, int count, bool stemDown);
    void DrawGraceFlag(int x, int y, int count, bool stemDown);
    // The glyph id at index (clamped into the list) of count ids.
    void DrawGlyphFromList(int x, int y, int index, const int* ids, int count);
    // Value 1 breve to 9 128th.
    void DrawRest(int x, int y, int value);
    void DrawDot(int x, int y);
    // Kind 0 staccato, 1 tenuto, 2 accent, 3 marcato, 4 mordent with stroke,
    // 5 mordent, 6 down-bow, 7 up-bow, 8 turn, 9 fermata.
    void DrawArticulation(int x, int y, int kind, bool above);
    // count 1-4 strokes across the stem at x whose end is y.
    void DrawTremoloStrokes(int x, int y, int count, bool stemDown);
    // The trill sign with the accidental above it (0x08, 0x20, 0x80).
    void DrawTrillSign(int x, int y, int code);
    // The wave over length device units: one text run of whole elements.
    void DrawTrillLine(int x, int y, int length);
    void DrawBreathMark(int x, int y);
    void DrawPedalMark(int x, int y, bool down);
    void DrawProgramChangeMark(int x, int y, bool above);
    void DrawMeasureRepeat(int x, int y);
    void DrawMultiRestBar(int x, int y);
    void DrawBracketHook(bool top, int x, int y);
    void DrawSegno(int x, int y);
    void DrawCoda(int x, int y);
    // The wave from top to bottom, padded to whole periods; with the arrow a
    // filled triangle (current brush) points down at the bottom.
    void DrawArpeggio(int x, int top, int bottom, bool arrow);
    // A denominator of 0 draws cut time (numerator 2) or common time.
    void DrawTimeSignature(int x, int y, int numerator, int denominator);
    // Note kind 3 half, 4 quarter, 5-9 eighth to 128th; at most nine dots.
    void DrawMetronomeMark(int x, int y, int noteKind, int dots, int beatsPerMinute);

    // ---- words and texts ----
    // Kind 1 "Lento" to 9 "a tempo" (tempo font, current alignment).
    void DrawTempoWord(int x, int y, int kind);
    // Kind 3 "accel.", 4 "decel.", 9 "rit.".
    void DrawTempoChangeWord(int x, int y, int kind);
    // Kind 3 "ppp" to 15 "fp"; "sf" and "sfz" (11, 12) centred.
    void DrawDynamic(int x, int y, int kind);
    void DrawHairpinWord(int x, int y, bool crescendo);
    void DrawOctavaText(int x, int y, bool above);
    // "To Coda" ending at x, the coda sign one space right of it.
    void DrawToCoda(int x, int y);
    void DrawTempoText(int x, int y, const CString& text);
    void DrawDynamicText(int x, int y, const CString& text);
    void DrawExpressionText(int x, int y, const CString& text);
    void DrawTextCentred(int x, int y, int slot, const CString& text);
    void DrawTextLeft(int x, int y, int slot, const CString& text);
    void DrawTextRight(int x, int y, int slot, const CString& text);
    void DrawTextTopCentred(int x, int y, int slot, const CString& text);
    // The number centred on x, its top 2/3 of the font height above y. A
    // halo width d other than 0 draws the knock-out ("0" or "00" four times
    // around x), which the caller draws first in the background colour,
    // then the number with d = 0.
    void DrawNumber(int x, int y, int number, int halo);
    // The text from (x, y) as for DrawNumber; the knock-out is the text
    // twelve times around its place.
    void DrawTextWithHalo(int x, int y, const CString& text, int halo);
    // A chord name centred on x: each "b" a flat and each "#" a sharp of the
    // notation font, raised, between runs of text.
    void DrawChordName(int x, int y, const CString& name, bool small);

private:
    // The slot drawn in place of the one asked for.
    int EffectiveSlot(int slot) const;
    void MakeFont(int slot);
    // An alignment that keeps the device context's current one.
    static constexpr UINT kKeepAlign = 0xFFFFFFFF;
    // Selects the slot, sets the alignment and draws the glyph.
    void DrawGlyph(int id, int x, int y, UINT align, int slot = 0);
    // The text in the slot, at the alignment (kKeepAlign: the current one).
    void DrawSlotText(int slot, int x, int y, UINT align, const CString& text);
    // The advance width of the glyph in the selected font.
    int GlyphAdvance(int id) const;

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
