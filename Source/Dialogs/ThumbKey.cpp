/*
 * Paints the Transpose dialog's preview from the dialog's present state. OnDraw asks which kind of
 * change is chosen, takes the live clef or key from the dialog, and stores it back before drawing.
 * DrawStaff runs first because it moves the rectangle's corner to the top staff line, and DrawClef
 * and DrawKey measure from that corner. Tables indexed by clef kind supply the glyphs, their
 * offsets and the accidental positions.
 */
#include "Dialogs/ThumbKey.h"

#include "Dialogs/TransposeDlg.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Mac/MacMFC/WinApi/WinApiSystem.h"
#include "Resources/NotationFont.h"

#include <array>

namespace ov {

namespace {

constexpr int kClefKinds = 10;
constexpr int kAccidentals = 7;
constexpr int kStaffLines = 5;
constexpr int kStepPixels = 5;
// The glyphs' cell tops lie this far above the staff's top line.
constexpr int kGlyphRise = 23;
constexpr COLORREF kStaffBackground = 0xFFFFFF;

// The y offset is added to the common glyph height, markX counts from the staff's left edge, and
// markY counts from the clef glyph's own y. The first accidental is drawn at keyX, to the right of
// the clef.
struct SClefDraw {
    char glyph;
    int y;
    bool ottava;
    int markX;
    int markY;
    int keyX;
};

// The row number is the clef kind. Rows 6 to 9 repeat the glyphs and key offsets of kinds 1 and 2
// and add a mark, above the clef where markY is negative and below it where it is positive.
constexpr std::array<SClefDraw, kClefKinds> kClefs = { {
    { 'o', -8, false, 0, 0, 32 },
    { 'o', -8, false, 0, 0, 32 },
    { 'p', -28, false, 0, 0, 38 },
    { 'q', -8, false, 0, 0, 36 },
    { 'q', -18, false, 0, 0, 36 },
    { 'q', -28, false, 0, 0, 36 },
    { 'o', -8, true, 2, -30, 32 },
    { 'o', -8, true, 22, 28, 32 },
    { 'p', -28, true, 2, -14, 38 },
    { 'p', -28, true, 18, 23, 38 },
} };

using Positions = std::array<int, kAccidentals>;

// Positions are staff steps upwards from the bottom line, 5 pixels each or half a line gap, in the
// order the accidentals are written. The first treble sharp, at 8, lies 40 pixels up on the top
// line; the second, at 5, lies 25 pixels up in a space.
struct SKeyPositions {
    Positions sharps;
    Positions flats;
};

constexpr SKeyPositions kTreblePositions = { { 8, 5, 9, 6, 3, 7, 4 }, { 4, 7, 3, 6, 2, 5, 1 } };
constexpr SKeyPositions kBassPositions = { { 6, 3, 7, 4, 1, 5, 2 }, { 2, 5, 1, 4, 0, 3, -1 } };
constexpr SKeyPositions kMezzoPositions = { { 5, 2, 6, 3, 7, 4, 8 }, { 8, 4, 7, 3, 6, 2, 5 } };
constexpr SKeyPositions kAltoPositions = { { 7, 4, 8, 5, 9, 6, 3 }, { 3, 6, 2, 5, 1, 4, 0 } };
constexpr SKeyPositions kTenorPositions = { { 2, 6, 3, 7, 4, 8, 5 }, { 5, 8, 4, 7, 3, 6, 2 } };
// Percussion, tablature and unknown kinds put every accidental on the
// bottom line.
constexpr SKeyPositions kBottomPositions = {};

const SKeyPositions& KeyPositions(int nClef)
{
    switch (nClef) {
    // An ottava mark does not move the accidentals, so the marked kinds share the table of the
    // plain clef.
    case 1:
    case 6:
    case 7:
        return kTreblePositions;
    case 2:
    case 8:
    case 9:
        return kBassPositions;
    case 3:
        return kMezzoPositions;
    case 4:
        return kAltoPositions;
    case 5:
        return kTenorPositions;
    default:
        return kBottomPositions;
    }
}

COLORREF Colour(bool bActive)
{
    return bActive ? CThumbKey::kActiveColour : CThumbKey::kInactiveColour;
}

void Glyph(CDC& dc, int x, int y, char glyph)
{
    const char text[2] = { glyph, '\0' };
    dc.TextOut(x, y, text, 1);
}

} // namespace

CThumbKey::CThumbKey() = default;

CThumbKey::~CThumbKey() = default;

void CThumbKey::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || m_pDialog == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    // The font is registered before CreateFont asks for it by family name; if either step fails,
    // nothing is painted.
    if (!RegisterNotationFont())
        return;
    CFont font;
    if (!font.CreateFont(kFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, kNotationFontFamily))
        return;
    CFont* oldFont = pDC->SelectFont(&font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);

