/*
 * Holds the colours for painting a score and the stacks that restore a DC's pens, brushes, text
 * colours and drawing modes. BeginPaint takes the DC, reads the colours from the settings and
 * derives the line width from the scale. BeginDraw turns an object's voice and state flags into
 * one colour and pushes it as pen, brush and text colour; EndDraw pops all three. Pushes and pops
 * do nothing without a DC, so they have to be balanced before EndPaint drops it.
 */
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/PaggingLogging.h"

#include <algorithm>

namespace ov {

namespace {

struct DrawContextColourSetting {
    UINT id;
    COLORREF fallback;
};

constexpr DrawContextColourSetting kDrawContextDefaultColour = { 1552, 0x000000 };

// The colour table's entries: voices 1-4, hidden symbol, hidden voices 1-4,
// selected, highlighted, highlighted vertical event, page background, image
// page background, error, selected measure, margins, slurs.
constexpr DrawContextColourSetting kDrawContextColours[CScoreDrawContext::kColourCount] = {
    { 1554, 0x000000 }, { 1555, 0x0000CC }, { 1556, 0x00CC00 }, { 1557, 0xCC0000 }, { 1558, 0x999999 },
    { 1559, 0x999999 }, { 1560, 0x9999FF }, { 1562, 0x99FF99 }, { 1563, 0xFF9999 }, { 1564, 0x6DA4F4 },
    { 1565, 0x1FCD63 }, { 1567, 0xFF008E }, { 1566, 0xFFFFFF }, { 1561, 0xC0FFFF }, { 1553, 0xCCFFFF },
    { 1568, 0xF9EDD7 }, { 1569, 0x86C888 }, { 1570, 0xA44142 },
};

// Indexes into kDrawContextColours, so they must follow its order. Voices 0 to 3 index the table
// directly, and hidden voices add their number to 5.
enum DrawContextColourEntry {
    kColourHiddenSymbol = 4,
    kColourFirstHiddenVoice = 5,
    kColourSelected = 9,
    kColourHighlighted = 10,
    kColourHighlightedEvent = 11,
    kColourPageBackground = 12,
    kColourSlur = 17,
};

// Thick strokes are 60 layout units (1/6 mm) wide.
constexpr double kDrawContextThickStroke = 60.0;

// A pop is all or nothing: asking for 3 with 2 held logs a warning and removes none.
bool DrawContextPopAllowed(std::size_t held, int count, const char* what)
{
    if (count <= static_cast<int>(held))
        return true;
    qCWarning(lcPagging) << "popping" << count << what << "of" << held << "pushed";
    return false;
}

} // namespace

CScoreDrawContext::CScoreDrawContext(const CETextStyleMgr* textStyles) : m_pTextStyles(textStyles)
{
    // The fallbacks make the colour getters usable before the first BeginPaint has read the
    // settings.
    m_defaultColour = kDrawContextDefaultColour.fallback;
    for (int entry = 0; entry < kColourCount; ++entry)
        m_colours[entry] = kDrawContextColours[entry].fallback;
}

CScoreDrawContext::~CScoreDrawContext() = default;

// ---- painting ----

void CScoreDrawContext::BeginPaint(CDC* dc, bool monochrome, bool printing)
{
    m_pDC = dc;
    m_monochrome = monochrome;
    m_printing = printing;
    const CDrawSettings settings(GetAppPropertiesOwner());
    m_defaultColour = settings.Dword(kDrawContextDefaultColour.id, kDrawContextDefaultColour.fallback);
    for (int entry = 0; entry < kColourCount; ++entry)
        m_colours[entry] = settings.Dword(kDrawContextColours[entry].id, kDrawContextColours[entry].fallback);
    // A scale of 5 gives 5 * 60 / 100 = 3; the lower bound of 1 keeps thick strokes from vanishing
    // at small scales.
    m_lineWidth = std::max(1, static_cast<int>(m_scale * kDrawContextThickStroke / 100.0));
    DeleteFonts();
}

void CScoreDrawContext::EndPaint()
{
    m_pDC = nullptr;
}

// ---- colours ----

COLORREF CScoreDrawContext::GetColour(int entry) const
{
    return entry >= 0 && entry < kColourCount ? m_colours[entry] : m_defaultColour;
}

COLORREF CScoreDrawContext::GetStateColour(int voice, UINT flags, COLORREF explicitColour) const
{
    // Black wins over every other state and also skips the fading below.
    if (flags & kStateBlack)
        return 0;
    // Voices outside 0..3 draw as objects without a voice.
    const bool voiceColour = voice >= 0 && voice <= 3 && m_voiceColours;
    COLORREF colour = 0;
    // The first matching flag decides, so the order is the priority: a hidden symbol that is also
    // selected gets the selection colour.
    if (flags & kStateBackground)
        colour = m_colours[kColourPageBackground];
    else if (flags & kStateHighlightedEvent)
        colour = m_colours[kColourHighlightedEvent];
    else if (flags & kStateHighlighted)
        colour = m_colours[kColourHighlighted];
    else if (flags & kStateSelected)
        colour = m_colours[kColourSelected];
    else if (flags & kStateSlur)
        colour = m_colours[kColourSlur];
    else if (flags & kStateHidden)
        colour = voiceColour ? m_colours[kColourFirstHiddenVoice + voice] : m_colours[kColourHiddenSymbol];
    else if (flags & kStateExplicitColour)
        colour = explicitColour;
    else
        colour = voiceColour ? m_colours[voice] : m_defaultColour;

    if (flags & (kStateSelected | kStateHighlighted | kStateActiveRow | kStateBackground))
        return colour;
    // Other rows than the active one are drawn at a third of their strength.
    const COLORREF background = m_colours[kColourPageBackground];
    COLORREF faded = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Mixes one part colour with two parts page background, byte by byte so that no channel
        // carries into the next. Black on white gives (0 + 2 * 255) / 3 = 170 in each colour
        // channel.
        const DWORD byte = (colour >> shift & 0xFF) + 2 * (background >> shift & 0xFF);
        faded |= (byte / 3) << shift;
    }
    return faded;
}

