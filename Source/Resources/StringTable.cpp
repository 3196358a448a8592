#include "Mac/MacMFC/Collections/ResString.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Resources/StringTableData.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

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

// The printf conversions of a text in order, each as its '*' widths,
// length modifiers and conversion letter: what the arguments are read as.
// Flags, digits and "%%" change no argument and are left out; so are
// numbered placeholders ("%1"), which are filled without a variable list.
std::string StringTableConversions(const char* text)
{
    const auto skip = [](const char*& p, const char* set, std::string* kept) {
        for (; *p != '\0' && std::strchr(set, *p) != nullptr; ++p) {
            if (kept != nullptr && *p == '*')
                *kept += '*';
        }
    };
    std::string conversions;
    for (const char* p = std::strchr(text, '%'); p != nullptr; p = std::strchr(p, '%')) {
        ++p;
        if (*p == '%') {
            ++p;
            continue;
        }
        // Flags, width and precision; only '*' reads an argument.
        std::string conversion;
        skip(p, "-+ #0", nullptr);
        skip(p, "0123456789*", &conversion);
        if (*p == '.') {
            ++p;
            skip(p, "0123456789*", &conversion);
        }
        for (; *p != '\0' && std::strchr("hlLqjzt", *p) != nullptr; ++p)
            conversion += *p;
        if (*p == '\0' || std::strchr("diouxXeEfFgGaAcspn", *p) == nullptr)
            continue;
        conversion += *p++;
        conversions += conversion;
        conversions += ' ';
    }
    return conversions;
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
    const QByteArray translated = QCoreApplication::translate("QObject", entry->text).toUtf8();
    // The texts are printf formats: a translation that would read its
    // arguments as other types than the English text does is not used.
    if (StringTableConversions(translated.constData()) != StringTableConversions(entry->text))
        return CString(entry->text);
    return CString(translated.constData());
}

} // namespace ov
