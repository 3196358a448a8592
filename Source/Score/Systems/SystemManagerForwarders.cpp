// CSystemManager: operations of the staves, columns and span data handed to
// every row or every column of the part, in order.

#include "Score/Systems/SystemManager.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Measures/Measure.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

namespace ov {

// Passes part-wide operations on to the staves or the systems in list order, handing the caller's
// recorder to those that take one. The work itself is done by the row or column; what is added
// here is the order and the combined result, a sum of counts or a flag that at least one row
// changed. The list entries are used without a null test, so the grid must be fully populated
// before these calls. BeamNotes is the exception with logic of its own, choosing between unbeaming
// and beaming for each row.
void CSystemManager::SetTrillProperty(COperationRecorder& recorder, int value)
{
    for (CStaff* staff : m_staves)
        staff->SetTrillProperty(recorder, value);
}

void CSystemManager::SetTupletText(COperationRecorder& recorder, int number, int inTimeOf, const CString& text)
{
    for (CStaff* staff : m_staves)
        staff->SetTupletText(recorder, number, inTimeOf, text);
}

// Returns the sum over the rows: if three staves report 2, 0 and 1, the result is 3.
int CSystemManager::ApplyTupletToSimilarGroups(COperationRecorder& recorder, const std::string& pattern, int voice,
                                               int mode, int first, int second, const CString& text)
{
    int made = 0;
    for (CStaff* staff : m_staves)
        made += staff->ApplyTupletToSimilarGroups(recorder, pattern, voice, mode, first, second, text);
    return made;
}

void CSystemManager::SetArpeggioProperty(COperationRecorder& recorder, int spread)
{
    for (CStaff* staff : m_staves)
        staff->SetArpeggioProperty(recorder, spread);
}

// Takes no recorder, so nothing is handed over here through which the change could be recorded.
void CSystemManager::RestackAll()
{
    for (CStaff* staff : m_staves)
        staff->RestackAll();
}

void CSystemManager::SyncMidiLock()
{
    for (CSystem* system : m_systems)
        system->SyncMidiLock();
}

void CSystemManager::UpdateTiming()
{
    for (CSystem* system : m_systems)
        system->UpdateTiming();
}

// A row has both its key signatures and its clefs relinked, in that order, before the next row is
// begun.
void CSystemManager::FixUpAfterLoad()
{
    for (CStaff* staff : m_staves) {
        staff->RelinkKeySignatures();
        staff->RelinkClefs();
    }
}

void CSystemManager::MeasureTexts(const CScoreDrawContext& dc)
{
    for (CSystem* system : m_systems) {
        // The bound is the column's own slot count, and a slot without a measure is passed over.
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (CMeasure* measure = system->GetMeasure(row))
                measure->MeasureTexts(dc);
        }
    }
}

// Works on the systems the caller lists, not on the whole part; an empty list changes nothing. The
// value is stored as system parameter 0.
void CSystemManager::SetLineGap(COperationRecorder& recorder, const std::vector<CSystem*>& systems, int value)
{
    for (CSystem* system : systems)
        system->SetParam(recorder, 0, value);
}

// Acts as a switch decided row by row, so one call may unbeam the selection on one staff and beam
// it on another.
void CSystemManager::BeamNotes(COperationRecorder& recorder)
{
    for (CStaff* staff : m_staves) {
        // A row is left out only if neither kind is selected; one of the two is enough to go on.
        // This also keeps the clean-up below away from rows without such a selection.
        if (!staff->HasSelection(MakeKind("stem")) && !staff->HasSelection(MakeKind("tstm")))
            continue;
        // A true result means the row is done, and beaming it again here would undo that.
        if (!staff->UnbeamSelectedStems(recorder)) {
            // All voices are beamed without the grace flag before the first one is beamed with it,
            // so the two sorts go through separate calls.
            for (const bool grace : { false, true }) {
                for (int voice = 0; voice < CStaff::kVoiceCount; ++voice)
                    staff->BeamSelectedStems(recorder, voice, grace);
            }
        }
        // Runs after either branch, since both can alter the beams. Single-stem beams are removed
        // before the spans are rebuilt, so the rebuild works on what is left.
        staff->RemoveSingleStemBeams(recorder);
        staff->RebuildSpansDeletingBroken(recorder);
    }
}

void CSystemManager::SetAccelerandoProperty(COperationRecorder& recorder, int startPercent, int endPercent,
                                            int subKind)
{
    for (CStaff* staff : m_staves)
        staff->SetAccelerandoProperty(recorder, startPercent, endPercent, subKind);
}

void CSystemManager::SetCrescendoProperty(COperationRecorder& recorder, int begin, int end, int type)
{
    for (CStaff* staff : m_staves)
        staff->SetCrescendoProperty(recorder, begin, end, type);
}

