// The score view's command table: view entries that win over the
// document's, ranges that pass their id, and no handler without a score
// view.

#include "UI/Orvella4View.h"

#include "UI/ActionRegistry.h"
#include "UI/OVQtAction.h"
#include "Score/Pagging/PaletteManager.h"
#include "UI/RecordingCmdUI.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

class Orvella4ViewCommandTableTest : public testing::Test {
protected:
    // GetPaletteManager() hands out one palette manager that outlives a test, so its mode flags
    // are saved here and each test starts without a checked tool.
    void SetUp() override
    {
        m_savedModes = GetPaletteManager().GetModeFlags();
        GetPaletteManager().ClearTools(true);
    }
    void TearDown() override
    {
        GetPaletteManager().ClearTools(true);
        // The flags go back last, under a mask of all bits, so that nothing ClearTools does to
        // them outlasts the test.
        GetPaletteManager().SetModeFlags(0xFFFFFFFF, m_savedModes);
    }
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
    // The document's entry is registered first on purpose: a view entry found at the front
    // afterwards was put ahead of it, not just appended.
    registry.RegisterCommand(
        57643, kActionTargetDocument, [](CObject*) { return true; }, [&documentRan](CObject*) { documentRan = true; });
    COrvella4View::RegisterCommands(registry);
    const CActionEntry& entry = First(registry, 57643);
    EXPECT_EQ(entry.m_nKind, kActionTargetView);
    COrvella4View view;
    EXPECT_TRUE(entry.m_test(&view));
    EXPECT_FALSE(documentRan);
}

TEST_F(Orvella4ViewCommandTableTest, ARangePassesTheIdThatFired)
{
    CActionRegistry registry;
    COrvella4View::RegisterCommands(registry);
    COrvella4View view;
    for (const UINT nID : {kToolNoteHalf, kToolRestWhole, kToolLyric}) {
        // The handler is given only the view, so the fired id has to come from the entry itself.
        // Each id of the range must therefore have an action of its own that carries it.
        First(registry, nID).m_handler(&view);
        EXPECT_TRUE(GetPaletteManager().IsToolActive(nID)) << nID;
        EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, kModeInsert) << nID;
        // Without this the tool of one round would still be checked in the next, and a handler
        // that did nothing could go unnoticed.
        GetPaletteManager().ClearTools(true);
    }
}

TEST_F(Orvella4ViewCommandTableTest, TheIdPastTheToolTableDoesNothingAndIsDisabled)
{
    CActionRegistry registry;
    COrvella4View::RegisterCommands(registry);
    COrvella4View view;
    // The id right after the last palette tool still has an entry, so the registered range reaches
    // one id further than the tools do. Its handler has to cope with an id that has no tool.
    const CActionEntry& entry = First(registry, kLastPaletteTool + 1);
    const DWORD modes = GetPaletteManager().GetModeFlags();
    entry.m_handler(&view);
    EXPECT_EQ(GetPaletteManager().GetModeFlags(), modes);
    EXPECT_EQ(GetPaletteManager().GetCheckedTool(), 0u);
    test::CRecordingCmdUI state;
    state.m_nID = kLastPaletteTool + 1;
    entry.m_updateHandler(&view, &state);
    EXPECT_FALSE(state.m_bEnabled);
}

TEST_F(Orvella4ViewCommandTableTest, NoEntryRunsWithoutAScoreView)
{
    CActionRegistry registry;
    COrvella4View::RegisterCommands(registry);
    // A view of another class tells a real type check from a mere null check: both a null target
    // and this view must be refused.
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
        // Each round starts in insert mode. In the first round the chosen mode is thus already on,
        // and its command must keep it on instead of toggling it off.
        GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
        First(registry, chosen.nID).m_handler(&view);
        for (const Mode& mode : modes) {
            test::CRecordingCmdUI state;
            state.m_nID = mode.nID;
            First(registry, mode.nID).m_updateHandler(&view, &state);
            // After 32836, for example, the entry of 32836 must show 1 and the other six 0, so
            // setting a mode has to clear the one before.
            EXPECT_EQ(state.m_nCheck, mode.bit == chosen.bit ? 1 : 0) << chosen.nID << " shows " << mode.nID;
        }
    }
}

} // namespace
} // namespace ov
