#pragma once

// CFluidSynthDevice: a software synthesizer device ("FluidSynth Device" to
// "FluidSynth Device 4", indexes 0-3). Open builds a FluidSynth synthesizer
// from the device's stored settings text and SoundFont list and plays it
// through the library's audio driver; each short message becomes one
// library MIDI event. File rendering hands out a CFluidSynthFileWriter with
// the device's settings.
//
// Threads: Open, Close, Reset and file rendering run on the GUI thread;
// messages come from the engine's timer thread (under the engine lock) and
// from the GUI thread. Open, Close and Reset exchange the library objects
// under the engine lock, so the timer thread never sends to a deleted
// synthesizer; the library takes events from any thread while its driver
// renders.

#include "MIDI/NativeSounds/NativeSoundsDevice.h"

#include <fluidsynth.h>

#include <memory>

namespace ov {

class CFluidSynthFileWriter;

class CFluidSynthDevice final : public CNativeSoundsDevice {
public:
    // Nothing is made until Open.
    CFluidSynthDevice(int deviceIndex, UINT settingsId, UINT soundfontsId);
    // The file writer, then the audio driver, synthesizer and settings.
    ~CFluidSynthDevice() override;

    // Closes, then makes the settings (from the stored text), the
    // synthesizer, the audio driver and, once the driver plays, loads the
    // stored SoundFonts (one that fails to load is skipped): true when all
    // three exist. What was made stays until Close also when Open fails.
    bool Open() override;
    // Deletes the audio driver, the synthesizer and the settings; true.
    bool Close() override;
    // Open again: settings and SoundFonts are read anew.
    bool Reset() override;
    // The device keeps no volume.
    bool GetVolume(DWORD& /*volume*/) override { return false; }
    bool SetVolume(DWORD /*volume*/) override { return false; }
    // Straight to the synthesizer: no velocity curve.
    bool OutputShortMessage(DWORD message) override { return SendShortMessage(message); }
    // Keeps a new writer for the output path (deleting one kept before).
    void StartFileRendering(const CString& outputPath) override;
    void StopFileRendering() override;
    CAudioFileWriter* GetFileWriter() override;

    // The synthesizer playing now, or none.
    fluid_synth_t* GetSynthesizer() const { return m_synth; }

protected:
    // The low three bytes of the message (the device byte plays no part)
    // as one library event: false when the message cannot be converted,
    // the device is closed or the library refuses it.
    bool SendShortMessage(DWORD message) override;

private:
    // The library objects, released in the order driver, synthesizer,
    // settings.
    struct SLibraryObjects {
        fluid_settings_t* settings = nullptr;
        fluid_synth_t* synth = nullptr;
        fluid_audio_driver_t* driver = nullptr;
    };
    static void Release(SLibraryObjects& objects);

    void ApplySettings(fluid_settings_t* settings) const;
    void LoadSoundfonts(fluid_synth_t* synth) const;
    // Puts the objects in place under the engine lock and gives back the
    // ones they replace.
    SLibraryObjects Exchange(const SLibraryObjects& objects);

    UINT m_settingsId;
    UINT m_soundfontsId;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_audio_driver_t* m_driver = nullptr;
    std::unique_ptr<CFluidSynthFileWriter> m_fileWriter;
};

// Registers the makers of the synthesizer devices 0-3 with the device
// list, each with its own settings and SoundFont list.
void RegisterFluidSynthDeviceMakers();

} // namespace ov
