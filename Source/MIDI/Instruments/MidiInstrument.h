#pragma once

// CMidiInstrument: one sound source of a document, the instrument channel
// events play on: output device slot, channel, program, transposition, pan
// and volume. An instrument of a staff voice leaves its program and
// transposition unset (255, 100) while it follows the staff's instrument
// template row; an instrument without a staff resolves them to 0. Its id
// is its MIDI object id.
//
// Ownership: an instrument in a document's CMidiInstrumentList belongs to
// the list; a staff owns the voice instruments that belong to no list.
// Destroying an instrument empties the staff's voice slot that still holds
// it. GUI thread, or the loading task of a score no view shows yet.
//
// The implementation is split by concern: MidiInstrument.cpp (values),
// MidiInstrumentOutput.cpp (sending and the port set-up),
// MidiInstrumentEdits.cpp (recorded edits, reading the performance).

#include "MIDI/MidiObject.h"

#include "Mac/MacMFC/Collections/String.h"

#include <memory>

namespace ov {

class CMidi;
class CMidiInstrumentList;
class CMidiTrack;
class COperationRecorder;
class CStaff;

class CMidiInstrument : public CMidiObject {
public:
    static constexpr BYTE kTemplateProgram = 255;
    static constexpr BYTE kNoProgram = 255;
    static constexpr int kTemplateTransposition = 100;
    // A staff record stores 255 for a voice that has no channel yet; it
    // plays and writes as channel 0.
    static constexpr BYTE kNoChannel = 255;
    static constexpr int kDefaultPan = 64;
    static constexpr int kDefaultVolume = 100;

    // Id -1: not numbered yet (a list numbers it when it takes it).
    explicit CMidiInstrument(LONG id = -1, CMidiInstrumentList* list = nullptr);
    ~CMidiInstrument() override;

    // The list that holds the instrument, or none.
    CMidiInstrumentList* GetList() const { return m_pList; }
    void SetList(CMidiInstrumentList* list) { m_pList = list; }
    // The model of the list, or none.
    CMidi* GetMidi() const;

    // The staff and voice (0 to 3) the instrument plays for; none and -1
    // for an instrument of its own.
    CStaff* GetStaff() const { return m_pStaff; }
    int GetVoice() const { return m_voice; }
    // The voice with a staff, else the channel.
    int GetVoiceOrChannel() const;
    // Links the instrument to a staff voice; with a staff, the staff's slot
    // of that voice takes it.
    void SetStaff(CStaff* staff, int voice);

    DWORD GetDevice() const { return m_device; }
    void SetDevice(DWORD device) { m_device = device; }
    BYTE GetChannel() const { return m_channel; }
    void SetChannel(BYTE channel) { m_channel = channel; }
    // The channel messages carry: the channel, 0 for one above 15.
    BYTE GetOutputChannel() const;
    bool IsLocked() const { return m_bLocked; }
    void SetLocked(bool locked) { m_bLocked = locked; }
    // The template row's drum flag with a staff that has one, else the own.
    bool IsPercussion() const;
    bool GetOwnPercussion() const { return m_bDrum; }
    void SetPercussion(bool drum) { m_bDrum = drum; }
    // The staff's name with a staff, else the own name.
    CString GetName() const;
    const CString& GetOwnName() const { return m_name; }
    // The own name; a staff of another name is renamed.
    void SetName(const CString& name);
    // The colour MIDI views draw the notes in: by voice or by template row
    // (colour mode, low two bits of setting 160) for a staff whose part has
    // templates, else by channel.
    COLORREF GetColor() const;

    // The own program, else the staff's template row's, else 0.
    int GetProgram() const;
    // The stored program; 255 follows the template.
    BYTE GetOwnProgram() const { return m_program; }
    bool HasOwnProgram() const { return m_program != kTemplateProgram; }
    void SetProgram(BYTE program) { m_program = program; }
    // The program last met in the performance, else GetProgram.
    int GetCurrentProgram() const;
    BYTE GetOwnCurrentProgram() const { return m_currentProgram; }
    // Stores it; the output slot takes GetCurrentProgram.
    void SetCurrentProgram(BYTE program);
    // The own transposition (semitones), else the template row's, else 0.
    int GetTransposition() const;
    // The stored transposition; 100 follows the template.
    int GetOwnTransposition() const { return m_transposition; }
    bool HasOwnTransposition() const { return m_transposition != kTemplateTransposition; }
    // A value equal to the template row's is stored as 100; the output slot
    // takes the stored value.
    void SetTransposition(int semitones);
    // Stores the value as read from a file, sentinel included.
    void SetOwnTransposition(int semitones) { m_transposition = semitones; }

    // Pan (controller 10) and volume (controller 7), each with the flag
    // that the value was set rather than read from the performance.
    int GetPan() const { return m_pan; }
    bool IsPanSet() const { return m_bPanSet; }
    int GetVolume() const { return m_volume; }
    bool IsVolumeSet() const { return m_bVolumeSet; }
    // Store the value, mark it as set and tell the output slot.
    void SetPan(int pan);
    void SetVolume(int volume);
    // Store value and flag as a file holds them, telling no one.
    void RestorePan(int pan, bool set);
    void RestoreVolume(int volume, bool set);

