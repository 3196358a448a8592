// The page store's export to the page's score builder.

#include "Recognition/locators/LocPage.h"

#include "Recognition/LocExc.h"
#include "Recognition/builder/ScoreBuilder.h"

namespace ov {

// The barlines are joined first because they head the list that follows, so the joined form is
// what gets written. Nothing here catches an exception, so one that leaves a locator ends the
// export for the groups after it.
void CLocPage::ExportToScore(CScoreBuilder& builder, int cursor)
{
    JoinBarlinesAroundSignatures();
    for (CLocMgr* locator : std::initializer_list<CLocMgr*>{&m_barlines, &m_keySigns, &m_timeSigns, &m_clefs, &m_beams})
        locator->ExportAll(builder, cursor);
    ExportStems(builder, cursor);
    m_rests.ExportAll(builder, cursor);
    m_arpeggios.Export(builder, cursor);
    for (CLocMgr* symbol : std::initializer_list<CLocMgr*>{&m_pedalPed, &m_pedalStar, &m_dynPP, &m_dynP, &m_dynMP,
                                                           &m_dynFP, &m_dynMF, &m_dynF, &m_dynFF})
        symbol->ExportAll(builder, cursor);
    m_arcs.ExportAll(builder, cursor);
    for (CLocMgr* locator :
         std::initializer_list<CLocMgr*>{&m_jumps, &m_multiRests, &m_graceNotes, &m_measureRepeats, &m_longPedals})
        locator->ExportAll(builder, cursor);
    m_ottavas.ExportAll(builder, cursor);
    m_trills.ExportAll(builder, cursor);
    m_fingerings.ExportAll(builder, cursor);
}

void CLocPage::ExportStems(CScoreBuilder& builder, int cursor)
{
    // Staves fill the slots from the front, so the first empty slot ends the walk.
    for (int n = 0; n < kMaxStaves && m_staves[std::size_t(n)] != nullptr; ++n) {
        CLocStave& stave = *m_staves[std::size_t(n)];
        // The builder has to stand on staff n before that staff's stems are written; a staff it
        // refuses is skipped and the next one is still tried.
        if (!builder.SetCursorToStave(cursor, n))
            continue;
        // Both loops below go through this one check, so a stem already marked as exported is
        // passed over whichever list holds it.
        const auto exportStem = [&](CLocStem& stem) {
            if (stem.exported != 0)
                return;
            try {
                stem.Export(builder, cursor, stave.m_params);
            } catch (const CLocExc&) {
                // Only this stem is lost.
            }
        };
        for (int m = 0; m < stave.GetStemCount(); ++m)
            exportStem(stave.GetStem(m));
        for (CLocStem& stem : stave.m_extraStems)
            exportStem(stem);
    }
}

} // namespace ov
