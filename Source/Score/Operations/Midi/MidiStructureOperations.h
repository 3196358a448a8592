#pragma once

// The undoable changes of a MIDI model's structure: systems, track
// measures, tracks and events inserted and deleted (each insertion the
// deletion's inverse and the other way round). An insertion carries the new
// object's id in its own path slot, drawn beforehand with
// COperationRecorder::NewId, and resolves its path only down to the parent;
// an inserted object is bare (an event has its kind, id and time, a measure
// no events, a track its name), so deletions are recorded after the changes
// that reset the object's state. Only an event other than a note comes back
// whole when its deletion is undone: the deletion keeps a copy of it, so
// that clearing a measure event by event can be undone too. Every apply
// resolves the path again; a
// named object that is not found makes it fail and change nothing.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Operations/Midi/MidiAtomOperation.h"

#include <memory>

namespace ov {

class IMidiEditModel;
class IMidiEventObject;
class IMidiPathObject;

// A system under the new id at the index of the part (at the end past it),
// without measures: the caller records the tracks' measures and the copied
// time signature after it.
class COpMidiSystemIns final : public CMidiAtomOperation {
public:
    COpMidiSystemIns(IMidiEditModel& model, IMidiPathObject& part, DWORD systemId, int index);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpMidiSystemDel;
    explicit COpMidiSystemIns(int index);
    int m_index;
};

class COpMidiSystemDel final : public CMidiAtomOperation {
public:
    COpMidiSystemDel(IMidiEditModel& model, IMidiPathObject& system);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpMidiSystemIns;
    explicit COpMidiSystemDel(int index);
    int m_index;
};

// An empty measure under the new id in the track, in the system's slot.
class COpMidiMeasureIns final : public CMidiAtomOperation {
public:
    COpMidiMeasureIns(IMidiEditModel& model, IMidiPathObject& track, IMidiPathObject& system, DWORD measureId);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpMidiMeasureDel;
    COpMidiMeasureIns();
};

class COpMidiMeasureDel final : public CMidiAtomOperation {
public:
    COpMidiMeasureDel(IMidiEditModel& model, IMidiPathObject& measure);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpMidiMeasureIns;
    COpMidiMeasureDel();
};

// An empty track under the new id with its name at the index; the caller
// records one measure per system after it. The drum flag makes it the
// part's automatic drum track again (set by the deletion of a drum track,
// so that undoing it restores the link).
class COpMidiTrackIns final : public CMidiAtomOperation {
public:
    COpMidiTrackIns(IMidiEditModel& model, IMidiPathObject& part, DWORD trackId, int index, const CString& name);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpMidiTrackDel;
    COpMidiTrackIns(int index, const CString& name, bool drumTrack);
    int m_index;
    CString m_name;
    bool m_drumTrack;
};

class COpMidiTrackDel final : public CMidiAtomOperation {
public:
    COpMidiTrackDel(IMidiEditModel& model, IMidiPathObject& track);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpMidiTrackIns;
    COpMidiTrackDel(int index, const CString& name, bool drumTrack);
    int m_index;
    CString m_name;
    bool m_drumTrack;
};

// What a deletion keeps of the event, so that undone it gives the event
// back with its values, not bare: a copy (none for a note, whose deletion
// is recorded after the changes that reset it), the instruments it plays
// with and names, by id, and whether it follows its instrument.
struct SMidiEventKept {
    std::shared_ptr<IMidiEventObject> copy;
    DWORD instrument = 0;
    DWORD namedInstrument = 0;
    bool follows = false;
};

// An empty event of the kind (status and, for status 255, the meta type)
// under the new id at the time (ticks from the start of the measure); as
// the inverse of a deletion, the event it kept.
class COpMidiEventIns final : public CMidiAtomOperation {
public:
    COpMidiEventIns(IMidiEditModel& model, IMidiPathObject& measure, DWORD eventId, LONG time, int status,
                    int subtype);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // Fails for a status the event factory does not know.
    bool Apply() override;

private:
    friend class COpMidiEventDel;
    COpMidiEventIns(LONG time, int status, int subtype, SMidiEventKept kept);
    LONG m_time;
    int m_status;
    int m_subtype;
    SMidiEventKept m_kept;
};

class COpMidiEventDel final : public CMidiAtomOperation {
public:
    COpMidiEventDel(IMidiEditModel& model, IMidiPathObject& event);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpMidiEventIns;
    COpMidiEventDel(LONG time, int status, int subtype, SMidiEventKept kept);
    LONG m_time;
    int m_status;
    int m_subtype;
    SMidiEventKept m_kept;
};

// Whether the event factory makes events of the status: 144, 160, 176,
// 192, 208, 224 (channel messages), 240, 247 (system exclusive) and 255
// (meta events of every type).
bool IsMidiEventStatus(int status);

// The path of an event: its measure's path (part, system, track, measure)
// and its own id; only the part id without a measure.
void CaptureMidiEventPath(IMidiEditModel& model, IMidiPathObject& event, SMidiPath& path);

} // namespace ov