// ---- stacks ----

void CScoreDrawContext::BeginDraw(UINT flags, int voice, COLORREF explicitColour)
{
    SetDrawColour(GetStateColour(voice, flags, explicitColour));
}

void CScoreDrawContext::EndDraw(int count)
{
    // The count is the number of BeginDraw calls to undo, since each pushed one entry on each of
    // these stacks.
    PopTextColours(count);
    PopBrushes(count);
    PopPens(count);
}

void CScoreDrawContext::SetDrawColour(COLORREF colour)
{
    PushPen(colour, 0, PS_SOLID);
    PushBrush(colour);
    PushTextColour(colour);
}

void CScoreDrawContext::PushPen(COLORREF colour, int width, int style)
{
    if (!m_pDC)
        return;
    auto pen = std::make_unique<CPen>(style, width, colour);
    CPen* previous = m_pDC->SelectPen(pen.get());
    // The stack takes ownership because the DC holds only a pointer; moving the unique_ptr leaves
    // the pen at the same address.
    m_penStack.push_back({ previous, std::move(pen) });
}

void CScoreDrawContext::PopPens(int count)
{
    if (!m_pDC || !DrawContextPopAllowed(m_penStack.size(), count, "pens"))
        return;
    for (int index = 0; index < count; ++index) {
        // The earlier pen must be selected before pop_back destroys the current one, or the DC
        // would be left with a deleted pen.
        m_pDC->SelectPen(m_penStack.back().previous);
        m_penStack.pop_back();
    }
}

void CScoreDrawContext::PushBrush(COLORREF colour)
{
    if (!m_pDC)
        return;
    auto brush = std::make_unique<CBrush>(colour);
    CBrush* previous = m_pDC->SelectBrush(brush.get());
    m_brushStack.push_back({ previous, std::move(brush) });
}

void CScoreDrawContext::PopBrushes(int count)
{
    if (!m_pDC || !DrawContextPopAllowed(m_brushStack.size(), count, "brushes"))
        return;
    for (int index = 0; index < count; ++index) {
        m_pDC->SelectBrush(m_brushStack.back().previous);
        m_brushStack.pop_back();
    }
}

void CScoreDrawContext::PushTextColour(COLORREF colour)
{
    if (!m_pDC)
        return;
    // SetTextColor returns the colour it replaces, so the stack holds what to restore, not the
    // colour in use.
    m_textColourStack.push_back(m_pDC->SetTextColor(colour));
}

void CScoreDrawContext::PopTextColours(int count)
{
    if (!m_pDC || !DrawContextPopAllowed(m_textColourStack.size(), count, "text colours"))
        return;
    for (int index = 0; index < count; ++index) {
        m_pDC->SetTextColor(m_textColourStack.back());
        m_textColourStack.pop_back();
    }
}

void CScoreDrawContext::PushDrawMode(int mode)
{
    if (!m_pDC)
        return;
    // SetROP2 likewise returns the previous mode. EndDraw does not touch this stack, so each push
    // needs its own PopDrawModes.
    m_drawModeStack.push_back(m_pDC->SetROP2(mode));
}

void CScoreDrawContext::PopDrawModes(int count)
{
    if (!m_pDC || !DrawContextPopAllowed(m_drawModeStack.size(), count, "drawing modes"))
        return;
    for (int index = 0; index < count; ++index) {
        m_pDC->SetROP2(m_drawModeStack.back());
        m_drawModeStack.pop_back();
    }
}

} // namespace ov
