// CMidiPlayback: the MIDI input and metronome settings of the application
// (1429-1441), one getter and setter each. Without the application's
// settings a value reads as false or 0 and a change goes nowhere. Playback
// itself reads only the echo setting (through the main window's command).

#include "MIDI/Playback/MidiPlayback.h"

#include "Resources/Properties/PropertiesOwner.h"

namespace ov {

namespace {

// Each id is shared by one getter and one setter, so a changed id must still match on both sides.
constexpr UINT kSettingEcho = 1429;
constexpr UINT kSettingRecordOption = 1430;
constexpr UINT kSettingMetronomeOn = 1431;
constexpr UINT kSettingPrimaryBeatOn = 1432;
constexpr UINT kSettingSecondaryBeatOn = 1433;
constexpr UINT kSettingPrimaryBeatPitch = 1434;
constexpr UINT kSettingSecondaryBeatPitch = 1435;
constexpr UINT kSettingPrimaryBeatVolume = 1436;
constexpr UINT kSettingSecondaryBeatVolume = 1437;
constexpr UINT kSettingMetronomePort = 1438;
constexpr UINT kSettingMetronomeChannel = 1439;
constexpr UINT kSettingSynchroStart = 1440;
constexpr UINT kSettingLeadIn = 1441;
// The mode that starts without lead-in.
constexpr int kModeWithoutLeadIn = 2;

// The settings owner is fetched on every call rather than kept, so the accessors also work before
// it exists or after it has gone.
bool ReadBool(UINT id)
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    return settings != nullptr && settings->GetBool(id);
}

void WriteBool(UINT id, bool value)
{
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetBool(id, value);
}

// A missing owner gives 0, which a caller cannot tell from a stored 0.
int ReadInt(UINT id)
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    return settings != nullptr ? settings->GetInt(id) : 0;
}

void WriteInt(UINT id, int value)
{
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetInt(id, value);
}

} // namespace

bool CMidiPlayback::GetEcho() { return ReadBool(kSettingEcho); }
// This only stores the choice. The engine's echo is switched by StartEcho and StopEcho, which do
// not read it.
void CMidiPlayback::SetEcho(bool on) { WriteBool(kSettingEcho, on); }
bool CMidiPlayback::GetRecordOption() { return ReadBool(kSettingRecordOption); }
void CMidiPlayback::SetRecordOption(bool on) { WriteBool(kSettingRecordOption, on); }
// The metronome switch and the two beat switches are stored independently: turning the metronome
// off leaves both beat settings as they were.
bool CMidiPlayback::GetMetronomeOn() { return ReadBool(kSettingMetronomeOn); }
void CMidiPlayback::SetMetronomeOn(bool on) { WriteBool(kSettingMetronomeOn, on); }
bool CMidiPlayback::GetPrimaryBeatOn() { return ReadBool(kSettingPrimaryBeatOn); }
void CMidiPlayback::SetPrimaryBeatOn(bool on) { WriteBool(kSettingPrimaryBeatOn, on); }
bool CMidiPlayback::GetSecondaryBeatOn() { return ReadBool(kSettingSecondaryBeatOn); }
void CMidiPlayback::SetSecondaryBeatOn(bool on) { WriteBool(kSettingSecondaryBeatOn, on); }
int CMidiPlayback::GetPrimaryBeatPitch() { return ReadInt(kSettingPrimaryBeatPitch); }
// Pitches are stored as given, without a range check, so the caller has to keep them within what
// MIDI allows. The same goes for the volumes, port and channel below.
void CMidiPlayback::SetPrimaryBeatPitch(int pitch) { WriteInt(kSettingPrimaryBeatPitch, pitch); }
int CMidiPlayback::GetSecondaryBeatPitch() { return ReadInt(kSettingSecondaryBeatPitch); }
void CMidiPlayback::SetSecondaryBeatPitch(int pitch) { WriteInt(kSettingSecondaryBeatPitch, pitch); }
int CMidiPlayback::GetPrimaryBeatVolume() { return ReadInt(kSettingPrimaryBeatVolume); }
void CMidiPlayback::SetPrimaryBeatVolume(int volume) { WriteInt(kSettingPrimaryBeatVolume, volume); }
int CMidiPlayback::GetSecondaryBeatVolume() { return ReadInt(kSettingSecondaryBeatVolume); }
void CMidiPlayback::SetSecondaryBeatVolume(int volume) { WriteInt(kSettingSecondaryBeatVolume, volume); }
// Without settings this reads as port 0, just as if 0 had been chosen.
int CMidiPlayback::GetMetronomePort() { return ReadInt(kSettingMetronomePort); }
void CMidiPlayback::SetMetronomePort(int port) { WriteInt(kSettingMetronomePort, port); }
int CMidiPlayback::GetMetronomeChannel() { return ReadInt(kSettingMetronomeChannel); }
void CMidiPlayback::SetMetronomeChannel(int channel) { WriteInt(kSettingMetronomeChannel, channel); }
bool CMidiPlayback::GetSynchroStart() { return ReadBool(kSettingSynchroStart); }
void CMidiPlayback::SetSynchroStart(bool on) { WriteBool(kSettingSynchroStart, on); }
// The number is kept even while synchro start is on; GetMetronomeLeadIn merely hides it, and it
// counts again once synchro start is off.
void CMidiPlayback::SetMetronomeLeadIn(int measures) { WriteInt(kSettingLeadIn, measures); }

// With 2 measures stored and synchro start off, mode 0 gives 2 and mode 2 gives 0. With synchro
// start on, every mode gives 0.
int CMidiPlayback::GetMetronomeLeadIn(int mode)
{
    if (mode == kModeWithoutLeadIn || GetSynchroStart())
        return 0;
    return ReadInt(kSettingLeadIn);
}

} // namespace ov
