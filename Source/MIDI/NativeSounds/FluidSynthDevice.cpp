/*
 * Keeps the settings, synthesizer and driver as one set that is replaced only through Exchange,
 * under the engine lock. Open assembles a new set in a local variable and swaps it in; Close and
 * the destructor swap in an empty set and delete the old one afterwards. Messages go to whichever
 * synthesizer is in place and are refused while there is none. The file writer stands apart from
 * this set and shares only the two property ids with it.
 */
#include "MIDI/NativeSounds/FluidSynthDevice.h"

#include "MIDI/NativeSounds/FluidSynthDefaults.h"
#include "MIDI/NativeSounds/FluidSynthFileWriter.h"
#include "MIDI/NativeSounds/FluidSynthMessages.h"
#include "MIDI/NativeSounds/FluidSynthSettingsManager.h"
#include "MIDI/NativeSounds/FluidSynthSoundfontsManager.h"
#include "MIDI/NativeSounds/NativeSoundsLogging.h"
#include "MIDI/NativeSounds/NativeSoundsPlayer.h"
#include "MIDI/Timer/Timer16.h"

#include <array>

namespace ov {

namespace {

constexpr int kResetPresets = 1;

} // namespace

CFluidSynthDevice::CFluidSynthDevice(int deviceIndex, UINT settingsId, UINT soundfontsId)
    : CNativeSoundsDevice(deviceIndex), m_settingsId(settingsId), m_soundfontsId(soundfontsId)
{
}

CFluidSynthDevice::~CFluidSynthDevice()
{
    m_fileWriter.reset();
    SLibraryObjects held = Exchange(SLibraryObjects());
    Release(held);
}

// The driver goes first because its audio thread pulls sound from the synthesizer, and the
// settings go last because the other two were made from them. Null members are skipped, so a set
// left half made by a failed Open is handled too. The pointers are cleared at the end, which makes
// a second call harmless.
void CFluidSynthDevice::Release(SLibraryObjects& objects)
{
    if (objects.driver != nullptr)
        delete_fluid_audio_driver(objects.driver);
    if (objects.synth != nullptr)
        delete_fluid_synth(objects.synth);
    if (objects.settings != nullptr)
        delete_fluid_settings(objects.settings);
    objects = SLibraryObjects();
}

// The lock is held only while the pointers change. The old set goes back to the caller, who
// deletes it after the lock is released, so that stopping an audio driver does not hold up the
// timer thread.
CFluidSynthDevice::SLibraryObjects CFluidSynthDevice::Exchange(const SLibraryObjects& objects)
{
    Timer16DeviceGuard guard;
    const SLibraryObjects previous{ m_settings, m_synth, m_driver };
    m_settings = objects.settings;
    m_synth = objects.synth;
    m_driver = objects.driver;
    return previous;
}

bool CFluidSynthDevice::Open()
{
    // The old driver is gone before a new one is opened, so the two do not compete for the audio
    // output. Until the exchange below m_synth is null and messages return false.
    Close();
    // Built aside, so that loading SoundFonts does not hold the engine
    // lock, then put in place at once. The audio driver comes before the
    // SoundFonts: where no audio output opens (no sound card), the device
    // fails at once instead of after reading a SoundFont of 150 MB that
    // nothing would play, each time the engine tries it again.
    SLibraryObjects made;
    made.settings = new_fluid_settings();
    if (made.settings != nullptr) {
        // The stored values have to be in before the synthesizer is made, because the library
        // reads a number of them only at that moment.
        ApplySettings(made.settings);
        made.synth = new_fluid_synth(made.settings);
    }
    if (made.synth != nullptr)
        made.driver = new_fluid_audio_driver(made.settings, made.synth);
    if (made.driver != nullptr)
        LoadSoundfonts(made.synth);
    // The returned set can be dropped because Close has already emptied the members. An incomplete
    // set is put in place too, so that a later Close or the destructor deletes it.
    Exchange(made);
    return made.settings != nullptr && made.synth != nullptr && made.driver != nullptr;
}

bool CFluidSynthDevice::Close()
{
    SLibraryObjects held = Exchange(SLibraryObjects());
    Release(held);
    return true;
}

bool CFluidSynthDevice::Reset()
{
    return Open();
}

void CFluidSynthDevice::ApplySettings(fluid_settings_t* settings) const
{
    CFluidSynthSettingsManager stored(m_settingsId);
    stored.Load();
    for (const auto& [name, value] : stored.GetSettings()) {
        // The stored values are all text, so the library's own type for the name decides how each
        // is converted. A name the library does not know has no type and is skipped, so one stale
        // entry does not stop the others.
        switch (fluid_settings_get_type(settings, name.c_str())) {
        case FLUID_NUM_TYPE:
            fluid_settings_setnum(settings, name.c_str(), SettingTextToDouble(value));
            break;
        case FLUID_INT_TYPE:
            fluid_settings_setint(settings, name.c_str(), SettingTextToInt(value));
            break;
        case FLUID_STR_TYPE:
            fluid_settings_setstr(settings, name.c_str(), value.c_str());
            break;
        default:
            break;
        }
    }
}

void CFluidSynthDevice::LoadSoundfonts(fluid_synth_t* synth) const
{
    CFluidSynthSoundfontsManager soundfonts(m_soundfontsId);
    soundfonts.Load();
    for (int index = 0; index < soundfonts.GetCount(); ++index) {
        const CString path = soundfonts.GetPath(index);
        // Each load assigns the channels' presets anew. FluidSynth searches the font loaded last
        // first, so the order of the list decides which font supplies a preset that several
        // contain.
        if (fluid_synth_sfload(synth, path, kResetPresets) == FLUID_FAILED)
            qCWarning(lcNativeSounds).noquote() << "SoundFont not loaded:" << path.ToQString();
    }
}

bool CFluidSynthDevice::SendShortMessage(DWORD message)
{
    // The status is in the lowest byte and the data bytes follow: 0x00643C90 gives 90, 3C, 64, a
    // note-on for pitch 60 with velocity 100.
    const std::array<BYTE, 3> bytes = { static_cast<BYTE>(message & 0xFF), static_cast<BYTE>((message >> 8) & 0xFF),
                                        static_cast<BYTE>((message >> 16) & 0xFF) };
    const int length = MidiMessageLength(bytes[0]);
    // A length of 0 marks a status byte that cannot be sent as a short message.
    if (length == 0 || m_synth == nullptr)
        return false;
    fluid_midi_event_t* event = new_fluid_midi_event();
    if (event == nullptr)
        return false;
    bool sent = false;
    if (FillFluidMidiEvent(event, bytes.data(), length))
        sent = fluid_synth_handle_midi_event(m_synth, event) != FLUID_FAILED;
    // The event belongs to this method and is deleted whether or not it was filled and accepted.
    delete_fluid_midi_event(event);
    return sent;
}

void CFluidSynthDevice::StartFileRendering(const CString& outputPath)
{
    // The old writer is destroyed before the new one is constructed. With the assignment alone
    // both would exist for a moment, perhaps on the same output file.
    m_fileWriter.reset();
    m_fileWriter = std::make_unique<CFluidSynthFileWriter>(m_settingsId, m_soundfontsId, outputPath);
}

void CFluidSynthDevice::StopFileRendering()
{
    m_fileWriter.reset();
}

// The device keeps ownership: the pointer is null when no rendering was started, and it dangles
// after StopFileRendering or another StartFileRendering.
CAudioFileWriter* CFluidSynthDevice::GetFileWriter()
{
    return m_fileWriter.get();
}

void RegisterFluidSynthDeviceMakers()
{
    for (int index = 0; index < kFluidSynthDeviceCount; ++index) {
        const auto at = static_cast<std::size_t>(index);
        const UINT settingsId = kFluidSynthSettingsIds[at];
        const UINT soundfontsId = kFluidSynthSoundfontsIds[at];
        // The index and ids are captured by copy, so the maker does not depend on the loop's
        // variables when it is called later.
        SetNativeSoundsDeviceMaker(index, [index, settingsId, soundfontsId] {
            return std::make_unique<CFluidSynthDevice>(index, settingsId, soundfontsId);
        });
    }
}

} // namespace ov
