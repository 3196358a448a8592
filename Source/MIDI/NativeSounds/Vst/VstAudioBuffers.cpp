/*
 * Builds and drops an effect's channel pointer arrays under the buffer lock. Allocate frees the
 * old set first, so a refused count or a failed allocation leaves the arrays empty.
 */
#include "MIDI/NativeSounds/Vst/VstAudioBuffers.h"

#include <algorithm>
#include <new>

namespace ov {

bool CVstAudioBuffers::Allocate(std::int32_t numInputs, std::int32_t numOutputs)
{
    Guard guard(*this);
    // Free locks again while the guard is held, so the lock has to allow re-entry by its own
    // thread.
    Free();
    if (numInputs < 0 || numOutputs < 0 || numInputs > kMaxChannels || numOutputs > kMaxChannels)
        return false;
    try {
        m_inputs.assign(static_cast<size_t>(numInputs), nullptr);
        if (numOutputs > 0) {
            m_storage.resize(static_cast<size_t>(numOutputs));
            for (std::vector<float>& buffer : m_storage)
                buffer.assign(kFrames, 0.0F);
            // One output makes two entries over a single buffer; with no outputs the array stays
            // empty and GetOutputs returns null.
            m_outputs.assign(static_cast<size_t>(std::max(numOutputs, 2)), nullptr);
            for (size_t channel = 0; channel < m_storage.size(); ++channel)
                m_outputs[channel] = m_storage[channel].data();
            if (numOutputs == 1)
                m_outputs[1] = m_outputs[0];
        }
    } catch (const std::bad_alloc&) {
        Free();
        return false;
    }
    return true;
}

void CVstAudioBuffers::Free()
{
    Guard guard(*this);
    m_inputs.clear();
    m_outputs.clear();
    m_storage.clear();
}

} // namespace ov
