/*
 * Maps each stored kind code to its ordering number through a constant table that is turned into a
 * map at the first lookup. KindNumber is the sole way in, and it answers for unlisted kinds as
 * well, so a caller can sort a stream without testing each kind first.
 */
#include "Score/Format/KindRegistry.h"

#include "Score/Format/ScoreKind.h"

#include <map>

namespace ov {

namespace {

// One row of the table: the four-character kind code and its place in the order. Two kinds may
// share a number, but a kind should have one row.
struct KindEntry {
    DWORD kind;
    int number;
};

// Numbers 38 to 41 are unused; 'stem' and 'tstm' share 7, 'note' and 'tnot'
// share 9. For the tremolo the data kind comes before the piece, the reverse
// of every other span.
constexpr KindEntry kKinds[] = {
    { MakeKind("scor"), 0 },  { MakeKind("part"), 1 },  { MakeKind("staf"), 2 },  { MakeKind("syst"), 3 },
    { MakeKind("brln"), 4 },  { MakeKind("meas"), 5 },  { MakeKind("vert"), 6 },  { MakeKind("stem"), 7 },
    { MakeKind("tstm"), 7 },  { MakeKind("rest"), 8 },  { MakeKind("note"), 9 },  { MakeKind("tnot"), 9 },
    { MakeKind("clef"), 10 }, { MakeKind("bea~"), 11 }, { MakeKind("bea-"), 12 }, { MakeKind("temp"), 13 },
    { MakeKind("dyns"), 14 }, { MakeKind("pedl"), 15 }, { MakeKind("brth"), 16 }, { MakeKind("fing"), 17 },
    { MakeKind("slu~"), 18 }, { MakeKind("slu-"), 19 }, { MakeKind("slu["), 20 }, { MakeKind("slu]"), 21 },
    { MakeKind("tie~"), 22 }, { MakeKind("tie-"), 23 }, { MakeKind("gli~"), 24 }, { MakeKind("gli-"), 25 },
    { MakeKind("dyn~"), 26 }, { MakeKind("dyn-"), 27 }, { MakeKind("dyn["), 28 }, { MakeKind("dyn]"), 29 },
    { MakeKind("cre~"), 30 }, { MakeKind("cre-"), 31 }, { MakeKind("cre["), 32 }, { MakeKind("cre]"), 33 },
    { MakeKind("acc~"), 34 }, { MakeKind("acc-"), 35 }, { MakeKind("acc["), 36 }, { MakeKind("acc]"), 37 },
    { MakeKind("al8~"), 42 }, { MakeKind("al8-"), 43 }, { MakeKind("al8["), 44 }, { MakeKind("al8]"), 45 },
    { MakeKind("tri~"), 46 }, { MakeKind("tri-"), 47 }, { MakeKind("tri["), 48 }, { MakeKind("tri]"), 49 },
    { MakeKind("tup~"), 50 }, { MakeKind("tup-"), 51 }, { MakeKind("tup["), 52 }, { MakeKind("tup]"), 53 },
    { MakeKind("ped~"), 54 }, { MakeKind("ped-"), 55 }, { MakeKind("ped^"), 56 }, { MakeKind("oss~"), 57 },
    { MakeKind("oss-"), 58 }, { MakeKind("oss["), 59 }, { MakeKind("oss]"), 60 }, { MakeKind("guch"), 61 },
    { MakeKind("tmsg"), 62 }, { MakeKind("kysg"), 63 }, { MakeKind("repe"), 64 }, { MakeKind("arpg"), 65 },
    { MakeKind("text"), 66 }, { MakeKind("chpr"), 67 }, { MakeKind("kepr"), 68 }, { MakeKind("ctrl"), 69 },
    { MakeKind("bend"), 70 }, { MakeKind("meta"), 71 }, { MakeKind("sysx"), 72 }, { MakeKind("expr"), 73 },
    { MakeKind("tre-"), 74 }, { MakeKind("tre~"), 75 }, { MakeKind("pchg"), 76 }, { MakeKind("pdv~"), 77 },
    { MakeKind("lpv~"), 78 },
};

// Compares the number of rows, not the highest number: 0 to 78 are 79 numbers, less the 4 unused,
// plus the 2 shared ones, which makes 77 rows. Adding a kind means raising kRegisteredKindCount
// too, and that also changes the result for unlisted kinds.
static_assert(sizeof(kKinds) / sizeof(kKinds[0]) == kRegisteredKindCount);

const std::map<DWORD, int>& Registry()
{
    // A function-local static is initialised once even when several threads arrive together;
    // afterwards the map is const, so lookups need no lock.
    static const std::map<DWORD, int> registry = [] {
        std::map<DWORD, int> numbers;
        for (const KindEntry& entry : kKinds)
            numbers.emplace(entry.kind, entry.number);
        return numbers;
    }();
    return registry;
}

} // namespace

int KindNumber(DWORD kind)
{
    // Uses find rather than operator[], which would insert missing kinds and does not work on a
    // const map.
    const auto found = Registry().find(kind);
    return found != Registry().end() ? found->second : kRegisteredKindCount;
}

} // namespace ov
