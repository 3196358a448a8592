#pragma once

// CLocStem: one stem of a staff store with what was found at it: its ends'
// beam lines, the head candidates tried beside it, up to 16 notes (kept in
// slots, with an ordered list from the highest staff position down), dots,
// marks and flags. Records are values: stems move between slots by copying,
// so a pointer to a stem or a note lasts only until the next insertion or
// removal in its staff store; passes keep indices.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/Box.h"
#include "Recognition/locators/beams/BeamLine.h"

#include <array>
#include <cstdint>

namespace ov {

class CBeamChunkData;
class CLocMgrGraceNotes;
class CLocPage;
class CLocPageMask;
class CLocStaveParams;
class CRlePage;
class CScoreBuilder;
struct ImageRecord;
struct TLocMgrKeySignItem;

// The beam lines found at one end of a stem.
struct TLocStemBeams {
    std::int32_t leftCount = 0;
    std::int32_t rightCount = 0;
    std::int32_t firstY = 0;
    std::int32_t leftLastY = 0;
    std::int32_t rightLastY = 0;
    // Distance from one beam line to the next: positive at the upper end,
    // negative at the lower end.
    std::int32_t lineStep = 0;
    double slope = 0.0;

    bool HasLines() const { return leftCount != 0 || rightCount != 0; }
};

// A place where a head is sought: 0 left of the stem, 1 right; the staff
// position code.
struct TLocNoteTry {
    CRect rect;
    std::int32_t side = 0;
    std::int32_t position = 0;
};

struct TLocNote {
    TLocNote() = default;
    explicit TLocNote(CLocPage* owner)
        : page(owner)
    {
    }
    // A reset record with the head, position, accidental kind (stored
    // zero-extended) and staff offset given.
    TLocNote(CLocPage* owner, const CRect& head, int position, std::uint8_t kind, int offset);
    // Every field but the page store to its reset value.
    void Reset();
    // Found at the position with the head; side, fill, score, accidental,
    // dots and staff offset cleared.
    void SetFound(int position, const CRect& head);
    // The other note's accidental kind and rect, when it has one.
    void CopyAccidental(const TLocNote& from);
    void ClearAccidental();
    void SetAccidental(int kind, const CRect& rect, int value);
    void SetDots(int count, const CRect& rect);

    // --- The head test (NoteHead.cpp) -------------------------------------
    // Whether a head lies in the candidate beside a stem (side 1: left of
    // it) at the staff position: its width from the column profile, the
    // hollow and then the filled rules, and the note-head network on a
    // hollow head when the record asks for it. Fills the record; found.
    int TestHead(int side, int position, const CRect& candidate, const CLocStaveParams& params);
    // The rules of an open head on the head rect's column profile p (`columns`
    // values readable); 1 when hollow, the rating in score. A flag, when
    // given, tells whether the first four rules passed.
    int TestHollowHead(const std::int16_t* p, int columns, const CLocStaveParams& params, std::int32_t* flag);
    // The rules of a black head; 1 when filled, the rating in `rating`.
    int TestFilledHead(const std::int16_t* p, int columns, double& rating, const CLocStaveParams& params);

    std::int32_t glyph = 0;
    std::int32_t found = 0;
    CRect headRect;
    std::int32_t leftSide = 0;
    std::int32_t filled = 0;
    double score = 0.0;
    // Staff position code: 128 the bottom line of a five-line staff, one
    // per half space upwards.
    std::int32_t position = 0;
    CRect accidentalRect;
    std::int32_t accidentalKind = -1;
    std::int32_t accidentalValue = 0;
    std::int32_t dotCount = 0;
    CRect dotsRect;
    // 0 own staff, -1 the staff above, 1 the staff below.
    std::int32_t staffOffset = 0;
    std::uint8_t networkCheck = 0;
    std::uint8_t firstTry = 0;
    std::int32_t extra = 0;
    CLocPage* page = nullptr;
};

constexpr int kStemNotes = 16;
constexpr int kStemNoteTries = 56;

class CLocStem {
public:
    // With `set`, the page store goes into the record, its ends and notes,
    // and the record is reset.
    explicit CLocStem(CLocPage* page = nullptr, bool set = true);
    // Copies everything but the glyph tries (they stay with the slot); the
    // ordered notes point at the copy's own slots.
    CLocStem(const CLocStem& other);
    CLocStem& operator=(const CLocStem& other);

