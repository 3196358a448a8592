#pragma once

// CNoteBaseChunk: the common base of note heads (CNoteChunk) and tablature
// notes: a chunk held by a stem (its owner), with a relative velocity (85
// normal), the cached MIDI pitch written to the file, and the rectangle of
// the scanned page it was recognised from. Hidden state, voice and marks
// follow its stem. In a measure that has its MIDI measure the note is linked
// one-to-one with a MIDI note (its MIDI object), which the note keeps in
// step through the MIDI model. GUI thread.

#include "Score/Chunks/Chunk.h"
#include "Score/RecogRect.h"

namespace ov {

class CMeasure;
class CMidiSyncObject;
class CVerticalEventChunk;
class IMidiModel;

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

    // ---- the linked MIDI note ----
    // The MIDI note linked with the note, or none.
    CMidiSyncObject* GetMidiNote() const;
    // The pitch the note sounds (a head tied from another sounds like the
    // first head of its chain).
    virtual int GetSoundingPitch() const = 0;
    // The cached pitch becomes the MIDI note's pitch, or without a MIDI
    // note the sounding pitch.
    void RefreshMidiPitch();
    // The MIDI note takes the sounding pitch (when it differs) and the
    // cached pitch follows; without a MIDI note only the cached pitch.
    void RefreshMidiNote();
    // The MIDI note takes the effective velocity.
    void RefreshMidiVelocity();
    // Sounds the MIDI note at once for its duration on its instrument,
    // after the note was placed or moved, through the score's MIDI model
    // (IMidiModel::PlayMidiNotePreview); nothing without a MIDI note or
    // outside a score with a model.
    void PlayPreview() const;
    // The note's MIDI note (made when missing) joins the MIDI measure of
    // the measure; leaves it. Nothing when the measure has none.
    void AttachMidiNote(CMeasure& measure);
    void DetachMidiNote(CMeasure& measure);
    // The MIDI model destroys the MIDI note (the note is about to go).
    void DeleteMidiNote();

    const CRecogRect& GetRecogRect() const { return m_recogRect; }
    void SetRecogRect(const CRecogRect& rect) { m_recogRect = rect; }

private:
    // The model of the note's score, found through its measure; none
    // outside a measure or without a model.
    IMidiModel* GetMidiModel() const;

    int m_velocity = kNormalVelocity;
    int m_midiPitch = -1;
    CRecogRect m_recogRect;
};

} // namespace ov
