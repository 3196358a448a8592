#pragma once

// IPlaybackSetupWidget: a page of the MIDI devices dialog's set-up stack.
// The dialog calls Load on every page when it opens and Apply when the user
// confirms; nothing a page shows is stored before Apply. GUI thread only.

namespace ov {

class IPlaybackSetupWidget {
public:
    virtual ~IPlaybackSetupWidget() = default;

    // Stores what the page shows.
    virtual void Apply() = 0;
    // Shows what is stored.
    virtual void Load() = 0;
};

} // namespace ov
