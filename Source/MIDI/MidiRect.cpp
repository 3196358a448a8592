/*
 * Links the boxes of one event into a two-way chain and draws each box so that the chain reads as
 * one shape. Highlight changes and the bounding box start from whichever piece is asked and walk
 * both ways. The links also decide which edges Draw leaves open, so both directions must agree.
 */
#include "MIDI/MidiRect.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/GDI/Pen.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kMarkedPenWidth = 2;

} // namespace

CMidiRect::~CMidiRect()
{
    // The neighbours are not joined to each other: removing a middle piece leaves two separate
    // chains.
    if (m_pNext != nullptr)
        m_pNext->m_pPrev = nullptr;
    if (m_pPrev != nullptr)
        m_pPrev->m_pNext = nullptr;
}

void CMidiRect::SetNextPiece(CMidiRect* next)
{
    if (m_pNext == next)
        return;
    if (m_pNext != nullptr)
        m_pNext->m_pPrev = nullptr;
    m_pNext = next;
    if (next != nullptr) {
        // The new piece may still follow another one. With A-B and C-D, linking A to D frees B and
        // ends C's chain, so no two pieces claim the same successor.
        if (next->m_pPrev != nullptr)
            next->m_pPrev->m_pNext = nullptr;
        next->m_pPrev = this;
    }
}

void CMidiRect::ChangeHighlight(bool on)
{
    const int step = on ? 1 : -1;
    // It is a count, not a flag: after on, on, off it is 1 and the box stays highlighted. A
    // surplus off stops at 0.
    auto change = [step](CMidiRect& piece) { piece.m_highlight = std::max(0, piece.m_highlight + step); };
    change(*this);
    for (CMidiRect* piece = m_pPrev; piece != nullptr && piece != this; piece = piece->m_pPrev)
        change(*piece);
    for (CMidiRect* piece = m_pNext; piece != nullptr && piece != this; piece = piece->m_pNext)
        change(*piece);
}

CRect CMidiRect::GetAbsoluteRect() const
{
    CRect absolute(*this);
    // Without an owner the box stays in its own relative coordinates.
    if (m_pOwner != nullptr)
        absolute.OffsetRect(m_pOwner->left, m_pOwner->top);
    return absolute;
}

CRect CMidiRect::GetChainRect() const
{
    CRect chain = GetAbsoluteRect();
    // Pieces must be made absolute before they are compared: 400 to 480 under an owner at 0 and 0
    // to 100 under one at 480 give 400 to 580.
    auto add = [&chain](const CMidiRect& piece) {
        const CRect part = piece.GetAbsoluteRect();
        chain.left = std::min(chain.left, part.left);
        chain.top = std::min(chain.top, part.top);
        chain.right = std::max(chain.right, part.right);
        chain.bottom = std::max(chain.bottom, part.bottom);
    };
    for (const CMidiRect* piece = m_pPrev; piece != nullptr && piece != this; piece = piece->m_pPrev)
        add(*piece);
    for (const CMidiRect* piece = m_pNext; piece != nullptr && piece != this; piece = piece->m_pNext)
        add(*piece);
    return chain;
}

bool CMidiRect::IsHighlighted() const
{
    return m_highlight > 0 || (m_pEvent != nullptr && m_pEvent->IsSelected());
}

bool CMidiRect::IsMarked() const
{
    return m_pEvent != nullptr && m_pEvent->IsMarked();
}

void CMidiRect::Draw(CDC& dc, double h, double v, bool outline) const
{
    CRect box(MidiToPixels(left, h), MidiToPixels(top, v), MidiToPixels(right, h), MidiToPixels(bottom, v));
    // At zoom 0.25, ticks 10 to 30 become pixels 2 to 7; the last piece ends at 6, while a
    // continued one keeps 7 and meets its successor.
    if (m_pNext == nullptr)
        --box.right;
    dc.FillSolidRect(&box, IsHighlighted() ? m_highlightColour : m_fillColour);
    const bool marked = IsMarked();
    // A marked event is outlined even when the caller asked for no outline.
    if (!outline && !marked)
        return;
    // Declared outside the block so that the pen outlives the line drawing below.
    CPen markPen;
    CPen* previous = nullptr;
    if (marked) {
        markPen.CreatePen(PS_SOLID, kMarkedPenWidth, m_outlineColour);
        previous = dc.SelectPen(&markPen);
    }
    dc.MoveTo(box.left, box.top);
    dc.LineTo(box.right, box.top);
    // The pen jumps over the right edge when a piece follows, and the left edge is drawn only on
    // the first piece, so a middle piece gets just its top and bottom lines.
    if (m_pNext != nullptr)
        dc.MoveTo(box.right, box.bottom);
    else
        dc.LineTo(box.right, box.bottom);
    dc.LineTo(box.left, box.bottom);
    if (m_pPrev == nullptr)
        dc.LineTo(box.left, box.top);
    // The former pen must be back in the device context before markPen is destroyed at the end of
    // the function, as GDI does not allow deleting a selected pen.
    if (marked)
        dc.SelectPen(previous);
}

} // namespace ov
