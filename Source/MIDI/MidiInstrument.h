#pragma once

// CMidiInstrument: one sound source of a document, the instrument a staff
// voice plays on: output device, channel, program, transposition, pan and
// volume. An instrument of a staff voice leaves its program and
// transposition unset (255, 100) while it follows the staff's instrument
// template row.
//
// Ownership: an instrument in a document's CMidiInstrumentList belongs to
// the list; a staff owns the voice instruments that belong to no list.
// Destroying an instrument empties the staff's voice slot that still holds
// it. GUI thread, or the loading task of a score no view shows yet.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidiInstrumentList;
class CStaff;

class CMidiInstrument {
public:
    static constexpr BYTE kTemplateProgram = 255;
    static constexpr int kTemplateTransposition = 100;
    static constexpr BYTE kNoChannel = 255;
    static constexpr int kDefaultPan = 64;
    static constexpr int kDefaultVolume = 100;

    // Number 0: not numbered yet (a list numbers it when it takes it).
    explicit CMidiInstrument(DWORD number = 0);
    ~CMidiInstrument();

    CMidiInstrument(const CMidiInstrument&) = delete;
    CMidiInstrument& operator=(const CMidiInstrument&) = delete;

    DWORD GetNumber() const { return m_number; }
    void SetNumber(DWORD number) { m_number = number; }
    // The list that holds the instrument, or none.
    CMidiInstrumentList* GetList() const { return m_pList; }
    void SetList(CMidiInstrumentList* list) { m_pList = list; }

    // The staff and voice (0 to 3) the instrument plays for; none and -1
    // for an instrument of its own.
    CStaff* GetStaff() const { return m_pStaff; }
    int GetVoice() const { return m_voice; }
    // Links the instrument to a staff voice; with a staff, the staff's slot
    // of that voice takes it.
    void SetScorePart(CStaff* staff, int voice);

    DWORD GetDevice() const { return m_device; }
    void SetDevice(DWORD device) { m_device = device; }
    BYTE GetChannel() const { return m_channel; }
    void SetChannel(BYTE channel) { m_channel = channel; }
    bool IsLocked() const { return m_bLocked; }
    void SetLocked(bool locked) { m_bLocked = locked; }
    bool IsPercussion() const { return m_bDrum; }
    void SetPercussion(bool drum) { m_bDrum = drum; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }

    // The own program, else the staff's template row's, else 0.
    int GetProgram() const;
    // The stored program; 255 follows the template.
    BYTE GetOwnProgram() const { return m_program; }
    void SetProgram(BYTE program) { m_program = program; }
    // The own transposition (semitones), else the template row's, else 0.
    int GetTransposition() const;
    // The stored transposition; 100 follows the template.
    int GetOwnTransposition() const { return m_transposition; }
    // A value equal to the template row's is stored as 100.
    void SetTransposition(int semitones);
    // Stores the value as read from a file, sentinel included.
    void SetOwnTransposition(int semitones) { m_transposition = semitones; }

    // Pan (controller 10) and volume (controller 7), each with the flag
    // that the value was set rather than taken over.
    int GetPan() const { return m_pan; }
    bool IsPanSet() const { return m_bPanSet; }
    int GetVolume() const { return m_volume; }
    bool IsVolumeSet() const { return m_bVolumeSet; }
    // Store the value and mark it as set; the output port set-up is told.
    void SetPan(int pan);
    void SetVolume(int volume);
    // Store value and flag as a file holds them, telling no one.
    void RestorePan(int pan, bool set);
    void RestoreVolume(int volume, bool set);

    // 1 when the instrument does not share channel and device with its
    // list's leader; its own flag when it has no list or the list no
    // leader.
    bool GetOwnChannelFlag() const;
    // Sets the flag on itself and on every instrument of its list that
    // shares its channel and device.
    void SetOwnChannelFlag(bool own);
    // Whether its list has a leader that shares its channel and device;
    // without a list, its own leader flag.
    bool IsLeader() const;
    // True: becomes its list's leader. False: the list loses a leader that
    // shares its channel and device. Without a list the own flag is kept.
    void SetLeader(bool leader);
    // Whether the other instrument plays on the same channel and device.
    bool SameOutput(const CMidiInstrument& other) const;

    // Takes program, channel, device, transposition, locked and drum flags
    // of the other instrument.
    void CopySettings(const CMidiInstrument& other);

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
    DWORD m_number;
    CMidiInstrumentList* m_pList = nullptr;
    int m_eventUses = 0;
    int m_noteUses = 0;
    bool m_bAllocationNeeded = false;
    CStaff* m_pStaff = nullptr;
    int m_voice = -1;
    DWORD m_device = 0;
    BYTE m_channel = kNoChannel;
    BYTE m_program = kTemplateProgram;
    int m_transposition = kTemplateTransposition;
    int m_pan = kDefaultPan;
    int m_volume = kDefaultVolume;
    bool m_bPanSet = false;
    bool m_bVolumeSet = false;
    bool m_bLocked = false;
    bool m_bDrum = false;
    bool m_bOwnChannel = false;
    bool m_bLeader = false;
    CString m_name;
};

} // namespace ov
