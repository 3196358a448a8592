/*
 * Ties a plug-in's vst::Effect to its CVstEffect and wraps the dispatcher opcodes. Attach enters
 * the pair in a process-wide map, where Find gets from the raw pointer to the object, and Detach
 * removes it. The named calls go through Call, GetText or Dispatch, which send nothing once the
 * effect is detached, so Close has to come before Detach to reach the plug-in.
 */
#include "MIDI/NativeSounds/Vst/VstEffect.h"

#include <map>
#include <mutex>
#include <shared_mutex>

namespace ov {

namespace {

// Lookups share the mutex and can run side by side; Attach and Detach take it alone to change the
// map.
struct VstCallbackMap {
    std::shared_mutex mutex;
    std::map<const vst::Effect*, CVstEffect*> effects;
};

VstCallbackMap& GetVstCallbackMap()
{
    static VstCallbackMap map;
    return map;
}

} // namespace

CVstEffect* CVstEffect::Find(const vst::Effect* effect)
{
    VstCallbackMap& map = GetVstCallbackMap();
    // The lock covers the lookup only, so the object found must stay alive while the caller uses
    // it.
    std::shared_lock<std::shared_mutex> lock(map.mutex);
    const auto found = map.effects.find(effect);
    return found != map.effects.end() ? found->second : nullptr;
}

bool CVstEffect::Attach(vst::Effect* effect)
{
    if (effect == nullptr || effect->magic != vst::kEffectMagic)
        return false;
    {
        VstCallbackMap& map = GetVstCallbackMap();
        std::unique_lock<std::shared_mutex> lock(map.mutex);
        // An entry already held for this effect is overwritten. If the allocation below fails,
        // Detach takes the new entry out again.
        map.effects[effect] = this;
    }
    m_pEffect = effect;
    if (!m_buffers.Allocate(effect->numInputs, effect->numOutputs)) {
        Detach();
        return false;
    }
    if ((effect->flags & vst::kFlagHasEditor) != 0)
        m_pEditor = std::make_unique<CVstEditor>(*this);
    return true;
}

void CVstEffect::Detach()
{
    if (m_pEditor != nullptr) {
        // The editor closes first because its close opcode needs m_pEffect still set.
        m_pEditor->Close();
        m_pEditor.reset();
    }
    m_buffers.Free();
    if (m_pEffect != nullptr) {
        VstCallbackMap& map = GetVstCallbackMap();
        std::unique_lock<std::shared_mutex> lock(map.mutex);
        const auto found = map.effects.find(m_pEffect);
        // Another object may have attached the same effect since, and its entry must stay.
        if (found != map.effects.end() && found->second == this)
            map.effects.erase(found);
    }
    m_pEffect = nullptr;
    m_bypass = false;
    m_bypassParameter = -1;
}

std::intptr_t CVstEffect::Dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr,
                                   float opt)
{
    if (m_pEffect == nullptr || m_pEffect->dispatcher == nullptr)
        return 0;
    return m_pEffect->dispatcher(m_pEffect, opcode, index, value, ptr, opt);
}

bool CVstEffect::Call(std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr, float opt)
{
    if (m_pEffect == nullptr)
        return false;
    // The dispatcher's answer is dropped: true means that an effect is attached, not that it
    // accepted the call.
    Dispatch(opcode, index, value, ptr, opt);
    return true;
}

bool CVstEffect::GetText(std::int32_t opcode, std::int32_t index, std::string& text)
{
    // Zero-filled, so an effect that writes nothing yields an empty text. The last byte is set to
    // zero afterwards so that the copy ends inside the buffer.
    char buffer[kTextSize] = {};
    if (!Call(opcode, index, 0, buffer))
        return false;
    buffer[kTextSize - 1] = '\0';
    text = buffer;
    return true;
}

bool CVstEffect::Open()
{
    return Call(vst::kEffOpen);
}

bool CVstEffect::Close()
{
    if (m_pEditor != nullptr)
        m_pEditor->Close();
    return Call(vst::kEffClose);
}

bool CVstEffect::GetParameterName(std::int32_t parameter, std::string& name)
{
    return GetText(vst::kEffGetParamName, parameter, name);
}

bool CVstEffect::SetSampleRate(float rate)
{
    return Call(vst::kEffSetSampleRate, 0, 0, nullptr, rate);
}

bool CVstEffect::SetBlockSize(std::intptr_t frames)
{
    return Call(vst::kEffSetBlockSize, 0, frames);
}

bool CVstEffect::Resume()
{
    // One opcode serves both directions through its value: 1 here switches processing on, 0 in
    // Suspend switches it off.
    return Call(vst::kEffMainsChanged, 0, 1);
}

bool CVstEffect::Suspend()
{
    return Call(vst::kEffMainsChanged, 0, 0);
}

bool CVstEffect::ProcessEvents(vst::Events* events)
{
    return Call(vst::kEffProcessEvents, 0, 0, events);
}

bool CVstEffect::GetCategory(std::intptr_t& category)
{
    if (m_pEffect == nullptr)
        return false;
    // Goes straight to Dispatch, since Call would lose the answer.
    category = Dispatch(vst::kEffGetCategory);
    return true;
}

bool CVstEffect::SetBypass(bool on)
{
    return Call(vst::kEffSetBypass, 0, on ? 1 : 0);
}

bool CVstEffect::GetEffectName(std::string& name)
{
    return GetText(vst::kEffGetEffectName, 0, name);
}

bool CVstEffect::CanDoBypass()
{
    // An array, because Dispatch takes a non-const pointer and a string literal would not convert
    // to one.
    char bypass[] = "bypass";
    // Only an answer of exactly 1 counts; 0 and -1 both read as no bypass.
    return m_pEffect != nullptr && Dispatch(vst::kEffCanDo, 0, 0, bypass) == 1;
}

} // namespace ov
