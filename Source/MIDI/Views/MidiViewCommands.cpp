/*
 * Carries out the commands common to the MIDI views as free functions that are handed the view.
 * The state they switch lives in three places: the time mode in the view, the snap in the model
 * and the synchronise flag in the application settings. The update functions read the same state
 * back to set the marks. Where the model or the settings are absent, the actions that need them do
 * nothing.
 */
#include "MIDI/Views/MidiViewCommands.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Views/MidiView.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

namespace ov::midi_view_commands {

void ToggleActualPlayback(CMidiView& view)
{
    view.SetTimeMode(view.GetTimeMode() == CMidiView::kTimeModeActual ? CMidiView::kTimeModeNotated
                                                                      : CMidiView::kTimeModeActual);
    view.Update(nullptr, 0, nullptr);
}

void UpdateToggleActualPlayback(const CMidiView& view, CCmdUI* pCmdUI, bool disableWithoutScore)
{
    if (disableWithoutScore) {
        const CMidi* model = view.GetMidi();
        pCmdUI->Enable(model != nullptr && model->GetScore() != nullptr);
    }
    pCmdUI->SetCheck(view.GetTimeMode() == CMidiView::kTimeModeActual ? 1 : 0);
}

void Snap(const CMidiView& view, UINT nID)
{
    if (CMidi* model = view.GetMidi())
        model->SetSnap(static_cast<int>(nID));
}

void UpdateSnap(const CMidiView& view, CCmdUI* pCmdUI)
{
    const CMidi* model = view.GetMidi();
    // Snap stores the command id itself, so the menu item's id can be compared with the setting
    // directly.
    const UINT current = model != nullptr ? static_cast<UINT>(model->GetSnap()) : UINT{ CMidi::kSnapEighth };
    pCmdUI->SetRadio(pCmdUI->m_nID == current);
}

bool IsSynchronized()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    return settings != nullptr && settings->GetBool(kSynchronizeSetting);
}

void Synchronize()
{
    // Only the setting changes here. Views line up at the next horizontal scroll, when
    // CMidiViewBase::OnHScroll reads it.
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetBool(kSynchronizeSetting, !settings->GetBool(kSynchronizeSetting));
}

void UpdateSynchronize(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsSynchronized() ? 1 : 0);
}

void Select(const CMidiView& view)
{
    if (CMidi* model = view.GetMidi())
        CMidiView::DialogsOf(model).MidiSelect(view.GetMidiWindow(), *model);
}

} // namespace ov::midi_view_commands
