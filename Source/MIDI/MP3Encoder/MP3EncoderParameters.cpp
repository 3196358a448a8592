#include "MIDI/MP3Encoder/MP3EncoderParameters.h"

#include "Resources/Properties/PropertiesOwner.h"

#include <array>

namespace ov {

namespace {

constexpr unsigned kChannelModeOption = 8368;
constexpr unsigned kBitrateOption = 8369;
constexpr unsigned kQualityOption = 8370;

// The value of the option's list entry, or the fallback for a value outside
// the list.
template <std::size_t N>
int Choice(const IPropertiesOwner* options, unsigned id, const std::array<int, N>& values, int fallback)
{
    const int index = options != nullptr ? options->GetOptionInt(id) : -1;
    return index >= 0 && static_cast<std::size_t>(index) < N ? values[static_cast<std::size_t>(index)] : fallback;
}

} // namespace

MP3EncoderParameters MP3EncoderParameters::FromOptions(const IPropertiesOwner* options)
{
    MP3EncoderParameters parameters;
    // "Mono", "Stereo", "Joint Stereo".
    parameters.mode = Choice(options, kChannelModeOption, std::array<int, 3>{ kMono, kStereo, kJointStereo }, kStereo);
    parameters.bitrate = Choice(options, kBitrateOption, std::array<int, 3>{ 192, 224, 256 }, 64);
    // "OK quality, really fast", "Good quality, fast", "Near-best quality,
    // not too slow".
    parameters.quality = Choice(options, kQualityOption, std::array<int, 3>{ 7, 5, 2 }, 5);
    return parameters;
}

} // namespace ov
