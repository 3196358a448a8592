/*
 * Makes the score's fonts on demand from a table of slots and selects them into a device context.
 * SetFontScale must come first, since it supplies the context and the sizes; it drops the fonts
 * when any of these change. SelectFontSlot then maps the slot to the one really used, has MakeFont
 * build it if its flag is clear, and selects it. CScopedTextFont works apart from the slots and
 * lends a context one temporary font.
 */
#include "Score/PageLayout/Drawing/NotationFontSet.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"

#include <cstdlib>
#include <cstring>

namespace ov {

namespace {

constexpr char kFontSetNotationFace[] = "Belmor12";
constexpr char kFontSetSerifFace[] = "Times New Roman";
constexpr char kFontSetSansFace[] = "Arial";

// Which size a slot's height grows from.
enum FontSetBase { kBaseStaff, kBaseAverage, kBaseChord };

// How the height is formed from the base b and the size setting P:
// b * num / 75; P * (b * num / 75) / 100; the octava's rounded 60 %;
// the plain chord text P * b * 2 / 100.
enum FontSetHeight { kHeightFixed, kHeightPercent, kHeightOctava, kHeightChordPlain };

// A slot: literal values, or the settings that replace them (id 0: none).
struct FontSetSlot {
    // With a face id of 0 this face is used as it stands; otherwise it is the fallback for a
    // missing setting. The bold and italic values pair with their ids in the same way.
    const char* face;
    UINT faceId;
    BYTE charSet;
    FontSetBase base;
    // In seventy-fifths of the base size, so 440 is a little under six times the base. The plain
    // chord height does not use it.
    int numerator;
    FontSetHeight heightKind;
    UINT sizeId;
    bool bold;
    UINT boldId;
    bool italic;
    UINT italicId;
    // Underlining has no literal value beside it, so a slot with id 0 is not underlined.
    UINT underlineId;
};

// The defaults are those of the settings' own definitions.
constexpr FontSetSlot kFontSetSlots[CNotationFontSet::kSlotCount] = {
    { kFontSetNotationFace, 0, SYMBOL_CHARSET, kBaseStaff, 440, kHeightFixed, 0, false, 0, false, 0, 0 },
    { kFontSetNotationFace, 0, SYMBOL_CHARSET, kBaseStaff, 576, kHeightPercent, 8278, false, 0, false, 0, 0 },
    { kFontSetSerifFace, 0, DEFAULT_CHARSET, kBaseStaff, 160, kHeightFixed, 0, true, 0, true, 0, 0 },
    { kFontSetSerifFace, 0, DEFAULT_CHARSET, kBaseStaff, 240, kHeightFixed, 0, true, 0, true, 0, 0 },
    { kFontSetSansFace, 8293, DEFAULT_CHARSET, kBaseAverage, 120, kHeightPercent, 8297, false, 8294, false, 8295, 8296 },
    { kFontSetSansFace, 0, DEFAULT_CHARSET, kBaseStaff, 168, kHeightFixed, 0, true, 0, false, 0, 0 },
    { kFontSetSerifFace, 8280, DEFAULT_CHARSET, kBaseAverage, 216, kHeightPercent, 8284, true, 8281, true, 8282, 8283 },
    { kFontSetSerifFace, 8256, DEFAULT_CHARSET, kBaseStaff, 308, kHeightPercent, 8260, true, 8257, true, 8258, 8259 },
    { kFontSetSerifFace, 8262, DEFAULT_CHARSET, kBaseStaff, 160, kHeightPercent, 8266, true, 8263, true, 8264, 8265 },
    { kFontSetSerifFace, 8268, DEFAULT_CHARSET, kBaseAverage, 200, kHeightPercent, 8272, true, 8269, true, 8270, 8271 },
    { kFontSetSerifFace, 8274, DEFAULT_CHARSET, kBaseStaff, 208, kHeightPercent, 8278, true, 8275, true, 8276, 8277 },
    { kFontSetSerifFace, 8286, DEFAULT_CHARSET, kBaseAverage, 192, kHeightPercent, 8290, false, 8287, true, 8288, 8289 },
    { kFontSetSansFace, 0, DEFAULT_CHARSET, kBaseStaff, 160, kHeightFixed, 0, false, 0, false, 0, 0 },
    { kFontSetSansFace, 0, DEFAULT_CHARSET, kBaseStaff, 100, kHeightFixed, 0, true, 0, false, 0, 0 },
    { kFontSetSansFace, 0, DEFAULT_CHARSET, kBaseStaff, 100, kHeightFixed, 0, false, 0, false, 0, 0 },
    { kFontSetSerifFace, 8213, DEFAULT_CHARSET, kBaseStaff, 240, kHeightOctava, 8214, true, 0, true, 0, 0 },
    { kFontSetSerifFace, 8197, DEFAULT_CHARSET, kBaseChord, 200, kHeightPercent, 8201, false, 8200, false, 8198, 0 },
    { kFontSetNotationFace, 0, SYMBOL_CHARSET, kBaseChord, 408, kHeightPercent, 8201, false, 8200, false, 8198, 0 },
    { kFontSetSerifFace, 8197, DEFAULT_CHARSET, kBaseChord, 0, kHeightChordPlain, 8201, false, 8200, false, 8198, 0 },
    { kFontSetNotationFace, 0, SYMBOL_CHARSET, kBaseChord, 306, kHeightPercent, 8201, false, 8200, false, 8198, 0 },
    { kFontSetSansFace, 0, DEFAULT_CHARSET, kBaseStaff, 160, kHeightFixed, 0, true, 0, true, 0, 0 },
};

constexpr int kFontSetDefaultPercent = 100;

} // namespace

CNotationFontSet::CNotationFontSet() = default;

CNotationFontSet::~CNotationFontSet()
{
    DeleteFonts();
}

void CNotationFontSet::SetFontScale(CDC* dc, int staffSpacing, int averageSpacing, double scale)
{
    // The scale is compared exactly, so even a tiny change rebuilds the fonts.
    if (dc != m_pFontDC || staffSpacing != m_staffSpacing || averageSpacing != m_averageSpacing
        || scale != m_fontScale) {
        DeleteFonts();
        m_pFontDC = dc;
        m_staffSpacing = staffSpacing;
        m_averageSpacing = averageSpacing;
        m_fontScale = scale;
        // The fraction is dropped: a scale of 10 gives a chord base of 53.
        m_chordBase = static_cast<int>(scale * 16 / 3);
    }
    // This stands outside the comparison because drawing between two calls may have changed the
    // context's modes even when the fonts are kept.
    if (dc) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextAlign(TA_BASELINE);
    }
}

