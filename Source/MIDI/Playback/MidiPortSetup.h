#pragma once

// CMidiPortSetup: the program-wide picture of the MIDI outputs: one
// CMidiPortInfo per output device in engine slot order (the Mapper, the
// software devices, the MIDI ports), which of them are enabled, and which
// instrument currently plays on which device slot and channel. It opens the
// enabled devices in the engine, keeps the channels' program, volume, pan
// and transposition, moves instruments between channels and hands channels
// out. It is the instruments' IInstrumentOutput.
//
// One per process, made on first use (GetInstance) and deleted at exit.
// GUI thread; the engine messages it sends take the engine lock.

#include "MIDI/Instruments/InstrumentOutput.h"
#include "MIDI/Playback/MidiPortInfo.h"

#include "Mac/MacMFC/Collections/String.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace ov {

class CMidi;
class CMidiInstrument;

class CMidiPortSetup final : public IInstrumentOutput {
public:
    // The enabled mask from the profile (the Mapper alone when it names
    // none of the ports); the engine opens those devices. Becomes the
    // process-wide instance.
    CMidiPortSetup();
    // Clears the instance.
    ~CMidiPortSetup();

    CMidiPortSetup(const CMidiPortSetup&) = delete;
    CMidiPortSetup& operator=(const CMidiPortSetup&) = delete;

    static CMidiPortSetup& GetInstance();
    // The instance when it exists, else none.
    static CMidiPortSetup* GetExisting();

    // The profile's output device names ("Midi Devs", "OutDevNames", one a
    // line; the ports named as the default software devices when empty),
    // each matched against the ports' stored names: the mask of the first
    // port of each name, the last port's when none matches, 0 without
    // ports.
    static DWORD LoadEnabledOutputDevices(const std::vector<CMidiPortInfo>& ports);
    // The names of the enabled devices as the profile stores them.
    static void StoreEnabledOutputDevices(const CString& names);

    std::vector<CMidiPortInfo>& GetPorts() { return m_ports; }
    const std::vector<CMidiPortInfo>& GetPorts() const { return m_ports; }
    DWORD GetEnabledMask() const { return m_enabledMask; }
    // The colour of the channel's notes (application setting 1284 + c).
    static COLORREF GetChannelColor(int channel);

    // The instrument takes the slot and channel, the channel its program,
    // transposition, pan and volume; it sends its set-up and counts one
    // registration. Without an instrument the channel becomes free.
    bool AssignSlot(int slot, int channel, CMidiInstrument* instrument);
    // A locked instrument its own device and channel, any other the first
    // free channel of its kind (slot 0 channel 0 when none); a registered
    // one counts once more.
    bool RegisterInstrument(CMidiInstrument& instrument);
    // Allocation, then every used instrument of the model not registered
    // yet on its device and channel; the allocation's answer.
    bool RegisterModelInstruments(CMidi& model);
    // One registration fewer; at none the instrument leaves its channel,
    // which becomes free when no instrument is left on it.
    void ReleaseInstrument(CMidiInstrument& instrument);
    void ReleaseModelInstruments(CMidi& model);
    // Every instrument registered on the channel takes the slot's values.
    void SyncSlot(int slot, int channel);
    void SendAllDeviceVolumes() const;
    // The instrument moves to the slot and channel (0-15); a registered one
    // takes its buffered events along, is silenced and sends its set-up.
    // False outside the ports or without an instrument.
    bool MoveInstrument(CMidiInstrument* instrument, int slot, int channel);
    // The MIDI device dialog's OK: the open scores' timing again, the new
    // set-up's ports and drum sets, the enabled mask with the devices and
    // the input echo opened again. False when the echo would not stop or
    // start (the ports stay copied).
    bool ApplySetup(const CMidiPortSetup& setup, DWORD mask);
    bool ApplySetup(const std::vector<CMidiPortInfo>& ports, DWORD mask);

    // The MIDI console hears of a changed channel slot with its hint: 15
    // volume, 16 pan, 17 transposition, 18 programs. Its subsystem installs
    // the notification.
    static void SetConsoleNotifier(std::function<void(int hint)> notifier);
    // After a new set-up an open MIDI console closes and opens again for
    // the active score document, to show the new ports. Its subsystem
    // installs the reopening.
    static void SetConsoleReopener(std::function<void()> reopener);
    // A new set-up recomputes the timing of every open score; the
    // application installs that while it exists.
    static void SetScoreTimingUpdater(std::function<void()> updater);
    // The input echo is switched through the playback controller (made
    // when needed: StartEcho16 with the enabled devices, StopEcho16); a
    // switch installed here stands in for it (a test's recorder), none
    // puts the controller back.
    static void SetInputEchoSwitch(std::function<bool(bool on)> echoSwitch);

    // ---- IInstrumentOutput ----
    void SendNow(DWORD message) override;
    void SendEngineMessage(DWORD message) override;
    int GetFirstEnabledDevice() const override;
    bool IsRegistered(const CMidiInstrument& instrument) const override;
    bool Allocate(CMidi& model) override;
    void SetSlotProgram(int program, CMidiInstrument& instrument) override;
    void SetSlotPan(int pan, CMidiInstrument& instrument) override;
    void SetSlotVolume(int volume, CMidiInstrument& instrument) override;
    void SetSlotTransposition(int semitones, CMidiInstrument& instrument) override;
    bool GetSlotState(int device, int channel, SOutputSlotState& state) const override;
    bool IsDrumChannel(int device, int channel) const override;
    bool IsSoftwareInstrumentLoaded() const override;

private:
    using SlotKey = std::pair<int, int>;
    // One run of automatic channel allocation (MidiPortSetupAllocate.cpp).
    class CAllocation;

    // The channel slot of a registered instrument, else none.
    SMidiChannelSlot* RegisteredSlot(const CMidiInstrument& instrument);
    const CMidiPortInfo* PortAt(int slot) const;
    void NotifyMidiConsole(int hint) const;
    // The controller's echo on or off; true when it worked.
    static bool SwitchInputEcho(bool on);
    void EraseSlotEntry(const CMidiInstrument& instrument, const SlotKey& key);

    std::vector<CMidiPortInfo> m_ports;
    DWORD m_enabledMask = 0;
    std::map<const CMidiInstrument*, int> m_registrations;
    std::multimap<SlotKey, CMidiInstrument*> m_slotMap;
};

// The enabled devices' mask the profile gives for the ports there are now.
DWORD ReadOutputDeviceMask();

} // namespace ov
