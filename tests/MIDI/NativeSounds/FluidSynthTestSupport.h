#pragma once

// For the synthesizer tests: the application's settings replaced by a value
// set holding the synthesizer devices' definitions, and helpers to point a
// device at the library's file audio driver (no sound card needed), to wait
// for the driver's file and to write small Standard MIDI Files.

#include "MIDI/NativeSounds/FluidSynthDefaults.h"

#include "Resources/Properties/PropertiesOwner.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace ov::test {

// The first synthesizer device's settings text and SoundFont list.
constexpr UINT kDeviceSettings = kFluidSynthSettingsIds[0];
constexpr UINT kDeviceSoundfonts = kFluidSynthSoundfontsIds[0];

class ScopedSynthesizerSettings {
public:
    ScopedSynthesizerSettings() : m_previous(GetAppPropertiesOwner())
    {
        m_settings.BeginValueDefinitions(false);
        DefineFluidSynthSoundfonts(m_settings);
        DefineFluidSynthDeviceSettings(m_settings);
        GetAppPropertiesOwner() = &m_settings;
    }
    ~ScopedSynthesizerSettings() { GetAppPropertiesOwner() = m_previous; }

    ScopedSynthesizerSettings(const ScopedSynthesizerSettings&) = delete;
    ScopedSynthesizerSettings& operator=(const ScopedSynthesizerSettings&) = delete;

    IPropertiesOwner& Get() { return m_settings; }
    // The stored default settings text of the id with the extra pairs.
    void AddSettings(UINT id, const std::string& pairs)
    {
        m_settings.SetString(id, m_settings.GetString(id) + ";" + CString(pairs));
    }

private:
    IPropertiesOwner* m_previous;
    IPropertiesOwner m_settings;
};

// The pairs that make a device play into a raw file instead of a sound card.
inline std::string FileDriverSettings(const QString& path)
{
    return "audio.driver:file;audio.file.type:raw;audio.file.name:" + path.toStdString();
}

// Polls until the condition holds, at most ten seconds: false when it never
// did (the library's driver thread runs at its own pace).
inline bool WaitUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The 16-bit samples of a raw file from the byte offset on.
inline std::vector<std::int16_t> ReadSamples(const QString& path, qint64 from = 0)
{
    QFile file(path);
    std::vector<std::int16_t> samples;
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
        return samples;
    const QByteArray bytes = file.readAll();
    samples.resize(static_cast<std::size_t>(bytes.size()) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto low = static_cast<std::uint8_t>(bytes[static_cast<int>(2 * i)]);
        const auto high = static_cast<std::uint8_t>(bytes[static_cast<int>(2 * i + 1)]);
        samples[i] = static_cast<std::int16_t>(low | high << 8);
    }
    return samples;
}

inline int PeakOf(const std::vector<std::int16_t>& samples)
{
    int peak = 0;
    for (const std::int16_t sample : samples)
        peak = std::max(peak, sample < 0 ? -static_cast<int>(sample) : static_cast<int>(sample));
    return peak;
}

// The root mean square of the samples, 0 for none.
inline double RmsOf(const std::vector<std::int16_t>& samples)
{
    if (samples.empty())
        return 0.0;
    double sum = 0.0;
    for (const std::int16_t sample : samples)
        sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// A format-0 file at 480 ticks per quarter and the default 120 beats per
// minute holding one middle C of the given quarters (1 second each two).
inline bool WriteOneNoteMidiFile(const QString& path, int quarters)
{
    const std::uint32_t ticks = static_cast<std::uint32_t>(quarters) * 480;
    QByteArray delta;
    for (int shift = 21; shift > 0; shift -= 7) {
        if ((ticks >> shift) != 0 || !delta.isEmpty())
            delta.append(static_cast<char>(0x80 | ((ticks >> shift) & 0x7F)));
    }
    delta.append(static_cast<char>(ticks & 0x7F));
    QByteArray track;
    track.append("\x00\x90\x3C\x64", 4);
    track.append(delta);
    track.append("\x80\x3C\x00", 3);
    track.append("\x00\xFF\x2F\x00", 4);
    QByteArray bytes("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0", 14);
    bytes.append("MTrk", 4);
    const auto size = static_cast<std::uint32_t>(track.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((size >> shift) & 0xFF));
    bytes.append(track);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace ov::test
