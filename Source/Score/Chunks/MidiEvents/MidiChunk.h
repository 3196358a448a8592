#pragma once

// CMidiChunk: the base of the chunks that carry a MIDI event with no
// notation of its own (pressures, controller changes, pitch bends, program
// changes, meta and system-exclusive events) in the measure of the staff
// whose MIDI track plays it. Each is linked one to one with the track event
// the MIDI model makes from it while its measure has a MIDI measure; the
// chunk's changes refresh the event, edits of the event in a MIDI view come
// back through the setters and MoveToTime.
//
// Everything a chunk plays is its parameter block (SMidiChunkParams); every
// change applies a whole block, recorded as COpMidiChunkChg with an undo
// history. Times count 43008 per quarter note from the measure's start.

#include "Score/Chunks/MeasureChunk.h"

#include <vector>

namespace ov {

struct SMidiChunkParams {
    DWORD kind = 0;
    int time = 0;
    // Staff voice 0 to 3 whose instrument plays the event; -1 for meta and
    // system-exclusive events.
    int voice = -1;
    // Meta type of a meta event, status of a system-exclusive event, else 0.
    int subType = 0;
    int param1 = 0;
    int param2 = 0;
    // Meta or system-exclusive bytes, at most 0xFFFF.
    std::vector<BYTE> data;

    bool operator==(const SMidiChunkParams& other) const;
    bool operator!=(const SMidiChunkParams& other) const { return !(*this == other); }
};

class CMidiChunk : public CMeasureChunk {
public:
    static constexpr int kMaxDataLength = 0xFFFF;
    static constexpr int kNoVoice = -1;

    // Time 0, voice -1, parameters 0, no data.
    CMidiChunk(DWORD kind, DWORD id, int subType);

    // The block's sub-type.
    int GetMidiSubType() const override;
    const SMidiChunkParams& GetParams() const { return m_params; }
    int GetEventTime() const { return m_params.time; }
    // Takes the block (the chunk keeps its kind) and lets the linked event
    // refresh itself from the chunk.
    virtual void SetParams(const SMidiChunkParams& params);
    // Applies the block, recorded (COpMidiChunkChg) with an undo history;
    // false for a block the kind refuses.
    bool ApplyParams(COperationRecorder& recorder, const SMidiChunkParams& params);

    // The block's voice; a new one is applied unless it is the same.
    int GetVoice() const override;
    void SetVoice(COperationRecorder& recorder, int voice) override;
    // The current block is applied once more, so that undoing the deletion
    // brings every parameter back; then the measure chunk's deletion.
    bool Delete(COperationRecorder& recorder) override;
    // A MIDI view moved the event to the time inside the MIDI measure of
    // midiSystem (the counterpart of a column): the chunk changes into the
    // measure of its staff in that column when it is another one (nothing
    // happens without one), then a block with the time is applied unless
    // the time is the same.
    void MoveToTime(COperationRecorder& recorder, CMidiSyncObject& midiSystem, int time);
    // Stores the time, puts the chunk at the position the time has in a
    // linear measure (0 for a duration that is not positive) and lets the
    // linked event follow.
    void SetTimeDirect(int time);
    // The linked track event, or none.
    CMidiSyncObject* GetMidiEvent() const { return GetMidiObject(); }

    // Pastes a chunk of the kind at position + offset, carried on into the
    // following measures of the staff while above 0x8000 (nothing when
    // they run out), with this chunk's block at the time of that position.
    void Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
               const SPasteOptions* options, int offset) override;

    // After the measure-chunk body: sub-type, time, 8-bit voice; each kind
    // then its parameters.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

protected:
    SMidiChunkParams& EditParams() { return m_params; }
    // The position a chunk of the kind takes for a time of the measure
    // (0 in the base).
    virtual int PositionOfTime(const CMeasure& measure, int time) const;
    // Inserts a chunk of the kind with the block into the measure under a
    // new id at the position of its time; the new chunk, or none when the
    // block is refused or nothing was made.
    CMidiChunk* InsertLike(COperationRecorder& recorder, CMeasure& measure, const SMidiChunkParams& params) const;

private:
    SMidiChunkParams m_params;
};

// Inserts a MIDI event chunk of the kind (sub-type: the meta type or the
// system-exclusive status) into the measure at the position under the id
// (COpMeasureChunkIns with an undo history, else at once), then applies the
// block. The new chunk, or none when the block is refused or the measure
// does not hold it.
CMidiChunk* InsertMidiChunk(COperationRecorder& recorder, CMeasure& measure, DWORD id, int position,
                            const SMidiChunkParams& params);

// Whether a block may reach a MIDI device: data of at most 0xFFFF bytes;
// for a system-exclusive chunk the status 240 with one well-formed message
// or the status 247 (IsWellFormedSysEx).
bool IsPlayableMidiBlock(const SMidiChunkParams& params);
// Status 247 escapes any bytes; status 240 is one message: an optional
// leading 0xF0, data bytes below 0x80, the closing 0xF7 and nothing after
// it. Every other status is refused.
bool IsWellFormedSysEx(int status, const std::vector<BYTE>& data);

// A MIDI event chunk of the kind with the sub-type; none for other kinds.
CMidiChunk* CreateMidiChunk(DWORD kind, DWORD id, int subType);

} // namespace ov
