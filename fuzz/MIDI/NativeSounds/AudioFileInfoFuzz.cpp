// Writes arbitrary bytes to a file and probes it for a WAVE or AIFF header;
// a header that is taken must describe a data start inside 32 bits and a
// format the probe accepts.

#include "MIDI/NativeSounds/AudioFileInfo.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("input"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    ov::CAudioFileInfo info;
    if (info.Probe(ov::CString(path))) {
        if (info.m_sampleRate != 44100 || info.m_channels == 0 || info.m_channels > 6 || info.m_bitsPerSample == 0)
            std::abort();
    } else if (info.GetKind() != 0 || info.m_dataStart != 0) {
        std::abort();
    }
    return 0;
}
