#pragma once

// CMidiSysExEvent: a system-exclusive event (status 240) of a track: every
// byte after the status, as a Standard MIDI File has it (a closing 247
// included when the file had it). CMidiSysCommon is the escaped form
// (status 247) that carries system-common and real-time messages and
// continuation packets: its first byte, the kind byte, is kept apart from
// the bytes after it. Neither is sent when played; both are written to
// files and edited in the event list as hexadecimal bytes (column 5).
//
// An event may stand for a score system-exclusive chunk. Such a chunk
// plays a status-240 event only as one well-formed message, so bytes that
// are not one are refused for a linked status-240 event and never stored:
// event and chunk never disagree. Unlinked events keep what they are given.
//
// The implementation is split: MidiSysExEvent.cpp (bytes, file body and
// columns), MidiSysExEdits.cpp (recorded changes, deletion and copies).
// GUI thread.

#include "MIDI/Events/MidiTrackEvent.h"

#include <vector>

namespace ov {

class CSysExEvChunk;

class CMidiSysExEvent : public CMidiTrackEvent {
public:
    using CMidiTrackEvent::GetStatus;

    // Status and kind 240, no bytes.
    explicit CMidiSysExEvent(LONG id) : CMidiSysExEvent(id, kSystemExclusive, kSystemExclusive) {}

    int GetKind() const { return m_kind; }
    // The bytes after the status (after the kind byte for the escaped form).
    const std::vector<BYTE>& GetBytes() const { return m_data; }

    int GetSubType() const override { return m_kind; }
    int GetMessageCount() const override { return 0; }
    DWORD GetStatus(int index) const override;
    DWORD GetMessage(int index) const override;
    CMidiTrackEvent* Clone() const override;
    // 240, the length as a variable-length quantity, the bytes.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    // Column 5: the bytes in hexadecimal.
    CMidiParam* CreateParam(int column) override;
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    CString GetColumnTitle(int column) const override;
    // Column 0: the name of the kind byte; column 5: the bytes as the
    // hexadecimal parameter shows them.
    CString GetParamText(int column, int which) const override;
    // "Delete midi event": a linked event deletes its chunk.
    void Delete(COperationRecorder& recorder) override;
    // "Insert midi event": through the score when the measure stands for a
    // score measure, else into the MIDI measure.
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;

    // length bytes from the buffer's cursor; false, the event unchanged, for
    // a negative length or a buffer holding fewer.
    virtual bool ReadData(int length, CMidiByteBuffer& buffer);
    // The bytes as the data model sees them (the escaped form: the kind
    // byte first).
    virtual std::vector<BYTE> GetData() const { return m_data; }
    // Replaces the bytes from the data model's form.
    virtual void SetData(const std::vector<BYTE>& bytes);

    // Whether the bytes (without the kind byte) may be stored: false only
    // for a linked status-240 event and bytes that are not one well-formed
    // message.
    bool AcceptsBytes(const std::vector<BYTE>& bytes) const;
    // Recorded; nothing for the same bytes, false for bytes the event does
    // not accept. An unlinked event records the change; a linked one stores
    // the bytes and hands its data to its chunk.
    bool SetDataRecorded(COperationRecorder& recorder, const std::vector<BYTE>& bytes);
    // The linked score chunk, or none.
    CSysExEvChunk* GetSysExChunk() const;

    // The event list's name of a kind byte: "System Exclusive", "Time
    // Code" ... and "Simple" for any other value.
    static CString GetKindName(int kind);

protected:
    CMidiSysExEvent(LONG id, int status, int kind) : CMidiTrackEvent(id, status), m_kind(kind) {}
    void SetKind(int kind) { m_kind = kind; }
    void AssignBytes(std::vector<BYTE> bytes) { m_data = std::move(bytes); }

private:
    int m_kind;
    std::vector<BYTE> m_data;
};

class CMidiSysCommon : public CMidiSysExEvent {
public:
    // Status 247 with the kind byte, no bytes after it.
    CMidiSysCommon(LONG id, int kind) : CMidiSysExEvent(id, kSystemEscape, kind) {}

    CMidiTrackEvent* Clone() const override;
    // 247, the length + 1 as a variable-length quantity, the kind byte, the
    // bytes.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    // The first byte read becomes the kind byte (none: the kind stays).
    bool ReadData(int length, CMidiByteBuffer& buffer) override;
    // The kind byte, then the bytes.
    std::vector<BYTE> GetData() const override;
    // The first byte becomes the kind byte (none: the kind stays).
    void SetData(const std::vector<BYTE>& bytes) override;
};

} // namespace ov
