#include "Mac/MacMFC/ResString.h"

#include "Mac/MacMFC/String.h"
#include "Resources/StringTableData.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <iterator>

namespace ov {

namespace {

// The name of the bundled sound font is a proper name: it stays as stored in
// every language.
constexpr UINT kUntranslatedId = 64752;

// The blocks in ascending order; their id ranges do not overlap.
const TStringTableBlock* const kBlocks[] = {
    &g_stringTableGeneral,
    &g_stringTableMidi,
    &g_stringTableCommands,
    &g_stringTablePreferences,
};

const TStringEntry* FindEntry(UINT id)
{
    for (const TStringTableBlock* block : kBlocks) {
        if (block->count == 0 || id > block->entries[block->count - 1].id)
            continue;
        const TStringEntry* end = block->entries + block->count;
        const TStringEntry* it = std::lower_bound(
            block->entries, end, id,
            [](const TStringEntry& entry, UINT key) { return entry.id < key; });
        return (it != end && it->id == id) ? it : nullptr;
    }
    return nullptr;
}

} // namespace

// Safe from any thread: the entries are constant and Qt's translation lookup
// is thread-safe. Works before the application object exists (English).
CString LoadResString(UINT id)
{
    const TStringEntry* entry = FindEntry(id);
    if (entry == nullptr)
        return CString();
    if (id == kUntranslatedId)
        return CString(entry->text);
    return CString(QCoreApplication::translate("QObject", entry->text));
}

} // namespace ov
