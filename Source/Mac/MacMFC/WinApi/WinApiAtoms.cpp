/*
 * Gives out small numbers for strings and counts how often each was added. Both functions work on
 * one process-wide table and hold its mutex throughout, so two threads adding the same new string
 * cannot get two atoms.
 */
#include "Mac/MacMFC/WinApi/WinApiAtoms.h"

#include <QtCore/QByteArray>

#include <map>
#include <mutex>

namespace ov {

namespace {

constexpr ATOM kFirstStringAtom = 0xC000;
constexpr int kMaxAtomLength = 255;

struct AtomEntry {
    QByteArray key; // the string in lower case
    int references = 0;
};

struct AtomTable {
    std::mutex mutex;
    std::map<ATOM, AtomEntry> entries;
};

AtomTable& Table()
{
    static AtomTable table;
    return table;
}

} // namespace

ATOM GlobalAddAtomA(LPCSTR lpString)
{
    const QByteArray key = QByteArray(lpString != nullptr ? lpString : "").toLower();
    if (key.isEmpty() || key.size() > kMaxAtomLength)
        return 0;
    AtomTable& table = Table();
    const std::lock_guard<std::mutex> lock(table.mutex);
    for (auto& [atom, entry] : table.entries) {
        if (entry.key == key) {
            ++entry.references;
            return atom;
        }
    }
    // Takes the lowest free number, so freed atoms are used again. The 16-bit candidate wraps from
    // 0xFFFF to 0, which ends the loop once all 16384 numbers are taken.
    for (ATOM candidate = kFirstStringAtom; candidate != 0; ++candidate) {
        if (table.entries.count(candidate) == 0) {
            table.entries[candidate] = AtomEntry{key, 1};
            return candidate;
        }
    }
    return 0;
}

ATOM GlobalDeleteAtom(ATOM nAtom)
{
    AtomTable& table = Table();
    const std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.entries.find(nAtom);
    if (found == table.entries.end())
        return nAtom;
    // Two adds of one string need two deletes: the count goes 2, 1, 0, and only the last removes
    // the entry.
    if (--found->second.references == 0)
        table.entries.erase(found);
    return 0;
}

} // namespace ov
