#pragma once

// CPlayerEngine: renders the VST host's effects in real time and keeps the
// VST time record that effects read through the host's time query. This
// part holds the record and the engine's life cycle as the host drives it;
// the rendering (queue, timer, render thread, wave output) is not built
// yet, so Initialize reports that and fails, which makes the VST device's
// open fail cleanly.

#include "MIDI/NativeSounds/Vst/VstInterface.h"

namespace ov {

class CVstHost;

class CPlayerEngine {
public:
    CPlayerEngine();

    CPlayerEngine(const CPlayerEngine&) = delete;
    CPlayerEngine& operator=(const CPlayerEngine&) = delete;

    bool Initialize(CVstHost* host);
    // Nothing runs before Initialize succeeds: true.
    bool Start(unsigned period);
    bool Stop();
    bool Shutdown();

    // The host's answer to the time query.
    vst::TimeInfo* GetTimeInfo() { return &m_timeInfo; }

private:
    vst::TimeInfo m_timeInfo;
};

} // namespace ov