    // Every field to its free-slot value, except the glyph tries.
    void Reset();
    void SetOwner(CLocPage* page);
    // Slot n (0 .. 15), in use or not; CLocExc_BadNumNote(n) otherwise.
    TLocNote& GetNote(int n);
    const TLocNote& GetNote(int n) const;
    bool HasNoteAt(int position) const;
    // A stemless head: the next slot, found, at the position. A stem that
    // already holds 16 notes refuses it with CLocExc_NoEmptyNote.
    void AddNote(int position, const CRect& headRect);
    // Removes note n (CLocExc_BadNumNote(n) outside the notes in use), from
    // the ordered list too when asked.
    void RemoveNote(int n, bool fromList);
    // Removes the hollow notes (hollow) or the filled ones.
    void RemoveNotesByFill(bool hollow);
    // Recounts the sides and orders the notes from the highest position
    // down, the right-hand run first on ties.
    void SortNotes();
    void UpdateNoteBounds();
    void UpdateBounds(bool withNotes);
    void UpdateDirection();
    bool IsSplitCandidate(const CLocStaveParams& staff) const;
    // End 0 the top, 1 the bottom (any other value the bottom).
    CLocBeamLine& GetEndRecord(int i);
    // The end's record when a beam was recognised there, else
    // CLocExc_NotRecognizedBeam.
    CLocBeamLine& GetRecognizedEndRecord(int i);
    // --- Dots, accidentals, marks and masking (LocStemMarks.cpp,
    // LocStemDots.cpp) ----------------------------------------------------
    // The marks above and below the stem and its heads (the note group's
    // mark pass with the staff's line ink and filled-head width and its
    // lines at the group's centre): the bits with their rectangles; 1 when
    // some bit is set. A stemless record is searched as a stemless group,
    // with the hollow-head width when it has no filled heads.
    int FindMarks(const CLocStaveParams& params);
    // With a tenuto bit set, the rows grown by a tenth of the staff height
    // above and below clear each tenuto whose rect they meet; 1 when a bit
    // was cleared (LocStemMarkBits.cpp).
    int ClearMarksOverHeadRows(const CRect& rows, const CLocStaveParams& params);
    // Up to three dots right of the heads, one after the other, each found
    // in a window a head and a half wide and confirmed by the dot network;
    // the dot rows of a note kept below the dots of the notes above it. A
    // CLocExc ends the search with what was found.
    void FindDots(const CLocStaveParams& params);
    // One dot close beside a head without dots, searched past the dots the
    // staff's notes already have there; the nearest undotted note takes it
    // unless it covers a head that has dots.
    void FindDotsNearHeads(const CLocStaveParams& params);
    // The accidentals before the notes of the ordered list (a head right of
    // the stem searched from the stem's left edge), each with the value;
    // the bounds grow left, up and down to them. The number found.
    int FindAccidentals(const CLocStaveParams& params, int value);
    // The most frequent dot count of the notes (the smaller on ties); with
    // dots, dots right is the farthest right edge of the heads and of the
    // dots of that count, and the bounds reach it.
    void UpdateDotCount();
    // Clears each accidental overlapping one of the other stem's over at
    // least an eighth of the staff height wide and a quarter high; 1 when
    // one was cleared (the bounds then refreshed).
    int DropOverlappedAccidentals(const CLocStem& other, const CLocStaveParams& params);
    // Accidentals meeting the key signature's rectangle are its signs and
    // cleared, unless one stands closer to its head than its own width: a
    // conflict (out 1, returns 1 at once) except for a single note against
    // a cancelling key of naturals with more than two signs. 1 when an
    // accidental was cleared or a conflict found.
    int DropKeyAccidentals(const TLocMgrKeySignItem& key, int& conflict);
    // Dots under the rectangle: a single dot, or dots mostly covered, go;
    // of others what the rectangle leaves, when it holds fewer dots. 1 when
    // dots changed (the dot count then updated).
    int ReduceDotsUnder(const CRect& rect);
    // Paints to paper the stem (grown by at least 2 columns a side and a
    // quarter space above and below) with its flags and its heads (grown by
    // a quarter of their height, edges snapped to nearby staff lines), and
    // the accidentals; only the accidentals found on the masked page (value
    // non-zero) with `accidentalsOnly`.
    void MaskInto(CLocPageMask& mask, bool accidentalsOnly, const CLocStaveParams& params) const;
    // Copies back from the snapshot the parts of those same rectangles of
    // the stem and heads above the staff's first line and below its last,
    // clipped to the page.
    void RestoreOutsideStaff(CLocPageMask& mask, const ImageRecord* snapshot, const CLocStaveParams& params,
                             int pageWidth, int pageHeight) const;

