#pragma once

// The string settings of the four synthesizer devices ("FluidSynth Device"
// to "FluidSynth Device 4", device indexes 0-3) and of the SoundFont
// library, and their defaults, defined while the application defines its
// value set.

#include "Mac/MacMFC/WinTypes.h"

#include <array>

namespace ov {

class IPropertiesOwner;

constexpr int kFluidSynthDeviceCount = 4;
// Per device index: the settings text and the SoundFont list.
constexpr std::array<UINT, kFluidSynthDeviceCount> kFluidSynthSettingsIds = { 8364, 8380, 8382, 8384 };
constexpr std::array<UINT, kFluidSynthDeviceCount> kFluidSynthSoundfontsIds = { 8363, 8379, 8381, 8383 };
// The SoundFont library: every SoundFont the user can choose from.
constexpr UINT kSoundfontLibraryId = 8392;

// The SoundFont lists: devices 0 and 3 play FluidR3_GM.sf2, devices 1 and
// 2 TimGM6mb.sf2 (full paths in the resources folder); the library holds
// the built-in names.
void DefineFluidSynthSoundfonts(IPropertiesOwner& owner);
// The default settings text under the id: chorus on (depth 8, level 2,
// three voices, speed 0.3), gain 1 and GS bank selection.
void DefineFluidSynthSettings(IPropertiesOwner& owner, UINT id);
// DefineFluidSynthSettings for the four devices in index order.
void DefineFluidSynthDeviceSettings(IPropertiesOwner& owner);

} // namespace ov
