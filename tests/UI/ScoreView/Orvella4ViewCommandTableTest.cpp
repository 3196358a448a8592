// The score view's command table: view entries that win over the
// document's, ranges that pass their id, and no handler without a score
// view.

#include "UI/ScoreView/Orvella4View.h"

#include "UI/ActionRegistry.h"
#include "UI/OVQtAction.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContextCommandTable.h"
#include "UI/RecordingCmdUI.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace ov {
namespace {

class Orvella4ViewCommandTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The flags are read before the tools are cleared, so TearDown restores the state from
        // before the test even if clearing touches the modes.
        m_savedModes = GetPaletteManager().GetModeFlags();
        GetPaletteManager().ClearTools(true);
    }
    void TearDown() override
    {
        GetPaletteManager().ClearTools(true);
        // The mask has all 32 bits set, so the whole saved word comes back and not just the
        // exclusive modes. It follows the clearing, so the saved flags have the last word.
        GetPaletteManager().SetModeFlags(0xFFFFFFFF, m_savedModes);
    }
    // Gives the entry at the front of the id's list, the place the first test is about. The
    // reference leads into the registry's action, so the registry has to outlive its use.
    static const CActionEntry& First(CActionRegistry& registry, UINT nID)
    {
        OVQtAction* action = registry.FindAction(nID);
        EXPECT_NE(action, nullptr) << nID;
        return action->GetEntries().front();
    }

    DWORD m_savedModes = 0;
};

TEST_F(Orvella4ViewCommandTableTest, AViewEntryStandsBeforeADocumentEntryOfTheSameId)
{
    CActionRegistry registry;
    bool documentRan = false;
    // The document's entry goes in first and its test accepts any target. If the view's entry
    // still stands in front, that is due neither to the order of registration nor to a refusal by
    // the document.
    registry.RegisterCommand(
        57643, kActionTargetDocument, [](CObject*) { return true; }, [&documentRan](CObject*) { documentRan = true; });
    COrvella4View::RegisterCommands(registry);
    const CActionEntry& entry = First(registry, 57643);
    EXPECT_EQ(entry.m_nKind, kActionTargetView);
    COrvella4View view;
    EXPECT_TRUE(entry.m_test(&view));
    // Only the view entry's test was called, so this also shows that registering a command does
    // not run its handler.
    EXPECT_FALSE(documentRan);
}

TEST_F(Orvella4ViewCommandTableTest, ARangePassesTheIdThatFired)
{
    CActionRegistry registry;
    COrvella4View::RegisterCommands(registry);
    COrvella4View view;
    for (const UINT nID : {kToolNoteHalf, kToolRestWhole, kToolLyric}) {
        // The handler is given only the view, so the id has to come from the entry itself. Three
        // tools from one range show that each entry kept its own id.
        First(registry, nID).m_handler(&view);
        EXPECT_TRUE(GetPaletteManager().IsToolActive(nID)) << nID;
        EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, kModeInsert) << nID;
        // The next id has to start with no tool active, or a tool left from this round could hide
        // a handler that did nothing.
        GetPaletteManager().ClearTools(true);
    }
}

TEST_F(Orvella4ViewCommandTableTest, TheIdPastTheToolTableDoesNothingAndIsDisabled)
{
    CActionRegistry registry;
    COrvella4View::RegisterCommands(registry);
    COrvella4View view;
    // The registered range runs one id past the last tool, so an entry is found here although no
    // tool belongs to it.
    const CActionEntry& entry = First(registry, kLastPaletteTool + 1);
    const DWORD modes = GetPaletteManager().GetModeFlags();
    entry.m_handler(&view);
    EXPECT_EQ(GetPaletteManager().GetModeFlags(), modes);
    // Zero is the answer when no tool is checked; SetUp cleared the tools, so the handler has not
    // checked one.
    EXPECT_EQ(GetPaletteManager().GetCheckedTool(), 0u);
    test::CRecordingCmdUI state;
    state.m_nID = kLastPaletteTool + 1;
    // The recorder starts out enabled, so a false flag afterwards can only have been set by this
    // handler.
    entry.m_updateHandler(&view, &state);
    EXPECT_FALSE(state.m_bEnabled);
}

TEST_F(Orvella4ViewCommandTableTest, NoEntryRunsWithoutAScoreView)
{
    CActionRegistry registry;
    COrvella4View::RegisterCommands(registry);
    // A view of another class: the entry's test has to look at the target's type, since being a
    // view is not enough.
    CScrollZoomView other;
    for (const UINT nID : {2u, 32834u, 16400u, 57643u, 32808u}) {
        const CActionEntry& entry = First(registry, nID);
        EXPECT_FALSE(entry.m_test(nullptr)) << nID;
        EXPECT_FALSE(entry.m_test(&other)) << nID;
    }
}

TEST_F(Orvella4ViewCommandTableTest, TheModeCommandsAreOneRadioGroup)
{
    CActionRegistry registry;
    COrvella4View::RegisterCommands(registry);
    COrvella4View view;
    struct Mode {
        UINT nID;
        DWORD bit;
    };
    const Mode modes[] = {{32834, kModeInsert}, {32836, kModeDelete}, {33186, kModeProperties},
                          {33207, kModeHandTool}, {32957, kModeNudge}, {32855, kModeSelect}, {375, kModeZoom}};
    for (const Mode& chosen : modes) {
        // Each round starts from insert mode, so no choice leans on the one before. For 32834 the
        // start already is the chosen mode, which checks that choosing it again keeps it.
        GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
        First(registry, chosen.nID).m_handler(&view);
        for (const Mode& mode : modes) {
            test::CRecordingCmdUI state;
            state.m_nID = mode.nID;
            First(registry, mode.nID).m_updateHandler(&view, &state);
            // The recorder starts at -1, so a handler that leaves the mark alone fails just like
            // one that sets the wrong mark. Seven choices seen by seven commands make 49 checks,
            // with one mark set in each round.
            EXPECT_EQ(state.m_nCheck, mode.bit == chosen.bit ? 1 : 0) << chosen.nID << " shows " << mode.nID;
        }
    }
}

