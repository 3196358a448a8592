/*
 * Keeps the one set-up of output ports: which devices are enabled, and which instruments play on
 * which channel of which port. Registering an instrument finds it a channel, copies its settings
 * into that channel's slot and sends them; releasing it gives the channel back once nobody else
 * uses it. Later changes are written to the slot first, then the instruments on it are synced and
 * the console is told. Registrations are counted per instrument, and the slot map, keyed by slot
 * and channel, must agree with the device and channel each registered instrument carries.
 */
#include "MIDI/Playback/MidiPortSetup.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/NativeSounds/NativeSoundsPlayer.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Timer/Timer16Facade.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <memory>

namespace ov {

namespace {

constexpr DWORD kSetupMoveCode = 156;
constexpr UINT kSetupFirstChannelColour = 1284;
constexpr int kSetupVolumeHint = 15;
constexpr int kSetupPanHint = 16;
constexpr int kSetupTranspositionHint = 17;
constexpr int kSetupProgramHint = 18;
constexpr BYTE kSetupFreeProgram = 255;
constexpr const char* kDevicesSection = "Midi Devs";
constexpr const char* kOutputNamesEntry = "OutDevNames";

// Function-local statics, here and in the hooks below, exist from their first use on, so they can
// be set or asked for at any point of start-up. An empty hook means that nobody has installed one.
CMidiPortSetup*& SetupInstance()
{
    static CMidiPortSetup* instance = nullptr;
    return instance;
}

std::function<void(int)>& SetupConsoleNotifier()
{
    static std::function<void(int)> notifier;
    return notifier;
}

std::function<void()>& SetupConsoleReopener()
{
    static std::function<void()> reopener;
    return reopener;
}

std::function<void()>& SetupScoreTimingUpdater()
{
    static std::function<void()> updater;
    return updater;
}

std::function<bool(bool)>& SetupInputEchoSwitch()
{
    static std::function<bool(bool)> echoSwitch;
    return echoSwitch;
}

// The instruments of the model's list, or none.
std::vector<CMidiInstrument*> SetupModelInstruments(const CMidi& model)
{
    std::vector<CMidiInstrument*> instruments;
    const CMidiInstrumentList* list = model.GetInstrumentList();
    for (int index = 0; list != nullptr && index < list->GetCount(); ++index)
        instruments.push_back(list->GetInstrument(index));
    return instruments;
}

} // namespace

// The port list must exist before the stored names can be turned into a mask, and the mask before
// the engine is enabled with it. The instance is published ahead of the echo switch, so a call to
// GetInstance from there finds this object and does not construct a second one.
CMidiPortSetup::CMidiPortSetup() : m_ports(BuildMidiPortList())
{
    m_enabledMask = LoadEnabledOutputDevices(m_ports);
    if (m_enabledMask == 0)
        m_enabledMask = CMidiPortInfo::GetMaskOf(CMidiPortInfo::kMapperId);
    EnableSound16(m_enabledMask);
    // The controller reads the enabled devices from the instance.
    SetupInstance() = this;
    SwitchInputEcho(true);
}

CMidiPortSetup::~CMidiPortSetup()
{
    // Only the published object withdraws the pointer; destroying another one leaves the current
    // instance in place.
    if (SetupInstance() == this)
        SetupInstance() = nullptr;
}

CMidiPortSetup& CMidiPortSetup::GetInstance()
{
    // The constructor publishes the object itself, so the result of new needs no storing.
    if (SetupInstance() == nullptr)
        new CMidiPortSetup();
    return *SetupInstance();
}

CMidiPortSetup* CMidiPortSetup::GetExisting()
{
    return SetupInstance();
}

// Turns the stored device names into a mask. With nothing stored, the ports bearing a default name
// are taken; if no name matches a port, the last port of the list is enabled, which is the Mapper
// when the engine has no devices.
DWORD CMidiPortSetup::LoadEnabledOutputDevices(const std::vector<CMidiPortInfo>& ports)
{
    CWinApp* app = AfxGetApp();
    CString stored = app != nullptr ? app->GetProfileString(kDevicesSection, kOutputNamesEntry, "") : CString();
    if (stored.IsEmpty()) {
        const std::vector<CString> defaults = GetDefaultOutputDeviceNames();
        for (const CMidiPortInfo& port : ports) {
            const CString name(port.GetCaps().szPname);
            if (std::find(defaults.begin(), defaults.end(), name) != defaults.end())
                stored += name + "\n";
        }
    }
    DWORD mask = 0;
    for (const QString& piece : stored.ToQString().split('\n', Qt::SkipEmptyParts)) {
        // Both sides are compared without the client and port numbers, so a stored "Synth 20:0"
        // still finds "Synth 28:0". Of several ports with the same stored name, the first is
        // taken.
        const CString name = CMidiPortInfo::StoredNameOf(CString(piece));
        const auto found = std::find_if(ports.begin(), ports.end(),
                                        [&name](const CMidiPortInfo& port) { return port.GetStoredName() == name; });
        if (found != ports.end())
            mask |= found->GetMask();
    }
    if (mask == 0 && !ports.empty())
        mask = ports.back().GetMask();
    return mask;
}

void CMidiPortSetup::StoreEnabledOutputDevices(const CString& names)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kDevicesSection, kOutputNamesEntry, names);
}