void CSystemManager::SetHairpinProperty(COperationRecorder& recorder, int begin, int end, int type)
{
    for (CStaff* staff : m_staves)
        staff->SetHairpinProperty(recorder, begin, end, type);
}

void CSystemManager::SetSlurProperty(COperationRecorder& recorder, int value, bool on)
{
    for (CStaff* staff : m_staves)
        staff->SetSlurProperty(recorder, value, on);
}

void CSystemManager::SetDynamicSymbolVelocity(COperationRecorder& recorder, int velocity, int symbolKind)
{
    for (CStaff* staff : m_staves)
        staff->SetDynamicVelocityAll(recorder, velocity, symbolKind);
}

void CSystemManager::SetTempoValue(COperationRecorder& recorder, int tempo, int wordKind)
{
    for (CStaff* staff : m_staves)
        staff->SetTempoValueAll(recorder, tempo, wordKind);
}

void CSystemManager::SetVoiceParam(COperationRecorder& recorder, int param, int value, bool notes, bool rests)
{
    for (CStaff* staff : m_staves)
        staff->SetStemParamAll(recorder, param, value, notes, rests);
}

void CSystemManager::SetSelectedArticulation(COperationRecorder& recorder, int kind, bool above)
{
    for (CStaff* staff : m_staves)
        staff->SetSelectedArticulation(recorder, kind, above);
}

void CSystemManager::ClearSelectedArticulations(COperationRecorder& recorder)
{
    for (CStaff* staff : m_staves)
        staff->ClearSelectedArticulations(recorder);
}

void CSystemManager::ClearSelectedPermanentVoices(COperationRecorder& recorder)
{
    for (CStaff* staff : m_staves)
        staff->ClearSelectedPermanentVoices(recorder);
}

// Goes through FlipSelectedStems of each staff, despite the different name, and tells whether at
// least one row returned true.
bool CSystemManager::ResetSelectedStemLengths(COperationRecorder& recorder)
{
    bool changed = false;
    // The call stands left of the || on purpose: with changed first, a true from row 0 would
    // short-circuit the expression and rows 1 and up would never be called.
    for (CStaff* staff : m_staves)
        changed = staff->FlipSelectedStems(recorder) || changed;
    return changed;
}

void CSystemManager::ToggleSelectedHalfBeams(COperationRecorder& recorder)
{
    for (CStaff* staff : m_staves)
        staff->ToggleSelectedHalfBeams(recorder);
}

void CSystemManager::SplitSelectedChords(COperationRecorder& recorder)
{
    for (CStaff* staff : m_staves)
        staff->SplitSelectedChords(recorder);
}

// Runs along the staves and leaves the order of m_systems alone.
void CSystemManager::SwapColumns(COperationRecorder& recorder)
{
    for (CStaff* staff : m_staves)
        staff->SwapColumnsAll(recorder);
}

bool CSystemManager::ResetVelocities(COperationRecorder& recorder)
{
    bool changed = false;
    // As in ResetSelectedStemLengths, the row is called before the flag is tested, so a change in
    // one row does not stop the rest.
    for (CStaff* staff : m_staves)
        changed = staff->ResetVelocities(recorder) || changed;
    return changed;
}

// The same factor goes to every row, and false means that no row reported a change.
bool CSystemManager::SmoothVelocity(COperationRecorder& recorder, double factor)
{
    bool changed = false;
    for (CStaff* staff : m_staves)
        changed = staff->SmoothVelocityAll(recorder, factor) || changed;
    return changed;
}

bool CSystemManager::SmoothTempo(COperationRecorder& recorder, double factor)
{
    bool changed = false;
    for (CStaff* staff : m_staves)
        changed = staff->SmoothTempoAll(recorder, factor) || changed;
    return changed;
}

// Rows after the first one that reports a change are still visited; the result only says whether
// there was one.
bool CSystemManager::RemoveRubatoMarks(COperationRecorder& recorder)
{
    bool changed = false;
    for (CStaff* staff : m_staves)
        changed = staff->RemoveRubatoMarks(recorder) || changed;
    return changed;
}

void CSystemManager::FollowStaffAll(COperationRecorder& recorder)
{
    // Loops over a copy of the list, so that inserting or removing rows in m_staves during a call
    // cannot invalidate the iteration. The copy holds pointers, so the staves worked on are the
    // same objects.
    for (CStaff* staff : std::vector<CStaff*>(m_staves))
        staff->FollowStaffAll(recorder);
}

void CSystemManager::LayoutSpans()
{
    for (CStaff* staff : m_staves)
        staff->LayoutSpans();
}

void CSystemManager::CopyLeadingLayout(COperationRecorder& recorder)
{
    for (CStaff* staff : m_staves)
        staff->CopyLeadingLayout(recorder);
}

} // namespace ov
