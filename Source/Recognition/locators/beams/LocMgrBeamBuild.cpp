// The beam locator's build pass: the stems' end pieces joined into beams,
// further stems linked, beams merged, trimmed, dropped and joined, the
// page's beam thickness shared, and every beamed stem attached to its beam.

#include "Recognition/locators/beams/LocMgrBeam.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

// Turns the beam pieces found at stem ends into the final beam records, in a fixed order of steps
// that rework one shared list. Pieces are joined first, then further stems are linked and chords
// absorbed, so that merging, trimming and dropping can judge beams with those stems in place. The
// staves' thickness estimates are levelled before the stems are attached, because attaching uses
// them. Several searches end early by relying on the order by x1, so steps that move beam ends
// restore it. Work on single stems and beams runs inside Guard, so a recognition exception does
// not end the whole pass.
void CLocMgrBeam::BuildBeams()
{
    if (GetPage() == nullptr)
        return;
    JoinStemPieces();
    // Taken before further stems are linked, so it counts the stems entered through their own
    // pieces; DropAndJoinBeams asks more length of a beam with fewer than two.
    for (CLocBeamPage& beam : m_beams)
        beam.joinedStems = beam.stemCount;
    LinkFurtherStems();
    AbsorbChords();
    MergeBeams();
    TrimBeams();
    DropAndJoinBeams();
    ShareBeamThickness();
    // A stem holds no beam line before it takes its beam, so its further
    // lines are traced once the check has attached it.
    CheckBeamStems();
    ExtendStemBeamLines();
}

void CLocMgrBeam::JoinStemPieces()
{
    CLocPage* page = GetPage();
    const int width = page->GetPageWidth();
    for (int n = 0; n < page->GetStaveCount(); ++n) {
        CLocStave* store = page->PeekStave(n);
        if (store == nullptr)
            continue;
        const int a = store->m_params.m_staffHeight / 6;
        for (int m = 0; m < store->GetStemCount(); ++m) {
            Guard([&] {
                CLocStem& stem = store->GetStem(m);
                for (int e = 0; e < 2; ++e) {
                    if (stem.GetEndRecord(e).valid == 0)
                        continue;
                    const CLocBeamLine& piece = stem.GetRecognizedEndRecord(e);
                    // The search ends at the first beam starting beyond this column. With the
                    // piece ending at 80, the stem's right edge at 84 and a staff height of 24,
                    // reach is 84 + 4 = 88, page width permitting.
                    const int reach = std::min(std::max(piece.x2, int(stem.stemRect.right)) + a, width - 1);
                    int taken = -1;
                    for (int b = 0; b < GetBeamCount(); ++b) {
                        CLocBeamPage& beam = m_beams[std::size_t(b)];
                        if (beam.x1 > reach || beam.HasStem(n, m) != 0)
                            break;
                        // Room for another stem is tested first, so a full beam does not take the
                        // piece's line without its stem.
                        if (beam.stemCount < kBeamStems && beam.MergeLine(piece, a) != 0) {
                            beam.AddStem(n, m, e);
                            taken = b;
                            break;
                        }
                    }
                    if (taken < 0) {
                        CLocBeamPage beam(page);
                        beam.SetLine(piece);
                        beam.AddStem(n, m, e);
                        m_beams.push_back(beam);
                        taken = GetBeamCount() - 1;
                    }
                    // A merge may move x1 and a new beam stands at the end of the list, so the
                    // record goes to its place before the next piece is searched.
                    Reposition(taken);
                }
            });
        }
    }
}

void CLocMgrBeam::LinkFurtherStems()
{
    CLocPage* page = GetPage();
    for (int n = 0; n < page->GetStaveCount(); ++n) {
        CLocStave* store = page->PeekStave(n);
        if (store == nullptr)
            continue;
        const int a = store->m_params.m_staffHeight / 4;
        for (int m = 0; m < store->GetStemCount(); ++m) {
            Guard([&] {
                const CRect rect = store->GetStem(m).stemRect;
                for (CLocBeamPage& beam : m_beams) {
                    if (beam.x1 - a > rect.right)
                        break;
                    int side = 0;
                    // IsRectOnStemSide sets side, which HoldsStemBetween and AddStem then use, so
                    // the order of these tests matters.
                    if (beam.HasStem(n, m) == 0 && beam.IsRectOnStemSide(rect, a, side, store->m_params) != 0
                        && !beam.HoldsStemBetween(n, rect, side))
                        beam.AddStem(n, m, side);
                }
            });
        }
    }
}

// Accepts a beam r that MergeLine refused when its columns lie inside q's, both its ends are no
// further from q's line than the two thicknesses together, and a stem of q stands in or near r's
// columns.
bool CLocMgrBeam::LiesWithin(const CLocBeamPage& q, const CLocBeamPage& r) const
{
    if (r.x1 < q.x1 || r.x2 > q.x2 || r.stemCount <= 0)
        return false;
    const int g = q.thickness + r.thickness;
    if (std::abs(r.y1 - q.GetYAt(r.x1)) > g || std::abs(r.y2 - q.GetYAt(r.x2)) > g)
        return false;
    for (int i = 0; i < q.stemCount; ++i) {
        const CRect& rect = q.GetStemRecord(i).stemRect;
        const CLocStaveParams* params = StaffParams(q.stems[std::size_t(i)].staff);
        // A staff height of 24 widens r's columns by 6 on each side; without staff parameters the
        // stem must stand within them exactly.
        const int d = params != nullptr ? (params->m_staffHeight + 2) / 4 : 0;
        if (rect.right - 1 >= r.x1 - d && rect.left <= r.x2 + d)
            return true;
    }
    return false;
}

