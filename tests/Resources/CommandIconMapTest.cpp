/*
 * Checks how a command id becomes a bitmap id, first through the two themes and then through the
 * bare table lookup. A table of cases sends ids, states, variants and the size flag through
 * GetIconBitmapId, where odd states and variants fall back to a usable icon. The later tests call
 * FindIconBitmapId with a raw column, where one outside the row gives 0 instead, and then count
 * the data tables, so that a lost row shows even if no case names it.
 */
#include "Resources/CommandIconMap.h"

#include "Mac/MacMFC/GDI/BitmapResources.h"
#include "QtKit/Themes/DarkTheme.h"
#include "QtKit/Themes/LightTheme.h"
#include "Resources/CommandIconMapData.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>

namespace ov {
namespace {

enum class ETheme { Light, Dark };

struct TIconCase {
    int id;
    ETheme theme;
    int state;
    int variant;
    bool large;
    UINT expected;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of TIconCase. The
// case {57601, D, 3, 0, false, 522} prints as "id 57601 dark state 3 variant 0".
void PrintTo(const TIconCase& c, std::ostream* os)
{
    *os << "id " << c.id << (c.theme == ETheme::Light ? " light" : " dark") << " state " << c.state
        << " variant " << c.variant << (c.large ? " large" : "");
}

const CTheme& Theme(ETheme theme)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const CLightTheme light;
    static const CDarkTheme dark;
    // The cast gives both branches the type const CTheme&, so the expression refers to the chosen
    // object and makes no copy.
    return theme == ETheme::Light ? static_cast<const CTheme&>(light) : dark;
}

class IconLookup : public testing::TestWithParam<TIconCase> {};

TEST_P(IconLookup, GivesTheBitmapOfThemeStateAndVariant)
{
    const TIconCase& c = GetParam();
    EXPECT_EQ(Theme(c.theme).GetIconBitmapId(c.id, c.state, c.variant, c.large), c.expected);
}

constexpr ETheme L = ETheme::Light;
constexpr ETheme D = ETheme::Dark;

// Ids whose columns repeat a bitmap cannot reveal swapped columns: 57601 gives 521 for light
// states 0 and 1 alike. Row 1173 can, since its light states 0 to 3 give 653, 655, 652 and 654 and
// its dark ones four other ids.
INSTANTIATE_TEST_SUITE_P(
    CommandIconMap, IconLookup,
    testing::Values(
        // A standard family: colour, white and grey files.
        TIconCase{57601, L, 0, 0, false, 521}, TIconCase{57601, L, 1, 0, false, 521},
        TIconCase{57601, L, 2, 0, false, 520}, TIconCase{57601, L, 3, 0, false, 522},
        TIconCase{57601, D, 0, 0, false, 520}, TIconCase{57601, D, 1, 0, false, 520},
        TIconCase{57601, D, 2, 0, false, 520}, TIconCase{57601, D, 3, 0, false, 522},
        // Two rows: the variant picks one, a variant beyond the last takes the
        // last, a negative one the first.
        TIconCase{57600, L, 0, 0, false, 513}, TIconCase{57600, L, 0, 1, false, 41709},
        TIconCase{57600, L, 0, 7, false, 41709}, TIconCase{57600, L, 0, -1, false, 513},
        TIconCase{16529, L, 0, 1, false, 41569}, TIconCase{32863, D, 3, 1, false, 64239},
        // A one-row id ignores the variant.
        TIconCase{57601, L, 0, 3, false, 521},
        // Large palette icons: c, c + 1 and c + 2.
        TIconCase{16473, L, 0, 0, true, 64354}, TIconCase{16473, L, 0, 0, false, 41397},
        TIconCase{16473, L, 2, 0, true, 64355}, TIconCase{16473, D, 3, 0, true, 64356},
        TIconCase{16469, D, 1, 1, true, 64552},
        // No large entry: the main table answers even with the flag.
        TIconCase{57601, L, 0, 0, true, 521}, TIconCase{16529, L, 0, 1, true, 41569},
        // Unknown ids.
        TIconCase{1, L, 0, 0, false, 0}, TIconCase{57602, D, 2, 1, true, 0}, TIconCase{-5, L, 3, 0, false, 0},
        // Every column of a row whose eight ids differ.
        TIconCase{1173, L, 0, 0, false, 653}, TIconCase{1173, L, 1, 0, false, 655},
        TIconCase{1173, L, 2, 0, false, 652}, TIconCase{1173, L, 3, 0, false, 654},
        TIconCase{1173, D, 0, 0, false, 647910}, TIconCase{1173, D, 1, 0, false, 647912},
        TIconCase{1173, D, 2, 0, false, 647909}, TIconCase{1173, D, 3, 0, false, 647911},
        // A state outside 0 to 3 is drawn as normal.
        TIconCase{1173, L, 7, 0, false, 653}, TIconCase{1173, L, -1, 0, false, 653},
        TIconCase{1173, D, 4, 0, false, 647910}, TIconCase{1173, D, -1, 0, false, 647910},
        // The status bar's page-view buttons.
        TIconCase{906, L, 0, 0, false, 40900}, TIconCase{902, L, 3, 0, false, 40919},
        TIconCase{905, D, 3, 0, false, 647900}, TIconCase{903, D, 2, 0, false, 647903},
        // Menu items whose bitmaps have no file.
        TIconCase{64271, L, 0, 0, false, 878}, TIconCase{64271, D, 2, 0, false, 879},
        TIconCase{64275, L, 3, 0, false, 884}));

TEST(CommandIconMap, ColumnsOutsideTheRowGiveNothing)
{
    EXPECT_EQ(FindIconBitmapId(57601, 0, 0, false), 521u);
    EXPECT_EQ(FindIconBitmapId(57601, 7, 0, false), 522u);
    // One past the last column, then one before the first. The id is known, so the 0 comes from
    // the column check.
    EXPECT_EQ(FindIconBitmapId(57601, 8, 0, false), 0u);
    EXPECT_EQ(FindIconBitmapId(57601, -1, 0, false), 0u);
    // 16473 has a large entry, so this reaches the column limit of the large icons.
    EXPECT_EQ(FindIconBitmapId(16473, 8, 0, true), 0u);
}

TEST(CommandIconMap, MenuItemBitmapsHaveNoPath)
{
    for (const int nID : {64271, 64275}) {
        for (int column = 0; column < kIconColumnCount; ++column) {
            const UINT bitmap = FindIconBitmapId(nID, column, 0, false);
            // Checked first, because an id missing from the map would give 0, and a null path for
            // 0 would prove nothing.
            EXPECT_NE(bitmap, 0u);
            EXPECT_EQ(FindBitmapResourcePath(bitmap, kBitmapResourceKind), nullptr) << bitmap;
        }
    }
}

TEST(CommandIconMapData, HoldsEveryRowAndLargeEntry)
{
    std::map<int, int> rowsPerId;
    for (std::size_t i = 0; i < g_commandIconRows.count; ++i)
        ++rowsPerId[g_commandIconRows.rows[i].id];
    // 274 ids, six of them with two rows, make 274 + 6 = 280 rows.
    EXPECT_EQ(g_commandIconRows.count, 280u);
    EXPECT_EQ(rowsPerId.size(), 274u);
    std::set<int> twoRows;
    for (const auto& [nID, count] : rowsPerId) {
        if (count > 1)
            twoRows.insert(nID);
        EXPECT_LE(count, 2) << nID;
    }
    EXPECT_EQ(twoRows, (std::set<int>{16529, 16530, 16531, 32863, 32867, 57600}));

    std::set<int> largeIds;
    for (std::size_t i = 0; i < g_largeIconEntries.count; ++i) {
        const int nID = g_largeIconEntries.entries[i].id;
        largeIds.insert(nID);
        EXPECT_TRUE(nID >= 16400 && nID <= 16577) << nID << " is no palette tool";
        // Without the large flag the main table has to answer, so a tool with just a large entry
        // would have no small icon.
        EXPECT_EQ(rowsPerId.count(nID), 1u) << nID << " has no main-table row";
    }
    EXPECT_EQ(g_largeIconEntries.count, 85u);
    // As many distinct ids as entries, so no id is entered twice.
    EXPECT_EQ(largeIds.size(), 85u);
}

} // namespace
} // namespace ov