    // The value the bar carries is written back into the dialog.
    CTransposeDlg& dialog = *m_pDialog;
    switch (dialog.GetChangeType()) {
    case CTransposeDlg::kChangeClef: {
        DrawStaff(pDC, client);
        // The origin has to be read after DrawStaff, which has by now changed the rectangle.
        const CPoint origin(client.left, client.top);
        dialog.m_nClef = dialog.GetClef();
        DrawClef(pDC, origin, dialog.m_nClef, true);
        DrawKey(pDC, origin, dialog.m_nClef, dialog.m_nKey, false);
        break;
    }
    case CTransposeDlg::kChangeKey: {
        DrawStaff(pDC, client);
        const CPoint origin(client.left, client.top);
        DrawClef(pDC, origin, dialog.m_nClef, false);
        dialog.m_nKey = dialog.GetKey();
        DrawKey(pDC, origin, dialog.m_nClef, dialog.m_nKey, true);
        break;
    }
    default:
        pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        break;
    }

    // The local font must be out of the device context before it is destroyed at the end of this
    // method, so the old one is selected again.
    pDC->SetBkMode(oldMode);
    pDC->SelectFont(oldFont);
}

void CThumbKey::DrawStaff(CDC* pDC, CRect& rect)
{
    pDC->FillSolidRect(&rect, kStaffBackground);
    rect.left += 2;
    rect.right -= 2;
    // The middle line falls on the rectangle's centre, with two gaps above it. For top 0 and
    // bottom 100 this gives 30, and the lines lie at 30, 40, 50, 60 and 70.
    const int y = (rect.top + rect.bottom) / 2 - 2 * kLineGap;
    rect.top = y;
    CPen pen(PS_SOLID, 1, kActiveColour);
    CPen* oldPen = pDC->SelectPen(&pen);
    for (int line = 0; line < kStaffLines; ++line) {
        pDC->MoveTo(rect.left, y + line * kLineGap);
        pDC->LineTo(rect.right, y + line * kLineGap);
    }
    pDC->SelectPen(oldPen);
}

void CThumbKey::DrawClef(CDC* pDC, CPoint point, int nClef, bool bActive)
{
    if (nClef < 0 || nClef >= kClefKinds)
        return;
    const SClefDraw& clef = kClefs[static_cast<std::size_t>(nClef)];
    pDC->SetTextColor(Colour(bActive));
    // With the top line at 30, a clef of kind 1 gets 30 - 23 - 8 = -1 as its cell top, because the
    // drawn sign starts well below the top of its cell.
    const int y = point.y - kGlyphRise + clef.y;
    Glyph(*pDC, point.x + 2, y, clef.glyph);
    if (clef.ottava)
        Glyph(*pDC, point.x + clef.markX, y + clef.markY, '.');
}

// The sign of the count chooses sharps or flats and its size says how many. For clef kind 1 and a
// count of 2, sharps go at x offsets 32 and 44, on steps 8 and 5; a count of -1 puts one flat at
// 32 on step 4. A count of 0 draws nothing.
void CThumbKey::DrawKey(CDC* pDC, CPoint point, int nClef, int nCount, bool bActive)
{
    if (nClef < 0 || nClef >= kClefKinds || nCount == 0)
        return;
    pDC->SetTextColor(Colour(bActive));
    const SKeyPositions& positions = KeyPositions(nClef);
    const bool sharps = nCount > 0;
    const Positions& steps = sharps ? positions.sharps : positions.flats;
    const int count = sharps ? nCount : -nCount;
    int x = point.x + kClefs[static_cast<std::size_t>(nClef)].keyX;
    const int baseY = point.y - kGlyphRise;
    // The second condition stops at seven accidentals, so a larger count cannot read past the
    // position table.
    for (int i = 0; i < count && i < kAccidentals; ++i) {
        Glyph(*pDC, x, baseY - kStepPixels * steps[static_cast<std::size_t>(i)], sharps ? 'r' : 't');
        x += sharps ? kSharpAdvance : kFlatAdvance;
    }
}

} // namespace ov