void CLocMgrBeam::MergeBeams()
{
    for (int q = 0; q < GetBeamCount(); ++q) {
        // A merge can lengthen the beam and bring others into range, so the scan for q starts
        // afresh until one finds nothing. An exception leaves again false and the pass goes on to
        // the next beam.
        bool again = true;
        while (again) {
            again = false;
            Guard([&] {
                CLocBeamPage& beam = m_beams[std::size_t(q)];
                // One and a half thicknesses, rounded: 5 gives 8.
                const int c = (3 * beam.thickness + 1) / 2;
                for (int r = q + 1; r < GetBeamCount() && m_beams[std::size_t(r)].x1 < beam.x2 + c; ++r) {
                    const CLocBeamPage& other = m_beams[std::size_t(r)];
                    if (beam.MergeLine(other, c) != 0 || LiesWithin(beam, other)) {
                        // The stems are taken before the erase, after which other no longer names
                        // the merged record. The reference beam stays good, since q lies before r.
                        beam.AddStemsOf(other);
                        m_beams.erase(m_beams.begin() + r);
                        again = true;
                        return;
                    }
                }
            });
        }
    }
}

void CLocMgrBeam::TrimBeams()
{
    for (CLocBeamPage& beam : m_beams) {
        if (beam.stemCount <= 0)
            continue;
        Guard([&] {
            int left = beam.GetStemRecord(0).stemRect.left;
            int right = beam.GetStemRecord(0).stemRect.right - 1;
            for (int i = 1; i < beam.stemCount; ++i) {
                const CRect& rect = beam.GetStemRecord(i).stemRect;
                left = std::min(left, int(rect.left));
                right = std::max(right, int(rect.right) - 1);
            }
            // The limits can only shorten the beam: with stems covering columns 100 to 200, a beam
            // from 90 to 195 becomes 100 to 195.
            beam.SetEnds(std::max(beam.x1, left), std::min(beam.x2, right));
        });
    }
    OrderByX1();
}

bool CLocMgrBeam::JoinsGraceNotes(const CLocBeamPage& beam) const
{
    bool grace = false;
    Guard([&] { grace = GetPage() != nullptr && GetPage()->IsGraceGroup(beam); });
    return grace;
}

void CLocMgrBeam::DropAndJoinBeams()
{
    for (int b = 0; b < GetBeamCount();) {
        const CLocBeamPage& beam = m_beams[std::size_t(b)];
        const CLocStaveParams* params = GetBeamStaffParams(b);
        const int h = params != nullptr ? params->m_staffHeight : 0;
        // For a staff height of 24, a beam whose joinedStems is below 2 must be longer than 12,
        // any other longer than 8, unless it joins grace notes.
        const int shortest = beam.joinedStems < 2 ? (h + 1) / 2 : (h + 2) / 3;
        // Grace notes stand closer together than any beamed notes; their
        // short beam is kept for the grace-group pass.
        if (beam.stemCount < 2 || (beam.x2 - beam.x1 <= shortest && !JoinsGraceNotes(beam)))
            m_beams.erase(m_beams.begin() + b);
        else
            ++b;
    }
    for (int q = 0; q < GetBeamCount();) {
        bool qGone = false;
        for (int r = q + 1; r < GetBeamCount();) {
            const CLocBeamPage& first = m_beams[std::size_t(q)];
            const CLocBeamPage& second = m_beams[std::size_t(r)];
            if (second.x1 - 2 * second.thickness >= first.x2)
                break;
            int gone = -1;
            Guard([&] {
                bool shared = false;
                int bottoms = 0;
                for (const CLocBeamPage* beam : {&first, &second}) {
                    for (int i = 0; i < beam->stemCount; ++i) {
                        const TLocBeamStem& entry = beam->stems[std::size_t(i)];
                        bottoms += entry.end == 1 ? 1 : 0;
                        if (beam == &first && second.FindStem(entry.staff, entry.stem, entry.end) >= 0)
                            shared = true;
                    }
                }
                if (!shared)
                    return;
                // Both lines are compared at the first beam's left end. If any entry of either
                // beam joins a bottom end, the upper line is the inner one, otherwise the lower; y
                // grows downwards.
                const int yr = second.GetYAt(first.x1);
                const bool firstInner = (bottoms > 0 && first.y1 < yr) || (bottoms == 0 && first.y1 > yr);
                const int inner = firstInner ? q : r;
                CLocBeamPage& in = m_beams[std::size_t(inner)];
                CLocBeamPage& out = m_beams[std::size_t(firstInner ? r : q)];
                bool allShared = true;
                for (int i = 0; i < in.stemCount; ++i) {
                    const TLocBeamStem& entry = in.stems[std::size_t(i)];
                    if (out.FindStem(entry.staff, entry.stem, entry.end) < 0)
                        allShared = false;
                }
                // The outer beam survives. It takes over slope and stems only when the inner one
                // has a stem end it lacks, and is then widened to cover its stems; otherwise the
                // inner beam simply goes.
                if (!allShared) {
                    out.BlendSlope(in);
                    out.AddStemsOf(in);
                    int left = out.x1;
                    int right = out.x2;
                    for (int i = 0; i < out.stemCount; ++i) {
                        const CRect& rect = out.GetStemRecord(i).stemRect;
                        left = std::min(left, int(rect.left));
                        right = std::max(right, int(rect.right) - 1);
                    }
                    out.SetEnds(left, right);
                }
                // Set last, so an exception before this point leaves gone at -1 and both records
                // in the list.
                gone = inner;
            });
            if (gone < 0) {
                ++r;
                continue;
            }
            // After an erase neither index advances, because the next beam has moved into the
            // freed place, be it r or q.
            m_beams.erase(m_beams.begin() + gone);
            if (gone == q) {
                qGone = true;
                break;
            }
        }
        if (!qGone)
            ++q;
    }
    OrderByX1();
}

