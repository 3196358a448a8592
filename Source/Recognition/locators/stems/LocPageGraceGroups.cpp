// Beamed grace notes: a group of small notes joined by thin beams before a
// normal note. The head pass reads them as a beamed group of short notes,
// which then takes time in its measure and puts every later note of the
// voice late; an engraver draws such a group's beams and heads smaller than
// the staff's own, so a beam thinner than the staff's beams that joins only
// heads narrower than its filled heads is taken as grace notes: one grace
// item per stem, the stems leave their staff and the beam goes with them.

#include "Recognition/locators/LocPage.h"

#include "Recognition/LocExc.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/LocStaveParams.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ov {

namespace grace_groups {

// A grace beam line is at most this many hundredths of the staff's mean
// beam thickness: an engraver's grace beams are three quarters of it or
// less, a normal beam's line measures as thin only where a scan wore it.
constexpr int kThinBeamHundredths = 85;
// The group's heads are at most this many eighths as wide, on average, as
// the staff's filled heads: grace heads are three quarters of a normal one
// or less, while a normal group whose line is worn thin keeps its heads'
// width.
constexpr int kSmallHeadEighths = 7;

} // namespace grace_groups

bool CLocPage::IsGraceGroup(const CLocBeamPage& beam)
{
    if (beam.GetStemCount() < 2 || beam.thickness <= 0)
        return false;
    const int staff = beam.GetStemEntry(0).staff;
    const CLocStave* stave = PeekStave(staff);
    if (stave == nullptr)
        return false;
    const CLocStaveParams& params = stave->m_params;
    if (params.m_beamMean <= 0 || params.m_headA.mean <= 0
        || (100 * beam.thickness > grace_groups::kThinBeamHundredths * params.m_beamMean))
        return false;
    long long widths = 0;
    int heads = 0;
    for (int i = 0; i < beam.GetStemCount(); ++i) {
        if (beam.GetStemEntry(i).staff != staff)
            return false;
        const CLocStem& stem = beam.GetStemRecord(i);
        if (stem.noteCount <= 0 || stem.crossStaff != 0 || stem.hasFilledHeads == 0)
            return false;
        for (int k = 0; k < std::min(stem.noteCount, kStemNotes); ++k) {
            const TLocNote& note = stem.notes[std::size_t(k)];
            if (note.filled == 0 || note.staffOffset != 0)
                return false;
            widths += note.headRect.Width();
            ++heads;
        }
    }
    return 8 * widths <= static_cast<long long>(grace_groups::kSmallHeadEighths) * params.m_headA.mean * heads;
}

void CLocPage::TakeSmallBeamedGroupsAsGraceNotes()
{
    for (int b = m_beams.GetBeamCount() - 1; b >= 0; --b) {
        try {
            if (b >= m_beams.GetBeamCount())
                continue;
            const CLocBeamPage beam = m_beams.GetBeam(b);
            if (!IsGraceGroup(beam))
                continue;
            const int staff = beam.GetStemEntry(0).staff;
            std::vector<int> taken;
            CRect group;
            for (int i = 0; i < beam.GetStemCount(); ++i) {
                const CLocStem& stem = beam.GetStemRecord(i);
                // The stem with its heads: its bounds reach along the beam
                // lines into the next stem's place.
                CRect rect = stem.headsRect;
                rect.UnionRect(rect, stem.stemRect);
                group.UnionRect(group, stem.bounds);
                group.UnionRect(group, rect);
                taken.push_back(beam.GetStemEntry(i).stem);
                TLocMgrGraceNoteItem* item = m_graceNotes.AddGraceNote(staff, rect);
                if (item == nullptr)
                    continue;
                // The head at the stem's head end stands for the stem.
                const TLocNote* head = stem.orderedNotes[0];
                if (stem.direction == 0 && stem.noteCount > 0)
                    head = stem.orderedNotes[std::size_t(std::min(stem.noteCount, kStemNotes) - 1)];
                if (head == nullptr)
                    head = &stem.notes[0];
                CLocStem grace(this);
                grace.stemRect = stem.stemRect;
                grace.bounds = rect;
                grace.AddNote(head->position, head->headRect);
                grace.UpdateNoteBounds();
                item->stems.push_back(grace);
            }
            // The beam between the stems is no other symbol.
            m_trash.AddItem(staff, group, 0);
            std::sort(taken.begin(), taken.end(), std::greater<int>());
            taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
            for (const int m : taken)
                RemoveStem(staff, m);
        } catch (const CLocExc&) {
            // The group stays as it was found.
        } catch (const CLocExc_BadNum&) {
        }
    }
}

} // namespace ov
