// Feeds arbitrary bytes to the system type list's reader and checks that the
// list holds at most its limit of types, each with a staff count the set-up
// can copy, that the lookups stay inside the list, and that reading the same
// text again gives the same list.

#include "Score/Parts/SystemTemplateList.h"

#include <QtCore/QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const ov::CSystemTemplateList list(bytes);
    if (list.GetCount() > ov::CSystemTemplateList::kMaxTemplates || list.GetAt(list.GetCount()) != nullptr
        || list.GetAt(-1) != nullptr)
        __builtin_trap();
    for (int index = 0; index < list.GetCount(); ++index) {
        const ov::SSystemTemplate* entry = list.GetAt(index);
        if (entry == nullptr || entry->staffCount < 0 || entry->staffCount > ov::SSystemTemplate::kMaxStaves)
            __builtin_trap();
        const int found = list.Find(entry->name);
        if (found < 0 || found > index)
            __builtin_trap();
    }
    const ov::CSystemTemplateList again(bytes);
    if (again.GetCount() != list.GetCount())
        __builtin_trap();
    for (int index = 0; index < list.GetCount(); ++index) {
        if (!(again.GetAt(index)->name == list.GetAt(index)->name)
            || again.GetAt(index)->staves != list.GetAt(index)->staves)
            __builtin_trap();
    }
    return 0;
}
