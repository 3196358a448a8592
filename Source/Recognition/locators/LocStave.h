#pragma once

// CLocStave: the staff store of one staff of the page: its stems as a fixed
// table of 256 records kept from the rightmost left edge to the leftmost,
// the long vertical line candidates, stems held beside the table, the
// ordered list of all of them, the staff's parameters and its page-wide
// number. One heap block per staff, made by the page store on first use.

#include "Mac/MacMFC/Point.h"
#include "Recognition/Box.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/locators/stems/LocStem.h"

#include <array>
#include <vector>

namespace ov {

class CLocPage;
class CStemFinder;
struct TLocNote;
struct TLocWorkArea;

constexpr int kStaveStems = 256;

class CLocStave {
public:
    CLocStave(CLocPage* page, int staffNumber);
    CLocStave(const CLocStave&) = delete;
    CLocStave& operator=(const CLocStave&) = delete;

    // Slot n (0 .. 255), in use or not; CLocExc_BadNumStem(n) otherwise.
    CLocStem& GetStem(int n);
    const CLocStem& GetStem(int n) const;
    int GetStemCount() const { return m_stemCount; }
    // Copies the stem into slot n (0 .. count), later stems moving up;
    // CLocExc_BadNumStem(n) for another n or a full table.
    void InsertStem(int n, const CLocStem& stem);
    // Copies a stem of a neighbouring staff into its place by left edge and
    // marks both records cross-staff; nothing with 255 stems held.
    void InsertStemOrdered(CLocStem& stem);
    // CLocExc_BadNumStem(n) outside the stems in use.
    void RemoveStem(int n);
    // The stem pass of the staff: the line finder's candidates become long
    // lines (at most 256), the stem finder's stems in its right-to-left
    // order, long lines no stem covers become stems when the stem-middle
    // network says so, then both ends of every stem are examined.
    // CLocExc_BadStaveParams without parameters, CLocExc_NoEmptyStem for a
    // 256th finder stem, CLocExc_BadNumStem for a 257th stem; what was
    // added stays.
    void AddStemCandidates(TLocWorkArea& work, const CStemFinder& stems, const CStemFinder& lines);
    // Long lines no stem covers by half the smaller area, shown to the
    // stem-middle network as a square of three spaces on their centre; an
    // answer 191 inserts the line as a stem in right-to-left order.
    void AddNetworkStems();
    // A sharp's or a natural's two uprights, each two to three and a half
    // spaces long (five to seven where a chord stacks two accidentals in
    // one column) and of one length within a quarter of a space, standing
    // closer than two thirds of a space with paper between them and side by
    // side over half their length at least (no two stems of notes stand so
    // close), are marked: the head network is not asked beside them, where
    // it reads the accidental's bars as heads. They stay stems for the
    // passes that cut an accidental out of the stems it crosses.
    void MarkAccidentalUprights();
    // Both ends of every stem; a CLocExc skips one stem.
    void CheckStemEnds(int mode);
    // --- Stemless heads and stem groups (LocStaveStemlessHeads.cpp) ---
    // Along every line and space of the staff from its left to its right
    // end, the columns where more than the bare line (on a line) or any ink
    // (in a space) stands, taller strokes than heads passed over, join
    // into boxes across gaps up to a space; overlapping boxes merge,
    // and those from three quarters of a space to four spaces wide become
    // the staff's stemless head candidates, from left to right. The
    // whole-note search of the marks pass tries them besides its own.
    void FindStemlessHeads();
    // A candidate whose centre lies where the heads of a stem at least two
    // spaces tall stand (a head's width each side of it, half a space
    // beyond its ends) goes.
    void DropStemlessHeadsAtStems();
    // Stems of this staff (the page-wide number n) whose rectangles overlap
    // and that were not shared with a neighbouring staff are one stroke
    // found more than once: the tallest stays (the first of equals), the
    // others are removed from the staff and from the beams.
    void GroupStems(int n);
    // The head search of the staff: every stem prepared (a CLocExc skips
    // that stem only), then the head pass of every prepared stem (a CLocExc
    // skips that stem).
    void RecogniseStemHeads();
    // The middle (index count / 2) of the sorted stem widths; nothing
    // without stems.
    void ComputeMedianStemWidth();
    // The table's stems and the extra stems, right to left (stable).
    void BuildStemList();
    const std::vector<CLocStem*>& GetOrderedStems() const { return m_orderedStems; }
    // The first note at the point's staff position on the stems right of
    // it, nearest first, up to stems whose heads begin more than three
    // spaces away; null for none.
    TLocNote* FindNoteAtStep(const CPoint& point);
    // The note an accidental printed above the staff belongs to (an
    // editor's accidental, set over the note it alters): the highest note
    // of the stem whose head or stem stands under the sign (within a head's
    // width of its middle), the sign standing above the stem's top and the
    // staff's top line, within two spaces of the higher of the two, with
    // paper between but for the half space over them (where a slanting
    // beam rises); the nearest such stem. Null for none, or for a sign not
    // above the staff.
    TLocNote* FindNoteUnderSign(const CRect& sign);
    // (first line y, last line y) at column x.
    CPoint GetLineSpan(int x) const;
    // The top (bottom) line at column x along the staff's slope from its
    // first sample: y0 + trunc((x - left) x slope) (plus the staff height);
    // CLocExc_BadStaveParams without a staff record.
    int SlopedTop(int x) const;
    int SlopedBottom(int x) const;
    // The staff record's split flags and ossia mark; 0 without a record.
    int GetSplitFlags() const;
    bool IsOssia() const;
    // The index of the page's system holding this staff (systems as the
    // joins of the recogniser's staff table make them); -1 for none.
    int GetSystemIndex() const;
    bool IsWithinLines(const CRect& rect, int margin) const;
    // Whether a marked accidental's upright stands inside the box's columns
    // and meets its rows: a box so taken for a head's ring has the
    // accidental's uprights for its sides and its bars for the ring's
    // top and bottom.
    bool HoldsAccidentalUpright(const CRect& box) const;
    bool OverlapsStaffArea(const CBox& box) const;
    int StaffBandGap(const CBox& box) const;
    // Whether the box is one bracket of an accidental in brackets (an
    // editor's accidental, printed "(#)"): narrower than an accidental that
    // a note of the staff holds (or than four fifths of a space: a scan's
    // bracket may be as wide as a narrow flat), standing within its rows (a
    // quarter of a space over) and within a quarter of a space beside it, on
    // its left or between it and its head; or, joined to the accidental by
    // a scan's blur, reaching into its box from the left over half its rows
    // or more, narrower than the accidental and a space together. Such a
    // stroke is no rest, whatever its curve looks like.
    bool IsAccidentalBracket(const CRect& rect) const;
    // Whether a fermata's grown rectangle on some stem holds both points.
    bool MarkHoldsPoints(const CPoint& a, const CPoint& b) const;

    std::array<CBox, kStaveStems> m_longLines{};
    int m_longLineCount = 0;
    std::vector<CLocStem> m_extraStems;
    std::vector<CBox> m_stemlessHeads;
    // The uprights MarkAccidentalUprights marked: the later passes know
    // them for accidentals after their stems are gone.
    std::vector<CRect> m_accidentalUprights;
    CLocStaveParams m_params;
    CLocPage* m_pPage = nullptr;
    int m_staffNumber = 0;

private:
    void CheckStem(int n, int limit) const;

    std::array<CLocStem, kStaveStems> m_stems;
    int m_stemCount = 0;
    std::vector<CLocStem*> m_orderedStems;
};

} // namespace ov