    // --- The head pass (LocStemHeads.cpp, LocStemCompetingHeads.cpp) -------
    // Before the staff's head pass: the beam lines at both ends extended
    // towards the heads, the head tries laid out and the filled heads
    // beside the stem at their positions made the glyph tries (the slot's
    // earlier tries dropped).
    void PrepareHeadSearch(const CLocStaveParams& params);
    // Which heads belong to the stem (mode 1 on behalf of the beam locator:
    // no dots, no stem-head finder, no network check of the head test, the
    // staff's head widths unchanged), with their accidentals and dots, the
    // direction they give, its flags; 1 when the stem is accepted.
    // CLocExc_BadRect for an empty stem rect; heads at the end the
    // direction leaves free give no notes.
    int RecogniseNotes(CLocStaveParams& params, int mode);
    // The heads of the stem (each slot taken reset), sorted; their widths
    // feed the staff's means when the stem is at least three quarters of
    // the staff high. A full note table ends the adding quietly. The count.
    int FindHeads(CLocStaveParams& params);
    // The steps, open to the suites. The head test at every try (on a page
    // of thin stems once more 3 pixels further out); the solid-head network
    // on the glyph tries not covered by a head found (600 per mille of the
    // smaller box); the stem-head finder's heads.
    void TestHeadTries(const CLocStaveParams& params);
    void TestGlyphTries(const CLocStaveParams& params);
    void AddFinderHeads(const CLocStaveParams& params);
    // Heads at one place near an end of the stem, a filled head between two
    // hollow ones, neighbours of which the better head is kept, a hollow
    // lowest head right of the stem near its end under filled ones.
    void ResolveCompetingHeads(const CLocStaveParams& params);
    // Removes one of a pair at one position near a stem end; false when no
    // such pair is left.
    bool RemoveSamePlaceHead();
    bool HasFilledArtefact() const;
    // Of notes a and b, the one kept first.
    int BetterHead(int a, int b) const;

    // --- Two voices on one stem (LocStemSplit.cpp) -----------------------
    // Splits the stem: it keeps the upper part, pointing up; `lower` (a
    // reset record of the same page store) takes the part below the split
    // row, pointing down, with the heads below that row and the stem's
    // bottom beam lines. The row lies between two heads at one position
    // (the right one goes down), in a gap of the stem, or between the two
    // closest heads; heads of both fills are split by fill.
    // CLocExc_NoEmptyNote for a 16th head of `lower`.
    void SplitAtMiddle(CLocStem& lower);
    // The heads of one fill go down: the hollow ones when no filled head
    // lies right of the stem or all left heads are filled, otherwise the
    // filled ones unless they end above the hollow ones. Each stem ends half
    // a head into its lowest (highest) head.
    void SplitByFill(CLocStem& lower);