// Works from a freshly built port list, so the mask can be read without creating the set-up
// instance and without enabling any device.
DWORD ReadOutputDeviceMask()
{
    return CMidiPortSetup::LoadEnabledOutputDevices(BuildMidiPortList());
}

COLORREF CMidiPortSetup::GetChannelColor(int channel)
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    // The double remainder brings any channel, negative ones too, into 0 to 15: 16 gives 0 and id
    // 1284, while -1 gives 15 and id 1299.
    const UINT id = kSetupFirstChannelColour + static_cast<UINT>(((channel % 16) + 16) % 16);
    return settings != nullptr ? settings->GetOptionDword(id) : 0;
}

void CMidiPortSetup::SetConsoleNotifier(std::function<void(int hint)> notifier)
{
    SetupConsoleNotifier() = std::move(notifier);
}

void CMidiPortSetup::SetConsoleReopener(std::function<void()> reopener)
{
    SetupConsoleReopener() = std::move(reopener);
}

void CMidiPortSetup::SetScoreTimingUpdater(std::function<void()> updater)
{
    SetupScoreTimingUpdater() = std::move(updater);
}

void CMidiPortSetup::SetInputEchoSwitch(std::function<bool(bool on)> echoSwitch)
{
    SetupInputEchoSwitch() = std::move(echoSwitch);
}

// An installed switch takes the place of the playback's own echo, and its result is what the
// caller gets; ApplySetup stops when that result is false.
bool CMidiPortSetup::SwitchInputEcho(bool on)
{
    if (SetupInputEchoSwitch())
        return SetupInputEchoSwitch()(on);
    CMidiPlayback& playback = CMidiPlayback::GetInstance();
    return on ? playback.StartEcho() : playback.StopEcho();
}

void CMidiPortSetup::NotifyMidiConsole(int hint) const
{
    if (SetupConsoleNotifier())
        SetupConsoleNotifier()(hint);
}

const CMidiPortInfo* CMidiPortSetup::PortAt(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(m_ports.size()) ? &m_ports[static_cast<std::size_t>(slot)] : nullptr;
}

// The result is a bit number and so a slot, not a device id: mask 6 gives 1, the slot of device 0.
// An empty mask gives -1.
int CMidiPortSetup::GetFirstEnabledDevice() const
{
    for (int bit = 0; bit < 32; ++bit) {
        if ((m_enabledMask >> bit & 1) != 0)
            return bit;
    }
    return -1;
}

bool CMidiPortSetup::IsRegistered(const CMidiInstrument& instrument) const
{
    return m_registrations.count(&instrument) != 0;
}