void CNotationFontSet::DeleteFonts()
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        m_fonts[slot].DeleteObject();
        // Clearing the flag makes the next selection rebuild the slot. The recorded height stays,
        // so GetFontHeight still reports the last one made.
        m_fontMade[slot] = 0;
    }
}

int CNotationFontSet::EffectiveSlot(int slot) const
{
    // Several slots share one font without settings: asking for slot 9 makes and marks slot 2, and
    // the flag of slot 9 is left alone.
    if (m_pDocumentSettings)
        return slot;
    switch (slot) {
    case 6:
    case 9:
    case 10:
    case 11:
    case 15:
    case 16:
    case 18:
        return 2;
    case 7:
    case 8:
        return 4;
    default:
        return slot;
    }
}

void CNotationFontSet::SelectFontSlot(int requested)
{
    if (!m_pFontDC || requested < 0 || requested >= kSlotCount)
        return;
    const int slot = EffectiveSlot(requested);
    // Only the flag is tested. A changed setting therefore shows in a slot already made only after
    // DeleteFonts, or after SetFontScale with different values.
    if (!m_fontMade[slot])
        MakeFont(slot);
    m_pFontDC->SelectFont(&m_fonts[slot]);
}

void CNotationFontSet::MakeFont(int slot)
{
    const FontSetSlot& slotDef = kFontSetSlots[slot];
    // Without a settings owner every read gives the setting's default.
    const CDrawSettings settings(m_pDocumentSettings);
    const int base = slotDef.base == kBaseStaff ? m_staffSpacing : slotDef.base == kBaseAverage ? m_averageSpacing : m_chordBase;
    const int percent = slotDef.sizeId ? settings.Int(slotDef.sizeId, kFontSetDefaultPercent) : kFontSetDefaultPercent;
    int height = 0;
    switch (slotDef.heightKind) {
    case kHeightFixed:
        // With a staff spacing of 10, slot 0 gets 4400 / 75 = 58.
        height = base * slotDef.numerator / 75;
        break;
    case kHeightPercent:
        // The fraction is dropped twice, so the order of the divisions matters. Slot 7 at spacing
        // 10 and 150 percent gives 3080 / 75 = 41, then 6150 / 100 = 61.
        height = percent * (base * slotDef.numerator / 75) / 100;
        break;
    case kHeightOctava:
        // Adding 50 rounds the 60 percent step to the nearest whole. Slot 15 at spacing 12 and 100
        // percent has 38, and 2280 + 50 over 100 gives 23 where plain division would give 22.
        height = (percent * (base * slotDef.numerator / 75) / 100 * 60 + 50) / 100;
        break;
    case kHeightChordPlain:
        // At 100 percent this is twice the chord base: 106 for a base of 53, against 141 for slot
        // 16 with its numerator of 200.
        height = percent * base * 2 / 100;
        break;
    }

    LOGFONT logFont;
    std::memset(&logFont, 0, sizeof(logFont));
    logFont.lfHeight = height;
    logFont.lfWeight = (slotDef.boldId ? settings.Bool(slotDef.boldId, slotDef.bold) : slotDef.bold) ? FW_BOLD : 0;
    logFont.lfItalic = (slotDef.italicId ? settings.Bool(slotDef.italicId, slotDef.italic) : slotDef.italic) ? 1 : 0;
    logFont.lfUnderline = slotDef.underlineId && settings.Bool(slotDef.underlineId, false) ? 1 : 0;
    logFont.lfCharSet = slotDef.charSet;
    const CString face = slotDef.faceId ? settings.String(slotDef.faceId, slotDef.face) : CString(slotDef.face);
    // The record was zeroed and one byte is held back, so the face name stays terminated however
    // long the setting is.
    std::strncpy(logFont.lfFaceName, face, sizeof(logFont.lfFaceName) - 1);

    m_fonts[slot].DeleteObject();
    m_fonts[slot].CreateFontIndirect(&logFont);
    m_fontHeight[slot] = slotDef.charSet == SYMBOL_CHARSET ? height : std::abs(height);
    m_fontMade[slot] = 1;
}

