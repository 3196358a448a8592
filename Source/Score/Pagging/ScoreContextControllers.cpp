// ScoreContext: the graphical controllers' display mode and selection, the
// score-wide smoothing and resetting of velocities and tempo, and "Play as
// written".

#include "Score/Pagging/ScoreContext.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Score.h"

namespace ov {

namespace {

// The mode byte holds two values: the low four bits are the display mode, the high four bits the
// chosen controller. So 0x13 is velocity in line view, and 0x20 is tempo chosen but invisible.
// Code that changes one half must mask the other half back in.
constexpr BYTE kControllerDisplayMask = 0x0F;
constexpr BYTE kControllerVelocity = 0x10;
constexpr BYTE kControllerTempo = 0x20;
constexpr BYTE kControllerSelectionMask = 0xF0;
constexpr int kControllerInvisible = 0;
constexpr int kControllerFilledView = 2;
constexpr int kControllerLineView = 3;
// Document setting "Play as written": 1 plays the notes as written.
constexpr UINT kControllersPlayAsWritten = 8321;

bool IsEditingMode(int mode)
{
    return mode == kControllerFilledView || mode == kControllerLineView;
}

} // namespace

int ScoreContext::GetControllerDisplayMode() const
{
    return m_controllerMode & kControllerDisplayMask;
}

// Replaces only the low half of the mode byte, so the chosen controller survives: 0x10 with mode 3
// becomes 0x13.
void ScoreContext::SetControllerMode(int mode)
{
    // Read before the byte is overwritten; the palette work below depends on the change from the
    // old mode to the new one.
    const bool wasEditing = IsEditingMode(GetControllerDisplayMode());
    m_controllerMode = static_cast<BYTE>((m_controllerMode & kControllerSelectionMask) | (mode & kControllerDisplayMask));
    CPaletteManager& palette = GetPaletteManager();
    if (IsEditingMode(mode)) {
        // A switch between filled and line view skips this, since a second pass would remember the
        // combination after its tools had been cleared.
        if (!wasEditing) {
            palette.RememberCombination();
            palette.SetModeFlags(kExclusiveModeMask, 0);
            palette.ClearTools(true);
        }
    } else if (wasEditing) {
        // Only a mode that cleared the tools gives them back: restoring
        // over checked tools would toggle them off.
        palette.RestoreLastCombination();
    }
}

// Choosing the other controller switches to it and shows it if it was invisible; choosing the
// current one again hides or shows it. From 0x13, tempo gives 0x23, tempo again 0x20, and once
// more 0x23.
void ScoreContext::ToggleController(bool tempo)
{
    if (tempo)
        GetPaletteManager().EndTemporaryNudge();
    const BYTE chosen = tempo ? kControllerTempo : kControllerVelocity;
    if ((m_controllerMode & chosen) == 0) {
        // Keeping only the display bits drops the other controller's bit, so velocity and tempo
        // are not chosen together.
        m_controllerMode = static_cast<BYTE>((m_controllerMode & kControllerDisplayMask) | chosen);
        if (GetControllerDisplayMode() == kControllerInvisible)
            SetControllerMode(kControllerLineView);
    } else {
        SetControllerMode(GetControllerDisplayMode() == kControllerInvisible ? kControllerLineView
                                                                              : kControllerInvisible);
    }
    // Asked afresh because either branch above may have changed the display mode.
    const bool shown = GetControllerDisplayMode() != kControllerInvisible;
    SetControllerEditing(shown && (m_controllerMode & kControllerVelocity) != 0,
                         shown && (m_controllerMode & kControllerTempo) != 0);
    CPaletteManager& palette = GetPaletteManager();
    // The flag is compared with the velocity editing state. The XOR runs only when they differ, so
    // it brings them into line, and the layout is redone only then.
    if (((palette.GetModeFlags() & kModeHiddenSymbols) != 0) != m_velocityEditing) {
        palette.SetModeFlags(kModeHiddenSymbols, palette.GetModeFlags() ^ kModeHiddenSymbols);
        m_pScore->Relayout(nullptr);
    }
    RepaintDocument();
}

// A chosen but invisible controller is unchecked: 0x10 gives false, 0x13 true for velocity.
bool ScoreContext::IsControllerChecked(bool tempo) const
{
    const BYTE chosen = tempo ? kControllerTempo : kControllerVelocity;
    return (m_controllerMode & chosen) != 0 && GetControllerDisplayMode() != kControllerInvisible;
}

bool ScoreContext::NormalizeVelocities(double factor)
{
    RefreshIfStale();
    if (m_pRecorder == nullptr)
        return false;
    if (!m_pScore->SmoothVelocities(*m_pRecorder, factor))
        return false;
    RepaintDocument();
    return true;
}

bool ScoreContext::NormalizeTempo(double factor)
{
    RefreshIfStale();
    if (m_pRecorder == nullptr)
        return false;
    if (!m_pScore->SmoothTempo(*m_pRecorder, factor))
        return false;
    RemeasurePage();
    RepaintDocument();
    Invalidate();
    return true;
}

bool ScoreContext::ResetVelocities()
{
    RefreshIfStale();
    if (m_pRecorder == nullptr)
        return false;
    if (!m_pScore->ResetVelocities(*m_pRecorder))
        return false;
    RepaintDocument();
    return true;
}

bool ScoreContext::ResetTempo()
{
    RefreshIfStale();
    if (m_pRecorder == nullptr)
        return false;
    if (!m_pScore->RemoveRubatoMarks(*m_pRecorder))
        return false;
    RemeasurePage();
    RepaintDocument();
    return true;
}

bool ScoreContext::IsPlayAsWritten() const
{
    // A missing setting reads as 0, and a value other than 1 also counts as off.
    return CDrawSettings(m_pScore->GetDocumentProperties()).Int(kControllersPlayAsWritten, 0) == 1;
}

void ScoreContext::TogglePlayAsWritten()
{
    IPropertiesOwner* settings = m_pScore->GetDocumentProperties();
    if (settings == nullptr)
        return;
    // The setting is written directly, with no step begun on the recorder; the timing is then
    // updated to match it.
    settings->SetOptionInt(kControllersPlayAsWritten, IsPlayAsWritten() ? 0 : 1);
    m_pScore->UpdateAllTiming();
    RefreshIfChanged();
}

} // namespace ov
