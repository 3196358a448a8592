#pragma once

// MP3EncoderParameters: what the encoder is set up with, in the library's
// own numbers; FromOptions reads the MP3 export options (8368 channel mode,
// 8369 bit rate, 8370 quality) of the application's option set.

namespace ov {

class IPropertiesOwner;

struct MP3EncoderParameters {
    // The library's channel modes.
    static constexpr int kStereo = 0;
    static constexpr int kJointStereo = 1;
    static constexpr int kMono = 3;

    int channels = 2;
    int sampleRate = 44100;
    // kbit/s.
    int bitrate = 64;
    int mode = kStereo;
    // 0 (best, slowest) to 9.
    int quality = 5;

    // Two channels at 44,100 Hz and the options' choices; a value outside
    // a list, or no option set, gives 64 kbit/s, stereo and quality 5.
    static MP3EncoderParameters FromOptions(const IPropertiesOwner* options);
};

} // namespace ov