// Puts an instrument on a channel, or frees the channel when given none. A slot or channel out of
// range returns false before anything is changed. The instrument takes the place, and the channel
// slot takes the instrument's settings.
bool CMidiPortSetup::AssignSlot(int slot, int channel, CMidiInstrument* instrument)
{
    CMidiPortInfo* port = slot >= 0 && slot < static_cast<int>(m_ports.size()) ? &m_ports[static_cast<std::size_t>(slot)]
                                                                             : nullptr;
    if (port == nullptr || channel < 0 || channel >= CMidiPortInfo::kChannels)
        return false;
    SMidiChannelSlot& channelSlot = port->GetChannelSlot(channel);
    if (instrument == nullptr) {
        channelSlot.program = kSetupFreeProgram;
        return true;
    }
    instrument->SetDevice(static_cast<DWORD>(slot));
    instrument->SetChannel(static_cast<BYTE>(channel));
    channelSlot.program = static_cast<BYTE>(instrument->GetProgram());
    channelSlot.transposition = static_cast<signed char>(instrument->GetTransposition());
    channelSlot.pan = instrument->GetPan();
    channelSlot.volume = instrument->GetVolume();
    // Starts the count at 1 whatever it was, so the callers make sure that the instrument is not
    // registered yet.
    m_registrations[instrument] = 1;
    m_slotMap.emplace(SlotKey(slot, channel), instrument);
    // Comes last, when the instrument already carries its new device and channel.
    instrument->SendSetup();
    return true;
}

// A repeated registration only raises the count. A locked instrument keeps the device and channel
// it names; others get the first free channel, searching the enabled ports in slot order.
bool CMidiPortSetup::RegisterInstrument(CMidiInstrument& instrument)
{
    const auto found = m_registrations.find(&instrument);
    if (found != m_registrations.end()) {
        ++found->second;
        return true;
    }
    if (instrument.IsLocked())
        return AssignSlot(static_cast<int>(instrument.GetDevice()), instrument.GetChannel(), &instrument);
    for (const CMidiPortInfo& port : m_ports) {
        if (!port.IsEnabled(m_enabledMask))
            continue;
        for (int channel = 0; channel < CMidiPortInfo::kChannels; ++channel) {
            // Drum instruments go to drum channels only, and others never do. With the initial
            // drum set, a percussion instrument can take index 9 alone, a melodic one 0 to 8 or 10
            // to 15.
            if (port.GetChannelSlot(channel).program == kSetupFreeProgram
                && port.IsDrumChannel(channel) == instrument.IsPercussion())
                return AssignSlot(port.GetSlot(), channel, &instrument);
        }
    }
    // When no channel fits, the instrument goes to the Mapper's first channel, sharing it with any
    // instrument already there.
    return AssignSlot(0, 0, &instrument);
}

bool CMidiPortSetup::RegisterModelInstruments(CMidi& model)
{
    // The allocation runs first because the loop places each instrument at the device and channel
    // it carries by then. Instruments without events get no channel, and those already registered
    // are passed over so that their count is not set back to 1.
    const bool allocated = model.UpdateChannelAllocation();
    for (CMidiInstrument* instrument : SetupModelInstruments(model)) {
        if (instrument->GetEventUses() > 0 && !IsRegistered(*instrument))
            AssignSlot(static_cast<int>(instrument->GetDevice()), instrument->GetChannel(), instrument);
    }
    return allocated;
}

// Several instruments can share a slot, so the entry is found by instrument among those under the
// key. The loop ends with the erase, which makes the iterator invalid.
void CMidiPortSetup::EraseSlotEntry(const CMidiInstrument& instrument, const SlotKey& key)
{
    const auto range = m_slotMap.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == &instrument) {
            m_slotMap.erase(it);
            return;
        }
    }
}

