// CPart: operations handed to the part's grid, and the queries of its MIDI
// and playback counterparts.

#include "Score/Part.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Measure.h"
#include "Score/Staff.h"
#include "Score/System.h"
#include "Score/SystemManager.h"

namespace ov {

// The index travels by reference, so the manager may change the caller's value. Without a manager
// the call does nothing and leaves target, index and map as they were. The options pointer goes on
// untested, so whether it may be null is the manager's rule.
void CPart::Paste(CSystemManager& target, int& index, COperationRecorder& recorder, CPasteAssociationsMap& map,
                  SPasteOptions* options)
{
    if (m_pManager != nullptr)
        m_pManager->Paste(target, index, recorder, map, options);
}

// Takes no recorder, so the change of selection is not handed to one here. A part without a
// manager has nothing to deselect.
void CPart::DeselectAll()
{
    if (m_pManager != nullptr)
        m_pManager->DeselectAll();
}

// Clears marks in two passes: first the measures and the objects that hang on each system, then
// the span data that hang on each staff. An object kind missing from both passes would keep its
// mark, so a new kind of markable object needs its place here.
void CPart::UnmarkAll()
{
    if (m_pManager == nullptr)
        return;
    // A column is one system and a row is one staff, so each round visits the measures of all
    // staves in that system.
    for (int column = 0; column < m_pManager->GetSystemCount(); ++column) {
        CSystem* system = m_pManager->GetSystem(column);
        for (int row = 0; row < m_pManager->GetStaffCount(); ++row) {
            // GetMeasure may give null for a row, and such a row is passed over while the rest of
            // the column is still visited.
            if (CMeasure* measure = system->GetMeasure(row))
                measure->UnmarkAll();
        }
        // The barlines and the time signature belong to the system rather than to a single staff's
        // measure, so they are unmarked once per column, outside the row loop. The casts give the
        // braced list one element type, without which the loop could not deduce it.
        for (CScoreObject* object : { static_cast<CScoreObject*>(system->GetLeftBarline()),
                                      static_cast<CScoreObject*>(system->GetRightBarline()),
                                      static_cast<CScoreObject*>(system->GetTimeSignature()) }) {
            // A system may lack one of the three objects, and the others are still unmarked.
            if (object != nullptr)
                object->Unmark();
        }
    }
    // Span data are reached through the staff and not through a column. They get a loop of their
    // own, so each staff's list is walked once however many systems there are, and also when there
    // are none.
    for (int row = 0; row < m_pManager->GetStaffCount(); ++row) {
        for (CScoreObject* spanData : m_pManager->GetStaff(row)->GetSpanData())
            spanData->Unmark();
    }
}

// Writes both indents of each system through the recorder, not just those of the first. With an
// indent of 40 and three systems the left indents become 40, 0 and 0 and the right ones 0, 0 and
// 0, so earlier indents on later systems are lost.
void CPart::SetFirstIndent(COperationRecorder& recorder, int indent)
{
    // The null test stands in the loop condition, so a part without a manager runs no round and
    // records nothing.
    for (int column = 0; m_pManager != nullptr && column < m_pManager->GetSystemCount(); ++column) {
        CSystem* system = m_pManager->GetSystem(column);
        system->SetParam(recorder, CSystem::kLeftIndent, column == 0 ? indent : 0);
        system->SetParam(recorder, CSystem::kRightIndent, 0);
    }
}

CMidiPart* CPart::GetMidiPart() const
{
    NotImplementedWarn("CPart::GetMidiPart: the MIDI part", __FILE__, __LINE__);
    return nullptr;
}

int CPart::CommonTickDivisor() const
{
    NotImplementedWarn("CPart::CommonTickDivisor: the staves' tick divisors", __FILE__, __LINE__);
    return 1;
}

void CPart::BuildPlayOrder(CPlayOrderList& /*list*/) const
{
    NotImplementedWarn("CPart::BuildPlayOrder: the play-order list", __FILE__, __LINE__);
}

void CPart::BeamSelectedStems(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CPart::BeamSelectedStems", __FILE__, __LINE__);
}

void CPart::ClearSelectedPermanentVoices(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CPart::ClearSelectedPermanentVoices", __FILE__, __LINE__);
}

bool CPart::ResetSelectedStemLengths(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CPart::ResetSelectedStemLengths", __FILE__, __LINE__);
    return false;
}

void CPart::SplitSelectedChords(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CPart::SplitSelectedChords", __FILE__, __LINE__);
}

void CPart::SwapColumnsAll(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CPart::SwapColumnsAll", __FILE__, __LINE__);
}

void CPart::ToggleSelectedHalfBeams(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CPart::ToggleSelectedHalfBeams", __FILE__, __LINE__);
}

void CPart::SetSelectedArticulation(COperationRecorder& /*recorder*/, int /*first*/, int /*second*/)
{
    NotImplementedWarn("CPart::SetSelectedArticulation", __FILE__, __LINE__);
}

void CPart::ClearSelectedArticulations(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CPart::ClearSelectedArticulations", __FILE__, __LINE__);
}

void CPart::AlignVertically(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CPart::AlignVertically", __FILE__, __LINE__);
}

// Deletes what is selected in the grid. The recorder goes to the deletion only, and the
// deselection after it is not handed one.
void CPart::DeleteSelection(COperationRecorder& recorder)
{
    if (m_pManager == nullptr)
        return;
    // The deletion is given no list of objects, so it has to run while the selection still stands.
    // Deselecting first would take away what it works on.
    m_pManager->DeleteSelection(recorder);
    m_pManager->DeselectAll();
}

void CPart::MoveSelectedVoices(COperationRecorder& /*recorder*/, int /*first*/, int /*second*/)
{
    NotImplementedWarn("CPart::MoveSelectedVoices", __FILE__, __LINE__);
}

// Each staff lays out its own spans, in row order from the first staff. Nothing is recorded, since
// no recorder is taken.
void CPart::LayoutSpans()
{
    if (m_pManager == nullptr)
        return;
    for (int row = 0; row < m_pManager->GetStaffCount(); ++row)
        m_pManager->GetStaff(row)->LayoutSpans();
}

// Restacks the vertical event chunks of each staff, measure by measure. It takes no recorder, so
// callers cannot expect the restacking to be recorded through this call.
void CPart::RestackAll()
{
    if (m_pManager == nullptr)
        return;
    for (int row = 0; row < m_pManager->GetStaffCount(); ++row) {
        const CStaff* staff = m_pManager->GetStaff(row);
        // The bound is the staff's own measure count, not the manager's system count, so it
        // matches the index given to the staff's GetMeasure.
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            const CMeasure* measure = staff->GetMeasure(column);
            if (measure == nullptr)
                continue;
            // The staff and the measure are const here, but the chunk list holds pointers to
            // objects that are not, which is what lets Restack be called on them.
            for (CScoreObject* object : measure->GetChunks()) {
                // A measure's list mixes kinds of score objects. The cast gives null for a chunk
                // that is no CVerticalEventChunk, and that chunk is left alone.
                if (auto* event = dynamic_cast<CVerticalEventChunk*>(object))
                    event->Restack();
            }
        }
    }
}

