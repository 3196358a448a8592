/*
 * Drives the palette's command handlers against a CPaletteManager and checks the state they leave
 * in it: checked tools, mode flags, cursor id and recent combinations. The handlers take the
 * manager as an argument, so a test can prepare it directly with ToggleTool and SetModeFlags, call
 * handlers in sequence and read the result back. Several sequences rely on a combination
 * remembered by an earlier call, since leaving a temporary mode takes tools and mode from the
 * recent list. The update handler is observed through a CCmdUI that records what it is told.
 */
#include "Score/Pagging/Palette/PaletteCommands.h"

#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Score/Pagging/Palette/PaletteManager.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

constexpr DWORD kKeptModes = kModeReverseStem | kModeStemDown | kModeHiddenSymbols | kModeAutoSpacing |
                             kModeAutoBeaming;

DWORD ExclusiveModes(const CPaletteManager& tools)
{
    // Masks out the independent switches, such as stem direction and hidden symbols, so that a
    // comparison sees only the modes that replace one another.
    return tools.GetModeFlags() & kExclusiveModeMask;
}

TEST(PaletteCommandsTest, ToolCommandChecksInInsertModeAndRemembers)
{
    CPaletteManager tools;
    // Starts in select mode because a new manager is already in insert mode, which would hide a
    // command that fails to switch.
    tools.SetModeFlags(kExclusiveModeMask, kModeSelect);
    OnPaletteToolCommand(tools, 16405);
    EXPECT_EQ(tools.GetCheckedTool(), 16405u);
    EXPECT_EQ(ExclusiveModes(tools), kModeInsert);
    ASSERT_EQ(tools.GetRecentCombinations().size(), 1u);
    EXPECT_EQ(tools.GetRecentCombinations().front().nTool, 16405u);
    EXPECT_EQ(tools.GetCursorId(), 16405);
}

TEST(PaletteCommandsTest, ExclusiveModesReplaceEachOtherAndKeepTheRest)
{
    CPaletteManager tools;
    tools.SetModeFlags(0xFFFFFFFF, kKeptModes | kModeInsert);
    // Select comes last and is entered once: a second select command would switch it off again, as
    // the toggled-mode test shows.
    for (const DWORD dwMode : {kModeDelete, kModeVoiceColour, kModePaste, kModePasteReplace, kModeProperties,
                               kModeHandTool, kModeInsert, kModeSelect}) {
        OnModeCommand(tools, dwMode);
        EXPECT_EQ(tools.GetModeFlags(), kKeptModes | dwMode) << dwMode;
    }
}

TEST(PaletteCommandsTest, ModesOutsideTheMaskFlip)
{
    CPaletteManager tools;
    for (const DWORD dwMode : {kModeHiddenSymbols, kModeAutoSpacing, kModeAutoBeaming}) {
        OnModeCommand(tools, dwMode);
        EXPECT_EQ(tools.GetModeFlags(), kModeInsert | dwMode) << dwMode;
        OnModeCommand(tools, dwMode);
        EXPECT_EQ(tools.GetModeFlags(), kModeInsert) << dwMode;
    }
}

TEST(PaletteCommandsTest, ToggledModeTwiceReturnsToTheLastCombination)
{
    for (const DWORD dwMode : {kModeSelect, kModeZoom, kModeNudge}) {
        CPaletteManager tools;
        OnPaletteToolCommand(tools, 16403);
        // Delete is set after the tool was remembered in insert mode. Finding delete in the front
        // entry below shows that entering a toggled mode stores the mode being left, which the
        // second command then restores.
        OnModeCommand(tools, kModeDelete);
        OnModeCommand(tools, dwMode);
        EXPECT_EQ(ExclusiveModes(tools), dwMode);
        EXPECT_EQ(tools.GetRecentCombinations().front().dwModes, kModeDelete);
        OnModeCommand(tools, dwMode);
        EXPECT_EQ(ExclusiveModes(tools), kModeDelete) << dwMode;
    }
}

