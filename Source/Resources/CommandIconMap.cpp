/*
 * Finds a bitmap id by lookup in two ordered tables copied from the constant rows. The large
 * table, asked first when the flag is set, holds one row per id, while the main table may hold
 * several. The column is checked before either table is touched, since both index their rows with
 * it.
 */
#include "Resources/CommandIconMap.h"

#include "Resources/CommandIconMapData.h"
#include "Resources/ResourcesLogging.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace ov {

namespace {

// Rows of one id keep the order of the data: multimap insertion places an
// equal key after the ones already there, so the first row is variant 0.
const std::multimap<int, TIconRow>& MainTable()
{
    static const std::multimap<int, TIconRow> table = [] {
        std::multimap<int, TIconRow> rows;
        for (std::size_t i = 0; i < g_commandIconRows.count; ++i)
            rows.emplace(g_commandIconRows.rows[i].id, g_commandIconRows.rows[i].row);
        return rows;
    }();
    return table;
}

const std::map<int, TIconRow>& LargeTable()
{
    static const std::map<int, TIconRow> table = [] {
        std::map<int, TIconRow> rows;
        for (std::size_t i = 0; i < g_largeIconEntries.count; ++i) {
            const TLargeIconEntry& entry = g_largeIconEntries.entries[i];
            // A repeated id would keep its first row, as emplace leaves an existing key alone.
            rows.emplace(entry.id, LargeFamilyRow(entry.colourId));
        }
        return rows;
    }();
    return table;
}

} // namespace

UINT FindIconBitmapId(int nID, int nColumn, int nVariant, bool bLarge)
{
    if (nColumn < 0 || nColumn >= kIconColumnCount) {
        qCWarning(lcResources) << "Icon column" << nColumn << "of id" << nID << "is outside 0 to 7";
        return 0;
    }
    if (bLarge) {
        const std::map<int, TIconRow>& large = LargeTable();
        // A hit here ignores nVariant.
        const auto found = large.find(nID);
        if (found != large.end())
            return found->second[nColumn];
    }
    const auto rows = MainTable().equal_range(nID);
    const auto count = std::distance(rows.first, rows.second);
    if (count == 0)
        return 0;
    // The empty case must return first, because clamp needs an upper bound of at least 0. Id 57600
    // has two rows, so variant 5 gives index 1 and -1 gives 0.
    const auto index = std::clamp<decltype(count)>(nVariant, 0, count - 1);
    return std::next(rows.first, index)->second[nColumn];
}

} // namespace ov
