/*
 * Tracks just the format: a copy exists from Open until Close, and a second Open replaces it.
 */
#include "MIDI/NativeSounds/WaveDevice.h"

namespace ov {

CWaveDevice::~CWaveDevice() = default;

bool CWaveDevice::Open(const WAVEFORMATEX& format, UINT, WAVEOUTPROC, DWORD_PTR, DWORD)
{
    m_format = std::make_unique<WAVEFORMATEX>(format);
    return true;
}

bool CWaveDevice::Close()
{
    m_format.reset();
    return true;
}

} // namespace ov
