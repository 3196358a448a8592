#pragma once

// CDurationChunk: the common base of what fills a voice slot of a vertical
// event and lasts for a note value: rests (CRestChunk), note stems and
// tablature stems. It holds the note value (duration code 1 double whole
// ... 9 hundred-twenty-eighth) and dots, the voice slot and the permanent
// voice the user fixed, the order key and column offset of the voice
// stacking, the tuplets and the beam it belongs to, the fermata with its
// length and the MIDI note group that performs it, and the rectangle of the
// scanned page it was recognised from.
//
// A duration chunk has no position of its own: its vertical event owns it
// (through its voice slot), and its measure, position, x and time are the
// event's. Lengths are in ticks, 43008 per quarter note; horizontal offsets
// inside a column in quarters of a head width (9/8 of the line spacing).
//
// Edits take a COperationRecorder: with an undo history they perform the
// undoable atoms (COpStemParamChg, COpDurationChunkPermanentVoice,
// COpHideDurationChunk, COpDurationChunkChangeVe), without one they change
// the chunk directly through the setters those atoms apply. GUI thread.

#include "Score/Chunks/Chunk.h"
#include "Score/Chunks/Durations/DurationCode.h"
#include "Score/RecogRect.h"

#include <vector>

namespace ov {

class CBeamChunkData;
class CMeasure;
class CMidiSyncObject;
class CNoteRecord;
class CPasteAssociationsMap;
class CTupletChunkData;

class CDurationChunk : public CChunk {
public:
    // The duration codes and their lengths (DurationCode.h).
    static constexpr int kQuarterTicks = kDurationQuarterTicks;
    static constexpr int kFirstCode = kDurationDoubleWhole;
    static constexpr int kLastCode = kDuration128th;
    static constexpr int kMaxDots = 6;
    // The fermata length a new chunk takes (percent).
    static constexpr int kDefaultFermataLength = 50;
    // Parameters by number (GetParam, SetParamRaw, COpStemParamChg).
    enum EParam {
        kParamDots = 0,
        kParamOrderKey = 1,
        kParamDurationCode = 2,
        kParamFermata = 3,
        kParamFermataLength = 4,
    };

    // Unplaced: no event, slot -1, order key 0, no beam, no fermata, the
    // default fermata length, half-beam direction 1.
    CDurationChunk(DWORD kind, DWORD id, int durationCode, int dots);
    // Deletes the fermata and velocity groups (unlinked first); every
    // tuplet forgets the chunk.
    ~CDurationChunk() override;

    CDurationChunk* AsDurationChunk() override { return this; }
    const CDurationChunk* AsDurationChunk() const override { return this; }

    // --- Placement (DurationChunk.cpp) ---
    // The vertical event that owns the chunk, or none.
    CVerticalEventChunk* GetVerticalEvent() const;
    // True when the chunk already belongs to the event. Otherwise the chunk
    // asks the event to take it into its own voice slot (-1: the first free
    // one; the slot chosen is stored); false, placing nothing, when the
    // event refuses it or the chunk still belongs to another one.
    bool SetVerticalEvent(CVerticalEventChunk* event);
    // The event empties the slot; the chunk belongs to none and its slot is
    // -1. With deleteChunk the chunk is destroyed with the MIDI notes of its
    // notes (the caller must not touch it afterwards).
    void DetachFromEvent(bool deleteChunk);
    // Records the move into the event's first free slot
    // (COpDurationChunkChangeVe), or moves directly without an undo history.
    bool MoveToEvent(COperationRecorder& recorder, CVerticalEventChunk& event);
    // What the atom applies: detaches the chunk, takes the slot and places
    // it in the event. False when the event refuses it (it is then
    // unplaced).
    bool ChangeVerticalEvent(CVerticalEventChunk& event, int slot);
    // The event's measure, position, x (layout units), time offset and
    // dynamic in force; none and 0 while the chunk is not placed.
    CMeasure* GetMeasure() const;
    int GetPosition() const;
    int GetX() const;
    int GetTimeOffset() const;
    CChunk* GetDynamic() const;
    // Whether the chunk or its vertical event is marked.
    bool IsMarked() const override;