bool CNotationFontSet::IsFontMade(int slot) const
{
    return slot >= 0 && slot < kSlotCount && m_fontMade[slot] != 0;
}

const CFont& CNotationFontSet::GetSlotFont(int slot) const
{
    return m_fonts[slot >= 0 && slot < kSlotCount ? slot : 0];
}

int CNotationFontSet::GetFontHeight(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_fontHeight[slot] : 0;
}

// ---- one text run ----

CScopedTextFont::CScopedTextFont(CDC* dc, int height, const LOGFONT& logFont, UINT textAlign, COLORREF textColour)
    : m_pDC(dc)
{
    // Without a context nothing is made or saved, and the destructor leaves early on the same
    // test.
    if (!m_pDC)
        return;
    LOGFONT made;
    std::memset(&made, 0, sizeof(made));
    made.lfHeight = height;
    made.lfWeight = logFont.lfWeight;
    made.lfItalic = logFont.lfItalic;
    made.lfCharSet = DEFAULT_CHARSET;
    // The length is capped one below the field size, so a face name that fills its field is cut by
    // a character and the zeroed last byte ends it.
    std::memcpy(made.lfFaceName, logFont.lfFaceName,
                strnlen(logFont.lfFaceName, sizeof(made.lfFaceName) - 1));
    m_font.CreateFontIndirect(&made);
    m_pPreviousFont = m_pDC->SelectFont(&m_font);
    m_previousBkMode = m_pDC->SetBkMode(TRANSPARENT);
    m_previousTextColour = m_pDC->SetTextColor(textColour);
    m_previousTextAlign = m_pDC->SetTextAlign(textAlign);
}

CScopedTextFont::~CScopedTextFont()
{
    if (!m_pDC)
        return;
    // The saved state goes back in the reverse order of the constructor. The earlier font must be
    // selected again before m_font is deleted, since GDI does not allow deleting a font that is
    // still selected.
    m_pDC->SetTextAlign(m_previousTextAlign);
    m_pDC->SetTextColor(m_previousTextColour);
    m_pDC->SetBkMode(m_previousBkMode);
    m_pDC->SelectFont(m_pPreviousFont);
    m_font.DeleteObject();
}

} // namespace ov
