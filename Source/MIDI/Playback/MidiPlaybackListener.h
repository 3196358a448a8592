#pragma once

// CMidiPlaybackListener: who hears when the playback controller starts and
// stops the engine (the jukebox). The calls arrive as posted tasks on the
// GUI thread, never inside the controller's own Play or Stop.

namespace ov {

class CMidiPlaybackListener {
public:
    virtual ~CMidiPlaybackListener() = default;

    // The engine was started; started is false when the start failed.
    virtual void OnPlaybackStarted(bool started) = 0;
    virtual void OnPlaybackStopped() = 0;
};

} // namespace ov
