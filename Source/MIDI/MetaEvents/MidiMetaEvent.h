#pragma once

// CMidiMetaEvent: the base of the meta events of a track (status 255):
// numbers, raw data, the SMPTE offset, the end of track and the kinds that
// carry texts, tempi and signatures. Each has a meta type, answers its body
// (the bytes after FF, type and length in a Standard MIDI File), takes a
// new body and sends no message when played.
//
// A raw-data, number, SMPTE or text event of a model built from a score may
// stand for a score meta-event chunk; it then changes through that chunk,
// whose synchronisation rewrites the event. Bodies of such chunks hold at
// most 0xFFFF bytes: a longer body is refused rather than cut.
//
// GUI thread.

#include "MIDI/Events/MidiTrackEvent.h"

#include <vector>

namespace ov {

class CMetaEvChunk;

class CMidiMetaEvent : public CMidiTrackEvent {
public:
    CMidiMetaEvent(LONG id, int type) : CMidiTrackEvent(id, kMeta), m_type(type) {}

    int GetMetaType() const { return m_type; }
    int GetSubType() const override { return m_type; }
    // Meta events are not sent when played.
    int GetMessageCount() const override { return 0; }
    // Columns from 5 on are "Value".
    CString GetColumnTitle(int column) const override;
    // Column 0 is the name of the meta type.
    CString GetParamText(int column, int which) const override;
    // "Delete midi event": a linked event deletes its chunk, which takes the
    // event with it; an unlinked one goes as every event.
    void Delete(COperationRecorder& recorder) override;

    // A body of length bytes at the buffer's cursor; false, the event
    // unchanged, when the buffer holds too few or the kind refuses it.
    virtual bool ReadData(int length, CMidiByteBuffer& buffer) = 0;
    // The body as WriteToFile writes it.
    virtual std::vector<BYTE> GetData() const;
    // The event's values from a body; false, the event unchanged, for a
    // body the kind refuses.
    virtual bool SetData(const std::vector<BYTE>& bytes);

    // The linked score chunk, or none.
    CMetaEvChunk* GetMetaEvChunk() const;
    // The linked chunk takes the event's body, recorded; true without a
    // chunk, false for a body the chunk cannot hold.
    bool UpdateChunk(COperationRecorder& recorder);
    // "Insert midi event" of a score meta-event chunk of the type with the
    // body at the tick (from the measure's system start) in the measure's
    // score measure; the meta event the synchronisation made for the
    // chunk. None without a score measure, for a body longer than a chunk
    // holds, or while no event stands for the chunk.
    static CMidiMetaEvent* InsertInScore(COperationRecorder& recorder, int type, CMidiMeasure& measure, LONG tick,
                                         const std::vector<BYTE>& bytes);

protected:
    // FF, the type, the body's length as a variable-length quantity, the
    // body; false when the buffer cannot grow.
    bool WriteMeta(CMidiByteBuffer& buffer, const std::vector<BYTE>& body) const;
    // An event of the type under a new id at the tick of the measure: after
    // the score measure is prepared, recorded when the recorder keeps a
    // history, else made directly; the track's end follows. The event
    // found by the id, or none. The caller holds the transaction open.
    static CMidiTrackEvent* InsertPlain(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick, int type);
    // Whether the measure has a model to record into.
    static bool HasModel(const CMidiMeasure& measure);
    // The first measure of the measure's system (the part's first track
    // there), the measure itself without one.
    static CMidiMeasure& FirstMeasureOf(CMidiMeasure& measure);
    // The placement of the kinds that live in the first measure of their
    // system: the base attach and detach on that measure.
    bool AttachToFirstMeasure(CMidiMeasure& measure);
    bool DetachFromFirstMeasure(CMidiMeasure& measure, bool destroy);
    // The last event of the same status and meta type strictly before this
    // one's absolute time in its track, or none.
    const CMidiTrackEvent* FindInForceBefore() const;

private:
    int m_type;
};

// The event list's name of a meta type: "# Number", "# Text" ... and
// "# Undefined" for a type without a name of its own.
CString GetMetaEventName(int type);

} // namespace ov
