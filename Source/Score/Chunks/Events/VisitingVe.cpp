/*
 * Stands in for a column in the measure of a neighbouring staff, so that the column's notes shown
 * there use that staff's clef and accidentals. It holds no notes: pitch requests go back to the
 * visited column with the selector. It is never saved, and its moves are not recorded.
 */
#include "Score/Chunks/Events/VisitingVe.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"

namespace ov {

CVisitingVe::CVisitingVe(DWORD id, CVerticalEventChunk* visited, int selector)
    : CVeBaseChunk(MakeKind("vis~"), id), m_pVisited(visited), m_selector(selector)
{
}

// Clears the column's slot for this proxy, unless DropLinks has already cut the link.
CVisitingVe::~CVisitingVe()
{
    if (m_pVisited != nullptr)
        m_pVisited->ForgetProxy(*this);
}

bool CVisitingVe::Delete(COperationRecorder& /*recorder*/)
{
    // An attached proxy is destroyed through its measure, which would otherwise keep a pointer to
    // it.
    if (GetMeasure() != nullptr)
        return DetachFromMeasure(*GetMeasure(), true, nullptr);
    delete this;
    return true;
}

bool CVisitingVe::MoveToPosition(COperationRecorder& /*recorder*/, int position)
{
    SetPositionDirect(position);
    if (GetMeasure() != nullptr)
        GetMeasure()->AfterChunkMoved();
    return true;
}

bool CVisitingVe::IsSaved() const
{
    return false;
}

void CVisitingVe::WriteRecord(CENFWriter& /*writer*/, bool /*includedOnly*/) {}

void CVisitingVe::WriteChildren(CENFWriter& /*writer*/, bool /*includedOnly*/) {}

void CVisitingVe::DropLinks()
{
    CVeBaseChunk::DropLinks();
    m_pVisited = nullptr;
}

void CVisitingVe::ApplyNoteAccidentals(AccidentalState& state)
{
    if (m_pVisited != nullptr)
        m_pVisited->ApplyVoiceAccidentals(state, m_selector);
}

void CVisitingVe::UpdateNotePitches()
{
    if (m_pVisited != nullptr)
        m_pVisited->UpdateVoicePitches(m_selector);
}

} // namespace ov
