#pragma once

// CLocMgrBeam: the beams of the page. Its build pass (Sort) joins the beam
// pieces the stem-end analysis traced at every stem into beam records,
// links further stems standing under a beam, stretches stems over the
// chords they carry, merges beams that are one, drops beams too short or
// reached by too few stems and has every beamed stem take its beam. Its
// export makes one beam in the score per record with two or more stems and
// exports those stems as beamed stems; its masking paints the beams out of
// the working page. The records stay ordered by their first end's x; the
// stem entries name stems by staff and index, so every pass that inserts
// or removes a stem tells the locator (ShiftStemNumbers,
// RemoveStemFromBeams). One per page store, used by one worker thread.

#include "Recognition/LocExc.h"
#include "Recognition/locators/beams/BeamPage.h"
#include "Recognition/locators/LocMgr.h"

#include <functional>
#include <utility>
#include <vector>

namespace ov {

class CLocStaveParams;
class CLocStem;
class CPoint;

// The head pass of a stem in beam mode: its heads found, 1 when the stem
// was accepted.
using TBeamHeadPass = std::function<int(CLocStem& stem, CLocStaveParams& params)>;

class CLocMgrBeam : public CLocMgr {
public:
    using CLocMgr::CLocMgr;

    // The build pass; every step skips a beam or stem on a recognition
    // exception.
    void Sort() override;
    void BuildBeams();
    // Per beam: the cursor at its main staff (a staff the builder refuses
    // skips that beam), entries without beam lines dropped, then the beam
    // and its beamed stems, or, with one stem left, that stem's beam lines
    // cleared and the beam deleted.
    void ExportAll(CScoreBuilder& builder, int cursor) override;
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
    // Paints each beam between neighbouring stems, its bands widened by a
    // third of the staff's mean beam thickness.
    void MaskItems(CLocPageMask& mask) override;
    void RemoveAll() override;

    int GetBeamCount() const { return static_cast<int>(m_beams.size()); }
    // CLocExc_BadNum(n) outside the beams.
    CLocBeamPage& GetBeam(int n);
    const CLocBeamPage& GetBeam(int n) const;
    // End points of beam n: 0, or -1 (point untouched) outside the beams.
    int GetBeamStart(int n, CPoint& point) const;
    int GetBeamEnd(int n, CPoint& point) const;
    // The parameters of the staff of beam n's first stem; staff 0's when
    // that stem cannot be read, null when neither exists.
    CLocStaveParams* GetBeamStaffParams(int n) const;
    // Whether the rectangle meets beam n's first band.
    bool HitTest(int n, const CRect& rect) const;

    // After a stem was inserted at index n of the staff: later stems of the
    // staff move up, and so does stem n's entry, only when it joins the
    // stem's bottom end if bottomOnly is set.
    void ShiftStemNumbers(int staff, int n, bool bottomOnly);
    // After stem n of the staff was removed: its entries go (a beam left
    // without stems with them), later stems of the staff move down.
    void RemoveStemFromBeams(int staff, int n);

    // The head pass the build uses on the copies of stems it stretches; the
    // stem's own head pass in beam mode when none is set.
    void SetHeadPass(TBeamHeadPass pass) { m_headPass = std::move(pass); }

    // Adds a record in its place by x1 (the build and the suites).
    void InsertBeam(const CLocBeamPage& beam);

private:
    // Runs one step of a pass; true unless a recognition exception (of
    // either family) ended it.
    template <typename Step>
    static bool Guard(Step&& step)
    {
        try {
            step();
            return true;
        } catch (const CLocExc&) {
        } catch (const CLocExc_BadNum&) {
        }
        return false;
    }

    // Build steps (LocMgrBeamBuild.cpp, LocMgrBeamChords.cpp).
    void JoinStemPieces();
    void LinkFurtherStems();
    void AbsorbChords();
    bool AbsorbChordOfEntry(int& beam, int entry);
    void MergeBeams();
    bool LiesWithin(const CLocBeamPage& q, const CLocBeamPage& r) const;
    void TrimBeams();
    void DropAndJoinBeams();
    // Whether the beam joins grace notes (CLocPage::IsGraceGroup); false
    // when its stems cannot be read.
    bool JoinsGraceNotes(const CLocBeamPage& beam) const;
    void ShareBeamThickness();
    void ExtendStemBeamLines();
    void CheckBeamStems();
    // The copy's end e attached to the beam as the build does it.
    int AttachToBeam(CLocStem& stem, const CLocBeamPage& beam, int end, const CLocStaveParams& params) const;
    int RunHeadPass(CLocStem& stem, CLocStaveParams& params);
    // Moves record i to its place by x1; its new index.
    int Reposition(int i);
    void OrderByX1();
    // Removes the stem's entries and renumbers; the new index of beam
    // `watch` (-1 when it was deleted or none was watched).
    int RemoveStemEntries(int staff, int n, int watch);
    CLocStaveParams* StaffParams(int staff) const;

    std::vector<CLocBeamPage> m_beams;
    TBeamHeadPass m_headPass;
};

} // namespace ov