void CMidiPortSetup::ReleaseInstrument(CMidiInstrument& instrument)
{
    const auto found = m_registrations.find(&instrument);
    // An unregistered instrument is ignored, and one registered several times keeps its channel
    // until the last release: a count of 2 drops to 1 and nothing else happens.
    if (found == m_registrations.end() || --found->second > 0)
        return;
    m_registrations.erase(found);
    const SlotKey key(static_cast<int>(instrument.GetDevice()), instrument.GetChannel());
    EraseSlotEntry(instrument, key);
    CMidiPortInfo* port =
        key.first >= 0 && key.first < static_cast<int>(m_ports.size()) ? &m_ports[static_cast<std::size_t>(key.first)]
                                                                      : nullptr;
    // Checked after the instrument's own entry is gone, so any entry left belongs to another one
    // and the channel must stay taken.
    if (port != nullptr && key.second < CMidiPortInfo::kChannels && m_slotMap.count(key) == 0)
        port->GetChannelSlot(key.second).program = kSetupFreeProgram;
}

// Takes one registration off each instrument in the model's list; an instrument also registered
// elsewhere therefore stays.
void CMidiPortSetup::ReleaseModelInstruments(CMidi& model)
{
    for (CMidiInstrument* instrument : SetupModelInstruments(model))
        ReleaseInstrument(*instrument);
}

// Null unless the instrument is registered and its place lies within the port list. The pointer
// leads into m_ports and must not be kept across ApplySetup, which replaces the records.
SMidiChannelSlot* CMidiPortSetup::RegisteredSlot(const CMidiInstrument& instrument)
{
    const int slot = static_cast<int>(instrument.GetDevice());
    if (!IsRegistered(instrument) || PortAt(slot) == nullptr || instrument.GetChannel() >= CMidiPortInfo::kChannels)
        return nullptr;
    return &m_ports[static_cast<std::size_t>(slot)].GetChannelSlot(instrument.GetChannel());
}

void CMidiPortSetup::SetSlotProgram(int program, CMidiInstrument& instrument)
{
    if (SMidiChannelSlot* slot = RegisteredSlot(instrument)) {
        slot->program = static_cast<BYTE>(program);
        SyncSlot(static_cast<int>(instrument.GetDevice()), instrument.GetChannel());
    } else if (CMidi* model = instrument.GetMidi()) {
        // An instrument without a registration has no slot to write, so its model is allocated
        // instead. The console hears of the program in either case, unlike pan, volume and
        // transposition, which do nothing for an unregistered instrument.
        Allocate(*model);
    }
    NotifyMidiConsole(kSetupProgramHint);
}

void CMidiPortSetup::SetSlotPan(int pan, CMidiInstrument& instrument)
{
    if (SMidiChannelSlot* slot = RegisteredSlot(instrument)) {
        // The slot is written before SyncSlot, so that the instruments sharing the channel are
        // synced from the new value.
        slot->pan = pan;
        SyncSlot(static_cast<int>(instrument.GetDevice()), instrument.GetChannel());
        NotifyMidiConsole(kSetupPanHint);
    }
}

void CMidiPortSetup::SetSlotVolume(int volume, CMidiInstrument& instrument)
{
    if (SMidiChannelSlot* slot = RegisteredSlot(instrument)) {
        slot->volume = volume;
        SyncSlot(static_cast<int>(instrument.GetDevice()), instrument.GetChannel());
        NotifyMidiConsole(kSetupVolumeHint);
    }
}

void CMidiPortSetup::SetSlotTransposition(int semitones, CMidiInstrument& instrument)
{
    if (SMidiChannelSlot* slot = RegisteredSlot(instrument)) {
        slot->transposition = static_cast<signed char>(semitones);
        SyncSlot(static_cast<int>(instrument.GetDevice()), instrument.GetChannel());
        NotifyMidiConsole(kSetupTranspositionHint);
    }
}

// Reaches every instrument registered on the channel, not just the one whose setter was called.
void CMidiPortSetup::SyncSlot(int slot, int channel)
{
    const auto range = m_slotMap.equal_range(SlotKey(slot, channel));
    for (auto it = range.first; it != range.second; ++it)
        it->second->SyncFromPortSetup();
}

