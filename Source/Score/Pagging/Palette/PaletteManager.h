#pragma once

// CPaletteManager: the program-wide insertion-tool state, which says what a
// click in a score page does. It holds the tool table (one state byte per
// palette tool, command ids 16400 to 16577), the editing-mode word, the
// cursor that follows from them, the numbers of the three custom-value
// tools, the six most recent tool combinations and the palette tool bars of
// the main window with the custom-value windows.
//
// There is one object, made on first use (GetPaletteManager) and kept to
// the end of the process; every score view shares it. The bars and windows
// belong to the main window they were made for: the main window lets them
// go (DestroyPaletteBars) before it is destroyed. GUI thread only; no
// locks.

#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Score/Pagging/Palette/PaletteCustomWindow.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/Palette/ToolCombination.h"

#include <QtCore/QPointer>

#include <array>
#include <deque>
#include <memory>
#include <vector>

namespace ov {

class CDialog;
class IPaletteCustomWindow;
class CPaletteBar;
class CWnd;
class IPropertiesOwner;

// Application settings of the palette.
constexpr UINT kSettingRecentBarCycles = 8347;        // value bool: the recent bar follows every tool change
constexpr UINT kSettingExplainRecentBar = 8348;       // value bool: explain the recent bar's button once more
constexpr UINT kSettingRecentCombinations = 8349;     // value binary: the recent tool combinations
constexpr UINT kSettingSuppressSymbolSelector = 8377; // option bool: a palette click leaves the selector alone

class CPaletteManager {
public:
    // Bits of a tool's state byte.
    static constexpr BYTE kToolExclusive = 0x80;
    static constexpr BYTE kToolEnabled = 0x40;
    static constexpr BYTE kToolChecked = 0x20;
    // The capacity of the recent list.
    static constexpr std::size_t kRecentCapacity = 6;
    // The palette bars, by index.
    static constexpr int kBarRests = 0;
    static constexpr int kBarNotes = 1;
    static constexpr int kBarRecent = 2;
    static constexpr int kBarCount = 3;
    // The custom-value windows, by index.
    static constexpr int kCustomRest = 0;
    static constexpr int kCustomTimeSignature = 1;
    static constexpr int kCustomRhythmicGroup = 2;
    static constexpr int kCustomCount = 3;

    // Insert mode, no tool checked, the arrow cursor, default custom values.
    CPaletteManager();
    ~CPaletteManager();

    CPaletteManager(const CPaletteManager&) = delete;
    CPaletteManager& operator=(const CPaletteManager&) = delete;

    // ---- tools (PaletteManager.cpp) ----
    // The state byte of a tool; 0 for an id that is no tool.
    BYTE GetToolState(UINT nID) const;
    // Checked and enabled: the test every reader makes before acting.
    bool IsToolActive(UINT nID) const;
    // The first checked exclusive tool from 16400 upwards; 0 when none.
    UINT GetCheckedTool() const;
    // The first checked tool of the range, exclusive or not; 0 when none.
    UINT FindCheckedTool(UINT nFirst, UINT nLast) const;
    // Toggles the tool: unchecks what it excludes, enables the beam and
    // grace tools that the note value allows, refreshes the command states,
    // copies and shows the custom-value windows, updates the cursor and
    // remembers the last value tool. 1 when it acted; 0 for an id that is no
    // tool (only the cursor is refreshed) and for a checked "Sharp", "Flat"
    // or "Natural", which stay checked.
    int ToggleTool(UINT nID);
    // ToggleTool of the last note-value or rest tool.
    int ToggleLastValueTool();
    UINT GetLastValueTool() const { return m_nLastValueTool; }
    // Unchecks every exclusive tool, or every tool.
    void ClearTools(bool bAll);

    // ---- modes ----
    DWORD GetModeFlags() const { return m_dwModeFlags; }
    // flags = bits | (flags & ~mask).
    void SetModeFlags(DWORD dwMask, DWORD dwBits) { m_dwModeFlags = dwBits | (m_dwModeFlags & ~dwMask); }

