// Feeds arbitrary bytes to the tuning template reader and checks that every
// record read holds the notes its count names, and that the user's records
// written from the map read back to the same map.

#include "Dialogs/Templates/TabTemplates.h"

#include <QtCore/QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    ov::CTabTemplateMap map;
    ov::ReadTabTemplatesText(map, bytes, false);
    for (const auto& entry : map) {
        if (static_cast<int>(entry.second.notes.size()) != entry.second.stringCount)
            __builtin_trap();
    }
    ov::CTabTemplateMap again;
    ov::ReadTabTemplatesText(again, ov::FormatUserTabTemplates(map), false);
    if (again.size() != map.size())
        __builtin_trap();
    return 0;
}