TEST(PaletteCommandsTest, ToggledModeStillOnAfterRestoringBecomesInsert)
{
    CPaletteManager tools;
    OnPaletteToolCommand(tools, 16403);
    OnModeCommand(tools, kModeZoom);
    // Overwrites the remembered mode with zoom itself. Restoring would then leave zoom on and the
    // key could not switch it off, so the command falls back to insert.
    tools.StoreModesInLastCombination();
    OnModeCommand(tools, kModeZoom);
    EXPECT_EQ(ExclusiveModes(tools), kModeInsert);
}

TEST(PaletteCommandsTest, ShiftHoldsNudgeAndGivesTheToolsBack)
{
    CPaletteManager tools;
    tools.SetModeFlags(0xFFFFFFFF, kKeptModes | kModeInsert);
    OnPaletteToolCommand(tools, kToolNoteEighth);
    // The dot is added after the tool command remembered the plain eighth, so its return below
    // shows that pressing Shift captures the tools anew. The list still holds one entry because
    // the same note tool replaces its older one.
    tools.ToggleTool(kToolDot);

    OnShiftPressed(tools);
    EXPECT_EQ(tools.GetCheckedTool(), 0u);
    EXPECT_EQ(tools.GetModeFlags(), kKeptModes | kModeTemporaryNudge | kModeNudge);
    EXPECT_EQ(tools.GetCursorId(), 212);
    ASSERT_EQ(tools.GetRecentCombinations().size(), 1u) << "a repeated press remembers nothing more";
    OnShiftPressed(tools);
    EXPECT_EQ(tools.GetRecentCombinations().size(), 1u);

    OnShiftReleased(tools);
    EXPECT_EQ(tools.GetCheckedTool(), kToolNoteEighth);
    EXPECT_EQ(tools.FindCheckedTool(kToolDot, kToolDoubleDot), kToolDot);
    EXPECT_EQ(tools.GetModeFlags(), kKeptModes | kModeInsert);
}

TEST(PaletteCommandsTest, BeamKeyCyclesTheBeamTools)
{
    CPaletteManager tools;
    OnCycleBeamTool(tools);
    EXPECT_EQ(tools.FindCheckedTool(kToolRightBeam, kToolLeftBeam), 0u) << "no note value";
    tools.ToggleTool(kToolNoteQuarter);
    OnCycleBeamTool(tools);
    EXPECT_EQ(tools.FindCheckedTool(kToolRightBeam, kToolLeftBeam), 0u) << "a quarter takes no beam";
    // A shorter note value replaces the quarter and enables the beam tools. The key then steps
    // through 16410, 16411 and 16412 and wraps to 16410, without a step that has no beam.
    tools.ToggleTool(16406);
    for (const UINT nExpected : {kToolRightBeam, kToolMiddleBeam, kToolLeftBeam, kToolRightBeam}) {
        OnCycleBeamTool(tools);
        EXPECT_EQ(tools.FindCheckedTool(kToolRightBeam, kToolLeftBeam), nExpected);
    }
}

TEST(PaletteCommandsTest, ClusterKeyTogglesClusterAndGoesBack)
{
    CPaletteManager tools;
    tools.ToggleTool(16405);
    OnClusterKey(tools);
    EXPECT_EQ(tools.GetCheckedTool(), kToolCluster);
    // The way back uses the last value tool, which choosing the cluster does not change, so 16405
    // returns.
    OnClusterKey(tools);
    EXPECT_EQ(tools.GetCheckedTool(), 16405u);
}

