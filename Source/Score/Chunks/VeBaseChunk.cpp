/*
 * Keeps a column's clef link and the clef's own list of columns in step, and stores the
 * accidentals around the column.
 */
#include "Score/Chunks/VeBaseChunk.h"

#include "Score/Chunks/ClefChunk.h"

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

void CVeBaseChunk::ApplyAccidentals(AccidentalState& state)
{
    m_before = state;
    m_after = state;
}

void CVeBaseChunk::DropLinks()
{
    CMeasureChunk::DropLinks();
    // The clef is not called here; the destructor's SetClef(nullptr) then finds no link and
    // returns at once.
    m_pClef = nullptr;
}

} // namespace ov
