#pragma once

// What the score view's commands and keys do to the insertion-tool state.
// The view calls these from its command handlers; each leaves the chosen
// cursor in the state (CPaletteManager::GetCursor) for the view to show.
// Closing an open in-place text edit before a palette tool takes over is
// the view's part. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CCmdUI;
class CPaletteManager;

// Command ids of the shortcut commands.
constexpr UINT ID_PALETTE_CYCLE_BEAM = 32850;
constexpr UINT ID_PALETTE_CLUSTER = 32879;
constexpr UINT ID_PALETTE_DOT = 32848;
constexpr UINT ID_PALETTE_MULTIPLE_TIE = 32849;
constexpr UINT ID_PALETTE_DELETE_KEY = 32878;
constexpr UINT ID_PALETTE_PROPERTIES = 33186;

// A palette tool command (16400-16577): toggles the tool, makes Insert the
// mode, remembers the combination, refreshes the recent bar and brings the
// main window's palette page of the tool forward.
void OnPaletteToolCommand(CPaletteManager& tools, UINT nID);
// The check and enable state of a tool's action: checked while the tool is
// checked and enabled; enabled while it is enabled, no full-page preview is
// shown and, for "Lyric", the document shows lyrics.
void OnUpdatePaletteTool(const CPaletteManager& tools, UINT nID, CCmdUI* pCmdUI, bool bPreview,
                         bool bLyricsHidden);

// A mode command of the mode bit. An exclusive mode replaces the others; a
// toggling one (Select, Zoom, Nudge) that is already on brings back the
// modes of the last combination and, when that leaves it on, Insert. A
// mode outside the exclusive ones is flipped.
void OnModeCommand(CPaletteManager& tools, DWORD dwMode);

// Shift pressed in the score view: the tools are remembered and cleared and
// the temporary Nudge begins (nothing when it has already). The view leaves
// out full-page previews and graphical-controller edits.
void OnShiftPressed(CPaletteManager& tools);
// Shift released: the temporary Nudge ends with the remembered tools.
void OnShiftReleased(CPaletteManager& tools);

// 32850: with a note value 1/8 to 1/128 checked, the next beam tool.
void OnCycleBeamTool(CPaletteManager& tools);
// 32879: "Cluster", or back to the last value tool when it is on.
void OnClusterKey(CPaletteManager& tools);
// 32848 ("Dot") and 32849 ("Multiple Tie"): the tool alone in Insert mode,
// or, when it is the checked tool already in Insert or Delete mode, the
// other of the two modes.
void OnDotOrTieKey(CPaletteManager& tools, UINT nTool);
// 32878: Delete mode; in Delete mode the tools are put aside, or brought
// back when none is checked.
void OnDeleteKey(CPaletteManager& tools);
// Escape (every tool unchecked) and 33186: Properties mode.
void OnPropertiesMode(CPaletteManager& tools, bool bClearTools);

} // namespace ov
