// The page store's stem search of one staff, the beam search at a stem's
// ends, the fermata and dot searches of rests and
// stemless chords, and its unmasked page.

#include "Recognition/locators/LocPage.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/LocExc.h"
#include "Recognition/LocWorkArea.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/classification/StemEndBeamFinder.h"

#include <memory>

namespace ov {

namespace {

// The regions of a measure area as the stem finders search them.
TStaffRegions StemSearchRegions(const CPageRecognizer* recognizer, const TStaveRecord& staff,
                                const TStaffRegions& regions)
{
    // A measure area ends a unit before its closing barline's span, which
    // already reaches a unit and more left of a thin line: the stem of a
    // last note set close to the barline stood outside it and was lost. The
    // stems are sought up to the span itself, which keeps the line out.
    const int u = recognizer != nullptr ? recognizer->m_unit : 0;
    TStaffRegions searched = regions;
    if (u <= 0 || regions.inside.right + 2 * u > staff.right)
        return searched;
    for (CShortRect* region : {&searched.above, &searched.inside, &searched.below})
        region->right = static_cast<std::int16_t>(region->right + u);
    return searched;
}

} // namespace

int CLocPage::FindStemCandidates(const TStaffTriple& staves, const TStaffRegions& regions, TLocWorkArea& work,
                                 int staff)
{
    if (staves.current == nullptr)
        return 0;
    m_stemFinder.SetObstacles(&m_clefs, &m_guitar);
    m_lineFinder.SetObstacles(&m_clefs, &m_guitar);
    const TStaffRegions searched = StemSearchRegions(GetRecognizer(), *staves.current, regions);
    m_stemFinder.SetStaff(staff);
    m_stemFinder.FindInRegions(staves, work.profile, work.secondProfile, searched, -1);
    m_lineFinder.SetStaff(staff);
    const int lineWidth = CStemFinder::StemWidthLimit(staves.current->lineInk) + 2;
    const int found = m_lineFinder.FindInRegions(staves, work.profile, work.secondProfile, searched, lineWidth);
    m_stemFinder.FindStubStems(m_lineFinder);
    return found;
}

void CLocPage::TakeStemCandidates(int n, TLocWorkArea& work)
{
    m_stemFinder.JoinFadedPieces();
    m_stemFinder.RemoveNested();
    m_lineFinder.RemoveNested();
    try {
        GetStave(n)->AddStemCandidates(work, m_stemFinder, m_lineFinder);
    } catch (const CLocExc&) {
        // The staff keeps the stems taken before the failure.
    }
}

void CLocPage::FindStemEndBeams(const CLocStem& stem, CLocStaveParams& params, CLocBeamLine& top,
                                CLocBeamLine& bottom)
{
    if (m_stemEndBeamSearch) {
        m_stemEndBeamSearch(stem, params, top, bottom);
        return;
    }
    CStemEndBeamFinder finder(stem, this, params);
    finder.FindBeams(top, bottom);
}

const CRestMarkSearch& CLocPage::GetRestMarkSearch()
{
    if (m_restMarkSearch == nullptr)
        m_restMarkSearch = std::make_unique<CRestMarkSearch>(this);
    return *m_restMarkSearch;
}

void CLocPage::SwapUnmaskedPage()
{
    if (m_pUnmaskedPage == nullptr)
        return;
    ImageRecord* shown = m_mask.SwapImage(m_pUnmaskedPage);
    if (shown != nullptr)
        m_pUnmaskedPage = shown;
}

void CLocPage::SetUnmaskedPage(ImageRecord* copy)
{
    if (copy == m_pUnmaskedPage)
        return;
    FreeImageRecord(m_pUnmaskedPage);
    m_pUnmaskedPage = copy;
}

void CLocPage::SplitTwoVoiceStems()
{
    for (int n = 0; n < GetStaveCount(); ++n) {
        CLocStave& stave = *m_staves[std::size_t(n)];
        try {
            for (int m = 0; m < stave.GetStemCount(); ++m) {
                CLocStem& stem = stave.GetStem(m);
                if (!stem.IsSplitCandidate(stave.m_params))
                    continue;
                // A full staff takes no further stem: the stem stays whole.
                if (stave.GetStemCount() >= kStaveStems)
                    continue;
                CLocStem lower(this);
                stem.SplitAtMiddle(lower);
                if (InsertSplitStem(n, m, lower))
                    ++m;
            }
        } catch (const CLocExc&) {
            // The rest of this staff stays as it is.
        }
    }
}

} // namespace ov
