#pragma once

// Wave buffer header helpers: a cleared header, and its data allocated and
// freed. The data belongs to whoever allocated it; free it after the
// header is unprepared.

#include "MIDI/NativeSounds/WaveOut.h"

namespace ov {

// All 48 bytes 0.
void InitWaveHeader(WAVEHDR& header);
// n bytes of data (zeroed) with the buffer length n; false for n = 0,
// allocating nothing.
bool AllocWaveData(WAVEHDR& header, DWORD n);
// Frees the data (when any), clears the pointer and the length.
void FreeWaveData(WAVEHDR& header);

} // namespace ov
