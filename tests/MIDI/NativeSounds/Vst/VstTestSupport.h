#pragma once

// For the VST tests: the paths of the tests' plug-in variants, the probe
// program's folder, the calls the plug-in recorded and settings holding the
// two plug-in lists (WaitUntil comes with the synthesizer tests' support).

#include "MIDI/NativeSounds/FluidSynthTestSupport.h"
#include "MIDI/NativeSounds/Vst/VstPluginsModel.h"

#include "Resources/Properties/PropertiesOwner.h"

#include <QtCore/QString>

#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ov::test {


inline std::string VstPluginPath(const char* variant)
{
    return std::string(OV_TEST_VST_FOLDER) + "/" + variant + ".so";
}

// One call the plug-in received.
struct VstCall {
    std::int64_t opcode;
    std::int64_t index;
    std::int64_t value;
    std::int64_t optThousandths;
};

// The loaded variant's exported test functions (the library stays loaded
// while the test holds this).
class VstPluginProbe {
public:
    explicit VstPluginProbe(const char* variant) : m_handle(dlopen(VstPluginPath(variant).c_str(), RTLD_NOW | RTLD_NOLOAD)) {}
    ~VstPluginProbe()
    {
        if (m_handle != nullptr)
            dlclose(m_handle);
    }
    VstPluginProbe(const VstPluginProbe&) = delete;
    VstPluginProbe& operator=(const VstPluginProbe&) = delete;

    bool IsLoaded() const { return m_handle != nullptr; }

    template <typename Function>
    Function Get(const char* name) const
    {
        return m_handle != nullptr ? reinterpret_cast<Function>(dlsym(m_handle, name)) : nullptr;
    }
    std::intptr_t CallHost(std::int32_t opcode, std::int32_t index = 0, std::intptr_t value = 0, void* ptr = nullptr,
                           float opt = 0.0F) const
    {
        return Get<std::intptr_t (*)(std::int32_t, std::int32_t, std::intptr_t, void*, float)>("TestVstCallHost")(
            opcode, index, value, ptr, opt);
    }
    std::vector<VstCall> TakeCalls() const
    {
        std::vector<std::int64_t> quads(4 * 256);
        const int count = Get<int (*)(std::int64_t*, int)>("TestVstTakeCalls")(quads.data(), 256);
        std::vector<VstCall> calls;
        for (int call = 0; call < count; ++call)
            calls.push_back({ quads[4 * call], quads[4 * call + 1], quads[4 * call + 2], quads[4 * call + 3] });
        return calls;
    }
    // The events received: (delta frames, status, data 1, data 2) each.
    std::vector<std::vector<std::int32_t>> TakeEvents() const
    {
        std::vector<std::int32_t> quads(4 * 2048);
        const int count = Get<int (*)(std::int32_t*, int)>("TestVstTakeEvents")(quads.data(), 2048);
        std::vector<std::vector<std::int32_t>> events;
        for (int event = 0; event < count; ++event)
            events.push_back({ quads[4 * event], quads[4 * event + 1], quads[4 * event + 2], quads[4 * event + 3] });
        return events;
    }
    std::vector<std::int64_t> TakeOpcodes() const
    {
        std::vector<std::int64_t> opcodes;
        for (const VstCall& call : TakeCalls())
            opcodes.push_back(call.opcode);
        return opcodes;
    }

private:
    void* m_handle;
};

// Application settings holding the two plug-in lists (empty) while alive;
// the probe program is run from its build folder.
class ScopedVstSettings {
public:
    ScopedVstSettings() : m_previous(GetAppPropertiesOwner())
    {
        m_settings.BeginValueDefinitions(false);
        m_settings.DefineString(kVstPluginsInUseId, false, "", false);
        m_settings.DefineString(kVstPluginsLibraryId, false, "", false);
        GetAppPropertiesOwner() = &m_settings;
        CVstPluginsModel::SetProbeFolder(QStringLiteral(OV_VST_PROBE_FOLDER));
    }
    ~ScopedVstSettings()
    {
        GetAppPropertiesOwner() = m_previous;
        CVstPluginsModel::SetProbeFolder(QString());
    }
    ScopedVstSettings(const ScopedVstSettings&) = delete;
    ScopedVstSettings& operator=(const ScopedVstSettings&) = delete;

    IPropertiesOwner& Get() { return m_settings; }
    void SetInUse(const std::string& text) { m_settings.SetString(kVstPluginsInUseId, CString(text)); }

private:
    IPropertiesOwner* m_previous;
    IPropertiesOwner m_settings;
};

} // namespace ov::test