    // --- Voices ---
    // The slot the chunk occupies in its event, -1 when not placed.
    int GetVoice() const override;
    // Stores the slot; an order key of 0 becomes slot + 1.
    void SetVoiceIndex(int slot);
    int GetPermanentVoice() const { return m_permanentVoice; }
    void SetPermanentVoiceRaw(int voice) { m_permanentVoice = voice; }
    // Nothing when equal; else records (COpDurationChunkPermanentVoice) or
    // stores it, and the stems of the chunk's beam take the same permanent
    // voice.
    void SetPermanentVoice(COperationRecorder& recorder, int voice);
    // Sets a permanent voice that is set back to none (-1).
    void ClearPermanentVoice(COperationRecorder& recorder);
    // (DurationChunkVoices.cpp) Moves the chunk into the slot of its event
    // (the chunk there takes the old slot): recorded as a
    // COpDurationChunkVoice, or directly without an undo history. The slot
    // becomes the chunk's permanent voice (the event's
    // SyncPermanentVoices); the stems of its beam, each tuplet the chunk
    // opens and the chunks tied to it both ways take the voice too. Nothing
    // when the chunk already stands in the slot with that permanent voice,
    // when it is not placed, for a slot outside 0..3 or while the chunk's
    // own voice change is under way (a beam or tie leading back to it).
    void SetVoice(COperationRecorder& recorder, int voice) override;
    // The chunk that the ties of the chunk's notes come from (index 0) or
    // lead to (index 1); none for chunks without notes (rests).
    virtual CDurationChunk* GetTiedChunk(int index) const;
    // The start markers of the tuplets whose first member stands in the
    // chunk's event move to the position of the event's measure: only
    // markers in that measure unless anyMeasure; a marker in that measure
    // at or before the position stays when force is set or the tuplet has
    // fewer than two members.
    virtual void MoveSpanStarts(COperationRecorder& recorder, int position, bool anyMeasure, bool force);
    // The same for the end markers of the tuplets whose last member stands
    // in the event; a marker in that measure at or after the position
    // stays when force is set.
    virtual void MoveSpanEnds(COperationRecorder& recorder, int position, bool anyMeasure, bool force);

    // --- Values and parameters (DurationChunkParams.cpp) ---
    int GetDurationCode() const override { return m_durationCode; }
    int GetDots() const { return m_dots; }
    int GetOrderKey() const { return m_orderKey; }
    int GetColumnOffset() const { return m_columnOffset; }
    // Set by the voice stacking (quarter head widths).
    void SetColumnOffset(int offset) { m_columnOffset = offset; }
    // 0 none, negative above the chunk, positive below.
    int GetFermata() const { return m_fermata; }
    int GetFermataLength() const { return m_fermataLength; }
    int GetHalfBeamDirection() const { return m_halfBeamDirection; }
    // The parameter by number; 0 for a number the chunk does not know.
    virtual int GetParam(int number) const;
    // Stores the parameter (see the .cpp for what follows each); numbers
    // the chunk does not know change nothing.
    virtual void SetParamRaw(int number, int value);
    // Relative adds the count to the present dots; the result is clamped to
    // 0..6. Without an undo history stored directly; with one recorded in
    // its own step "Change number of dots".
    void SetDots(COperationRecorder& recorder, int count, bool relative);
    // Record the parameter (COpStemParamChg) inside the caller's
    // transaction, or store it without an undo history.
    void SetOrderKeyRecorded(COperationRecorder& recorder, int key);
    void SetDurationCodeRecorded(COperationRecorder& recorder, int code);
    void SetFermataRecorded(COperationRecorder& recorder, int fermata);
    void SetParam(COperationRecorder& recorder, int number, int value);
    // The recorded hidden state, in its own step "Change chunk visibility"
    // (COpHideDurationChunk).
    void Hide(COperationRecorder& recorder, bool hidden);

    const CRecogRect& GetRecogRect() const { return m_recogRect; }
    void SetRecogRect(const CRecogRect& rect) { m_recogRect = rect; }
    int GetImageLeft() const { return m_recogRect.GetLeft(); }
    int GetImageRight() const { return m_recogRect.GetRight(); }
    int GetImageTop() const { return m_recogRect.GetTop(); }
    int GetImageBottom() const { return m_recogRect.GetBottom(); }