// Counts the entries each id gets, by target kind.
class CCountingActions : public ICommandActions {
public:
    QAction* FindAction(UINT) override { return nullptr; }
    void PostCommand(UINT) override {}
    void UpdateAllActions() override {}
    // Nothing but this call is tallied, so each id of a range has to arrive here on its own. The
    // null result means that registration has to manage without the action.
    QAction* RegisterCommand(UINT nID, int nKind, ActionTargetTest, ActionHandler, ActionUpdateHandler) override
    {
        ++m_entries[nID][nKind];
        return nullptr;
    }

    std::map<UINT, std::map<int, int>> m_entries;
};

// Both ends belong to the range: 32951 to 32953 adds three ids. A first id above the last adds
// none, and an id already in the set is not counted twice.
void AddRange(std::set<UINT>& ids, UINT first, UINT last)
{
    for (UINT nID = first; nID <= last; ++nID)
        ids.insert(nID);
}

// The ids the view hands to the controller's own command table, by its
// table rows and by the handlers that run a row themselves, each find one.
TEST_F(Orvella4ViewCommandTableTest, EveryIdHandedToTheControllerHasItsRow)
{
    std::set<UINT> handed = {
        // Editing operations on the marked content.
        32776, 32936, 32901, 63502, 63547, 32900, 63546, 63545, 32892, 32853,
        // Structure.
        32833, 64774, 64775, 32921, 32828, 32829, 906,
        // Graphical controllers.
        32988, 32989, 32991, 32992,
        // Dialogs.
        32888, COrvella4View::kCommandPercussionMap, COrvella4View::kCommandAutomaticDrumTrack,
        COrvella4View::kCommandFormatScore,
    };
    AddRange(handed, 32951, 32953);
    AddRange(handed, 32980, 32983);
    AddRange(handed, 33140, 33147);
    for (const UINT nID : handed)
        EXPECT_NE(FindScoreContextCommand(nID), nullptr) << nID;
}

TEST_F(Orvella4ViewCommandTableTest, EveryCommandOfTheScoreWindowHasExactlyOneViewEntry)
{
    std::set<UINT> expected = {
        // Editing modes and keys.
        32834, 32845, 32836, 32878, 32957, 32855, 33186, 33207, 33159, 375, 2, 32848, 32849, 32850, 32879, 63506,
        63505,
        // Program change, symbol selection.
        22464, 64349,
        // Editing operations and page navigation.
        57632, 57634, 57635, 57637, 57639, 57642, 57643, 34110, 57644, 34111, 32776, 32837, 32936, 32901, 63502,
        63547, 32900, 63546, 63545, 32892, 32853, 32808, 32807,
        // Structure.
        32827, 32830, 32833, 64774, 64775, 32921, 32828, 32829, 32831, 33213, 33214, 33215, 906,
        // Voices and graphical controllers.
        32839, 33189, 32988, 32989, 32991, 32992,
        // View options.
        902, 903, 904, 905, 63591, 63543, 63544, 32918, 64310, 32960, 32770, 64776, 64777,
        // Dialogs.
        32888, 33212, 32876, 32851, 32939, 32819, 35025, 35027, 33225, 22446, 33174, 32947, 35024, 32821, 32814, 32815,
        // Printing, preview, page setup, PDF; saving and export.
        57607, 57608, 57609, 34109, 33199, 32818, 34106, 57603, 57604, 64719, 32925,
    };
    // The extra id is the one past the last tool, which is registered but disabled.
    AddRange(expected, kFirstPaletteTool, kLastPaletteTool + 1);
    // The eight ranges from here on add 14, 3, 3, 5, 4, 8, 6 and 4 ids, 47 in all. The size check
    // after them notices an id written twice, since the set would swallow it and come out short.
    AddRange(expected, 64759, 64772);
    AddRange(expected, 32951, 32953);
    AddRange(expected, 115, 117);
    AddRange(expected, 64754, 64758);
    AddRange(expected, 32980, 32983);
    AddRange(expected, 33140, 33147);
    AddRange(expected, 63580, 63585);
    AddRange(expected, 285, 288);
    // The last-used-symbols switch (64703) stays with the recent bar's own
    // button: every other command of the score window is here.
    ASSERT_EQ(expected.size(), 327u);

    CCountingActions actions;
    COrvella4View::RegisterCommands(actions);
    std::set<UINT> registered;
    for (const auto& [nID, kinds] : actions.m_entries) {
        registered.insert(nID);
        // One target kind for each id means that the view's table registers nothing for the
        // document or another target. The next check then asks for exactly one view entry, reading
        // a missing kind as 0.
        EXPECT_EQ(kinds.size(), 1u) << nID;
        EXPECT_EQ(kinds.count(kActionTargetView) != 0 ? kinds.at(kActionTargetView) : 0, 1) << nID;
    }
    // Comparing whole sets finds a command dropped from the table as well as one added without
    // being listed here.
    EXPECT_EQ(registered, expected);
}

} // namespace
} // namespace ov
