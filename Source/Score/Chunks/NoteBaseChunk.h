#pragma once

// CNoteBaseChunk: the common base of note heads (CNoteChunk) and tablature
// notes: a chunk held by a stem (its owner), with a relative velocity (85
// normal), the cached MIDI pitch written to the file, and the rectangle of
// the scanned page it was recognised from. Hidden state, voice and marks
// follow its stem. GUI thread.

#include "Score/Chunks/Chunk.h"
#include "Score/RecogRect.h"

namespace ov {

class CMeasure;
class CVerticalEventChunk;

class CNoteBaseChunk : public CChunk {
public:
    static constexpr int kNormalVelocity = 85;

    CNoteBaseChunk(DWORD kind, DWORD id);

    // The stem that holds the note (its owner), or none.
    CChunk* GetStemChunk() const;
    // The stem's vertical event and measure, or none.
    CVerticalEventChunk* GetVerticalEvent() const;
    CMeasure* GetMeasure() const;

    // Marked itself or through its stem.
    bool IsMarked() const override;
    bool IsHidden() const override;
    // The stem's voice; -1 without a stem.
    int GetVoice() const override;
    // The stem's note value and dots; 0 without a stem.
    int GetDurationCode() const override;
    // The stem's grace kind: its vertical event's (0 without one).
    int GetGraceKind() const;
    bool IsGrace() const { return GetGraceKind() != 0; }

    int GetVelocity() const { return m_velocity; }
    void SetVelocityRaw(int velocity) { m_velocity = velocity; }
    // The velocity that sounds: x the velocity of the dynamic in force / 85
    // when one governs the column, then x 5 / 4 for heads of grace kind 1.
    int GetEffectiveVelocity() const;

    // The MIDI pitch as last cached (written to the file).
    int GetCachedMidiPitch() const { return m_midiPitch; }
    void SetCachedMidiPitch(int pitch) { m_midiPitch = pitch; }

    const CRecogRect& GetRecogRect() const { return m_recogRect; }
    void SetRecogRect(const CRecogRect& rect) { m_recogRect = rect; }

private:
    int m_velocity = kNormalVelocity;
    int m_midiPitch = -1;
    CRecogRect m_recogRect;
};

} // namespace ov