    // --- Lengths (DurationChunkLength.cpp) ---
    // The code's length with its dots (DurationCodeTicks); each tuplet (in list order) x second / first; halved inside
    // a two-note tremolo. In an acciaccatura column the result is that x
    // 6 / 15; otherwise, without full, less the event's and the chunk's own
    // grace borrow. An appoggiatura column keeps the nominal length less the
    // borrow.
    int GetDurationTicks(bool full) const override;
    // The same length counted in units per quarter note.
    int GetLengthInUnits(int unitsPerQuarter) const;
    // How finely a quarter must be divided to express the length exactly.
    int GetDivisionsPerQuarter() const;
    // False without tuplets and outside a two-note tremolo; else actual = the
    // product of the tuplets' first numbers (doubled in a tremolo), normal =
    // the product of their second numbers.
    bool GetTimeModification(int& actual, int& normal) const;
    // The beam lines shared with the previous and the next chunk of its
    // beam, as the beam hands them (none at an end): the value has code - 4
    // lines. With flag a lone partial beam takes the other side. 0 and 0
    // when the chunk is not beamed.
    void GetBeamLevels(const CDurationChunk* previous, const CDurationChunk* next, bool flag, int& left,
                       int& right) const;
    int GetGraceBorrow() const { return m_graceBorrow; }
    void SetGraceBorrow(int ticks) override { m_graceBorrow = ticks; }

    // --- Links ---
    // Appends the tuplet (once) and lets it register the chunk.
    void AddTuplet(CTupletChunkData& tuplet);
    // Removes it and lets it forget the chunk.
    void RemoveTuplet(CTupletChunkData& tuplet);
    // The n-th tuplet, none past the end.
    CTupletChunkData* GetTuplet(int n) const;
    int GetTupletCount() const { return static_cast<int>(m_tuplets.size()); }
    CBeamChunkData* GetBeam() const { return m_pBeam; }
    bool IsBeamed() const { return m_pBeam != nullptr; }
    // False when unchanged; else stores the beam (its own list is the
    // beam's business). A rest refuses every beam.
    virtual bool SetBeam(CBeamChunkData* beam);
    // The MIDI note group that performs the fermata, or none.
    CMidiSyncObject* GetFermataGroup() const { return m_pFermataGroup; }
    // Each articulation group re-reads the chunk (RefreshArticulationGroups);
    // the fermata group, made when the chunk has a fermata and stands in a
    // measure with a MIDI measure, is refreshed; otherwise it is deleted.
    void RefreshMidiGroups();
    // The fermata group goes on its own (its model goes): the chunk forgets
    // it when it holds it.
    void ForgetFermataGroup(const CMidiSyncObject& group);
    // The MIDI note group that sends the chord velocity as modulation, or
    // none.
    CMidiSyncObject* GetVelocityGroup() const { return m_pVelocityGroup; }
    // For a placed sounding chunk in a measure with a MIDI measure: with
    // application setting 1825 on the velocity group is made when missing
    // and refreshed; otherwise it is deleted. Rests never have one.
    void RefreshVelocityGroup();
    // The velocity group goes on its own (its model goes): the chunk
    // forgets it when it holds it.
    void ForgetVelocityGroup(const CMidiSyncObject& group);
    // The articulation note groups (CMidiArticulationGroup) that use the
    // chunk, in the MIDI model's note-group order (by kind; groups of one
    // kind in the order they were added); the MIDI model owns them.
    const std::vector<CMidiSyncObject*>& GetArticulationGroups() const { return m_articulationGroups; }
    // Ignored when present; else put at its place in the note-group order
    // (last when the chunk stands in no measure with a MIDI model).
    void AddArticulationGroup(CMidiSyncObject& group);
    // The chunk forgets the group and lets the group forget the chunk (the
    // MIDI side calls it when the group goes on its own); false when the
    // chunk does not hold it.
    bool RemoveArticulationGroup(CMidiSyncObject& group);
    // Each group forgets the chunk and is forgotten, then is removed from
    // the MIDI model of the chunk's measure.
    void DeleteArticulationGroups();