void CLocMgrBeam::ShareBeamThickness()
{
    CLocPage* page = GetPage();
    std::vector<CLocStaveParams*> staves;
    for (int n = 0; n < page->GetStaveCount(); ++n) {
        if (CLocStaveParams* params = StaffParams(n))
            staves.push_back(params);
    }
    for (std::size_t i = 1; i < staves.size(); ++i) {
        const int a = staves[i - 1]->m_staffHeight;
        const int b = staves[i]->m_staffHeight;
        // Neighbouring staves must be of nearly equal height, or no estimate is shared at all.
        // Beside a height of 24, 27 passes (20 < 27 < 28 and 23 < 24 < 32), while 28 fails.
        if (!((5 * a + 3) / 6 < b && b < (7 * a + 3) / 6 && (5 * b + 3) / 6 < a && a < (7 * b + 3) / 6))
            return;
    }
    int sum = 0;
    int count = 0;
    for (const CLocStaveParams* params : staves) {
        // Only staves with enough weight count towards the mean, but every staff receives it.
        // Means of 4 and 5 give (9 + 1) / 2 = 5.
        if (params->m_beamWeight >= 2) {
            sum += params->m_beamMean;
            ++count;
        }
    }
    if (count == 0)
        return;
    const int mean = (sum + count / 2) / count;
    for (CLocStaveParams* params : staves)
        params->ResetBeamEstimate(mean);
}

void CLocMgrBeam::ExtendStemBeamLines()
{
    for (CLocBeamPage& beam : m_beams) {
        for (int i = 0; i < beam.stemCount; ++i) {
            Guard([&] {
                const TLocBeamStem& entry = beam.stems[std::size_t(i)];
                CLocStaveParams* params = StaffParams(entry.staff);
                // An entry whose staff has no parameters is passed over but stays in the beam.
                if (params == nullptr)
                    return;
                CLocStem& stem = beam.GetStemRecord(i);
                stem.ExtendBeamLinesOutward(entry.end, *params);
                stem.ExtendBeamLinesInward(entry.end, *params);
            });
        }
    }
}

// Takes the beam's height at the stem's middle column and a thickness that weighs the staff's mean
// twice against the beam's own: 5 and 7 give 18 / 3 = 6. The stem passed in is changed, and 0
// means it was not attached.
int CLocMgrBeam::AttachToBeam(CLocStem& stem, const CLocBeamPage& beam, int end, const CLocStaveParams& params) const
{
    const int y = beam.GetYAt((stem.stemRect.left + stem.stemRect.right) / 2);
    const int c = (2 * params.m_beamMean + beam.thickness + 1) / 3;
    return stem.AttachBeam(y, beam.x1, beam.x2, c, beam.slope, end);
}

void CLocMgrBeam::CheckBeamStems()
{
    for (int b = 0; b < GetBeamCount();) {
        CLocBeamPage& beam = m_beams[std::size_t(b)];
        // Order and slope are settled first, because AttachToBeam hands the slope to each stem.
        beam.SortStems();
        beam.SetSlopeFromEnds();
        for (int i = 0; i < beam.stemCount;) {
            // Stays true when Guard catches an exception, so an entry goes only when its staff has
            // no parameters or the attachment is refused.
            bool keep = true;
            Guard([&] {
                const TLocBeamStem& entry = beam.stems[std::size_t(i)];
                CLocStaveParams* params = StaffParams(entry.staff);
                CLocStem& stem = beam.GetStemRecord(i);
                keep = params != nullptr && AttachToBeam(stem, beam, entry.end, *params) != 0;
            });
            if (keep)
                ++i;
            else
                beam.RemoveStem(i);
        }
        // A beam left with a single stem is kept here; ExportAll deals with it.
        if (beam.stemCount == 0)
            m_beams.erase(m_beams.begin() + b);
        else
            ++b;
    }
}

} // namespace ov