TEST(PaletteCommandsTest, DotAndTieKeysSwapInsertAndDelete)
{
    for (const UINT nTool : {kToolDot, kToolMultipleTie}) {
        CPaletteManager tools;
        tools.ToggleTool(kToolNoteEighth);
        tools.ToggleTool(kToolParenthesis);
        tools.SetModeFlags(kExclusiveModeMask, kModeSelect);
        OnDotOrTieKey(tools, nTool);
        EXPECT_EQ(tools.GetCheckedTool(), nTool);
        EXPECT_EQ(tools.FindCheckedTool(kToolParenthesis, kToolParenthesis), 0u) << "every tool cleared";
        EXPECT_EQ(ExclusiveModes(tools), kModeInsert);
        // The tool is already checked now, so the key only swaps the mode: insert, delete, insert,
        // with the tool staying checked throughout.
        OnDotOrTieKey(tools, nTool);
        EXPECT_EQ(ExclusiveModes(tools), kModeDelete);
        OnDotOrTieKey(tools, nTool);
        EXPECT_EQ(ExclusiveModes(tools), kModeInsert);
        EXPECT_EQ(tools.GetCheckedTool(), nTool);
    }
}

TEST(PaletteCommandsTest, DeleteKeyEntersDeleteThenClearsAndRestores)
{
    CPaletteManager tools;
    OnPaletteToolCommand(tools, 16450);
    OnDeleteKey(tools);
    EXPECT_EQ(ExclusiveModes(tools), kModeDelete);
    EXPECT_EQ(tools.GetCursorId(), 16450 + 512);
    OnDeleteKey(tools);
    EXPECT_EQ(tools.GetCheckedTool(), 0u);
    EXPECT_EQ(tools.GetCursorId(), 20602);
    // With nothing checked, the key brings back the remembered 16450. Its command ran in insert
    // mode, yet delete must still hold afterwards.
    OnDeleteKey(tools);
    EXPECT_EQ(tools.GetCheckedTool(), 16450u);
    EXPECT_EQ(ExclusiveModes(tools), kModeDelete);
}

TEST(PaletteCommandsTest, EscapeClearsTheToolsThePropertiesCommandDoesNot)
{
    CPaletteManager tools;
    tools.ToggleTool(16450);
    OnPropertiesMode(tools, false);
    EXPECT_EQ(ExclusiveModes(tools), kModeProperties);
    EXPECT_EQ(tools.GetCheckedTool(), 16450u);
    OnPropertiesMode(tools, true);
    EXPECT_EQ(tools.GetCheckedTool(), 0u);
    EXPECT_EQ(tools.GetCursorId(), IDC_ARROW);
}

// Records what an update handler sets.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { m_bEnabled = bOn != FALSE; }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }

    bool m_bEnabled = false;
    // Neither 0 nor 1, so a handler that never calls SetCheck fails each row of the table.
    int m_nCheck = -1;
};

TEST(PaletteCommandsTest, ToolActionStateFollowsTheTable)
{
    CPaletteManager tools;
    tools.ToggleTool(kToolNoteQuarter);
    tools.ToggleTool(kToolRightBeam);
    struct Case {
        UINT nID;
        bool bPreview;
        bool bLyricsHidden;
        bool bEnabled;
        int nCheck;
    };
    // A preview disables the quarter but leaves its check mark. The right beam is disabled beside
    // a quarter and so reports no check despite the toggle. Hidden lyrics disable the lyric tool
    // and leave the eighth alone.
    const Case cases[] = {
        {kToolNoteQuarter, false, false, true, 1}, {kToolNoteQuarter, true, false, false, 1},
        {kToolRightBeam, false, false, false, 0},  {kToolLyric, false, false, true, 0},
        {kToolLyric, false, true, false, 0},       {kToolNoteEighth, false, true, true, 0},
    };
    for (const Case& test : cases) {
        RecordingCmdUI cmdUI;
        OnUpdatePaletteTool(tools, test.nID, &cmdUI, test.bPreview, test.bLyricsHidden);
        EXPECT_EQ(cmdUI.m_bEnabled, test.bEnabled) << test.nID;
        EXPECT_EQ(cmdUI.m_nCheck, test.nCheck) << test.nID;
    }
}

} // namespace
} // namespace ov
