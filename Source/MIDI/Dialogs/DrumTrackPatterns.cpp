// The drum tracks the MIDI model fills: one CAutoDrumTrack per score, made
// from the score's drum-track settings. The pattern files are read when the
// drum track changes, not each time the model refills a measure.

#include "MIDI/Dialogs/AutoDrumTrack.h"
#include "Score/Parts/DrumPattern.h"
#include "Score/DrumTrackSettings.h"
#include "Score/Score.h"

#include <map>

namespace ov {

namespace {

struct SLoadedDrumTrack {
    CDrumTrackSettings settings;
    CAutoDrumTrack track;
};

IDrumTrackPatterns* LoadedDrumTrack(const CScore& score, bool reload)
{
    // A score that goes leaves its entry behind; a later score at its
    // address reloads as soon as its settings differ.
    static std::map<const CScore*, SLoadedDrumTrack> loaded;
    SLoadedDrumTrack& entry = loaded[&score];
    const CDrumTrackSettings& settings = score.GetDrumTrackSettings();
    if (reload || !(entry.settings == settings) || entry.track.GetItemCount() == 0) {
        entry.settings = settings;
        entry.track.ReadSettings(settings);
    }
    return &entry.track;
}

[[maybe_unused]] const bool g_installed = [] {
    SetDrumTrackPatternsSource(&LoadedDrumTrack);
    return true;
}();

} // namespace

} // namespace ov
