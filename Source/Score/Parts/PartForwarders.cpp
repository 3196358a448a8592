// CPart: operations handed to the part's grid, and the queries of its MIDI
// and playback counterparts.

#include "Score/Parts/Part.h"

#include "Score/Parts/PlayOrderBuilder.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/MidiModel.h"
#include "Score/MidiSyncObject.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

// Hands edits of the part on to its grid, m_pManager, and answers a few queries for MIDI and
// playback. Most methods test for a grid first; those that do have no effect without one, and the
// bool ones return false. A few walk the systems, staves and measures themselves instead of
// leaving that to the grid. Several edits deselect everything once the grid is done, so callers
// that still need the selection must note it beforehand.
void CPart::Paste(CSystemManager& target, int& index, COperationRecorder& recorder, CPasteAssociationsMap& map,
                  SPasteOptions* options)
{
    if (m_pManager != nullptr)
        m_pManager->Paste(target, index, recorder, map, options);
}

void CPart::DeselectAll()
{
    if (m_pManager != nullptr)
        m_pManager->DeselectAll();
}

void CPart::UnmarkAll()
{
    if (m_pManager != nullptr)
        m_pManager->ClearMarks();
}

void CPart::HideStaffFrom(COperationRecorder& recorder, CStaff& staff, int firstSystem)
{
    // A negative firstSystem counts as 0, and one at or past the staff's measure count hides
    // nothing. With firstSystem 2 and five measures, columns 2, 3 and 4 are visited.
    for (int column = std::max(firstSystem, 0); column < staff.GetMeasureCount(); ++column) {
        CMeasure* measure = staff.GetMeasure(column);
        // Measures already hidden are passed over, so the recorder is given no change for them.
        if (measure != nullptr && measure->IsVisible())
            measure->SetVisible(recorder, false);
    }
}

void CPart::RemeasurePages(bool showHidden)
{
    for (int index = 0; index < GetPageCount(); ++index) {
        // An index without a page is skipped and the remaining pages are still rebuilt.
        if (CENFPage* page = GetPage(index))
            page->RebuildStaffRows(showHidden);
    }
}

void CPart::SetFirstIndent(COperationRecorder& recorder, int indent)
{
    // The grid test sits in the loop condition, so a part without a grid never enters the body.
    for (int column = 0; m_pManager != nullptr && column < m_pManager->GetSystemCount(); ++column) {
        CSystem* system = m_pManager->GetSystem(column);
        // Only the first system takes the indent. An indent of 500 over three systems gives 500, 0
        // and 0, which also overwrites left indents the later systems had.
        system->SetParam(recorder, CSystem::kLeftIndent, column == 0 ? indent : 0);
        // The right indent goes back to 0 on each system, the first included.
        system->SetParam(recorder, CSystem::kRightIndent, 0);
    }
}

CMidiPart* CPart::GetMidiPart() const
{
    const IMidiModel* midi = GetScore() != nullptr ? GetScore()->GetMidi() : nullptr;
    // Null comes back when the part has no score, the score no MIDI model or the part no MIDI
    // object. Otherwise the model looks its part up by that object, so the answer is whatever the
    // model holds for it.
    return midi != nullptr && GetMidiObject() != nullptr ? midi->GetMidiPart(*GetMidiObject()) : nullptr;
}

int CPart::CommonTickDivisor() const
{
    // The staves' divisors are folded by their greatest common divisor from
    // 1, which is 1 whatever each staff answers: no staff need be asked.
    return 1;
}

void CPart::BuildPlayOrder(CPlayOrder& order) const
{
    CPlayOrderBuilder::Build(*this, order);
}

void CPart::BeamSelectedStems(COperationRecorder& recorder)
{
    if (m_pManager == nullptr)
        return;
    m_pManager->BeamNotes(recorder);
    // Deselecting has to come after the edit, which needs the selection as it stands. DeselectAll
    // gets no recorder, so this step is not handed to the caller's one. The other edits that end
    // this way follow the same order.
    m_pManager->DeselectAll();
}

void CPart::ClearSelectedPermanentVoices(COperationRecorder& recorder)
{
    if (m_pManager == nullptr)
        return;
    m_pManager->ClearSelectedPermanentVoices(recorder);
    m_pManager->DeselectAll();
}

