// CPaletteManager: the tool table and the toggling of tools.

#include "Score/Pagging/Palette/PaletteManager.h"

#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "QtKit/Palettes/PaletteBar.h"

namespace ov {

namespace {

constexpr BYTE kExclusiveEnabled = CPaletteManager::kToolExclusive | CPaletteManager::kToolEnabled;
// Both bits together make 0x60, the pattern IsToolActive looks for.
constexpr BYTE kCheckedEnabled = CPaletteManager::kToolChecked | CPaletteManager::kToolEnabled;

bool InRange(UINT nID, UINT nFirst, UINT nLast)
{
    return nID >= nFirst && nID <= nLast;
}

bool IsDotTool(UINT nID)
{
    return nID == kToolDot || nID == kToolDoubleDot;
}

// Note and rest values that take dots (all but the breves).
bool IsDottableValue(UINT nID)
{
    return InRange(nID, kToolNoteWhole, kToolNote128th) || InRange(nID, kToolRestWhole, kToolRest128th);
}

// Unlike IsDottableValue this includes the breves, so they too can become the last value tool.
bool IsValueTool(UINT nID)
{
    return InRange(nID, kToolNoteBreve, kToolNote128th) || InRange(nID, kToolRestBreve, kToolRest128th);
}

// The non-exclusive groups of which one tool at most is checked.
bool RadioGroupOf(UINT nID, UINT& nFirst, UINT& nLast)
{
    if (InRange(nID, kToolRightBeam, kToolLeftBeam)) {
        nFirst = kToolRightBeam;
        nLast = kToolLeftBeam;
        return true;
    }
    if (InRange(nID, kToolAcciaccatura, kToolAppoggiatura)) {
        nFirst = kToolAcciaccatura;
        nLast = kToolAppoggiatura;
        return true;
    }
    return false;
}

// The tool of each custom-value window, by window index.
constexpr UINT kCustomTools[CPaletteManager::kCustomCount] = {kToolMultiRest, kToolCustomTimeSignature,
                                                               kToolCustomRhythmicGroup};

} // namespace

CPaletteManager::CPaletteManager()
    : m_hCursor(LoadCursorA(nullptr, IDC_ARROW))
    , m_nCursorId(IDC_ARROW)
{
    // Every tool starts as 0xC0, exclusive and enabled; the lines below then take out the tools
    // that combine with others.
    m_tools.fill(kExclusiveEnabled);
    // Zero means neither exclusive nor enabled. UpdateDependentTools enables the beam tools once a
    // short enough note value is checked.
    for (UINT nID = kToolRightBeam; nID <= kToolGraceNote; ++nID)
        ToolState(nID) = 0;
    ToolState(kToolParenthesis) = kToolEnabled;
    for (UINT nID = kToolFirstHeadKind; nID <= kToolLastHeadKind; ++nID)
        ToolState(nID) = kToolEnabled;
    ToolState(kToolAcciaccatura) = 0;
    ToolState(kToolAppoggiatura) = 0;
}

CPaletteManager::~CPaletteManager() = default;

// The range test matters here because ToolState indexes the table without one; code that calls
// ToolState must already know that the id is a palette tool.
BYTE CPaletteManager::GetToolState(UINT nID) const
{
    return IsPaletteTool(nID) ? m_tools[nID - kFirstPaletteTool] : 0;
}

bool CPaletteManager::IsToolActive(UINT nID) const
{
    // Comparing with the whole mask requires both bits: 0xE0 passes, while 0xC0 (unchecked) and
    // 0xA0 (disabled) do not.
    return (GetToolState(nID) & kCheckedEnabled) == kCheckedEnabled;
}

UINT CPaletteManager::GetCheckedTool() const
{
    // A value and its dot can both be checked and exclusive; the lower id is then the one
    // returned.
    for (UINT nID = kFirstPaletteTool; nID <= kLastPaletteTool; ++nID) {
        const BYTE state = GetToolState(nID);
        if ((state & kToolExclusive) != 0 && (state & kToolChecked) != 0)
            return nID;
    }
    return 0;
}

UINT CPaletteManager::FindCheckedTool(UINT nFirst, UINT nLast) const
{
    for (UINT nID = nFirst; nID <= nLast; ++nID) {
        // The enabled bit is not looked at, so a checked tool that is disabled at the moment is
        // found as well.
        if ((GetToolState(nID) & kToolChecked) != 0)
            return nID;
    }
    return 0;
}

void CPaletteManager::SetChecked(UINT nID, bool bChecked)
{
    BYTE& state = ToolState(nID);
    state = static_cast<BYTE>(bChecked ? state | kToolChecked : state & ~kToolChecked);
}

int CPaletteManager::ToggleTool(UINT nID)
{
    if (!IsPaletteTool(nID)) {
        UpdateCursorForCheckedTool(false, false, false);
        return 0;
    }
    // Read before any bit changes, since the exclusion, the toggle and the radio group below all
    // depend on the old state.
    const bool bWasChecked = (ToolState(nID) & kToolChecked) != 0;
    // A checked accidental stays checked when it is clicked again.
    if ((nID == kToolSharp || nID == kToolFlat || nID == kToolNatural) && bWasChecked &&
        (ToolState(nID) & kToolExclusive) != 0)
        return 0;

    if ((ToolState(nID) & kToolExclusive) != 0)
        UncheckExcludedTools(nID, bWasChecked);
    SetChecked(nID, !bWasChecked);

    UINT nFirst = 0;
    UINT nLast = 0;
    // Only switching a tool on clears its neighbours; switching it off leaves the whole group
    // unchecked.
    if (!bWasChecked && RadioGroupOf(nID, nFirst, nLast)) {
        for (UINT nOther = nFirst; nOther <= nLast; ++nOther) {
            if (nOther != nID)
                SetChecked(nOther, false);
        }
    }
    // Runs once all the checked bits are settled, because the enabled bits are worked out from
    // them.
    UpdateDependentTools();

    if (ICommandActions* pActions = AfxGetCommandActions())
        pActions->UpdateAllActions();

    // While a combination is being restored the windows are neither read nor shown, so the stored
    // custom numbers are kept.
    if ((m_dwModeFlags & kModeRestoring) == 0) {
        for (int nDialog = 0; nDialog < kCustomCount; ++nDialog) {
            if (nID == kCustomTools[nDialog])
                CopyCustomValues(nDialog);
        }
        ShowCustomDialogs();
    }
    UpdateCursorForCheckedTool(false, false, false);
    // Recorded when the value is switched off too, so ToggleLastValueTool can switch the same
    // value on again.
    if (IsValueTool(nID))
        m_nLastValueTool = nID;
    return 1;
}

// Goes through the checked exclusive tools other than nID. With a dotted quarter checked, clicking
// the quarter again keeps the dot, but clicking the half unchecks both quarter and dot, because
// bWasChecked is then false. Clicking the double dot keeps the quarter and unchecks the single
// dot, which is no dottable value.
void CPaletteManager::UncheckExcludedTools(UINT nID, bool bWasChecked)
{
    for (UINT nOther = kFirstPaletteTool; nOther <= kLastPaletteTool; ++nOther) {
        const BYTE state = ToolState(nOther);
        if (nOther == nID || (state & kToolExclusive) == 0 || (state & kToolChecked) == 0)
            continue;
        // Unchecking a value keeps its dot; a dot combines with the value.
        if (IsDotTool(nOther) && IsDottableValue(nID) && bWasChecked)
            continue;
        if (IsDotTool(nID) && IsDottableValue(nOther))
            continue;
        SetChecked(nOther, false);
    }
}

void CPaletteManager::UpdateDependentTools()
{
    // Checked bits stay as they are; a checked beam tool also lets the
    // shortest values take grace notes.
    const bool bBeamChecked = FindCheckedTool(kToolRightBeam, kToolLeftBeam) != 0;
    const bool bBeamable = FindCheckedTool(kToolNoteEighth, kToolNote128th) != 0;
    // An eighth to a 32nd takes grace notes by itself; a 64th or 128th does so only with a beam
    // tool checked.
    const bool bGraceable = FindCheckedTool(kToolNoteEighth, kToolNote32nd) != 0 || (bBeamChecked && bBeamable);
    // A beam checked with an eighth stays checked but turns inactive when a quarter is chosen, and
    // works again when the user returns to an eighth.
    for (UINT nID = kToolRightBeam; nID <= kToolLeftBeam; ++nID) {
        BYTE& state = ToolState(nID);
        state = static_cast<BYTE>(bBeamable ? state | kToolEnabled : state & ~kToolEnabled);
    }
    for (UINT nID = kToolAcciaccatura; nID <= kToolAppoggiatura; ++nID) {
        BYTE& state = ToolState(nID);
        state = static_cast<BYTE>(bGraceable ? state | kToolEnabled : state & ~kToolEnabled);
    }
}

int CPaletteManager::ToggleLastValueTool()
{
    // Until a value has been toggled this is the quarter note, the field's initial value.
    return ToggleTool(m_nLastValueTool);
}

// Only checked bits are cleared. The enabled bits of the beam and grace tools stay as they were
// until the next ToggleTool works them out again.
void CPaletteManager::ClearTools(bool bAll)
{
    for (BYTE& state : m_tools) {
        if (bAll || (state & kToolExclusive) != 0)
            state = static_cast<BYTE>(state & ~kToolChecked);
    }
}

void CPaletteManager::SetCustomTimeSignature(WORD wNumerator, WORD wDenominator)
{
    m_wNumerator = wNumerator;
    m_wDenominator = wDenominator;
}

void CPaletteManager::SetCustomRhythmicGroup(WORD wDivisions, WORD wValue)
{
    m_wDivisions = wDivisions;
    m_wDivisionValue = wValue;
}

// Reached from ToggleTool and from each window's change handler, so the stored numbers follow the
// window both when the tool is clicked and while the user edits. The index is tested before it is
// used on the arrays, and a window that has not been made is skipped.
void CPaletteManager::CopyCustomValues(int nDialog)
{
    if (nDialog < 0 || nDialog >= kCustomCount || !m_customWindows[nDialog])
        return;
    if ((m_dwModeFlags & kModeRestoring) != 0 || (ToolState(kCustomTools[nDialog]) & kToolExclusive) == 0)
        return;
    const auto [first, second] = m_customWindows[nDialog]->GetValues();
    switch (nDialog) {
    case kCustomRest:
        // The rest count is a single number, so the second value of the pair is ignored.
        m_wRestCount = static_cast<WORD>(first);
        break;
    case kCustomTimeSignature:
        SetCustomTimeSignature(static_cast<WORD>(first), static_cast<WORD>(second));
        break;
    case kCustomRhythmicGroup:
        SetCustomRhythmicGroup(static_cast<WORD>(first), static_cast<WORD>(second));
        break;
    default:
        break;
    }
}

void CPaletteManager::ShowCustomDialogs()
{
    for (int nDialog = 0; nDialog < kCustomCount; ++nDialog) {
        IPaletteCustomWindow* pWindow = m_customWindows[nDialog].get();
        // The window object can exist before its dialog does, hence the IsCreated test. The
        // checked bit alone decides visibility, so unchecking the tool hides its window.
        if (pWindow != nullptr && pWindow->IsCreated())
            pWindow->Show((ToolState(kCustomTools[nDialog]) & kToolChecked) != 0);
    }
}

CDialog* CPaletteManager::GetCustomDialog(int nDialog) const
{
    if (nDialog < 0 || nDialog >= kCustomCount || !m_customWindows[nDialog])
        return nullptr;
    return m_customWindows[nDialog]->GetDialog();
}

CPaletteManager& GetPaletteManager()
{
    // A function-local static is built by the first call, so the constructor and its LoadCursorA
    // run then.
    static CPaletteManager manager;
    return manager;
}

} // namespace ov
