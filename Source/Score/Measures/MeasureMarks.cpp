// CMeasure: clearing the marks of the measure and what it holds.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Format/ScoreKind.h"

namespace ov {

void CMeasure::UnmarkAll()
{
    for (CScoreObject* object : m_chunks) {
        if (object->GetKind() == MakeKind("vert"))
            static_cast<CVerticalEventChunk*>(object)->UnmarkAll();
        else
            object->Unmark();
    }
    if (m_pKeySignature != nullptr)
        m_pKeySignature->Unmark();
    UnmarkWhole();
}

} // namespace ov
