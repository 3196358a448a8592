// The page pass of grace notes: every stem offered to the grace-note check,
// then the heads the grace notes found were taken for (by the head pass)
// removed from their staff, with stems left without heads.

#include "Recognition/locators/LocPage.h"

#include "ImageEditor/Records/Image.h"
#include "Recognition/LocExc.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/classification/ThreeClassGlyphClassifier.h"

#include <algorithm>

namespace ov {

namespace grace_note_pass {

// More than this share (per mille) of the smaller area covered: the head
// is the grace note.
constexpr int kGraceHeadOverlap = 499;

} // namespace grace_note_pass

char CLocPage::ClassifyHeadBox(const CImage& cutout) const
{
    if (m_headBoxClassifier)
        return m_headBoxClassifier(*cutout.GetRecord());
    CThreeClassGlyphClassifier classifier(EGlyphClassifierKind::HeadBox);
    return classifier.Classify(cutout);
}

void CLocPage::RemoveNotesUnderGraceNotes()
{
    try {
        for (int n = 0; n < GetStaveCount(); ++n) {
            CLocStave& stave = *m_staves[std::size_t(n)];
            for (int m = 0; m < stave.GetStemCount(); ++m) {
                const CLocStem stem = stave.GetStem(m);
                stem.FindGraceNote(m_graceNotes, stave.m_params);
            }
        }
        for (int i = 0; i < m_graceNotes.GetCount(); ++i) {
            const TLocMgrData& item = *m_graceNotes.GetAt(i);
            CLocStave* stave = PeekStave(item.staff);
            if (stave == nullptr)
                continue;
            for (int m = stave->GetStemCount() - 1; m >= 0; --m) {
                CLocStem& stem = stave->GetStem(m);
                bool removed = false;
                for (int k = std::min(stem.noteCount, kStemNotes) - 1; k >= 0; --k) {
                    if (RectOverlapPerMilleOfSmaller(stem.notes[std::size_t(k)].headRect, item.rect)
                        > grace_note_pass::kGraceHeadOverlap) {
                        stem.RemoveNote(k, true);
                        removed = true;
                    }
                }
                if (removed && stem.noteCount == 0)
                    RemoveStem(item.staff, m);
            }
        }
    } catch (const CLocExc&) {
        // What was found and removed so far stays.
    }
}

} // namespace ov
