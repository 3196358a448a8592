#pragma once

// CLocBeamPage: one beam of the page as the beam locator builds it: a beam
// line grown from the stems' end pieces and the list of up to 32 stems it
// joins, each named by its staff store, its stem index there and the end of
// the stem the beam meets. Records are plain values (the locator copies them
// whole); the page store they hold is not owned. Besides the list, the
// record answers the geometric questions of the beam pass: whether a piece
// continues the beam, whether ink joins a rectangle to it, on which side of
// it a rectangle lies and which staff it belongs to.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/locators/beams/BeamLine.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ov {

class CBeamChunkData;
class CLocStem;
class CSlantBand;

// One stem of a beam. End 0: the beam meets the stem's top (the notes hang
// below it); 1: its bottom.
struct TLocBeamStem {
    std::int32_t staff = -1;
    std::int32_t stem = -1;
    std::int32_t end = 0;

    bool operator==(const TLocBeamStem& other) const
    {
        return staff == other.staff && stem == other.stem && end == other.end;
    }
};

constexpr int kBeamStems = 32;

class CLocBeamPage : public CLocBeamLine {
public:
    explicit CLocBeamPage(CLocPage* page = nullptr)
        : CLocBeamLine(page)
    {
    }

    // Every line field, the page store too; the stems stay.
    void SetLine(const CLocBeamLine& line);

    // --- The stem list (BeamPage.cpp). Indices outside the entries in use
    // throw CLocExc_BadNumStem(index). ---------------------------------------
    int GetStemCount() const { return stemCount; }
    // The new entry's index; -1, nothing changed, when the list is full.
    int AddStem(int staff, int stem, int end);
    // The other record's stems in order, except those this one holds (with
    // either end) and those that no longer fit.
    void AddStemsOf(const CLocBeamPage& other);
    int HasStem(int staff, int stem) const;
    // The first entry equal in all three fields; -1 for none.
    int FindStem(int staff, int stem, int end) const;
    void GetStem(int i, int& staff, int& stem, int& end) const;
    const TLocBeamStem& GetStemEntry(int i) const;
    void SetStem(int i, int staff, int stem, int end);
    void RemoveStem(int i);
    // The stem record of entry i through the page store (which throws for
    // a staff or stem it does not hold).
    CLocStem& GetStemRecord(int i) const;
    // Whether an entry of the staff joins, at that end (1: its bottom), a
    // stem standing in the rect's columns between the rect and the beam: a
    // beam meets one stem per column, so a stem that reaches the beam only
    // through that stem's ink (the other voice's stem above or below it in
    // one upright) is not the beam's.
    bool HoldsStemBetween(int staff, const CRect& rect, int end) const;
    // Staff ascending; within a staff, stem index descending.
    void SortStems();
    // The staff most entries name (the first met on ties); bottom is 1 when
    // at least half the entries join their stems' bottom ends.
    // CLocExc_NoStemsInBeam without entries.
    void GetMainStaff(int& staff, int& bottom) const;
    // The staff whose area holds the beam and its stems; -1 when the box
    // straddles a staff boundary undecidedly or lies below every staff.
    int FindStaff() const;

    // The bands of the runs of beam level k (-5 to 5; 0 the whole beam),
    // left to right, as CLocBeamRunIterator walks them.
    std::vector<CSlantBand> GetLevelSegments(int level) const;

    // --- Geometry (BeamPageGeometry.cpp) --------------------------------------
    // 1 when the piece continues this beam within a columns; the beam then
    // widens to cover it (its stack count unchanged).
    int MergeLine(const CLocBeamLine& piece, int a);
    // 1 when at least five eighths of the rectangle (right and bottom
    // excluded, cut to the page) are ink, or when it is 2 pixels or less
    // wide or high.
    int IsMostlyBlack(const CRect& rect) const;
    // 1 when solid ink, tested in windows a staff space square, joins the
    // rectangle to the beam line within two spaces.
    int IsJoinedToRect(const CRect& rect, const CLocStaveParams& staff) const;
    // 1 when the rectangle lies at the beam within a columns on the side
    // where its stems hang; side gets 0 (the rectangle below the beam) or 1
    // (above it).
    int IsRectOnStemSide(const CRect& rect, int a, int& side, const CLocStaveParams& staff) const;

    std::int32_t stemCount = 0;
    std::array<TLocBeamStem, kBeamStems> stems{};
    // The build pass's count of stems joined from end pieces, before other
    // stems were linked.
    std::int32_t joinedStems = 0;
    // The beam made in the score at export; not owned.
    CBeamChunkData* chunk = nullptr;
};

} // namespace ov
