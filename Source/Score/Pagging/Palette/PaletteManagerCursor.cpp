// CPaletteManager: the pointer cursor that follows from the modes and the
// checked tool.

#include "Score/Pagging/Palette/PaletteManager.h"

#include "Mac/MacMFC/Input/CursorRegistry.h"

namespace ov {

namespace {

// Cursor resources of the modes.
constexpr int kCursorPaste = 165;
constexpr int kCursorNudge = 212;
constexpr int kCursorControllerEdit = 221;
constexpr int kCursorHand = 342;
constexpr int kCursorHandPressed = 343;
constexpr int kCursorSelect = 19353;
constexpr int kCursorDelete = 20602;
constexpr int kCursorZoom = 20603;
constexpr int kCursorHiddenSymbols = 20607;
// Offsets from a tool's own cursor id.
constexpr int kCursorDeleteOffset = 512;
constexpr int kCursorStemDownOffset = 2048;
constexpr int kCursorRightBeamOffset = 768;
constexpr int kCursorMiddleBeamOffset = 832;
constexpr int kCursorLeftBeamOffset = 896;

// The cursor of a tool in the modes; the beam tool is the checked and
// enabled one, or 0.
int ToolCursorId(UINT nTool, DWORD dwModes, UINT nBeamTool)
{
    int nId = static_cast<int>(nTool);
    if ((dwModes & kModeDelete) != 0)
        nId += kCursorDeleteOffset;
    if (nTool >= kToolNoteHalf && nTool <= kToolNote128th && (dwModes & kModeInsert) != 0 &&
        (dwModes & kModeStemDown) != 0)
        nId += kCursorStemDownOffset;
    if (nTool >= kToolNoteEighth && nTool <= kToolNote128th) {
        if (nBeamTool == kToolRightBeam)
            nId += kCursorRightBeamOffset;
        else if (nBeamTool == kToolMiddleBeam)
            nId += kCursorMiddleBeamOffset;
        else if (nBeamTool == kToolLeftBeam)
            nId += kCursorLeftBeamOffset;
    }
    return nId;
}

// The cursor of the modes and tool; 0 for the arrow.
int ChooseCursorId(UINT nTool, DWORD dwModes, UINT nBeamTool, bool bHandPressed)
{
    if ((dwModes & kModeDelete) != 0 && nTool == 0)
        return kCursorDelete;
    if ((dwModes & kModeZoom) != 0)
        return kCursorZoom;
    if ((dwModes & (kModePaste | kModePasteReplace)) != 0)
        return kCursorPaste;
    if ((dwModes & (kModeSelect | kModeSelectAlternate)) != 0)
        return kCursorSelect;
    if ((dwModes & (kModeVoiceColour | kModeProperties)) != 0)
        return 0;
    if ((dwModes & kModeHandTool) != 0)
        return bHandPressed ? kCursorHandPressed : kCursorHand;
    if ((dwModes & kModeNudge) != 0)
        return kCursorNudge;
    if (nTool != 0)
        return ToolCursorId(nTool, dwModes, nBeamTool);
    // Hidden-symbols mode gives its cursor only when nothing above did.
    return (dwModes & kModeHiddenSymbols) != 0 ? kCursorHiddenSymbols : 0;
}

} // namespace

void CPaletteManager::UpdateCursor(UINT nTool, bool bBusy, bool bBusyAlternate, bool bHandPressed)
{
    int nId = 0;
    if (bBusy) {
        nId = bBusyAlternate ? kCursorControllerEdit : 0;
    } else {
        UINT nBeamTool = FindCheckedTool(kToolRightBeam, kToolLeftBeam);
        if (nBeamTool != 0 && !IsToolActive(nBeamTool))
            nBeamTool = 0;
        nId = ChooseCursorId(nTool, m_dwModeFlags, nBeamTool, bHandPressed);
    }
    HCURSOR hCursor = nId != 0 ? LoadCursorA(nullptr, static_cast<UINT_PTR>(nId)) : nullptr;
    if (hCursor == nullptr) {
        nId = IDC_ARROW;
        hCursor = LoadCursorA(nullptr, IDC_ARROW);
    }
    m_nCursorId = nId;
    m_hCursor = hCursor;
}

void CPaletteManager::UpdateCursorForCheckedTool(bool bBusy, bool bBusyAlternate, bool bHandPressed)
{
    UpdateCursor(GetCheckedTool(), bBusy, bBusyAlternate, bHandPressed);
}

} // namespace ov