    // --- Checks of one stem (LocStemChecks.cpp) ---------------------------
    // The stem's own check once the beams are built: a stem through another
    // staff discarded, heads on the wrong side dropped, heads beyond the
    // ledger lines drawn at them removed, hollow heads beside filled ones
    // removed, the free stem beyond the heads on the side the direction
    // wants, a length above 3/8 of the staff height, the dot count, filled
    // heads the flag covers at its end removed, the stem cut at its heads,
    // its marks (tenutos over its chord rows cleared). 1 to discard the
    // stem.
    int Validate(const CLocStaveParams& params);
    // Whether the stem runs through every line of a staff other than its
    // own: a barline, or a bracket's stroke at a system's end, not a note.
    bool CrossesAnotherStaff(const CLocStaveParams& params) const;
    // A head never lies further from the staff than the ledger lines drawn
    // at it: one two ledger positions or more beyond its own staff with no
    // ledger line printed between it and the staff is other ink along a
    // long stroke (a turned barline or a bracket at a system's end) and is
    // removed. 1 when heads were removed.
    int RemoveHeadsBeyondLedgers(const CLocStaveParams& params);
    // Heads on the wrong side for the direction, or breaking the walk from
    // the head end (one head per position, seconds alternating sides,
    // further heads on the stem's side), are removed; with marks (one per
    // note slot) only marked heads may go. 1 when heads were removed.
    int CheckHeadSides(const std::array<std::uint8_t, kStemNotes>* marks);
    // 1 when the free stem and the sides of the heads agree (an up stem
    // reaching into the flag of a down stem `other` counts as agreeing with
    // free stem below), plus 1 for a stem longer than 4/7 of the staff
    // height.
    int GetConflictScore(const CLocStaveParams& params, const CLocStem& other) const;
    // Shortens the stem to the rows top .. bottom; heads then overlapping
    // it by less than a sixth of their height go. 1 when heads were
    // removed.
    int TrimToRows(int top, int bottom);
    // This copy of a stem crossing into the neighbouring staff (params,
    // above it or below) stays: its heads within that staff (but the last
    // of the walk) move there, at the position of the other copy's head
    // over them or one counted from that staff's bottom line.
    void SetCrossStaffNotes(const CLocStem& other, const CLocStaveParams& params, bool above);

    // --- Conflicts between two stems (LocStemConflicts.cpp) --------------
    // Stems beside each other: a head's accidental of the right one
    // reaching into the left one's stem cuts it there, and the left one's
    // heads under the accidental go. 1 to discard the left one (leftIsThis
    // 1 when that is this stem). A CLocExc ends the check without discard.
    int CutByAccidentals(CLocStem& other, int& leftIsThis, const CLocStaveParams& params);
    // Stems whose heads meet: heads both claim are shared out and heads on
    // the wrong side dropped, by the stems' directions and conflict
    // scores; crossing stems are trimmed at their gaps. 1 to discard one
    // stem (discardThis 1 for this one, 0 for the other). A CLocExc ends
    // the check without discard.
    int ResolveSharedHeads(CLocStem& other, int& discardThis, const CLocStaveParams& params);

    // --- Grace notes (LocStemGraceNote.cpp) ------------------------------
    // A grace note's stroke just left of the stem's bounds that the head-box
    // classifier names a grace note becomes an item of the locator holding
    // a one-note stem record (accidental kind 255); 1 when it was added. A
    // region off the page, a cut-out that cannot be made and an item
    // overlapping one held refuse it.
    int FindGraceNote(CLocMgrGraceNotes& graces, const CLocStaveParams& params) const;

    // --- Export (LocStemExport.cpp) --------------------------------------
    // An unbeamed stem: ExportBeamedStem at its free end without a beam.
    void Export(CScoreBuilder& builder, int cursor, const CLocStaveParams& params);
    // The stem chunk with its notes through the builder on staff cursor
    // `cursor`, joined to the beam when one is given: the duration from the
    // beam lines (or flags) of end `end` (0 top, 1 bottom), the beam side,
    // the marks' articulations and fermata, every note of the ordered list
    // on its staff (`staffOffset`, when non-zero, for all of them), the
    // stem's length; exported. False, marking nothing, when the builder
    // finds no measure at the stem.
    bool ExportBeamedStem(CScoreBuilder& builder, int cursor, int staffOffset, int end, CBeamChunkData* beam);
    // 2 stemless, 3 without filled heads, else 4 + the end's beam lines (or
    // the flags without lines), at most 7 (the shortest value the score
    // has).
    int GetExportDurationCode(int end) const;
    // The index of the ordered-list entry n's slot, -1 for none.
    int OrderedSlot(int n) const;

