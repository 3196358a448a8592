/*
 * Translates the score view's commands and keys into calls on the CPaletteManager passed in, and
 * holds no state of its own. EnterMode replaces the exclusive mode bits, and a handler that
 * changes modes ends by recomputing the cursor from the checked tool. Tools or modes that are to
 * come back later go into the recent list before they are cleared or replaced, so the order of the
 * calls matters.
 */
#include "Score/Pagging/Palette/PaletteCommands.h"

#include "Mac/MacMFC/Frames/MainWindowServices.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Score/Pagging/Palette/PaletteManager.h"

namespace ov {

namespace {

void RefreshCursor(CPaletteManager& tools)
{
    tools.UpdateCursorForCheckedTool(false, false, false);
}

void EnterMode(CPaletteManager& tools, DWORD dwMode)
{
    tools.SetModeFlags(kExclusiveModeMask, dwMode);
}

} // namespace

void OnPaletteToolCommand(CPaletteManager& tools, UINT nID)
{
    // The toggle comes first so that the remembered combination includes the new tool; the bar is
    // refreshed only after the list it reads has changed.
    tools.ToggleTool(nID);
    EnterMode(tools, kModeInsert);
    tools.RememberCombination();
    tools.RefreshRecentBar(false);
    if (IMainWindowServices* pServices = AfxGetMainWindowServices())
        pServices->ShowPalettePageOfTool(nID);
    RefreshCursor(tools);
}

void OnUpdatePaletteTool(const CPaletteManager& tools, UINT nID, CCmdUI* pCmdUI, bool bPreview, bool bLyricsHidden)
{
    const bool bEnabled = (tools.GetToolState(nID) & CPaletteManager::kToolEnabled) != 0;
    pCmdUI->SetCheck(tools.IsToolActive(nID) ? 1 : 0);
    pCmdUI->Enable(bEnabled && !bPreview && !(nID == kToolLyric && bLyricsHidden));
}

void OnModeCommand(CPaletteManager& tools, DWORD dwMode)
{
    if ((dwMode & kExclusiveModeMask) == 0) {
        // The mask clears the bit and the second argument sets it again only if it was off, so the
        // other flags stay untouched.
        tools.SetModeFlags(dwMode, ~tools.GetModeFlags() & dwMode);
    } else if ((dwMode & kToggledModes) != 0 && (tools.GetModeFlags() & dwMode) != 0) {
        tools.ApplyRememberedModes();
        if ((tools.GetModeFlags() & dwMode) != 0)
            EnterMode(tools, kModeInsert);
    } else {
        // Stored before EnterMode replaces them, so that a second press of the same mode has modes
        // to return to.
        if ((dwMode & kToggledModes) != 0)
            tools.StoreModesInLastCombination();
        EnterMode(tools, dwMode);
    }
    RefreshCursor(tools);
}

void OnShiftPressed(CPaletteManager& tools)
{
    if ((tools.GetModeFlags() & kModeTemporaryNudge) != 0)
        return;
    // The tools must be remembered before ClearTools, which leaves nothing to capture.
    tools.RememberCombination();
    tools.ClearTools(true);
    EnterMode(tools, kModeTemporaryNudge | kModeNudge);
    RefreshCursor(tools);
}

void OnShiftReleased(CPaletteManager& tools)
{
    if ((tools.GetModeFlags() & kModeTemporaryNudge) == 0)
        return;
    tools.RestoreLastCombination();
    RefreshCursor(tools);
}

void OnCycleBeamTool(CPaletteManager& tools)
{
    if (tools.FindCheckedTool(kToolNoteEighth, kToolNote128th) == 0)
        return;
    const UINT nBeam = tools.FindCheckedTool(kToolRightBeam, kToolLeftBeam);
    // With no beam checked nBeam is 0 and the cycle starts at kToolRightBeam; then come middle,
    // left and right again.
    tools.ToggleTool(nBeam == kToolRightBeam ? kToolMiddleBeam : nBeam == kToolMiddleBeam ? kToolLeftBeam : kToolRightBeam);
}

void OnClusterKey(CPaletteManager& tools)
{
    if (tools.IsToolActive(kToolCluster))
        tools.ToggleLastValueTool();
    else
        tools.ToggleTool(kToolCluster);
}

void OnDotOrTieKey(CPaletteManager& tools, UINT nTool)
{
    const DWORD dwModes = tools.GetModeFlags();
    if (tools.GetCheckedTool() == nTool && (dwModes & (kModeInsert | kModeDelete)) != 0) {
        // The XOR turns Insert into Delete or back; the other flags pass through unchanged.
        tools.SetModeFlags(kModeInsert | kModeDelete, dwModes ^ (kModeInsert | kModeDelete));
    } else {
        // Clearing first means ToggleTool finds the tool unchecked and so turns it on.
        tools.ClearTools(true);
        tools.ToggleTool(nTool);
        EnterMode(tools, kModeInsert);
    }
    RefreshCursor(tools);
}

void OnDeleteKey(CPaletteManager& tools)
{
    if ((tools.GetModeFlags() & kModeDelete) == 0) {
        EnterMode(tools, kModeDelete);
    } else if (tools.GetCheckedTool() != 0) {
        tools.RememberCombination();
        tools.ClearTools(true);
    } else {
        tools.RestoreLastCombination();
    }
    RefreshCursor(tools);
}

void OnPropertiesMode(CPaletteManager& tools, bool bClearTools)
{
    EnterMode(tools, kModeProperties);
    if (bClearTools)
        tools.ClearTools(true);
    RefreshCursor(tools);
}

} // namespace ov
