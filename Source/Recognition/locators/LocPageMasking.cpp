// The page store's passes that paint the found symbols out of the page:
// the octave lines found first, then every stem and the masked locators'
// items painted, the staff lines inked again, and the accidentals sought
// once more on what is left.

#include "Recognition/locators/LocPage.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/LocExc.h"

#include <initializer_list>

namespace ov {

void CLocPage::FindOctaveLines(IProgress* progress)
{
    m_ottavas.FindAll(GetStaveCount(), progress);
}

void CLocPage::MaskFoundSymbols(ImageRecord** page, const TStaveTable& staves, ImageRecord** outImage)
{
    if (!m_mask.Build(page, staves, 3))
        return;
    SetUnmaskedPage(m_mask.Snapshot());
    PaintStemsIntoMask(false);
    // The guitar chords, jumps, multi-measure rests, grace notes, ossias,
    // measure repeats, fingerings, long pedals and the four- and
    // three-letter dynamics stay on the page.
    for (CLocMgr* locator : std::initializer_list<CLocMgr*>{
             &m_trash, &m_guitar, &m_texts, &m_beams, &m_clefs, &m_keySigns, &m_timeSigns, &m_barlines, &m_rests,
             &m_trills, &m_pedalPed, &m_pedalStar, &m_dynPP, &m_dynP, &m_dynMP, &m_dynFP, &m_dynMF, &m_dynF,
             &m_dynFF, &m_dynSF, &m_dynSFZ})
        locator->MaskItems(m_mask);
    if (outImage != nullptr) {
        ImageRecord* masked = m_mask.Snapshot();
        if (masked != nullptr) {
            FreeImageRecord(*outImage);
            *outImage = masked;
        }
    }
    m_mask.RestoreStaffLines();
    m_mask.BuildRunTables();
    if (RecheckAllStems() > 0) {
        ShareOverlappingNotes();
        PaintStemsIntoMask(true);
        m_mask.RestoreStaffLines();
        m_mask.BuildRunTables();
    }
}

void CLocPage::PaintStemsIntoMask(bool accidentalsOnly)
{
    for (int n = 0; n < GetStaveCount(); ++n) {
        const CLocStave& stave = *m_staves[std::size_t(n)];
        for (int m = 0; m < stave.GetStemCount(); ++m) {
            try {
                stave.GetStem(m).MaskInto(m_mask, accidentalsOnly, stave.m_params);
            } catch (const CLocExc&) {
                // This stem stays on the page.
            }
        }
    }
}

int CLocPage::RecheckAllStems()
{
    int found = 0;
    for (int n = 0; n < GetStaveCount(); ++n) {
        CLocStave& stave = *m_staves[std::size_t(n)];
        for (int m = 0; m < stave.GetStemCount(); ++m) {
            try {
                CLocStem& stem = stave.GetStem(m);
                stem.UpdateBounds(true);
                stem.SortNotes();
                found += stem.FindAccidentals(stave.m_params, 1);
            } catch (const CLocExc&) {
                // This stem keeps what it had.
            }
        }
    }
    return found;
}

void CLocPage::ShareOverlappingNotes()
{
    for (int n = 0; n < GetStaveCount(); ++n) {
        CLocStave& stave = *m_staves[std::size_t(n)];
        const CLocStaveParams& params = stave.m_params;
        for (int j = 0; j < stave.GetStemCount(); ++j) {
            try {
                CLocStem& first = stave.GetStem(j);
                for (int k = j + 1; k < stave.GetStemCount(); ++k) {
                    CLocStem& later = stave.GetStem(k);
                    if (later.bounds.right < first.bounds.left - params.m_staffHeight)
                        break;
                    CRect common;
                    if (common.IntersectRect(first.bounds, later.bounds))
                        first.DropOverlappedAccidentals(later, params);
                }
            } catch (const CLocExc&) {
                // Stem j is skipped.
            }
        }
    }
}

} // namespace ov