// On false the caller's state is left as it was.
bool CMidiPortSetup::GetSlotState(int device, int channel, SOutputSlotState& state) const
{
    const CMidiPortInfo* port = PortAt(device);
    if (port == nullptr || channel < 0 || channel >= CMidiPortInfo::kChannels)
        return false;
    const SMidiChannelSlot& slot = port->GetChannelSlot(channel);
    state.program = slot.program;
    state.volume = slot.volume;
    state.pan = slot.pan;
    state.transposition = slot.transposition;
    return true;
}

bool CMidiPortSetup::IsDrumChannel(int device, int channel) const
{
    const CMidiPortInfo* port = PortAt(device);
    return port != nullptr && port->IsDrumChannel(channel);
}

bool CMidiPortSetup::IsSoftwareInstrumentLoaded() const
{
    return GetNativeSoundsDevice(kVstDeviceId) != nullptr;
}

void CMidiPortSetup::SendAllDeviceVolumes() const
{
    for (const CMidiPortInfo& port : m_ports) {
        if (port.IsEnabled(m_enabledMask))
            port.SendDeviceVolumes();
    }
}

// Moves an instrument to another channel. Invalid arguments change nothing. An unregistered
// instrument just takes on the new place, with no entry in the slot map and nothing sent to the
// engine.
bool CMidiPortSetup::MoveInstrument(CMidiInstrument* instrument, int slot, int channel)
{
    const CMidiPortInfo* port = PortAt(slot);
    if (port == nullptr || channel < 0 || channel >= CMidiPortInfo::kChannels || instrument == nullptr)
        return false;
    const bool registered = IsRegistered(*instrument);
    const SlotKey from(static_cast<int>(instrument->GetDevice()), instrument->GetChannel());
    const SlotKey to(slot, channel);
    if (registered && from != to) {
        // Buffered events of the old channel follow the instrument.
        SendEngineMessage(PackTableCode(kSetupMoveCode,
                                        PackDeviceChannel(static_cast<DWORD>(from.first), static_cast<DWORD>(from.second)),
                                        PackDeviceChannel(static_cast<DWORD>(slot), static_cast<DWORD>(channel))));
        // Must run while the instrument still carries its old device and channel, where its notes
        // are sounding.
        instrument->AllNotesOff();
        EraseSlotEntry(*instrument, from);
        m_slotMap.emplace(to, instrument);
    }
    // The target decides the kind: moving to a drum channel makes the instrument percussion, and
    // moving to another channel makes it melodic.
    instrument->SetPercussion(port->IsDrumChannel(channel));
    instrument->SetDevice(static_cast<DWORD>(slot));
    instrument->SetChannel(static_cast<BYTE>(channel));
    if (registered)
        instrument->SendSetup();
    return true;
}

// Only the port records come from the other set-up; the enabled devices are those of the mask
// argument, not that set-up's own.
bool CMidiPortSetup::ApplySetup(const CMidiPortSetup& setup, DWORD mask)
{
    return ApplySetup(setup.m_ports, mask);
}

// The echo is stopped before the enabled devices change and started again on the new ones. If it
// cannot be stopped, the new port records are in place but the old mask stays; if it cannot be
// restarted, the new mask is already in force. In both cases the console is not reopened.
bool CMidiPortSetup::ApplySetup(const std::vector<CMidiPortInfo>& ports, DWORD mask)
{
    if (SetupScoreTimingUpdater())
        SetupScoreTimingUpdater()();
    // The port records with their drum sets.
    if (&ports != &m_ports)
        m_ports = ports;
    if (!SwitchInputEcho(false))
        return false;
    m_enabledMask = mask;
    EnableSound16(mask);
    if (!SwitchInputEcho(true))
        return false;
    if (SetupConsoleReopener())
        SetupConsoleReopener()();
    return true;
}

void CMidiPortSetup::SendNow(DWORD message)
{
    SendMidiMessage(message, m_enabledMask);
}

// Passes 0 instead of the enabled mask. Such messages are engine codes that name their device and
// channel inside the packed value, as the move in MoveInstrument does.
void CMidiPortSetup::SendEngineMessage(DWORD message)
{
    SendMidiMessage(message, 0);
}

} // namespace ov
