// Lone grace notes: a small flagged note printed just before a normal note
// (an appoggiatura, a trill's ending). The stem passes find it as a normal
// flagged note, which then takes time in its measure and puts every later
// note of its voice late; an engraver draws such a note's head smaller and
// its stem shorter than the staff's own, so an unbeamed up stem with a
// flag, one small filled head and a short stem, with a normal head close on
// its right, is taken as a grace note: it becomes a grace item and leaves
// its staff. Without a stroke crossing its stem it is an appoggiatura, which
// plays on the beat for its printed length; slashed, an acciaccatura.

#include "Recognition/locators/LocPage.h"

#include "Recognition/LocExc.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RlePage.h"
#include "Score/Chunks/Durations/DurationCode.h"

#include <algorithm>
#include <set>
#include <utility>

namespace ov {

namespace grace_lone_notes {

// Its stem is at most this many spaces long: a grace note's stem runs two
// and a half spaces, a normal flagged stem three and a half.
constexpr int kShortStemSpaces = 3;
// The next note's head begins within this many head widths right of the
// grace note's stem.
constexpr int kNextHeadReachHeads = 2;
// A slash crosses the stem: ink in the half space left of the stem, above
// the head, in at least this many eighth spaces of rows (a bare stem has
// none there but the staff lines it crosses; a slash a quarter space and
// more).
constexpr int kSlashEighthSpaces = 1;
// Grace notes print with at most this many flags.
constexpr int kMostFlags = 3;

// The stem of the normal note that stem m of the staff leads to when it is
// such a grace note (its beams are left to the caller); -1 when it is none.
int LoneGraceNoteTarget(const CLocStave& stave, int m)
{
    const CLocStaveParams& params = stave.m_params;
    const int s = params.Spacing();
    const int head = params.m_headA.mean;
    if (s <= 0 || head <= 0)
        return -1;
    const CLocStem& stem = stave.GetStem(m);
    if (stem.noteCount != 1 || stem.crossStaff != 0 || stem.stemless != 0 || stem.direction != 0
        || stem.flagCount <= 0 || stem.topBeams.HasLines() || stem.bottomBeams.HasLines())
        return -1;
    const TLocNote& note = stem.notes[0];
    if (note.filled == 0 || note.staffOffset != 0 || !params.IsSmallHeadWidth(note.headRect.Width())
        || stem.stemRect.Height() > kShortStemSpaces * s)
        return -1;
    const int reach = stem.stemRect.right + kNextHeadReachHeads * head;
    for (int k = 0; k < stave.GetStemCount(); ++k) {
        const CLocStem& next = stave.GetStem(k);
        if (k == m || next.crossStaff != 0)
            continue;
        for (int i = 0; i < std::min(next.noteCount, kStemNotes); ++i) {
            const TLocNote& other = next.notes[std::size_t(i)];
            if (other.staffOffset == 0 && other.headRect.left >= stem.stemRect.left && other.headRect.left <= reach
                && !params.IsSmallHeadWidth(other.headRect.Width()))
                return k;
        }
    }
    return -1;
}

// The grace note's length code: its flags, yet no longer than half the
// note it leads to (an appoggiatura takes at most half of it, and a small
// note's flags, close together, can read as one).
int GraceLengthCode(const CLocStem& grace, const CLocStem& target)
{
    const int code = kDurationQuarter + std::min(static_cast<int>(grace.flagCount), kMostFlags);
    const int targetCode = target.hasFilledHeads != 0
        ? kDurationQuarter + std::max(static_cast<int>(target.flagCount), target.GetBeamLineCount())
        : kDurationQuarter - 1;
    return std::max(code, targetCode + 1);
}

// Whether a stroke crosses the up stem above its head: rows where ink
// narrower than a head (no staff line) lies in the half space left of it.
bool IsSlashed(const CRlePage& rle, const CLocStem& stem, const TLocNote& note, const CLocStaveParams& params)
{
    const int s = params.Spacing();
    const int head = params.m_headA.mean;
    const int left = std::max(0, stem.stemRect.left - s / 2);
    const int right = stem.stemRect.left - 1;
    const int bottom = note.headRect.top - s / 4;
    int rows = 0;
    for (int y = std::max(0, stem.stemRect.top); y < bottom && left < right; ++y) {
        for (int x = left; x < right;) {
            int start = x;
            int end = 0;
            const int kind = rle.GetRowRun(start, end, y);
            if (end <= x)
                break;
            if (kind == kRleInkRun && end - start <= head) {
                ++rows;
                break;
            }
            x = end;
        }
    }
    return 8 * rows >= kSlashEighthSpaces * s;
}

} // namespace grace_lone_notes

void CLocPage::TakeSmallLoneNotesAsGraceNotes()
{
    std::set<std::pair<int, int>> beamed;
    for (int b = 0; b < m_beams.GetBeamCount(); ++b) {
        const CLocBeamPage& beam = m_beams.GetBeam(b);
        for (int i = 0; i < beam.GetStemCount(); ++i)
            beamed.insert({beam.GetStemEntry(i).staff, beam.GetStemEntry(i).stem});
    }
    const CRlePage* rle = GetRlePage();
    if (rle == nullptr)
        return;
    for (int n = 0; n < GetStaveCount(); ++n) {
        CLocStave& stave = *m_staves[std::size_t(n)];
        for (int m = stave.GetStemCount() - 1; m >= 0; --m) {
            try {
                if (beamed.count({n, m}) != 0)
                    continue;
                const int target = grace_lone_notes::LoneGraceNoteTarget(stave, m);
                if (target < 0)
                    continue;
                const CLocStem stem = stave.GetStem(m);
                CRect rect = stem.headsRect;
                rect.UnionRect(rect, stem.stemRect);
                TLocMgrGraceNoteItem* item = m_graceNotes.AddGraceNote(n, rect);
                if (item == nullptr)
                    continue;
                CLocStem grace(this);
                grace.stemRect = stem.stemRect;
                grace.bounds = rect;
                grace.AddNote(stem.notes[0].position, stem.notes[0].headRect);
                grace.UpdateNoteBounds();
                item->stems.push_back(grace);
                item->appoggiatura = !grace_lone_notes::IsSlashed(*rle, stem, stem.notes[0], stave.m_params);
                item->lengthCode = grace_lone_notes::GraceLengthCode(stem, stave.GetStem(target));
                // The flag beside the stem is no other symbol.
                CRect ink = rect;
                ink.UnionRect(ink, stem.bounds);
                m_trash.AddItem(n, ink, 0);
                RemoveStem(n, m);
            } catch (const CLocExc&) {
                // The stem stays as it was found.
            } catch (const CLocExc_BadNum&) {
            }
        }
    }
}

} // namespace ov
