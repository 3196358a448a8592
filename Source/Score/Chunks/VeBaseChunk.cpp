#include "Score/Chunks/VeBaseChunk.h"

namespace ov {

CVeBaseChunk::CVeBaseChunk(DWORD kind, DWORD id) : CMeasureChunk(kind, id) {}

void CVeBaseChunk::ApplyAccidentals(AccidentalState& state)
{
    m_before = state;
    m_after = state;
}

} // namespace ov
