#pragma once

// CVstEffect: one plug-in's effect as the host drives it: the effect record
// its entry function returned, its audio buffers, its editor binding and
// the host's bypass state. Attach checks the record and registers it for
// the host callback, which finds the effect by its record; Detach undoes
// that. The calls send one dispatcher opcode each and report false when no
// effect is attached. Texts from the plug-in come into zeroed buffers of
// kTextSize bytes and are cut at the last byte, whatever the plug-in
// wrote.
//
// Attach and Detach run on the GUI thread; the callback map is read on any
// thread (under a shared lock) while they change it.

#include "MIDI/NativeSounds/Vst/VstAudioBuffers.h"
#include "MIDI/NativeSounds/Vst/VstEditor.h"
#include "MIDI/NativeSounds/Vst/VstInterface.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace ov {

class CVstEffect {
public:
    static constexpr size_t kTextSize = 256;

    CVstEffect() = default;
    ~CVstEffect() { Detach(); }

    CVstEffect(const CVstEffect&) = delete;
    CVstEffect& operator=(const CVstEffect&) = delete;

    // False, with nothing changed, for a null record or a wrong magic; false
    // after detaching when the record's channel counts are unusable.
    bool Attach(vst::Effect* effect);
    void Detach();
    vst::Effect* GetEffect() const { return m_pEffect; }

    // The effect registered for the record, or null.
    static CVstEffect* Find(const vst::Effect* effect);

    bool Open();
    // Closes the editor first.
    bool Close();
    bool GetParameterName(std::int32_t parameter, std::string& name);
    bool SetSampleRate(float rate);
    bool SetBlockSize(std::intptr_t frames);
    bool Resume();
    bool Suspend();
    bool ProcessEvents(vst::Events* events);
    bool GetCategory(std::intptr_t& category);
    bool SetBypass(bool on);
    bool GetEffectName(std::string& name);
    // True only when the effect answers 1.
    bool CanDoBypass();
    bool HasEditor() const { return m_pEditor != nullptr; }
    CVstEditor* GetEditor() { return m_pEditor.get(); }
    CVstAudioBuffers& GetBuffers() { return m_buffers; }

    bool IsBypassed() const { return m_bypass; }
    void SetBypassed(bool on) { m_bypass = on; }
    std::int32_t GetBypassParameter() const { return m_bypassParameter; }
    void SetBypassParameter(std::int32_t parameter) { m_bypassParameter = parameter; }

    // The effect's dispatcher; 0 without an effect.
    std::intptr_t Dispatch(std::int32_t opcode, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0F);

private:
    bool Call(std::int32_t opcode, std::int32_t index = 0, std::intptr_t value = 0, void* ptr = nullptr,
              float opt = 0.0F);
    bool GetText(std::int32_t opcode, std::int32_t index, std::string& text);

    vst::Effect* m_pEffect = nullptr;
    std::unique_ptr<CVstEditor> m_pEditor;
    CVstAudioBuffers m_buffers;
    std::atomic<bool> m_bypass{ false };
    std::int32_t m_bypassParameter = -1;
};

} // namespace ov
