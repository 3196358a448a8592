/*
 * Builds each default as text and defines it with the owner under its property id. The settings
 * text and the library list are first filled in through their manager objects and then formatted,
 * so the defaults have the same form that those managers write.
 */
#include "MIDI/NativeSounds/FluidSynthDefaults.h"

#include "MIDI/NativeSounds/FluidSynthSettingsManager.h"
#include "MIDI/NativeSounds/FluidSynthSoundfontsManager.h"

#include "Resources/Properties/PropertiesOwner.h"

namespace ov {

namespace {

constexpr bool kLoadFromProfile = true;
constexpr bool kEmptyIsKept = false;
constexpr const char* kFluidR3 = "FluidR3_GM.sf2";
constexpr const char* kTimGM6mb = "TimGM6mb.sf2";

} // namespace

void DefineFluidSynthSoundfonts(IPropertiesOwner& owner)
{
    // The position in this list is the device index, so its order has to agree with
    // kFluidSynthSoundfontsIds.
    const std::array<const char*, kFluidSynthDeviceCount> defaults = { kFluidR3, kTimGM6mb, kTimGM6mb, kFluidR3 };
    for (int index = 0; index < kFluidSynthDeviceCount; ++index) {
        const auto at = static_cast<std::size_t>(index);
        owner.DefineString(kFluidSynthSoundfontsIds[at], kLoadFromProfile, GetSoundfontPath(defaults[at]),
                           kEmptyIsKept);
    }
    CFluidSynthSoundfontsManager library(kSoundfontLibraryId);
    // The list has to be filled before Format turns it into the default text.
    library.ResetToBuiltIn();
    owner.DefineString(kSoundfontLibraryId, kLoadFromProfile, CString(library.Format()), kEmptyIsKept);
}

void DefineFluidSynthSettings(IPropertiesOwner& owner, UINT id)
{
    CFluidSynthSettingsManager settings(id);
    settings.SetDouble("synth.gain", 1.0);
    settings.Set("synth.midi-bank-select", "gs");
    settings.SetInt("synth.chorus.active", 1);
    settings.SetDouble("synth.chorus.depth", 8.0);
    settings.SetDouble("synth.chorus.level", 2.0);
    settings.SetInt("synth.chorus.nr", 3);
    // Widening the float gives about 0.3000000119 and not the double 0.3, so this is the value
    // handed on to be formatted.
    settings.SetDouble("synth.chorus.speed", static_cast<double>(0.3f));
    owner.DefineString(id, kLoadFromProfile, CString(settings.Format()), kEmptyIsKept);
}

void DefineFluidSynthDeviceSettings(IPropertiesOwner& owner)
{
    for (const UINT id : kFluidSynthSettingsIds)
        DefineFluidSynthSettings(owner, id);
}

} // namespace ov