bool CPart::ResetSelectedStemLengths(COperationRecorder& recorder)
{
    // On false the selection stays as it was, both without a grid and when the grid itself answers
    // false; only a successful reset goes on to deselect.
    if (m_pManager == nullptr || !m_pManager->ResetSelectedStemLengths(recorder))
        return false;
    m_pManager->DeselectAll();
    return true;
}

void CPart::SplitSelectedChords(COperationRecorder& recorder)
{
    if (m_pManager == nullptr)
        return;
    m_pManager->SplitSelectedChords(recorder);
    m_pManager->DeselectAll();
}

void CPart::SwapColumnsAll(COperationRecorder& recorder)
{
    if (m_pManager == nullptr)
        return;
    m_pManager->SwapColumns(recorder);
    m_pManager->DeselectAll();
}

void CPart::ToggleSelectedHalfBeams(COperationRecorder& recorder)
{
    if (m_pManager == nullptr)
        return;
    m_pManager->ToggleSelectedHalfBeams(recorder);
    m_pManager->DeselectAll();
}

void CPart::SetSelectedArticulation(COperationRecorder& recorder, int first, int second)
{
    // The second value arrives as an int but serves as a flag: 0 becomes false, and any other
    // number, negative ones too, becomes true. The part does not deselect afterwards, in contrast
    // to the edits above.
    if (m_pManager != nullptr)
        m_pManager->SetSelectedArticulation(recorder, first, second != 0);
}

void CPart::ClearSelectedArticulations(COperationRecorder& recorder)
{
    if (m_pManager != nullptr)
        m_pManager->ClearSelectedArticulations(recorder);
}

void CPart::AlignVertically(COperationRecorder& recorder)
{
    if (m_pManager == nullptr)
        return;
    m_pManager->AlignVertically(recorder);
    m_pManager->DeselectAll();
}

void CPart::DeleteSelection(COperationRecorder& recorder)
{
    if (m_pManager == nullptr)
        return;
    m_pManager->DeleteSelection(recorder);
    m_pManager->DeselectAll();
}

void CPart::MoveSelected(COperationRecorder& recorder, int steps)
{
    const CSystemManager* grid = GetSystemManager();
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        for (int staff = 0; staff < grid->GetStaffCount(); ++staff) {
            const CMeasure* measure = grid->GetSystem(column)->GetMeasure(staff);
            // A system may have no measure for a staff; that place is skipped and the walk goes on
            // with the next staff.
            if (measure == nullptr)
                continue;
            // Moving may reorder the measure's list.
            const CScoreObjectList chunks = measure->GetChunks();
            for (CScoreObject* object : chunks) {
                // The cast gives null for chunks that are not vertical events, and those stay
                // where they are. Which part of an event moves is left to the event, as the
                // selection is not tested here.
                if (auto* event = dynamic_cast<CVerticalEventChunk*>(object))
                    event->MoveSelectedVertically(recorder, steps);
            }
        }
    }
}

void CPart::MoveSelectedVoices(COperationRecorder& recorder, int first, int second)
{
    for (int row = 0; m_pManager != nullptr && row < m_pManager->GetStaffCount(); ++row)
        m_pManager->GetStaff(row)->MoveSelectedVoicesAll(recorder, first, second);
}

void CPart::LayoutSpans()
{
    // Neither this call nor RestackAll takes a recorder, so the caller's recorder is told nothing
    // of them.
    if (m_pManager != nullptr)
        m_pManager->LayoutSpans();
}

void CPart::RestackAll()
{
    if (m_pManager != nullptr)
        m_pManager->RestackAll();
}

void CPart::DeleteVoices(COperationRecorder& recorder, const BYTE (&keep)[100][4])
{
    if (m_pManager == nullptr)
        return;
    // The grid takes one flat array, so the table is laid out row by row with four voices to a
    // row. Row 2, voice 3 lands at 2 * 4 + 3 = 11, and row 99, voice 3 at 399, the last entry. The
    // parameter's type fixes the table at 100 by 4, so the loops fill the whole array; a change of
    // either size must be made in all these places.
    int usage[400];
    for (int row = 0; row < 100; ++row) {
        for (int voice = 0; voice < 4; ++voice)
            usage[row * 4 + voice] = keep[row][voice];
    }
    m_pManager->DeleteEmptyVoices(recorder, usage);
    // The part is laid out again only after the grid has dealt with the voices, so the layout
    // works with what remains.
    Relayout();
}

void CPart::RetimeAndRespaceAll(COperationRecorder& recorder)
{
    if (m_pManager != nullptr)
        m_pManager->UpdateSpacing(recorder);
}

