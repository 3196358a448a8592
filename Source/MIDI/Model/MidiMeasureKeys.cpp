// CMidiMeasure: the key signature of its track in its system, read and set
// through the score measure where the measure stands for one.

#include "MIDI/Model/MidiMeasure.h"

#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"

#include <cstdlib>

namespace ov {

namespace {

// The accidental kind of a score key signature for a signed key.
int AccidentalKindOf(int key)
{
    if (key > 0)
        return CKeySignatureChunk::kSharps;
    return key < 0 ? CKeySignatureChunk::kFlats : 0;
}

} // namespace

CMidiMetaKeySignature* CMidiMeasure::GetKeySignature(bool fallback) const
{
    if (m_pTrack == nullptr || m_pSystem == nullptr)
        return nullptr;
    CMidiMetaKeySignature* key = m_pSystem->GetKeySignature(m_pTrack->GetIndex());
    if (key == nullptr && fallback && m_pTrack->GetIndex() != 0)
        key = m_pSystem->GetKeySignature(0);
    return key;
}

CMidiMetaKeySignature* CMidiMeasure::SetKeySignature(COperationRecorder& recorder, int key, int mode)
{
    if (CMeasure* scoreMeasure = GetScoreMeasure()) {
        // The score's synchronisation makes or changes the event; the
        // score knows no mode, so the event takes it afterwards.
        scoreMeasure->SetKeySignature(recorder, std::abs(key), AccidentalKindOf(key), false);
        CMidiMetaKeySignature* inForce = GetKeySignature(false);
        if (inForce != nullptr)
            inForce->ChangeMode(recorder, mode);
        return inForce;
    }
    if (CMidiMetaKeySignature* inForce = GetKeySignature(false)) {
        inForce->ChangeKey(recorder, key, mode);
        return inForce;
    }
    // A key at the start sounds before the notes of its tick.
    if (CMidiMetaKeySignature* made = CMidiMetaKeySignature::Insert(recorder, *this, 0, key, mode))
        PlaceEvent(*made, nullptr);
    return nullptr;
}

void CMidiMeasure::SetTrackKeySignature(int key, int mode)
{
    if (m_pTrack != nullptr && m_pSystem != nullptr)
        m_pSystem->SetKeySignature(m_pTrack->GetIndex(), key, mode);
}

void CMidiMeasure::RemoveKeySignature()
{
    if (m_pTrack != nullptr && m_pSystem != nullptr)
        m_pSystem->RemoveKeySignature(m_pTrack->GetIndex());
}

} // namespace ov