    // With a solo instrument in the list: muted unless it shares the solo
    // instrument's output; otherwise (or without a list) its own flag.
    bool IsMuted() const;
    // Sets the flag on itself and on every instrument of its list that
    // shares its output.
    void SetMute(bool mute);
    // Whether its list has a solo instrument that shares its output;
    // without a list, its own solo flag.
    bool IsSolo() const;
    // True: becomes its list's solo instrument. False: the list loses a
    // solo instrument that shares its output. Without a list the own flag
    // is kept.
    void SetSolo(bool solo);
    // Whether the other instrument plays on the same channel and device.
    bool SameOutput(const CMidiInstrument& other) const;
    // The same, true when there is no other.
    static bool SameOutput(const CMidiInstrument& a, const CMidiInstrument* b);

    // Takes program, channel, device, transposition, locked and drum flags
    // of the other instrument.
    void CopySettings(const CMidiInstrument& other);
    // A copy of no list, staff or voice slot under the same id, with every
    // resolved value stored (program, transposition, drum flag, name) and
    // the voice index, device, channel and lock.
    std::unique_ptr<CMidiInstrument> Clone() const;

    // ---- output (MidiInstrumentOutput.cpp); nothing without outputs ----
    // Resets the controllers, sends current program, transposition, pan,
    // volume and the slot state.
    void SendSetup();
    // The slot state alone (engine code 129): pan set 4, volume set 2,
    // muted 128.
    void SendState();
    // Controller 123 and controller 64 with value 0.
    void AllNotesOff();
    void SustainOff();
    // Takes current program, pan, volume and transposition from the output
    // slot of its device and channel.
    void SyncFromPortSetup();

    // ---- the performance and recorded edits (MidiInstrumentEdits.cpp) ----
    // The current program, pan and volume the track gives at the tick
    // (ticks of the model): the last program change (or controller 10, 7)
    // of this instrument at or before it; without one none, 64, 100.
    void LoadProgramFromTrack(const CMidiTrack* track, LONG tick);
    void LoadPanFromTrack(const CMidiTrack* track, LONG tick);
    void LoadVolumeFromTrack(const CMidiTrack* track, LONG tick);
    // "Change instrument": the staff's voice program, else the instrument's
    // own; nothing when it plays the program already.
    void ChangeProgram(COperationRecorder& recorder, int program);
    // "Insert instrument": an instrument under a new id of the recorder in
    // the model's list; the list's instrument, none when it failed.
    static CMidiInstrument* Insert(COperationRecorder& recorder, CMidi& model, int program, int device, int channel,
                                   bool drum, bool locked);
    // "Delete instrument".
    void Delete(COperationRecorder& recorder);
    // "Change controller value": on every track that uses the instrument,
    // the controller event of this instrument at the tick takes the value,
    // or one is inserted there.
    void SetControllerValue(COperationRecorder& recorder, LONG tick, int controller, int value);

    // ---- uses: every channel event on the instrument counts an event use,
    // a note a note use as well. A count rising from 0 or falling to 0 sets
    // the allocation-needed flag, which the list clears when it allocates
    // channels again. ----
    int GetEventUses() const { return m_eventUses; }
    int GetNoteUses() const { return m_noteUses; }
    void AddEventUse();
    void ReleaseEventUse();
    void AddNoteUse();
    void ReleaseNoteUse();
    bool IsAllocationNeeded() const { return m_bAllocationNeeded; }
    void SetAllocationNeeded(bool needed) { m_bAllocationNeeded = needed; }

private:
    // A channel message for the instrument's device and channel (status
    // without channel); false when the device is no output slot.
    bool PackChannelMessage(BYTE status, int data1, int data2, DWORD& message) const;
    void SendController(int controller, int value) const;
    // The slot state byte of engine code 129.
    DWORD GetStateByte() const;
    // The model's controller events of the controller at the tick.
    void SetControllerOnTrack(COperationRecorder& recorder, CMidiTrack& track, LONG tick, int controller, int value);

    CMidiInstrumentList* m_pList;
    int m_eventUses = 0;
    int m_noteUses = 0;
    bool m_bAllocationNeeded = false;
    CStaff* m_pStaff = nullptr;
    int m_voice = -1;
    BYTE m_program = kTemplateProgram;
    BYTE m_currentProgram = kNoProgram;
    BYTE m_channel = kNoChannel;
    DWORD m_device = 0;
    bool m_bLocked = false;
    bool m_bDrum = false;
    int m_transposition = kTemplateTransposition;
    int m_pan = kDefaultPan;
    int m_volume = kDefaultVolume;
    bool m_bMute = false;
    bool m_bPanSet = false;
    bool m_bVolumeSet = false;
    bool m_bSolo = false;
    CString m_name;
};

} // namespace ov
