/*
 * Holds a LAME encoder for the object's lifetime and configures it from export options or explicit
 * parameters. Construction may leave no encoder; SetParameters then answers false. Its result is
 * also kept in m_ready, which marks a set-up the library accepted.
 */
#include "MIDI/MP3Encoder/MP3Encoder.h"

#include "Resources/Properties/PropertiesOwner.h"

#include <QtCore/QLoggingCategory>

#include <lame/lame.h>

namespace ov {

Q_LOGGING_CATEGORY(lcMp3Encoder, "ov.midi.mp3encoder")

namespace {

// Used for the log only: any other mode reads as JStereo here, while LAME receives the number
// unchanged.
const char* ModeName(int mode)
{
    switch (mode) {
    case MP3EncoderParameters::kMono:
        return "Mono";
    case MP3EncoderParameters::kStereo:
        return "Stereo";
    default:
        return "JStereo";
    }
}

} // namespace

MP3Encoder::MP3Encoder(bool littleEndian) : m_encoder(lame_init()), m_littleEndian(littleEndian)
{
}

MP3Encoder::~MP3Encoder()
{
    if (m_encoder != nullptr)
        lame_close(m_encoder);
}

bool MP3Encoder::SetParametersFromOptions()
{
    return SetParameters(MP3EncoderParameters::FromOptions(GetAppPropertiesOwner()));
}

bool MP3Encoder::SetParameters(const MP3EncoderParameters& parameters)
{
    qCDebug(lcMp3Encoder).noquote().nospace()
        << "MP3Encoder parameters:\n"
        << "    number of channels: " << parameters.channels << "\n"
        << "    samplerate: " << parameters.sampleRate << "\n"
        << "    bitrate: " << parameters.bitrate << "\n"
        << "    mode: " << ModeName(parameters.mode) << "\n"
        << "    quality: " << parameters.quality;
    // Cleared first, so a failed second set-up cannot leave the success of an earlier one
    // standing.
    m_ready = false;
    if (m_encoder == nullptr)
        return false;
    lame_set_num_channels(m_encoder, parameters.channels);
    lame_set_in_samplerate(m_encoder, parameters.sampleRate);
    lame_set_brate(m_encoder, parameters.bitrate);
    lame_set_mode(m_encoder, static_cast<MPEG_mode>(parameters.mode));
    lame_set_quality(m_encoder, parameters.quality);
    // This must follow the setters, since it is the call that checks and applies their values;
    // LAME reports failure as a negative number.
    m_ready = lame_init_params(m_encoder) >= 0;
    return m_ready;
}

} // namespace ov
