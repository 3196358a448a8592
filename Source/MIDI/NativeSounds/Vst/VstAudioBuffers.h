#pragma once

// CVstAudioBuffers: an effect's channel pointers. The input array has one
// null entry per input (the engine points them at its own buffers for each
// block); the output array has at least two entries, each owning a zeroed
// buffer of kFrames floats, the second standing for the first when the
// effect has one output (a mono effect feeds both channels). The lock is
// held while the effect processes and while its output is read.

#include "Mac/MacMFC/Threads/CriticalSection.h"

#include <cstdint>
#include <vector>

namespace ov {

class CVstAudioBuffers {
public:
    // Holds the lock for its lifetime.
    class Guard {
    public:
        explicit Guard(CVstAudioBuffers& buffers) : m_lock(buffers.m_lock) { m_lock.Lock(); }
        ~Guard() { m_lock.Unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        CCriticalSection& m_lock;
    };

    static constexpr std::uint32_t kFrames = 24000;
    // More than any plug-in has: a count past it is refused as a bad answer.
    static constexpr std::int32_t kMaxChannels = 64;

    CVstAudioBuffers() = default;
    ~CVstAudioBuffers() { Free(); }

    CVstAudioBuffers(const CVstAudioBuffers&) = delete;
    CVstAudioBuffers& operator=(const CVstAudioBuffers&) = delete;

    // False for a negative count or one above kMaxChannels, or when memory
    // runs out; nothing is kept then.
    bool Allocate(std::int32_t numInputs, std::int32_t numOutputs);
    void Free();

    CCriticalSection& GetLock() { return m_lock; }
    float** GetInputs() { return m_inputs.empty() ? nullptr : m_inputs.data(); }
    float** GetOutputs() { return m_outputs.empty() ? nullptr : m_outputs.data(); }
    std::uint32_t GetInputCount() const { return static_cast<std::uint32_t>(m_inputs.size()); }
    // The entries of the output array (two for a mono effect).
    std::uint32_t GetOutputCount() const { return static_cast<std::uint32_t>(m_outputs.size()); }

private:
    CCriticalSection m_lock;
    std::vector<float*> m_inputs;
    std::vector<float*> m_outputs;
    std::vector<std::vector<float>> m_storage;
};

} // namespace ov