void CPart::DeleteVoices(COperationRecorder& /*recorder*/, const BYTE (& /*keep*/)[100][4])
{
    NotImplementedWarn("CPart::DeleteVoices", __FILE__, __LINE__);
}

void CPart::RetimeAndRespaceAll(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CPart::RetimeAndRespaceAll", __FILE__, __LINE__);
}

void CPart::SetMeasureLayoutParam2(COperationRecorder& /*recorder*/, int /*value*/)
{
    NotImplementedWarn("CPart::SetMeasureLayoutParam2: recorded measure layout values", __FILE__, __LINE__);
}

void CPart::SetSystemGapAndMeasureLayout(COperationRecorder& /*recorder*/, int /*gap*/, int /*first*/,
                                         int /*second*/)
{
    NotImplementedWarn("CPart::SetSystemGapAndMeasureLayout: recorded measure layout values", __FILE__, __LINE__);
}

// The progress pointer is handed on untested, and without a manager it is not touched at all.
void CPart::RemoveUselessClefs(COperationRecorder& recorder, IProgress* progress)
{
    if (m_pManager != nullptr)
        m_pManager->RemoveRedundantClefs(recorder, progress);
}

void CPart::SetAccelerandoProperty(COperationRecorder& /*recorder*/, int /*startPercent*/, int /*endPercent*/,
                                   int /*subKind*/)
{
    NotImplementedWarn("CPart::SetAccelerandoProperty", __FILE__, __LINE__);
}

void CPart::SetCrescendoProperty(COperationRecorder& /*recorder*/, int /*begin*/, int /*end*/, int /*type*/)
{
    NotImplementedWarn("CPart::SetCrescendoProperty", __FILE__, __LINE__);
}

void CPart::SetHairpinProperty(COperationRecorder& /*recorder*/, int /*begin*/, int /*end*/, int /*type*/)
{
    NotImplementedWarn("CPart::SetHairpinProperty", __FILE__, __LINE__);
}

void CPart::SetDynamicSymbolVelocity(COperationRecorder& /*recorder*/, int /*velocity*/, int /*symbolType*/)
{
    NotImplementedWarn("CPart::SetDynamicSymbolVelocity", __FILE__, __LINE__);
}

void CPart::SetSlurProperty(COperationRecorder& /*recorder*/, int /*first*/, int /*second*/)
{
    NotImplementedWarn("CPart::SetSlurProperty", __FILE__, __LINE__);
}

void CPart::SetTempoValue(COperationRecorder& /*recorder*/, int /*tempo*/, int /*tempoWordType*/)
{
    NotImplementedWarn("CPart::SetTempoValue", __FILE__, __LINE__);
}

// The value goes to the manager as it comes, with no range check on the way. The same holds for
// the numbers in SetTupletText and SetArpeggioProperty.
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

bool CPart::RemoveRubatoMarks(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CPart::RemoveRubatoMarks", __FILE__, __LINE__);
    return false;
}

bool CPart::SmoothTempo(COperationRecorder& /*recorder*/, int /*factor*/)
{
    NotImplementedWarn("CPart::SmoothTempo", __FILE__, __LINE__);
    return false;
}

bool CPart::ResetVelocities(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CPart::ResetVelocities", __FILE__, __LINE__);
    return false;
}

bool CPart::SmoothVelocity(COperationRecorder& /*recorder*/, int /*factor*/)
{
    NotImplementedWarn("CPart::SmoothVelocity", __FILE__, __LINE__);
    return false;
}

} // namespace ov