    // --- Stem ends (LocStemEnds.cpp) -------------------------------------
    // The beam lines leaving the stem at its top and bottom ends, traced
    // sideways (a tip cut off by a short gap is trimmed when a line leaves
    // below it); mode 1 also weighs them against the stem-end beam search.
    void AnalyzeEnds(CLocStaveParams& params, int mode);
    // Of an end's (0 top, 1 bottom) existing and candidate record, the one
    // to keep.
    const CLocBeamLine& ChooseStemEnd(const CLocBeamLine& existing, const CLocBeamLine& candidate, int end,
                                      CLocStaveParams& params) const;
    // A gap across the stem between columns left and right (exclusive),
    // walking rows from `from` toward `to`: at least two rows, with stem
    // ink before and after it. Mode 1 looks for rows without ink across the
    // stem only; mode 0 then also for rows missing the stem's left half.
    // First and last row in walking order, both -1 when none is found.
    bool FindStemGap(int mode, int from, int to, int left, int right, int& first, int& last) const;

    // --- Beam lines at the ends (LocStemBeams.cpp) --------------------------
    // End e's (0 top, 1 bottom) beam summary.
    TLocStemBeams& GetEndBeams(int e) { return e == 0 ? topBeams : bottomBeams; }
    const TLocStemBeams& GetEndBeams(int e) const { return e == 0 ? topBeams : bottomBeams; }
    // A beam c thick whose upper edge meets the stem at row y, running from
    // column a to b, becomes end e's first line on each side it leaves by
    // half a thickness more; the stem's end moves to it. 0 when the end
    // already has lines or the beam leaves neither side.
    int AttachBeam(int y, int a, int b, int c, double slope, int e);
    // Further lines stacked beyond the first one, at most four a side.
    void ExtendBeamLinesOutward(int e, const CLocStaveParams& params);
    // Further lines towards the heads while they keep the spacing (or run
    // on dark along the slope) and stay a space from the other end.
    void ExtendBeamLinesInward(int e, const CLocStaveParams& params);
    // Side 0 (left) or 1 (right): 0 when the side has no line; else 1 with
    // the stem's edge on that side and the rows from the first line to the
    // side's last, smaller first.
    int GetBeamSideExtent(int e, int side, int& x, int& y1, int& y2) const;
    // Line k of the side: 0 when the side has no line k; else 1 as above
    // with the line's rows.
    int GetBeamLineBand(int e, int side, int k, int& x, int& y1, int& y2) const;
    // The rows of end e's lines (sides 0 left, 1 right, else both; the
    // fields are read whether that side has lines or not) within the stem,
    // over its columns; a zero box without lines.
    CBox GetBeamRows(int e, int sides) const;
    // The rows of the lines at both ends together; empty without lines.
    CRect GetBeamLineRect() const;
    // The most lines one side of an end holds; 0 without lines.
    int GetBeamLineCount() const;
    void ClearBeamEnd(int e);
    // Corrects the stack count of a valid end record of several beams.
    void AdjustEndBeamCount(int e, const CLocStaveParams& params);

