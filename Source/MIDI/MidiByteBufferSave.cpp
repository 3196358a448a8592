// CMidiByteBuffer: saving the bytes to a file.

#include "MIDI/MidiByteBuffer.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

namespace ov {

namespace {

bool WriteAll(QFileDevice& file, const BYTE* data, int length)
{
    return length == 0 || file.write(reinterpret_cast<const char*>(data), length) == length;
}

} // namespace

bool CMidiByteBuffer::SaveFile(const CString& path, bool overwrite)
{
    m_errorText.Empty();
    if (overwrite) {
        // The old file is replaced only by a complete new one.
        QSaveFile file(path.ToQString());
        if (file.open(QIODevice::WriteOnly) && WriteAll(file, GetData(), GetLength()) && file.commit())
            return true;
        m_errorText = CString(file.errorString());
        return false;
    }
    QFile file(path.ToQString());
    if (file.open(QIODevice::WriteOnly | QIODevice::Append) && WriteAll(file, GetData(), GetLength()))
        return true;
    m_errorText = CString(file.errorString());
    return false;
}

} // namespace ov
