#include "MIDI/NativeSounds/Vst/PlayerEngine.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

CPlayerEngine::CPlayerEngine() : m_timeInfo{}
{
    m_timeInfo.sampleRate = 44100.0;
    m_timeInfo.tempo = 120.0;
    m_timeInfo.timeSigNumerator = 4;
    m_timeInfo.timeSigDenominator = 4;
    m_timeInfo.smpteFrameRate = 1;
}

bool CPlayerEngine::Initialize(CVstHost* /*host*/)
{
    NotImplementedWarn("CPlayerEngine::Initialize: the render thread, its timer and the wave output", __FILE__,
                       __LINE__);
    return false;
}

bool CPlayerEngine::Start(unsigned /*period*/)
{
    NotImplementedWarn("CPlayerEngine::Start: the engine's timer", __FILE__, __LINE__);
    return false;
}

bool CPlayerEngine::Stop()
{
    return true;
}

bool CPlayerEngine::Shutdown()
{
    return true;
}

} // namespace ov
