/*
 * Clears a wave buffer header and manages its zeroed data block, which must come from new[]
 * because it is released with delete[].
 */
#include "MIDI/NativeSounds/WaveHeader.h"

namespace ov {

void InitWaveHeader(WAVEHDR& header)
{
    header = WAVEHDR{};
}

bool AllocWaveData(WAVEHDR& header, DWORD n)
{
    if (n == 0)
        return false;
    header.lpData = new char[n]();
    header.dwBufferLength = n;
    return true;
}

void FreeWaveData(WAVEHDR& header)
{
    delete[] header.lpData;
    header.lpData = nullptr;
    header.dwBufferLength = 0;
}

} // namespace ov
