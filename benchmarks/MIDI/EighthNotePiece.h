#pragma once

// What the synthesizer benchmarks render: a generated format-1 MIDI file in
// which each staff plays eighth notes (480 ticks a quarter, 120 beats per
// minute) on a channel of its own, and the program's SoundFont settings
// pointing the first synthesizer device at a SoundFont while a benchmark
// runs.

#include "MIDI/NativeSounds/FluidSynthDefaults.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <cstdint>

namespace ov::bench {

struct SEighthNotePiece {
    int measures = 0;
    int staves = 0;
    // Staff s plays around lowestKey + 12 s, stepping keyStride semitones
    // (modulo an octave) from note to note.
    int lowestKey = 48;
    int keyStride = 7;
    int velocity = 64;
    int velocitySpan = 40;
    // Each staff first selects program 8 s.
    bool programs = false;
};

inline void AppendNumber(QByteArray& bytes, std::uint32_t value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
}

inline void AppendDelta(QByteArray& bytes, std::uint32_t ticks)
{
    QByteArray reversed;
    reversed.append(static_cast<char>(ticks & 0x7F));
    while ((ticks >>= 7) != 0)
        reversed.append(static_cast<char>(0x80 | (ticks & 0x7F)));
    for (int i = reversed.size() - 1; i >= 0; --i)
        bytes.append(reversed[i]);
}

inline QByteArray EighthNotePieceBytes(const SEighthNotePiece& piece)
{
    constexpr std::uint32_t kEighth = 240;
    QByteArray bytes("MThd", 4);
    AppendNumber(bytes, 6, 4);
    AppendNumber(bytes, 1, 2);
    AppendNumber(bytes, static_cast<std::uint32_t>(piece.staves), 2);
    AppendNumber(bytes, 480, 2);
    for (int staff = 0; staff < piece.staves; ++staff) {
        QByteArray track;
        if (piece.programs) {
            AppendDelta(track, 0);
            track.append(static_cast<char>(0xC0 | staff));
            track.append(static_cast<char>(staff * 8));
        }
        for (int note = 0; note < piece.measures * 8; ++note) {
            const int key = piece.lowestKey + staff * 12 + (note * piece.keyStride + staff) % 12;
            AppendDelta(track, 0);
            track.append(static_cast<char>(0x90 | staff));
            track.append(static_cast<char>(key));
            track.append(static_cast<char>(piece.velocity + note % piece.velocitySpan));
            AppendDelta(track, kEighth);
            track.append(static_cast<char>(0x80 | staff));
            track.append(static_cast<char>(key));
            track.append('\0');
        }
        track.append("\x00\xFF\x2F\x00", 4);
        bytes.append("MTrk", 4);
        AppendNumber(bytes, static_cast<std::uint32_t>(track.size()), 4);
        bytes.append(track);
    }
    return bytes;
}

inline bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The first synthesizer device's settings with the SoundFont, as the
// program's settings until the scope ends (also on an early return).
class CSynthesizerSettingsScope {
public:
    explicit CSynthesizerSettingsScope(const char* soundfont) : m_pPrevious(GetAppPropertiesOwner())
    {
        m_settings.BeginValueDefinitions(false);
        DefineFluidSynthSoundfonts(m_settings);
        DefineFluidSynthDeviceSettings(m_settings);
        m_settings.SetString(kFluidSynthSoundfontsIds[0], soundfont);
        GetAppPropertiesOwner() = &m_settings;
    }
    ~CSynthesizerSettingsScope() { GetAppPropertiesOwner() = m_pPrevious; }
    CSynthesizerSettingsScope(const CSynthesizerSettingsScope&) = delete;
    CSynthesizerSettingsScope& operator=(const CSynthesizerSettingsScope&) = delete;

private:
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_pPrevious;
};

} // namespace ov::bench
