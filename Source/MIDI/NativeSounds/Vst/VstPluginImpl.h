#pragma once

// CVstPluginImpl: one plug-in library and its effect. Load opens the
// library (only a file IsLoadableVstLibrary accepts) and finds its entry,
// "VSTPluginMain" else "main"; Instantiate calls the entry with the host
// callback (played) or the probe callback (only examined) and attaches the
// effect it returns; Unload detaches and closes the library. GUI thread
// only.

#include "MIDI/NativeSounds/Vst/VstEffect.h"
#include "MIDI/NativeSounds/Vst/VstInterface.h"

#include <string>

namespace ov {

class CVstPluginImpl {
public:
    CVstPluginImpl() = default;
    virtual ~CVstPluginImpl();

    CVstPluginImpl(const CVstPluginImpl&) = delete;
    CVstPluginImpl& operator=(const CVstPluginImpl&) = delete;

    // The path is UTF-8. False, with nothing kept open, for a file that is
    // no shared object of this machine, fails to load or has neither entry.
    bool Load(const std::string& path);
    bool Instantiate(bool real);
    void Unload();

    bool IsLoaded() const { return m_library != nullptr; }
    CVstEffect& GetEffect() { return m_effect; }

private:
    void* m_library = nullptr;
    vst::EntryProc m_entry = nullptr;
    CVstEffect m_effect;
};

} // namespace ov
