#pragma once

// The four view commands every MIDI view answers, shared by the scrolling
// views (CMidiScrView) and the form views (CMidiFormView): the switch
// between notated and performed values, the snap grid, synchronised
// scrolling and the selection dialog. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CCmdUI;
class CMidiView;

namespace midi_view_commands {

// "Show Actual Playback".
constexpr UINT kToggleActualPlayback = 33216;
// "Nothing" (no snap) to "32nd Triplet".
constexpr UINT kFirstSnap = 22401;
constexpr UINT kLastSnap = 22410;
// "Sync&hronize", and the application setting it switches (bool, off): all
// MIDI views of a document show the same time range.
constexpr UINT kSynchronize = 22400;
constexpr UINT kSynchronizeSetting = 1444;
// "S&elect...".
constexpr UINT kSelect = 22458;

// The time mode inverted, then the view refreshes with hint 0.
void ToggleActualPlayback(CMidiView& view);
// Checked in time mode 0; with disableWithoutScore the command is disabled
// unless the model mirrors a score (a MIDI file has nothing notated apart
// from what it plays).
void UpdateToggleActualPlayback(const CMidiView& view, CCmdUI* pCmdUI, bool disableWithoutScore);
// The model's snap setting becomes the command id.
void Snap(const CMidiView& view, UINT nID);
// The radio mark on the model's snap setting, "Eighth" without a model.
void UpdateSnap(const CMidiView& view, CCmdUI* pCmdUI);
void Synchronize();
void UpdateSynchronize(CCmdUI* pCmdUI);
bool IsSynchronized();
// The selection dialog on the view's model, the view its parent.
void Select(const CMidiView& view);

} // namespace midi_view_commands
} // namespace ov
