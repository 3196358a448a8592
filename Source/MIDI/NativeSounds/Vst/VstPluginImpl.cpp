/*
 * Keeps at most one library open, and moves from library to entry to effect in that order, so
 * Instantiate fails until a Load has succeeded. Teardown runs the other way: the effect is
 * detached before dlclose, because its code lives in the library.
 */
#include "MIDI/NativeSounds/Vst/VstPluginImpl.h"

#include "MIDI/NativeSounds/Vst/VstHost.h"
#include "MIDI/NativeSounds/Vst/VstLibraryFile.h"

#include <QtCore/QString>

#include <dlfcn.h>

namespace ov {

CVstPluginImpl::~CVstPluginImpl()
{
    if (m_library != nullptr)
        Unload();
    m_effect.Detach();
}

bool CVstPluginImpl::Load(const std::string& path)
{
    // The old library goes first, so it is gone even when the new path is then refused.
    if (m_library != nullptr)
        Unload();
    if (!IsLoadableVstLibrary(QString::fromStdString(path)))
        return false;
    m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_library == nullptr)
        return false;
    void* entry = dlsym(m_library, "VSTPluginMain");
    if (entry == nullptr)
        entry = dlsym(m_library, "main");
    if (entry == nullptr) {
        Unload();
        return false;
    }
    m_entry = reinterpret_cast<vst::EntryProc>(entry);
    return true;
}

bool CVstPluginImpl::Instantiate(bool real)
{
    if (m_entry == nullptr)
        return false;
    vst::Effect* effect = m_entry(real ? &VstHostCallback : &VstProbeCallback);
    return m_effect.Attach(effect);
}

void CVstPluginImpl::Unload()
{
    m_effect.Detach();
    // This pointer leads into the library, so it must not outlive it.
    m_entry = nullptr;
    if (m_library != nullptr)
        dlclose(m_library);
    m_library = nullptr;
}

} // namespace ov
