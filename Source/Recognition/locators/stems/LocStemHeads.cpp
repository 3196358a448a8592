// The head pass of a stem: which note heads belong to it. The head tries
// beside the stem go through the note-head test (on a page of thin stems
// once more a little further out), the filled heads found beside the stem
// through the solid-head network, the stem-head finder adds the heads of
// a chord it sees; heads competing for one place are resolved, and the
// stem with its heads gets its accidentals, dots, direction and flags.

#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/LocExc.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/classification/StemHeadCandidates.h"
#include "Recognition/locators/stems/EndBeamStack.h"
#include "Recognition/locators/stems/HeadPositions.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/stems/StemHeadFinder.h"
#include "Recognition/networks/Tarvix.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaffCrossSection.h"

#include <algorithm>

namespace ov {

namespace stem_heads {

// Collects the note heads of one stem into its note table and decides whether the stem stands as a
// note. PrepareHeadSearch fills the glyph tries, which RecogniseNotes uses but does not refill, so
// it has to run beforehand. RecogniseNotes has FindHeads test the tries beside the stem, then the
// glyph tries, then the finder's heads, and goes on to accidentals, dots, direction and flags. The
// three sources share one pattern: take a slot, fill it, then either count its side or give it
// back. LiesInEndBeam screens all three against beams mistaken for heads.
constexpr int kMostStemNotes = kStemNotes - 1;
constexpr int kSolidHollowCode = 169;
constexpr int kSolidFilledCode = 170;
// How far a try that failed is moved away from a thin stem.
constexpr int kThinStemShift = 3;
constexpr int kGlyphOverlapPerMille = 600;

int CentreRow(const CRect& rect)
{
    return (rect.top + rect.bottom) / 2;
}

} // namespace stem_heads

// The slot counts as used from the moment it is taken, so a caller that rejects its head must give
// it back. A full table throws, which FindHeads catches to end the adding while keeping the heads
// found so far.
TLocNote& CLocStem::TakeNoteSlot()
{
    if (noteCount >= stem_heads::kMostStemNotes)
        throw CLocExc_NoEmptyNote();
    TLocNote& note = notes[std::size_t(noteCount++)];
    // A slot keeps nothing of an earlier pass's note.
    note.Reset();
    return note;
}

// Undoes just the latest take, and leaves the side counts alone, so it must come before CountSide,
// not after.
void CLocStem::GiveNoteSlotBack()
{
    if (noteCount <= 0)
        throw CLocExc_NoTakenNote();
    --noteCount;
}

void CLocStem::CountSide(const TLocNote& note)
{
    if (note.leftSide != 0)
        ++leftNotes;
    else
        ++rightNotes;
}

// Tells whether a supposed head is really part of a beam at either end of the stem. The head's
// centre row must fall inside the beam, and the beam's far end must meet another stem. Missing
// page data or an empty box gives false, which lets the head stand.
bool CLocStem::LiesInEndBeam(const CRect& head, int leftSide, const CLocStaveParams& params) const
{
    const CRlePage* rle = page != nullptr ? page->GetRlePage() : nullptr;
    const int space = params.Spacing();
    const int half = space / 2;
    if (rle == nullptr || half <= 0 || head.IsRectEmpty())
        return false;
    const int centreX = (head.left + head.right) / 2;
    const int centreY = stem_heads::CentreRow(head);
    for (int e = 0; e < 2; ++e) {
        const CLocBeamLine& piece = e == 0 ? topEnd : bottomEnd;
        if (piece.valid != 1 || piece.x2 <= piece.x1 || piece.thickness <= 0)
            continue;
        // The piece leaves the stem on the head's side and runs on past it,
        // or ends in the next stem at the head's outer edge (the window
        // between two stems close together reaches that stem).
        const bool runsOn = leftSide != 0 ? piece.x2 >= stemRect.left - 1 && piece.x1 <= head.left + half
                                          : piece.x1 <= stemRect.right + 1 && piece.x2 >= head.right - half;
        if (!runsOn)
            continue;
        const int column = BeamStackColumn(*rle, head, stemRect, leftSide, piece);
        // Without a usable column the head's centre is taken, and the band stays that of the
        // single traced line.
        const int x = column >= 0 ? column : centreX;
        int top = piece.GetYAt(x);
        int bottom = top + piece.thickness;
        if (column >= 0) {
            SBeamStackRead read;
            if (params.m_pStaff != nullptr)
                read.lines = StaffLinesAtColumn(*params.m_pStaff, x);
            read.lineThickness = params.OneLineThickness();
            read.beamThickness = piece.thickness;
            // The top beam's band is widened downward and the bottom one's upward, toward the
            // heads, so a head lying in a second or third beam is caught too.
            WidenOverStackedBeams(*rle, x, e == 0 ? 1 : -1, read, top, bottom);
        }
        if (centreY < top || centreY > bottom)
            continue;
        // A beam joins stems: at its far end another stem hangs from it, a
        // space and more long, toward the heads.
        const int inward = leftSide != 0 ? 1 : -1;
        const int farX = leftSide != 0 ? piece.x1 : piece.x2;
        // The traced end may stop slightly beyond the other stem, so a few columns inward are
        // tried as well: 0 to 4 for a spacing of 12.
        for (int d = 0; d <= space / 3; ++d) {
            const int x = farX + inward * d;
            if (x < 0 || x >= rle->GetWidth())
                continue;
            const int bandTop = piece.GetYAt(x);
            // The row is the beam's edge facing the heads, where a stem hanging from it would
            // continue the ink.
            const int row = e == 0 ? bandTop + piece.thickness - 1 : bandTop;
            if (row < 0 || row >= rle->GetHeight())
                continue;
            int start = row;
            int end = 0;
            if (rle->GetColumnRun(x, start, end) != kRleInkRun)
                continue;
            // With a top beam on rows 100 to 104 and a spacing of 12, the ink run must end at 117
            // or lower on the page, a full space past the beam.
            if (e == 0 ? end - (bandTop + piece.thickness) >= space : bandTop - start >= space)
                return true;
        }
    }
    return false;
}

void CLocStem::PrepareHeadSearch(const CLocStaveParams& params)
{
    ExtendBeamLinesInward(0, params);
    ExtendBeamLinesInward(1, params);
    LayOutHeadTries(*this, params);
    glyphTryCount = 0;
    // Such a stem gets no glyph tries; the count was cleared above so that none remain from an
    // earlier search.
    if (accidentalUpright != 0)
        return;
    CStemHeadCandidates finder(RectToBox(stemRect), page, params);
    for (int i = 0; i < std::clamp(headTryCount, 0, kStemNoteTries); ++i) {
        const TLocNoteTry& t = headTries[std::size_t(i)];
        finder.AddPosition(t.position, stem_heads::CentreRow(t.rect));
    }
    finder.FindHeads();
    for (int n = 0; n < finder.GetResultCount() && glyphTryCount < kStemNoteTries; ++n) {
        const TLocNote& head = finder.GetResult(n);
        TLocNoteTry& t = glyphTries[std::size_t(glyphTryCount++)];
        t.rect = head.headRect;
        // Tries and notes code the side in opposite ways: side 0 is the left, while leftSide is 1
        // there. The conversion recurs wherever one is turned into the other.
        t.side = head.leftSide != 0 ? 0 : 1;
        t.position = head.position;
    }
}

// Returns 1 when the stem keeps its heads, otherwise 0. A non-zero mode leaves out the dots, the
// finder's heads and the head width statistics. An empty stem rectangle throws to the caller, as
// this check lies outside the try block in FindHeads.
int CLocStem::RecogniseNotes(CLocStaveParams& params, int mode)
{
    beamMode = static_cast<std::uint8_t>(mode != 0 ? 1 : 0);
    if (stemRect.IsRectEmpty())
        throw CLocExc_BadRect(stemRect.left, stemRect.top, stemRect.right, stemRect.bottom);
    accepted = 0;
    ExtendBeamLinesInward(0, params);
    ExtendBeamLinesInward(1, params);
    if (FindHeads(params) == 0)
        return 0;
    FindAccidentals(params, 0);
    if (beamMode == 0) {
        FindDots(params);
        FindDotsNearHeads(params);
    }
    if (noteCount <= 0)
        return 0;
    UpdateDirection();
    // Direction 0 is up. For a stem on rows 100 to 160 with heads on 150 to 162, only the part
    // above is free: that fits an upward stem, but a downward one is dropped with its heads. When
    // both ends or neither are free, the direction is not questioned.
    const bool freeAbove = headsRect.top > stemRect.top;
    const bool freeBelow = stemRect.bottom > headsRect.bottom;
    // Heads at the end the direction says the stem leaves free.
    if ((direction == 1 && freeAbove && !freeBelow) || (direction == 0 && freeBelow && !freeAbove)) {
        noteCount = 0;
        return 0;
    }
    const CPageRecognizer* recognizer = page != nullptr ? page->GetRecognizer() : nullptr;
    // Flags are looked for only with filled heads and no beam lines at either end.
    if (hasFilledHeads != 0 && !topBeams.HasLines() && !bottomBeams.HasLines() && recognizer != nullptr) {
        flagRect.SetRectEmpty();
        const bool up = direction == 0;
        const int flags = recognizer->GetOptions().hymnalFonts
            ? recognizer->CountFlagsByBands(stemRect, up, flagRect, params)
            : recognizer->CountFlags(stemRect, up, flagRect, params);
        flagCount = flags;
        if (flags > 0) {
            flagMarker = 1;
            // The flag's box is stretched to the stem's tip, the top for an upward stem and the
            // bottom for a downward one.
            if (up)
                flagRect.top = stemRect.top;
            else
                flagRect.bottom = stemRect.bottom;
        }
    }
    UpdateBounds(true);
    accepted = 1;
    return 1;
}

int CLocStem::FindHeads(CLocStaveParams& params)
{
    noteCount = 0;
    leftNotes = 0;
    rightNotes = 0;
    LayOutHeadTries(*this, params);
    if (headTryCount <= 0)
        return 0;
    try {
        // The order matters: glyph tries are compared with heads already in the table, and
        // competing heads can be resolved only once all sources have added theirs.
        TestHeadTries(params);
        TestGlyphTries(params);
        if (beamMode == 0)
            AddFinderHeads(params);
        if (noteCount > 0) {
            ResolveCompetingHeads(params);
            UpdateNoteBounds();
        }
    } catch (const CLocExc&) {
        // A full note table (or any other failure) ends the adding of heads;
        // the heads found are still sorted and measured.
    }
    SortNotes();
    const int staffHeight = params.m_staffHeight;
    // Only stems of about three quarters of the staff height or more add to the head width
    // statistics in params; a staff height of 40 asks for 30 rows.
    if (beamMode == 0 && stemRect.Height() >= (3 * staffHeight + 2) / 4) {
        for (int i = 0; i < std::clamp(noteCount, 0, kStemNotes); ++i) {
            const TLocNote& note = notes[std::size_t(i)];
            if (note.filled != 0)
                params.AddFilledHeadWidth(note.headRect.Width());
            else
                params.AddHollowHeadWidth(note.headRect.Width());
        }
    }
    return noteCount;
}

void CLocStem::TestHeadTries(const CLocStaveParams& params)
{
    const bool thinStems = page != nullptr && page->m_bThinStems;
    for (int i = 0; i < std::clamp(headTryCount, 0, kStemNoteTries); ++i) {
        const TLocNoteTry& t = headTries[std::size_t(i)];
        TLocNote& note = TakeNoteSlot();
        note.networkCheck = note.firstTry = beamMode == 0 ? 1 : 0;
        const int headLeft = t.side == 0 ? 1 : 0;
        int found = note.TestHead(headLeft, t.position, t.rect, params);
        if (found == 0 && thinStems) {
            note.firstTry = 0;
            CRect moved = t.rect;
            // The second try moves away from the stem, left for a head on the left and right for
            // one on the right.
            moved.OffsetRect(t.side == 0 ? -stem_heads::kThinStemShift : stem_heads::kThinStemShift, 0);
            found = note.TestHead(headLeft, t.position, moved, params);
        }
        // The box tested is the one TestHead left in the note, which need not equal the try's.
        if (found != 0 && !LiesInEndBeam(note.headRect, note.leftSide, params))
            CountSide(note);
        else
            GiveNoteSlotBack();
    }
}

void CLocStem::TestGlyphTries(const CLocStaveParams& params)
{
    // Tries mostly covered by a head already found are not asked about.
    int kept = 0;
    for (int i = 0; i < std::clamp(glyphTryCount, 0, kStemNoteTries); ++i) {
        const TLocNoteTry& t = glyphTries[std::size_t(i)];
        bool covered = false;
        for (int n = 0; n < noteCount && !covered; ++n)
            covered = RectOverlapPerMilleOfSmaller(t.rect, notes[std::size_t(n)].headRect)
                >= stem_heads::kGlyphOverlapPerMille;
        // The list is packed in place. kept never runs ahead of i, so no unread try is
        // overwritten.
        if (!covered)
            glyphTries[std::size_t(kept++)] = t;
    }
    glyphTryCount = kept;
    tarvix::Tarvix* networks = page != nullptr ? page->m_pNetworks : nullptr;
    const int side = 3 * params.Spacing() + 1;
    for (int i = 0; i < glyphTryCount; ++i) {
        const TLocNoteTry& t = glyphTries[std::size_t(i)];
        TLocNote& note = TakeNoteSlot();
        const CBox box = RectToBox(t.rect);
        // The network sees an odd or even square centred on the try. With a spacing of 12 the side
        // is 37; a box at x 100 and 12 wide has its centre at 105, so the square starts at 87.
        const tarvix::Rect square{(2 * box.x + box.width - 1) / 2 - side / 2,
                                  (2 * box.y + box.height - 1) / 2 - side / 2, side, side};
        // Without networks the code is 0, which matches neither head code, so each remaining try
        // is turned down.
        const int code = networks != nullptr ? networks->RecognizeSolidNotehead(square).code : 0;
        if ((code != stem_heads::kSolidHollowCode && code != stem_heads::kSolidFilledCode)
            || LiesInEndBeam(t.rect, t.side == 0 ? 1 : 0, params)) {
            GiveNoteSlotBack();
            continue;
        }
        note.found = 1;
        note.glyph = 1;
        note.headRect = t.rect;
        note.leftSide = t.side == 0 ? 1 : 0;
        note.filled = code == stem_heads::kSolidFilledCode ? 1 : 0;
        note.position = t.position;
        CountSide(note);
    }
}

void CLocStem::AddFinderHeads(const CLocStaveParams& params)
{
    CStemHeadFinder finder(*this, headTries.data(), headTries.data() + std::clamp(headTryCount, 0, kStemNoteTries),
                           params);
    TStemHeadList heads;
    finder.FindHeads(heads);
    for (int i = 0; i < std::clamp(heads.count, 0, kStemHeadListSize); ++i) {
        const TStemHead& head = heads.heads[std::size_t(i)];
        // This check comes before a slot is taken, so a rejected head leaves nothing to give back.
        if (LiesInEndBeam(head.rect, head.rightSide == 0 ? 1 : 0, params))
            continue;
        TLocNote& note = TakeNoteSlot();
        note.found = 1;
        note.headRect = head.rect;
        note.leftSide = head.rightSide == 0 ? 1 : 0;
        // Heads from the finder are entered as hollow, whatever their ink.
        note.filled = 0;
        note.position = head.position;
        CountSide(note);
    }
}

} // namespace ov