void CPart::SetMeasureLayoutParam2(COperationRecorder& recorder, int value)
{
    for (int column = 0; m_pManager != nullptr && column < m_pManager->GetSystemCount(); ++column) {
        const CSystem* system = m_pManager->GetSystem(column);
        // The row count is asked of each system, and rows without a measure are skipped. Every
        // measure found gets the same line spacing.
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (CMeasure* measure = system->GetMeasure(row))
                measure->SetParam(recorder, CMeasure::kLineSpacing, value);
        }
    }
}

void CPart::SetSystemGapAndMeasureLayout(COperationRecorder& recorder, int gap, int first, int second)
{
    for (int column = 0; m_pManager != nullptr && column < m_pManager->GetSystemCount(); ++column) {
        CSystem* system = m_pManager->GetSystem(column);
        // The gap is set once per system, while first and second go to each of its measures as the
        // space above and below. Three systems of two measures make 3 + 3 * 2 * 2 = 15 SetParam
        // calls.
        system->SetParam(recorder, 0, gap);
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (CMeasure* measure = system->GetMeasure(row)) {
                measure->SetParam(recorder, CMeasure::kSpaceAbove, first);
                measure->SetParam(recorder, CMeasure::kSpaceBelow, second);
            }
        }
    }
}

void CPart::RemoveUselessClefs(COperationRecorder& recorder, IProgress* progress)
{
    if (m_pManager != nullptr)
        m_pManager->RemoveRedundantClefs(recorder, progress);
}

void CPart::SetAccelerandoProperty(COperationRecorder& recorder, int startPercent, int endPercent, int subKind)
{
    if (m_pManager != nullptr)
        m_pManager->SetAccelerandoProperty(recorder, startPercent, endPercent, subKind);
}

void CPart::SetCrescendoProperty(COperationRecorder& recorder, int begin, int end, int type)
{
    if (m_pManager != nullptr)
        m_pManager->SetCrescendoProperty(recorder, begin, end, type);
}

void CPart::SetHairpinProperty(COperationRecorder& recorder, int begin, int end, int type)
{
    if (m_pManager != nullptr)
        m_pManager->SetHairpinProperty(recorder, begin, end, type);
}

void CPart::SetDynamicSymbolVelocity(COperationRecorder& recorder, int velocity, int symbolType)
{
    if (m_pManager != nullptr)
        m_pManager->SetDynamicSymbolVelocity(recorder, velocity, symbolType);
}

void CPart::SetSlurProperty(COperationRecorder& recorder, int first, int second)
{
    // As in SetSelectedArticulation, the second value is cut down to a flag, so 1 and 5 have the
    // same effect.
    if (m_pManager != nullptr)
        m_pManager->SetSlurProperty(recorder, first, second != 0);
}

void CPart::SetTempoValue(COperationRecorder& recorder, int tempo, int tempoWordType)
{
    if (m_pManager != nullptr)
        m_pManager->SetTempoValue(recorder, tempo, tempoWordType);
}

void CPart::SetTrillProperty(COperationRecorder& recorder, int value)
{
    if (m_pManager != nullptr)
        m_pManager->SetTrillProperty(recorder, value);
}

void CPart::SetTupletText(COperationRecorder& recorder, int first, int second, const CString& text)
{
    if (m_pManager != nullptr)
        m_pManager->SetTupletText(recorder, first, second, text);
}

void CPart::SetArpeggioProperty(COperationRecorder& recorder, int spread)
{
    if (m_pManager != nullptr)
        m_pManager->SetArpeggioProperty(recorder, spread);
}

bool CPart::RemoveRubatoMarks(COperationRecorder& recorder)
{
    // The && keeps the grid from being called when there is none. False can therefore mean a
    // missing grid as well as the grid's own answer, here and in the three methods below.
    return m_pManager != nullptr && m_pManager->RemoveRubatoMarks(recorder);
}

bool CPart::SmoothTempo(COperationRecorder& recorder, double factor)
{
    return m_pManager != nullptr && m_pManager->SmoothTempo(recorder, factor);
}

bool CPart::ResetVelocities(COperationRecorder& recorder)
{
    return m_pManager != nullptr && m_pManager->ResetVelocities(recorder);
}

bool CPart::SmoothVelocity(COperationRecorder& recorder, double factor)
{
    return m_pManager != nullptr && m_pManager->SmoothVelocity(recorder, factor);
}

} // namespace ov
