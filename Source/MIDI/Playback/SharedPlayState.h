#pragma once

// SSharedPlayState: what other threads may read of the playback as it
// stands, without a lock: the current transport's play position (a
// performance tick) and whether the engine plays. The transport and the
// controller write it on the GUI thread; a file writer's render task reads
// it on its worker thread.

#include <atomic>

namespace ov {

struct SSharedPlayState {
    std::atomic<int> playPosition{ 0 };
    std::atomic<bool> playing{ false };
};

// The process-wide state.
SSharedPlayState& GetSharedPlayState();

} // namespace ov
