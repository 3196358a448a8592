#include "Score/Chunks/NoteBaseChunk.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Chunks/VerticalEventChunk.h"

namespace ov {

CNoteBaseChunk::CNoteBaseChunk(DWORD kind, DWORD id) : CChunk(kind, id) {}

CChunk* CNoteBaseChunk::GetStemChunk() const
{
    return dynamic_cast<CChunk*>(GetOwner());
}

CVerticalEventChunk* CNoteBaseChunk::GetVerticalEvent() const
{
    const CChunk* stem = GetStemChunk();
    return stem != nullptr ? dynamic_cast<CVerticalEventChunk*>(stem->GetOwner()) : nullptr;
}

CMeasure* CNoteBaseChunk::GetMeasure() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    return event != nullptr ? event->GetMeasure() : nullptr;
}

bool CNoteBaseChunk::IsMarked() const
{
    const CChunk* stem = GetStemChunk();
    return CChunk::IsMarked() || (stem != nullptr && stem->IsMarked());
}

bool CNoteBaseChunk::IsHidden() const
{
    const CChunk* stem = GetStemChunk();
    return stem != nullptr && stem->IsHidden();
}

int CNoteBaseChunk::GetVoice() const
{
    const CChunk* stem = GetStemChunk();
    return stem != nullptr ? stem->GetVoice() : -1;
}

int CNoteBaseChunk::GetDurationCode() const
{
    const CChunk* stem = GetStemChunk();
    return stem != nullptr ? stem->GetDurationCode() : 0;
}

int CNoteBaseChunk::GetGraceKind() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    return event != nullptr ? event->GetGraceKind() : 0;
}

int CNoteBaseChunk::GetEffectiveVelocity() const
{
    // Dynamic symbols do not answer their velocity level yet: the stored
    // velocity stands.
    const CVerticalEventChunk* event = GetVerticalEvent();
    if (event != nullptr && event->GetDynamicInForce() != nullptr)
        NotImplementedWarn("velocity level of the dynamic in force", __FILE__, __LINE__);
    return GetGraceKind() == 1 ? m_velocity * 5 / 4 : m_velocity;
}

} // namespace ov
