// Reads arbitrary bytes as a VST plug-in list (settings 1824 and 8374) and,
// written to a file, as a plug-in library's header. What a list keeps must
// write and read back to the same text; a file is only checked, never
// loaded.

#include "MIDI/NativeSounds/Vst/VstLibraryFile.h"
#include "MIDI/NativeSounds/Vst/VstPluginsModel.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ov::CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    ov::CVstPluginsModel model(ov::kVstPluginsLibraryId);
    model.Deserialize(text);
    const ov::CString written = model.Serialize();
    ov::CVstPluginsModel again(ov::kVstPluginsLibraryId);
    again.Deserialize(written);
    if (again.GetCount() != model.GetCount() || again.Serialize() != written)
        std::abort();

    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("input.so"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    ov::IsLoadableVstLibrary(path);
    return 0;
}
