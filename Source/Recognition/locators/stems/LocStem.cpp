/*
 * Keeps the record of one stem or stemless chord: its notes in a fixed array, a second list of
 * pointers giving their order, and the rectangles and direction derived from them. The pointers
 * aim into the stem's own array, so copying has to rebuild them. Derived values are not refreshed
 * by themselves: after the notes change, SortNotes renews the side counts and the order,
 * UpdateNoteBounds the head rectangles, and BoundsFromParts the whole extent. UpdateDirection
 * reads the results of the first two, so it belongs after them.
 */
#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/LocExc.h"
#include "Recognition/locators/LocStaveParams.h"

#include <algorithm>

namespace ov {

TLocNote::TLocNote(CLocPage* owner, const CRect& head, int position, std::uint8_t kind, int offset)
    : headRect(head)
    , position(position)
    , accidentalKind(kind)
    , staffOffset(offset)
    , page(owner)
{
}

// The assignment overwrites the whole note, so the owning page is carried across it.
void TLocNote::Reset()
{
    CLocPage* keep = page;
    *this = TLocNote(keep);
}

// Puts a newly found head into the slot and clears side, fill, score, accidental and dots, so
// nothing of an earlier head remains; the page stays.
void TLocNote::SetFound(int newPosition, const CRect& head)
{
    position = newPosition;
    headRect = head;
    found = 1;
    leftSide = 0;
    filled = 0;
    score = 0.0;
    ClearAccidental();
    SetDots(0, CRect());
    staffOffset = 0;
}

void TLocNote::CopyAccidental(const TLocNote& from)
{
    // A kind of -1 means no accidental; the receiver then keeps the one it has.
    if (from.accidentalKind == -1)
        return;
    accidentalKind = from.accidentalKind;
    accidentalRect = from.accidentalRect;
}

void TLocNote::ClearAccidental()
{
    SetAccidental(-1, CRect(), 0);
}

void TLocNote::SetAccidental(int kind, const CRect& rect, int value)
{
    accidentalKind = kind;
    accidentalRect = rect;
    accidentalValue = value;
}

void TLocNote::SetDots(int count, const CRect& rect)
{
    dotCount = count;
    dotsRect = rect;
}

CLocStem::CLocStem(CLocPage* owner, bool set)
{
    // The owner can be set first because resetting a note preserves its page. With set false
    // neither step runs.
    if (set) {
        SetOwner(owner);
        Reset();
    }
}

CLocStem::CLocStem(const CLocStem& other)
{
    CopyFrom(other);
}

CLocStem& CLocStem::operator=(const CLocStem& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// Stands in for a memberwise copy, which would leave orderedNotes pointing into the other stem's
// notes and dangling once that stem is gone. The staff store moves stems between slots by
// assignment, so this runs on each shift. A new field must be added here and in Reset.
void CLocStem::CopyFrom(const CLocStem& other)
{
    accepted = other.accepted;
    crossStaff = other.crossStaff;
    stemRect = other.stemRect;
    bounds = other.bounds;
    direction = other.direction;
    page = other.page;
    topBeams = other.topBeams;
    bottomBeams = other.bottomBeams;
    topEnd = other.topEnd;
    bottomEnd = other.bottomEnd;
    headTries = other.headTries;
    headTryCount = other.headTryCount;
    notes = other.notes;
    const int used = std::clamp(other.noteCount, 0, kStemNotes);
    // Each pointer is turned into a slot number in the other stem and back into an address here:
    // if its first entry is its slot 2, ours becomes our slot 2. Entries past the note count, or
    // without a valid slot, become null.
    for (int i = 0; i < kStemNotes; ++i) {
        const int slot = other.OrderedSlot(i);
        orderedNotes[std::size_t(i)] = i < used && slot >= 0 ? &notes[std::size_t(slot)] : nullptr;
    }
    noteCount = other.noteCount;
    headsRect = other.headsRect;
    headsAndAccidentalsRect = other.headsAndAccidentalsRect;
    hasFilledHeads = other.hasFilledHeads;
    stemless = other.stemless;
    leftNotes = other.leftNotes;
    rightNotes = other.rightNotes;
    chordValue = other.chordValue;
    chordRect = other.chordRect;
    dotCount = other.dotCount;
    dotsRight = other.dotsRight;
    markRects = other.markRects;
    markBits = other.markBits;
    flagMarker = other.flagMarker;
    flagCount = other.flagCount;
    flagRect = other.flagRect;
    exported = other.exported;
    beamMode = other.beamMode;
    accidentalUpright = other.accidentalUpright;
}

// Finds the slot by address, not by content, so two equal notes stay distinct. The result is -1
// for an index out of range, an empty entry or a pointer outside this stem's array.
int CLocStem::OrderedSlot(int n) const
{
    if (n < 0 || n >= kStemNotes || orderedNotes[std::size_t(n)] == nullptr)
        return -1;
    const TLocNote* note = orderedNotes[std::size_t(n)];
    for (int slot = 0; slot < kStemNotes; ++slot) {
        if (note == &notes[std::size_t(slot)])
            return slot;
    }
    return -1;
}

// The page pointer is repeated in both end records and in every note slot, used or not; they are
// changed together so that none keeps an old owner.
void CLocStem::SetOwner(CLocPage* owner)
{
    page = owner;
    topEnd.page = owner;
    bottomEnd.page = owner;
    for (TLocNote& note : notes)
        note.page = owner;
}

// Empties the record but leaves the stem's own page pointer and those of the notes in place.
void CLocStem::Reset()
{
    accepted = 0;
    crossStaff = 0;
    stemRect.SetRectEmpty();
    bounds.SetRectEmpty();
    direction = 0;
    topBeams = TLocStemBeams();
    bottomBeams = TLocStemBeams();
    topEnd.Clear();
    bottomEnd.Clear();
    headTries.fill(TLocNoteTry());
    headTryCount = 0;
    noteCount = 0;
    for (TLocNote& note : notes)
        note.Reset();
    orderedNotes.fill(nullptr);
    headsRect.SetRectEmpty();
    headsAndAccidentalsRect.SetRectEmpty();
    hasFilledHeads = 1;
    stemless = 0;
    leftNotes = 0;
    rightNotes = 0;
    chordValue = 0;
    chordRect.SetRectEmpty();
    dotCount = 0;
    dotsRight = 0;
    markRects.fill(CRect());
    markBits = 0;
    flagMarker = 1;
    flagCount = 0;
    flagRect.SetRectEmpty();
    exported = 0;
    beamMode = 0;
    accidentalUpright = 0;
}

TLocNote& CLocStem::GetNote(int n)
{
    // The limit is the array size, not noteCount, so a slot not yet in use can be fetched too.
    if (n < 0 || n >= kStemNotes)
        throw CLocExc_BadNumNote(n);
    return notes[std::size_t(n)];
}

const TLocNote& CLocStem::GetNote(int n) const
{
    if (n < 0 || n >= kStemNotes)
        throw CLocExc_BadNumNote(n);
    return notes[std::size_t(n)];
}

bool CLocStem::HasNoteAt(int position) const
{
    const int used = std::clamp(noteCount, 0, kStemNotes);
    for (int i = 0; i < used; ++i) {
        if (notes[std::size_t(i)].position == position)
            return true;
    }
    return false;
}

// Builds a stemless chord head by head: bounds, headsRect and stemRect all become the union of the
// heads. Heads spanning y 20 to 34 and 40 to 54 give 20 to 54. The side counts and orderedNotes
// are not touched; SortNotes sets them. A full array throws before anything changes.
void CLocStem::AddNote(int position, const CRect& headRect)
{
    if (noteCount < 0 || noteCount >= kStemNotes)
        throw CLocExc_NoEmptyNote();
    TLocNote& note = notes[std::size_t(noteCount)];
    note.Reset();
    note.found = 1;
    note.leftSide = 0;
    note.headRect = headRect;
    note.position = position;
    ++noteCount;
    stemless = 1;
    // The first head replaces whatever bounds held, so an older extent does not leak into the
    // union.
    if (noteCount == 1)
        bounds = headRect;
    else
        bounds.UnionRect(bounds, headRect);
    accepted = 1;
    headsRect = bounds;
    stemRect = bounds;
}

// Later notes move down one slot, so slot numbers above n change for the caller. The rectangles
// are left as they were.
void CLocStem::RemoveNote(int n, bool fromList)
{
    if (n < 0 || n >= std::min(noteCount, kStemNotes))
        throw CLocExc_BadNumNote(n);
    TLocNote* removed = &notes[std::size_t(n)];
    if (fromList) {
        auto entry = std::find(orderedNotes.begin(), orderedNotes.end(), removed);
        if (entry != orderedNotes.end()) {
            std::move(entry + 1, orderedNotes.end(), entry);
            orderedNotes.back() = nullptr;
        }
    }
    // The side has to be read before the shift below, which puts the next note into the slot that
    // removed points to.
    if (removed->leftSide != 0)
        --leftNotes;
    else
        --rightNotes;
    for (int i = n; i + 1 < noteCount; ++i)
        notes[std::size_t(i)] = notes[std::size_t(i + 1)];
    --noteCount;
    notes[std::size_t(noteCount)].Reset();
}

void CLocStem::RemoveNotesByFill(bool hollow)
{
    bool removedAny = false;
    // Walking from the last slot down means the notes shifted by a removal have already been
    // tested, so none is skipped.
    for (int i = std::min(noteCount, kStemNotes) - 1; i >= 0; --i) {
        const bool isHollow = notes[std::size_t(i)].filled == 0;
        if (isHollow == hollow) {
            RemoveNote(i, false);
            removedAny = true;
        }
    }
    if (!removedAny)
        return;
    if (noteCount > 0)
        UpdateNoteBounds();
    BoundsFromParts();
}

// Each side's run must already be sorted by falling position, since the merge only compares the
// two front notes. Left 7, 3 and right 5, 3 give 7, 5, right 3, left 3: on a tie the right note
// goes first.
void CLocStem::SortNotes()
{
    const int used = std::clamp(noteCount, 0, kStemNotes);
    leftNotes = 0;
    rightNotes = 0;
    for (int i = 0; i < used; ++i)
        (notes[std::size_t(i)].leftSide != 0 ? leftNotes : rightNotes) += 1;
    // The left notes are expected in the first slots; the two runs are
    // merged from the highest position down.
    int a = 0;
    int b = std::min(leftNotes, used);
    const int aEnd = b;
    orderedNotes.fill(nullptr);
    for (int k = 0; k < used; ++k) {
        const bool takeSecond =
            a >= aEnd || (b < used && notes[std::size_t(b)].position >= notes[std::size_t(a)].position);
        orderedNotes[std::size_t(k)] = &notes[std::size_t(takeSecond ? b++ : a++)];
    }
}

// Recomputes both head rectangles from the used notes, but only widens bounds; shrinking it takes
// BoundsFromParts. Without notes both rectangles become empty and bounds stays.
void CLocStem::UpdateNoteBounds()
{
    const int used = std::clamp(noteCount, 0, kStemNotes);
    headsRect.SetRectEmpty();
    headsAndAccidentalsRect.SetRectEmpty();
    if (used == 0)
        return;
    for (int i = 0; i < used; ++i)
        headsRect.UnionRect(headsRect, notes[std::size_t(i)].headRect);
    headsAndAccidentalsRect = headsRect;
    for (int i = 0; i < used; ++i) {
        if (notes[std::size_t(i)].accidentalKind != -1)
            headsAndAccidentalsRect.UnionRect(headsAndAccidentalsRect, notes[std::size_t(i)].accidentalRect);
    }
    bounds.left = std::min(bounds.left, headsAndAccidentalsRect.left);
    bounds.top = std::min(bounds.top, headsAndAccidentalsRect.top);
    bounds.right = std::max(bounds.right, headsAndAccidentalsRect.right);
    bounds.bottom = std::max(bounds.bottom, headsAndAccidentalsRect.bottom);
}

// Starts again from stemRect, so the extent can shrink. The heads enter through the stored
// headsAndAccidentalsRect, which must be current. Dots only push the right edge, and of the marks
// only the first rectangle counts.
void CLocStem::BoundsFromParts()
{
    bounds = stemRect;
    bounds.UnionRect(bounds, headsAndAccidentalsRect);
    if (dotCount > 0)
        bounds.right = std::max(bounds.right, dotsRight);
    bounds.UnionRect(bounds, markRects[0]);
    if (flagCount > 0)
        bounds.UnionRect(bounds, flagRect);
}

void CLocStem::UpdateBounds(bool withNotes)
{
    if (withNotes && noteCount > 0)
        UpdateNoteBounds();
    BoundsFromParts();
}

// Sets 0 for up and 1 for down. Top beams decide for up, then bottom beams for down; without
// beams, up needs a left note and either no right note or less free stem below the heads than
// above. A stem from 100 to 200 with heads on both sides from 180 to 200 has 0 below and 80 above,
// so it points up. Equal lengths give down.
void CLocStem::UpdateDirection()
{
    bool up = topBeams.HasLines();
    if (!up && !bottomBeams.HasLines() && leftNotes > 0) {
        const int freeBelow = stemRect.bottom - headsRect.bottom;
        const int freeAbove = headsRect.top - stemRect.top;
        up = rightNotes == 0 || freeBelow < freeAbove;
    }
    direction = up ? 0 : 1;
}

bool CLocStem::IsSplitCandidate(const CLocStaveParams& staff) const
{
    if (noteCount < 2)
        return false;
    if (topBeams.HasLines() && bottomBeams.HasLines())
        return true;
    // Without beams at both ends, heads must stand on both sides with enough bare stem above and
    // below. A staff height of 80 asks for 30: a stem from 100 to 220 with heads from 135 to 185
    // has 35 at each end and qualifies.
    const int least = 3 * staff.m_staffHeight / 8;
    return leftNotes > 0 && rightNotes > 0 && headsRect.top - stemRect.top >= least
        && stemRect.bottom - headsRect.bottom >= least;
}

CLocBeamLine& CLocStem::GetEndRecord(int i)
{
    // Index 0 is the top end; any other value gives the bottom end.
    return i == 0 ? topEnd : bottomEnd;
}

// For callers that need a finished end analysis: an end record not marked valid throws instead of
// being handed out.
CLocBeamLine& CLocStem::GetRecognizedEndRecord(int i)
{
    CLocBeamLine& end = GetEndRecord(i);
    if (end.valid == 0)
        throw CLocExc_NotRecognizedBeam();
    return end;
}

} // namespace ov
