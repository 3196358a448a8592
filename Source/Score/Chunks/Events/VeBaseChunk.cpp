/*
 * Keeps the link between a column and its clef in step on both sides, and passes the accidental
 * state through the column, storing it before and after.
 */
#include "Score/Chunks/Events/VeBaseChunk.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Measures/Measure.h"

namespace ov {

CVeBaseChunk::CVeBaseChunk(DWORD kind, DWORD id) : CMeasureChunk(kind, id) {}

CVeBaseChunk::~CVeBaseChunk()
{
    SetClef(nullptr);
}

void CVeBaseChunk::SetClef(CClefChunk* clef)
{
    if (clef == m_pClef)
        return;
    if (m_pClef != nullptr)
        m_pClef->RemoveEvent(*this);
    m_pClef = clef;
    if (m_pClef != nullptr)
        m_pClef->AddEvent(*this);
}

CClefChunk* CVeBaseChunk::GetClef() const
{
    if (m_pClef != nullptr)
        return m_pClef;
    return GetMeasure() != nullptr ? GetMeasure()->GetStartClef() : nullptr;
}

void CVeBaseChunk::ApplyAccidentals(AccidentalState& state)
{
    m_before = state;
    const CClefChunk* clef = GetClef();
    if (clef == nullptr || clef->GetClefKind() != CClefChunk::kPercussion)
        ApplyNoteAccidentals(state);
    m_after = state;
    UpdateNotePitches();
}

// Unlike SetClef(nullptr), this does not call the clef's RemoveEvent, and the destructor then
// finds no clef to leave either.
void CVeBaseChunk::DropLinks()
{
    CMeasureChunk::DropLinks();
    m_pClef = nullptr;
}

} // namespace ov