    // ---- combinations (PaletteManagerCombinations.cpp) ----
    TToolCombination CaptureCombination() const;
    // Puts the current combination at the front of the recent list when an
    // exclusive tool is checked; an entry of the same tool and the entries
    // beyond six go.
    void RememberCombination();
    // The front entry takes the current exclusive modes.
    void StoreModesInLastCombination();
    // The exclusive modes become the front entry's.
    void ApplyRememberedModes();
    // The front entry's modes and tools (not its grace tool) come back; with
    // an empty list every tool is unchecked and Insert becomes the mode.
    void RestoreLastCombination();
    // Ends the Shift-held Nudge once Shift is up (restoring the last
    // combination); whether the temporary Nudge is still on or Caps Lock is.
    bool EndTemporaryNudge();
    // Keep the combination aside while a page renders into an image, and
    // bring it back.
    void SaveCombination();
    void RestoreSavedCombination();
    const std::deque<TToolCombination>& GetRecentCombinations() const { return m_recent; }
    // Setting 8349: four 16-bit little-endian ids per entry (tool, beam,
    // dot, grace), most recent first. A length that is not a multiple of 8
    // loads as an empty list; entries naming ids that are no tools are
    // dropped; at most six are kept. Loaded entries have no modes.
    void LoadRecentCombinations();
    void SaveRecentCombinations() const;
    // Defines setting 8349 with its six default combinations.
    static void RegisterRecentCombinationsSetting(IPropertiesOwner& owner);

    // ---- cursor (PaletteManagerCursor.cpp) ----
    // Chooses the cursor for the tool and the modes. Busy means a graphical
    // controller is being edited; handPressed, that the hand tool drags.
    void UpdateCursor(UINT nTool, bool bBusy, bool bBusyAlternate, bool bHandPressed);
    void UpdateCursorForCheckedTool(bool bBusy, bool bBusyAlternate, bool bHandPressed);
    // The cursor chosen last (never null) and the id it was chosen for.
    HCURSOR GetCursor() const { return m_hCursor; }
    int GetCursorId() const { return m_nCursorId; }

    // ---- custom values ----
    WORD GetCustomRestCount() const { return m_wRestCount; }
    WORD GetCustomNumerator() const { return m_wNumerator; }
    WORD GetCustomDenominator() const { return m_wDenominator; }
    WORD GetCustomDivisions() const { return m_wDivisions; }
    WORD GetCustomDivisionValue() const { return m_wDivisionValue; }
    void SetCustomRestCount(WORD wCount) { m_wRestCount = wCount; }
    void SetCustomTimeSignature(WORD wNumerator, WORD wDenominator);
    void SetCustomRhythmicGroup(WORD wDivisions, WORD wValue);

    // ---- bars and windows (PaletteManagerBars.cpp) ----
    // Builds the three bars in the main window's left tool-bar area (bar 0,
    // bar 2, a break, bar 1) and the three custom-value windows (modeless,
    // hidden), in place of any made before.
    void CreatePaletteBars(CWnd* pMainFrame);
    // Lets the bars and windows go; the main window calls it before it is
    // destroyed.
    void DestroyPaletteBars();
    // Binds the recent bar's buttons to the distinct tools of the recent
    // list, when setting 8347 is on or bForce.
    void RefreshRecentBar(bool bForce);
    // The "Show Last Used Symbols" button: explains the recent bar while
    // setting 8348 is on, then flips setting 8347 and refreshes the bar.
    void OnShowLastUsedSymbols();
    CPaletteBar* GetPaletteBar(int nBar) const;
    // The custom-value window of the kind; none before the bars are made.
    CDialog* GetCustomDialog(int nDialog) const;

private:
    BYTE& ToolState(UINT nID) { return m_tools[nID - kFirstPaletteTool]; }
    void SetChecked(UINT nID, bool bChecked);
    // ToggleTool's steps 4 to 7.
    void UncheckExcludedTools(UINT nID, bool bWasChecked);
    void UpdateDependentTools();
    // Copies the window of a custom-value tool into the custom values, while
    // no restore runs and the tool is exclusive.
    void CopyCustomValues(int nDialog);
    // Shows each window while its tool is checked.
    void ShowCustomDialogs();
    // The modes and tools of the combination come back; the grace tool stays.
    void ApplyCombination(const TToolCombination& combination);

    std::array<BYTE, kPaletteToolCount> m_tools{};
    DWORD m_dwModeFlags = kModeInsert;
    HCURSOR m_hCursor = nullptr;
    int m_nCursorId = 0;
    std::deque<TToolCombination> m_recent;
    UINT m_nLastValueTool = kToolNoteQuarter;
    TToolCombination m_saved;
    WORD m_wRestCount = 2;
    WORD m_wNumerator = 4;
    WORD m_wDenominator = 4;
    WORD m_wDivisions = 3;
    WORD m_wDivisionValue = 1;
    std::array<QPointer<CPaletteBar>, kBarCount> m_bars;
    std::array<std::unique_ptr<IPaletteCustomWindow>, kCustomCount> m_customWindows;
};

// The program's one insertion-tool state, made on first use.
CPaletteManager& GetPaletteManager();

} // namespace ov
