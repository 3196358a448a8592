#pragma once

// CAudioFileInfo: reads the header of a rendered WAVE or AIFF file back for
// the MP3 export: where the samples start, their format and (by the kind)
// their byte order, little-endian for WAVE, big-endian for AIFF. Only
// 44,100 Hz PCM of 1, 2, 3, 4 or 6 channels is taken. Chunks are walked by
// their sizes, an odd-sized chunk followed by its pad byte. A failed probe
// leaves every numeric field 0; no message. Any thread; one at a time.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <optional>

namespace ov {

// The numbers a probe read, before they are taken.
struct SProbedHeader {
    UINT channels = 0;
    UINT bits = 0;
    UINT blockSize = 0;
    UINT dataStart = 0;
};

class CAudioFileInfo {
public:
    enum EKind : UINT { kNone = 0, kWave = 1, kAiff = 2 };

    CAudioFileInfo() = default;

    // The numeric fields 0 and the path kept; AIFF first, then WAVE: true
    // when either header was found.
    bool Probe(const CString& path);
    bool ProbeAiff();
    bool ProbeWave();
    UINT GetKind() const { return m_kind; }
    // Every field 0, the path empty.
    void Clear();

    UINT m_channels = 0;
    UINT m_sampleRate = 0;
    UINT m_bitsPerSample = 0;
    UINT m_bytesPerSample = 0;
    // Bytes of one sample frame.
    UINT m_blockSize = 0;
    // File offset of the first sample byte.
    UINT m_dataStart = 0;
    CString m_path;

private:
    void ClearNumbers();
    // The probed numbers with the kind; none clears them: false.
    bool Take(const std::optional<SProbedHeader>& probed, EKind kind);

    UINT m_kind = kNone;
};

} // namespace ov
