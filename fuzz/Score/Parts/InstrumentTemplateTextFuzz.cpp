// Feeds arbitrary bytes to the instrument template file's reader, over an
// empty table and over a full one, and checks that the rows read stay
// inside the table with terminated fields, and that the table written
// back reads to the same table.

#include "Score/Parts/InstrumentTemplateList.h"

#include <QtCore/QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void CheckRows(const ov::CInstrumentTemplateList& list)
{
    if (list.GetCount() < 0 || list.GetCount() > ov::CInstrumentTemplateList::kMaxTemplates)
        __builtin_trap();
    for (int index = 0; index < list.GetCount(); ++index) {
        const ov::TInstrumentTemplate& row = list.GetTemplate(index);
        if (std::memchr(row.name, 0, sizeof(row.name)) == nullptr
            || std::memchr(row.abbreviation, 0, sizeof(row.abbreviation)) == nullptr)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    ov::CInstrumentTemplateList empty;
    const bool parsed = empty.Parse(bytes);
    CheckRows(empty);
    ov::CInstrumentTemplateList full;
    for (int index = 0; index < ov::CInstrumentTemplateList::kMaxTemplates; ++index)
        full.AddTemplate();
    full.Parse(bytes);
    CheckRows(full);
    if (parsed) {
        ov::CInstrumentTemplateList again;
        if (!again.Parse(empty.FormatText()) || !again.IsSameAs(empty))
            __builtin_trap();
    }
    return 0;
}
