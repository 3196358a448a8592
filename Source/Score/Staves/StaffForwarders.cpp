// CStaff: edits handed to every measure of the staff, and moving a staff's
// whole content into another staff.

#include "Score/Staves/Staff.h"

#include "Score/Measures/Measure.h"

namespace ov {

namespace {

// The measures in column order, collected first: a visit may change the
// staff's slots.
std::vector<CMeasure*> StaffForwardersMeasures(const CStaff& staff)
{
    // Empty slots are left out, so a position in this list is not a column number.
    std::vector<CMeasure*> measures;
    for (int column = 0; column < staff.GetMeasureCount(); ++column) {
        if (CMeasure* measure = staff.GetMeasure(column))
            measures.push_back(measure);
    }
    return measures;
}

} // namespace

// Works on the collected list, so measures that the moves add to the staff on the way are not
// visited themselves.
void CStaff::MoveSelectedVoicesAll(COperationRecorder& recorder, int steps, int staves)
{
    for (CMeasure* measure : StaffForwardersMeasures(*this))
        measure->MoveSelectedVoices(recorder, steps, staves);
}

void CStaff::SetHeadShapeAll(COperationRecorder& recorder, const CNoteChunk* model, int shape)
{
    for (CMeasure* measure : StaffForwardersMeasures(*this))
        measure->SetHeadShapeAll(recorder, model, shape);
}

// The kind and the selection flag go to the measures unchanged; the choice of what to edit is made
// there.
void CStaff::SetOfKindAll(COperationRecorder& recorder, DWORD kind, bool selectedOnly, int value)
{
    for (CMeasure* measure : StaffForwardersMeasures(*this))
        measure->SetOfKind(recorder, kind, selectedOnly, value);
}

void CStaff::SetDynamicVelocityAll(COperationRecorder& recorder, int velocity, int type)
{
    for (CMeasure* measure : StaffForwardersMeasures(*this))
        measure->SetDynamicsVolume(recorder, velocity, type);
}

void CStaff::SetTempoValueAll(COperationRecorder& recorder, int tempo, int type)
{
    for (CMeasure* measure : StaffForwardersMeasures(*this))
        measure->SetTempoValue(recorder, tempo, type);
}

void CStaff::SetStemParamAll(COperationRecorder& recorder, int param, int value, bool stems, bool rests)
{
    for (CMeasure* measure : StaffForwardersMeasures(*this))
        measure->SetStemRestParam(recorder, param, value, stems, rests);
}

// True when at least one measure reports a change.
bool CStaff::ResetVelocities(COperationRecorder& recorder)
{
    bool changed = false;
    // The call stands before the || on purpose: the other way round, the first change would
    // short-circuit the rest and leave later measures untouched.
    for (CMeasure* measure : StaffForwardersMeasures(*this))
        changed = measure->ResetVelocities(recorder) || changed;
    return changed;
}

void CStaff::ClearSelectedArticulations(COperationRecorder& recorder)
{
    for (CMeasure* measure : StaffForwardersMeasures(*this))
        measure->ClearSelectedArticulations(recorder);
}

void CStaff::SetSelectedArticulation(COperationRecorder& recorder, int kind, bool above)
{
    for (CMeasure* measure : StaffForwardersMeasures(*this))
        measure->ChangeSelectedArticulation(recorder, kind, above);
}

// Moves the spans first and then the chunks, column by column. The measures themselves stay in
// their staves, and no recorder is involved, so the move adds nothing to an undo step by itself.
void CStaff::MoveContentsTo(CStaff& other)
{
    // With the staff as its own target, each span would be taken out and put back, and each
    // measure told to move its chunks into itself.
    if (&other == this)
        return;
    // Loops over a copy, because taking spans out changes m_spanData during the loop.
    for (CScoreObject* spanData : CScoreObjectList(m_spanData)) {
        RemoveSpanData(*spanData);
        other.AddSpanData(*spanData);
    }
    for (int column = 0; column < GetMeasureCount(); ++column) {
        CMeasure* measure = GetMeasure(column);
        CMeasure* target = other.GetMeasure(column);
        // Chunks move only where both staves have a measure in the column; elsewhere they stay
        // where they are.
        if (measure != nullptr && target != nullptr)
            measure->MoveChunksTo(*target);
    }
}

} // namespace ov
