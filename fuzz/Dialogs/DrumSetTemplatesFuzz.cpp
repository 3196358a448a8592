// Feeds arbitrary bytes to the drum-set template reader, writes the table
// read and reads that text again: the second read gives the same keys and
// maps.

#include "Dialogs/Templates/DrumSetTemplates.h"

#include <QtCore/QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    ov::CDrumSetTemplateMap table;
    ov::ReadDrumSetTemplatesText(table, &bytes);
    const QByteArray written = ov::FormatDrumSetTemplates(table);
    ov::CDrumSetTemplateMap again;
    ov::ReadDrumSetTemplatesText(again, &written);
    if (again.size() != table.size())
        __builtin_trap();
    for (const auto& entry : table) {
        const auto found = again.find(entry.first);
        if (found == again.end() || !found->second.map.Equals(entry.second.map))
            __builtin_trap();
    }
    ov::FindDrumSetTemplateName(table, ov::CDrumMap());
    return 0;
}
