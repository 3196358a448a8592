/*
 * Keeps the rectangles of a note's pieces linked in order when a new one is added. It walks the
 * note's chain both ways to the nearest piece with a rectangle in this view, then joins the new
 * one between them.
 */
#include "MIDI/Views/MidiShownPieces.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/MidiRect.h"

namespace ov {

namespace {

// A tie takes precedence; the generated pieces are consulted only for notated values.
CMidiNote* PreviousPiece(const CMidiNote& note, bool notated)
{
    if (note.GetPrevTie() != nullptr)
        return note.GetPrevTie();
    return notated ? note.GetPrevPiece() : nullptr;
}

CMidiNote* NextPiece(const CMidiNote& note, bool notated)
{
    if (note.GetNextTie() != nullptr)
        return note.GetNextTie();
    return notated ? note.GetNextPiece() : nullptr;
}

// The nearest piece along the links that has a rectangle in the view.
template <typename Step>
CMidiRect* NearestShownPiece(const CMidiNote& note, const CMidiViewBase* view, Step step)
{
    const CMidiNote* piece = step(note);
    // The step limit ends the walk even if the links form a ring.
    for (int steps = 0; piece != nullptr && steps < CMidiNote::kMaxChainLength; ++steps, piece = step(*piece)) {
        if (CMidiRect* rect = piece->GetViewRect(view))
            return rect;
    }
    return nullptr;
}

} // namespace

void LinkShownPieces(CMidiRect& added, const CMidiNote& note, const CMidiViewBase* view, bool notated)
{
    // The links run forwards only: the earlier rectangle points to the new one, and the new one to
    // the later.
    if (CMidiRect* previous =
            NearestShownPiece(note, view, [notated](const CMidiNote& n) { return PreviousPiece(n, notated); }))
        previous->SetNextPiece(&added);
    if (CMidiRect* next = NearestShownPiece(note, view, [notated](const CMidiNote& n) { return NextPiece(n, notated); }))
        added.SetNextPiece(next);
}

} // namespace ov