    std::int32_t accepted = 0;
    std::int32_t crossStaff = 0;
    CRect stemRect;
    CRect bounds;
    // 0 up (heads at the lower end), 1 down.
    std::int32_t direction = 0;
    CLocPage* page = nullptr;
    TLocStemBeams topBeams;
    TLocStemBeams bottomBeams;
    CLocBeamLine topEnd;
    CLocBeamLine bottomEnd;
    std::array<TLocNoteTry, kStemNoteTries> headTries{};
    std::int32_t headTryCount = 0;
    std::array<TLocNoteTry, kStemNoteTries> glyphTries{};
    std::int32_t glyphTryCount = 0;
    std::array<TLocNote, kStemNotes> notes{};
    std::array<TLocNote*, kStemNotes> orderedNotes{};
    std::int32_t noteCount = 0;
    CRect headsRect;
    CRect headsAndAccidentalsRect;
    std::uint32_t hasFilledHeads = 1;
    std::int32_t stemless = 0;
    std::int32_t leftNotes = 0;
    std::int32_t rightNotes = 0;
    std::int32_t chordValue = 0;
    CRect chordRect;
    std::int32_t dotCount = 0;
    std::int32_t dotsRight = 0;
    std::array<CRect, 16> markRects{};
    std::uint32_t markBits = 0;
    std::int32_t flagMarker = 1;
    std::int32_t flagCount = 0;
    CRect flagRect;
    std::uint32_t exported = 0;
    std::uint8_t beamMode = 0;
    // One of a sharp's or a natural's two uprights: the head network is not
    // asked about the accidental's bars beside it.
    std::uint8_t accidentalUpright = 0;

private:
    // The next note slot, reset; CLocExc_NoEmptyNote when 15 are held.
    TLocNote& TakeNoteSlot();
    // CLocExc_NoTakenNote without a note.
    void GiveNoteSlotBack();
    void CountSide(const TLocNote& note);
    // Whether the head lies in the rows of the beam piece traced at the
    // stem's end on its side or of the beams stacked beside it towards the
    // heads (read in a column of the head's window off the stems, staff
    // lines crossing the stack as lines), that piece runs on to within half a space of the head's outer
    // edge or past it and another stem at least a space long hangs from its
    // far end: there the ink is the beam (thickened where it lies along a
    // staff line), for a head's ink ends at its edge and a beam joins stems.
    bool LiesInEndBeam(const CRect& head, int leftSide, const CLocStaveParams& params) const;
    // The lower record's part of the stem from the row on, with the bottom
    // beam lines; note n moved to it; both sorted, up and down.
    void SplitOff(CLocStem& lower, int lowerTop);
    void MoveNoteTo(int n, CLocStem& lower);
    void FinishSplit(CLocStem& lower);
    // Traces the pieces leaving the stem at row y to both sides within the
    // search columns, toward yLimit, and joins them into the record.
    bool TraceEnd(int y, int yLimit, int leftLimit, int rightLimit, CLocBeamLine& record, CLocStaveParams& params);
    void CopyFrom(const CLocStem& other);
    void BoundsFromParts();
};

// The heads two stems both have at one place: per note slot of each 0
// (neither), 1 shared (same position), 2 clashing (another position).
struct TStemHeadComparison {
    std::array<std::uint8_t, kStemNotes> marksR{};
    std::array<std::uint8_t, kStemNotes> marksS{};
    std::int32_t shared = 0;
    std::int32_t clashes = 0;
    // Of the shared positions; 255 and 0 with none.
    std::int32_t lowest = 255;
    std::int32_t highest = 0;
};

// The heads of r in the area against the heads of s they overlap by a
// fifth of their width and a sixth of their height: equal positions share
// (an accidental only one of the two has is copied to the other), others
// clash. 1 when some head is shared or clashes.
int CompareStemHeads(CLocStem& r, CLocStem& s, const CRect& area, TStemHeadComparison& result);

// A flagged stem and another: the other goes when it is a short stem
// without flags or beams standing in the flag's columns and mostly in its
// rows (a stroke of the flag); when the flagged stem reaches over the
// other's heads, the other goes when it is a stem of the same direction
// just right of it without heads on its right, else loses its hollow heads
// under the flag (and goes when none is left). 1 to discard, discardR 1
// when that is r.
int ResolveFlagOverHeads(CLocStem& r, CLocStem& s, int& discardR, const CLocStaveParams& params);

// Whether the region (rows top .. bottom - 1, columns left .. right - 1)
// holds a grace note's stroke: enough ink, a column at least 1.6 spaces
// dark, its longest run 1.5 to 3.1 spaces tall and, grown down over a
// short run of ink, at most 3.5. The region becomes the stroke with half a
// head width either side. The top may rise to an ink run starting above it
// while the region is under 8 spaces tall.
bool FindGraceStroke(const CRlePage& rle, CRect& region, const CLocStaveParams& params);

} // namespace ov
