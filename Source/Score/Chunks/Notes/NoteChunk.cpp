/*
 * Implements the note head: its accidental table, numbered parameters, drawing sizes and the
 * matching of scanned symbols. A change to accidental or position passes through ResortStem, which
 * reorders the chord and then renews the pitch context that later heads depend on. Position and
 * velocity changes also go on to the linked MIDI note. On destruction the head takes leave of its
 * ties and glissandi.
 */
#include "Score/Chunks/Notes/NoteChunk.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"

#include <algorithm>

namespace ov {

CNoteChunk::CNoteChunk(DWORD id, int position, int accidental)
    : CNoteBaseChunk(MakeKind("note"), id), m_position(position), m_accidental(accidental)
{
}

CNoteChunk::~CNoteChunk()
{
    LeaveSpans();
}

void CNoteChunk::LeaveSpans()
{
    // A span that starts and ends here is told once.
    INoteSpan* spans[] = { m_pTieIn, m_pTieOut, m_pGlissIn, m_pGlissOut };
    // The search covers only the slots before i, so a span in slots 0 and 1 is told at 0 and
    // skipped at 1. Working on a local copy keeps the loop steady even if a span clears this
    // head's links while being told.
    for (std::size_t i = 0; i < 4; ++i) {
        if (spans[i] != nullptr && std::find(spans, spans + i, spans[i]) == spans + i)
            spans[i]->ForgetNote(*this);
    }
}

int CNoteChunk::AlterationOf(int accidental)
{
    // For example 0x83 loses its two low bits, becomes 0x80 and gives 1, while 0x84 is
    // parenthesised and gives 0. A natural also ends in the default with 0.
    switch (SoundingAccidental(accidental)) {
    case kFlat:
        return -1;
    case kDoubleFlat:
        return -2;
    case kSharp:
        return 1;
    case kDoubleSharp:
        return 2;
    default:
        return 0;
    }
}

int CNoteChunk::SoundingAccidental(int accidental)
{
    return (accidental & kParenthesis) != 0 ? 0 : accidental & ~0x03;
}

CNoteChunk::SAccidentalSize CNoteChunk::GetAccidentalSize(int accidental)
{
    // The whole value must match: bits 0 and 1 are not stripped here, so 0x21 gets an empty size
    // although AlterationOf treats it as a flat.
    switch (accidental) {
    case kNatural:
        return { 3, 3, 3 };
    case kFlat:
        return { 4, 2, 3 };
    case kDoubleFlat:
        return { 4, 2, 6 };
    case kSharp:
        return { 3, 3, 4 };
    case kDoubleSharp:
        return { 1, 1, 4 };
    case kNatural | kParenthesis:
    case kSharp | kParenthesis:
        return { 3, 3, 6 };
    case kFlat | kParenthesis:
        return { 4, 3, 6 };
    case kDoubleFlat | kParenthesis:
        return { 4, 3, 8 };
    case kDoubleSharp | kParenthesis:
        return { 1, 1, 6 };
    default:
        return {};
    }
}

bool CNoteChunk::IsKnownAccidental(int accidental)
{
    // Every listed accidental has a width above 0, so width 0 identifies an unlisted value.
    return accidental == 0 || GetAccidentalSize(accidental).width != 0;
}

void CNoteChunk::SetCachedPitchStep(int step, int alteration)
{
    m_step = step;
    m_alteration = alteration;
}

int CNoteChunk::GetParam(int kind) const
{
    switch (kind) {
    case kParamAccidental:
        return m_accidental;
    case kParamPosition:
    case kParamPositionOnly:
        return m_position;
    case kParamVelocity:
        // Reading and writing differ: this value is scaled by dynamic and grace kind, while
        // SetParamRaw stores the unscaled one, so a value set need not be read back unchanged.
        return GetEffectiveVelocity();
    case kParamHeadShape:
        return m_headShape;
    default:
        return 0;
    }
}

void CNoteChunk::SetParamRaw(int kind, int value)
{
    switch (kind) {
    case kParamAccidental:
        m_accidental = value & 0xFF;
        ResortStem();
        break;
    case kParamPosition:
    case kParamPositionOnly:
        m_position = value;
        // A head put on the staff above or below reads that staff's clef
        // and accidentals through the column's proxy there.
        if (CVerticalEventChunk* event = GetVerticalEvent())
            event->MakeMissingProxies();
        ResortStem();
        // The MIDI note comes last, so its pitch is taken after the proxies and the pitch context
        // have been renewed.
        RefreshMidiNote();
        break;
    case kParamVelocity:
        SetVelocityRaw(std::clamp(value, 0, 255));
        RefreshMidiVelocity();
        break;
    case kParamHeadShape:
        // Out-of-range shapes go to the nearest end: 9 becomes 5 and -1 becomes 0.
        m_headShape = std::clamp(value, 0, kHeadShapeCount - 1);
        break;
    default:
        break;
    }
}

int CNoteChunk::GetLedgerLineLength(int spacing, int kind)
{
    switch (kind) {
    case 1:
        return spacing * 3 / 4;
    case 2:
        return spacing * 7 / 4;
    default:
        return spacing * 6 / 4;
    }
}

int CNoteChunk::GetHeadWidth(int lineSpacing, bool grace)
{
    // Results round down: a spacing of 10 gives 5 for a grace head and 11 for a normal one.
    return grace ? lineSpacing * 9 / 16 : lineSpacing * 9 / 8;
}

bool CNoteChunk::FindNearPoint(const SLocatedPoints& located, int side, int& distance) const
{
    const CRecogRect& rect = GetRecogRect();
    const CPoint& point = located.points[side == 0 ? 0 : 1];
    const long long width = rect.GetRight() - rect.GetLeft();
    const long long height = rect.GetBottom() - rect.GetTop();
    // The horizontal test is one-sided: side 0 limits only how far right the point may lie, the
    // other side only how far left. The radius test below bounds the rest.
    if (side == 0 ? point.x > rect.GetRight() + 3 * width : point.x < rect.GetLeft() - 3 * width)
        return false;
    const bool below = located.orientation == 1;
    // The vertical reach is longer on the symbol's side: a head from 50 to 60 with orientation 1
    // accepts y from 45 to 72.
    const long long top = rect.GetTop() - (below ? height / 2 : height * 6 / 5);
    const long long bottom = rect.GetBottom() + (below ? height * 6 / 5 : height / 2);
    if (point.y < top || point.y > bottom)
        return false;
    const long long centreX = (rect.GetLeft() + rect.GetRight()) / 2;
    const long long centreY = (rect.GetTop() + rect.GetBottom()) / 2;
    const long long dx = point.x - centreX;
    long long dy = point.y - centreY;
    if (below ? point.y > centreY : point.y < centreY)
        dy *= 2;
    const long long squared = dx * dx + dy * dy;
    // For a head 10 by 10 the limit is 25 * 200 = 5000; a point 10 across and 5 down on the
    // doubled side scores 100 + 100 = 200 and passes. A rectangle of zero width and height has
    // limit 0 and never matches. The caller's distance stays untouched on every refusal.
    if (squared >= 25 * (height * height + width * width))
        return false;
    distance = static_cast<int>(std::min<long long>(squared, 0x7FFFFFFF));
    return true;
}

void CNoteChunk::ResortStem()
{
    // The heads are sorted before the stem is told of the change, so it reacts to the new order.
    if (m_pStem != nullptr) {
        m_pStem->SortNotes();
        m_pStem->OnPositionChanged();
    }
    // The heads after this one read the accidentals it leaves in force, on
    // its own staff and on the staves of the column's proxies.
    if (CVerticalEventChunk* event = GetVerticalEvent())
        event->RefreshPitchContext();
    else if (CMeasure* measure = GetMeasure())
        measure->UpdatePitchContext();
}

bool CNoteChunk::MovesWithSelection()
{
    return false;
}

} // namespace ov