    // --- What each kind answers ---
    // Rests are silent; stems sound.
    virtual bool IsSounding() const = 0;
    // Stems of a two-note tremolo answer true; the base false.
    virtual bool IsInTwoNoteTremolo() const;
    // Highest and lowest vertical extent (vertical codes, 8 fraction bits),
    // right extent in quarter head widths.
    virtual int GetTop() const = 0;
    virtual int GetBottom() const = 0;
    virtual int GetRightExtent() const = 0;
    // Takes the chunk's boxes for its event drawn at xOffset in a row of
    // line spacing lineSpacing; the event's box grows to include them.
    virtual void RegisterBoxes(CChunkBoxPool& pool, CChunkBox* eventBox, int lineSpacing, int xOffset,
                               std::vector<int>& rowBoxes) = 0;
    // The notes' cached MIDI pitches take their MIDI notes' pitches (their
    // sounding pitches without MIDI notes); nothing in the base (rests).
    virtual void SyncNotePitches() {}
    // Appends each note's cached MIDI pitch; nothing in the base.
    virtual void CollectNoteValues(std::vector<int>& /*values*/) const {}
    // Files each note under its MIDI pitch in the record; nothing in the
    // base (rests).
    virtual void CollectNotes(CNoteRecord& /*record*/) const {}
    // Pastes a copy into the slot of the event; nothing in the base.
    void PasteInto(CVerticalEventChunk& event, int slot, COperationRecorder& recorder,
                   CPasteAssociationsMap& map) override;
    // Moves the chunk's vertical place by steps (recorded).
    virtual void MoveVertically(COperationRecorder& recorder, int steps) = 0;

    // --- Record ---
    // One pending entry: the event id.
    void PrepareRead() override;
    // Forgets the beam and the tuplets, which may be freed first.
    void DropLinks() override;
    // Event id, slot, permanent voice, code, dots, order key, fermata and
    // its length, hidden, recognition rectangle. A code outside 1..9 or
    // more than 6 dots is corrupt: lengths shift by the code.
    void ReadBody(CENFReader& reader) override;
    // The chunk must be placed (its event's id is written).
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

protected:
    // Each articulation group re-reads the chunk through the MIDI model.
    virtual void RefreshArticulationGroups();
    // Only stems store the half-beam direction (1 partial beams point right,
    // 0 left).
    void SetHalfBeamDirectionRaw(int direction) { m_halfBeamDirection = direction; }

private:
    // Deletes the fermata's note group through the MIDI model of the
    // chunk's measure and forgets it.
    void DeleteFermataGroup();
    // The same for the velocity group.
    void DeleteVelocityGroup();

    // The stored slot of a chunk its event does not list (yet).
    int m_voiceSlot = -1;
    int m_durationCode;
    CBeamChunkData* m_pBeam = nullptr;
    int m_halfBeamDirection = 1;
    int m_permanentVoice = -1;
    // Set while SetVoice hands the voice to the beam and the ties.
    bool m_voiceChanging = false;
    int m_graceBorrow = 0;
    int m_dots;
    int m_columnOffset = 0;
    int m_orderKey = 0;
    std::vector<CTupletChunkData*> m_tuplets;
    CMidiSyncObject* m_pFermataGroup = nullptr;
    CMidiSyncObject* m_pVelocityGroup = nullptr;
    std::vector<CMidiSyncObject*> m_articulationGroups;
    int m_fermata = 0;
    int m_fermataLength = kDefaultFermataLength;
    CRecogRect m_recogRect;
};

// Makes the duration chunk of the kind ('rest' or 'stem'; tablature stems
// come with their class) with the id and code and places it in the slot of
// the event (-1: the first free one; the slot chosen is written back),
// without recording. None, creating nothing, for a kind without a class, a
// code outside 1..9 or when the event refuses the chunk.
CDurationChunk* CreateDurationChunk(CVerticalEventChunk& event, int& slot, DWORD kind, int durationCode, DWORD id);

} // namespace ov
