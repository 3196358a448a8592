#include "Score/Chunks/NoteChunk.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

// The operations below work through the note stem's chord (its heads, its
// layout, its voice's neighbours) and the head's MIDI note; until the stem
// and the MIDI notes take part they report themselves and do nothing.

CNoteChunk* CNoteChunk::Insert(COperationRecorder& /*recorder*/, CStemChunk& /*stem*/, int /*position*/)
{
    NotImplementedWarn("inserting a note head into a stem", __FILE__, __LINE__);
    return nullptr;
}

bool CNoteChunk::ChangeStem(COperationRecorder& /*recorder*/, CStemChunk& /*stem*/)
{
    NotImplementedWarn("moving a note head to another stem", __FILE__, __LINE__);
    return false;
}

int CNoteChunk::GetHeadColumn() const
{
    NotImplementedWarn("head column in the chord", __FILE__, __LINE__);
    return 0;
}

bool CNoteChunk::IsInArpeggioRange() const
{
    NotImplementedWarn("arpeggio range of a note head", __FILE__, __LINE__);
    return false;
}

bool CNoteChunk::CanTie() const
{
    return m_pTieOut == nullptr && FindNextPartner() != nullptr;
}

CNoteChunk* CNoteChunk::FindNextPartner() const
{
    NotImplementedWarn("tie partner of a note head", __FILE__, __LINE__);
    return nullptr;
}

CNoteChunk* CNoteChunk::FindPreviousPartner() const
{
    NotImplementedWarn("previous tie partner of a note head", __FILE__, __LINE__);
    return nullptr;
}

CNoteChunk* CNoteChunk::FindGlissandoPartner() const
{
    NotImplementedWarn("glissando partner of a note head", __FILE__, __LINE__);
    return nullptr;
}

INoteSpan* CNoteChunk::TieToPartner(COperationRecorder& recorder, bool hidden, int placement)
{
    CNoteChunk* partner = FindNextPartner();
    return partner != nullptr ? CreateTie(recorder, *partner, hidden, placement) : nullptr;
}

INoteSpan* CNoteChunk::TieToPartnerDefault(COperationRecorder& recorder, bool hidden)
{
    CNoteChunk* partner = FindNextPartner();
    return partner != nullptr ? CreateTieTo(recorder, *partner, hidden) : nullptr;
}

INoteSpan* CNoteChunk::CreateGlissando(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("glissando from a note head", __FILE__, __LINE__);
    return nullptr;
}

bool CNoteChunk::SetVelocityScaled(COperationRecorder& /*recorder*/, int /*value*/)
{
    NotImplementedWarn("velocity scaled by the dynamic in force", __FILE__, __LINE__);
    return false;
}

void CNoteChunk::RefreshMidiPitch()
{
    NotImplementedWarn("MIDI note of a note head", __FILE__, __LINE__);
    SetCachedMidiPitch(GetMidiPitch(false));
}

} // namespace ov
