#pragma once

// CVstHost: loads the plug-ins in use (setting 1824), instantiates their
// effects with the host callback, opens and prepares them, and answers what
// the effects ask through the callback. It owns the player engine, whose
// time record answers the time query. The newest host is the one the
// callback reaches.
//
// Open, Close, loading and examination run on the GUI thread; callbacks
// come on any thread a plug-in uses and are answered one at a time under
// the dispatch lock. The lock is recursive: a plug-in may call the host
// again from inside an answer (the automation answer calls into the
// effect), which must not deadlock its own thread.

#include "MIDI/NativeSounds/Vst/PlayerEngine.h"
#include "MIDI/NativeSounds/Vst/VstInterface.h"

#include "Mac/MacMFC/Collections/String.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

namespace ov {

class CVstEffect;
class CVstPluginImpl;

class CVstHost {
public:
    static constexpr float kSampleRate = 44100.0F;
    static constexpr std::intptr_t kBlockSize = 4410;
    static constexpr std::intptr_t kFirstBlockSize = 11025;

    CVstHost();
    virtual ~CVstHost();

    CVstHost(const CVstHost&) = delete;
    CVstHost& operator=(const CVstHost&) = delete;

    // The host callback reaches this host from now on (until another is
    // made, or this one goes).
    static CVstHost* GetCurrent();

    // Loads, instantiates and prepares the plug-ins and initialises the
    // engine; any failure closes the host again: false.
    virtual bool Open();
    // Engine stopped and shut down, effects closed, libraries freed; true
    // when all of it succeeded.
    virtual bool Close();

    // Unloads what was loaded, then loads the libraries of the in-use
    // list; the second row is skipped with a warning, failures are logged.
    bool LoadPlugins();
    bool InitEffects();
    bool CloseEffects();
    bool UnloadPlugins();

    std::intptr_t Dispatch(CVstEffect* effect, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                           void* ptr, float opt);
    virtual std::intptr_t OnAutomate(std::int32_t parameter, float value);
    virtual std::intptr_t OnSizeWindow(std::int32_t width, std::int32_t height);
    // 1 for the capabilities this host has, 0 for others and a null text.
    virtual std::intptr_t OnCanDo(const char* capability);

    const std::list<std::unique_ptr<CVstPluginImpl>>& GetPlugins() const { return m_plugins; }
    CPlayerEngine& GetEngine() { return *m_pEngine; }

private:
    std::list<std::unique_ptr<CVstPluginImpl>> m_plugins;
    CVstEffect* m_pCurrentEffect = nullptr;
    std::recursive_mutex m_dispatchMutex;
    std::unique_ptr<CPlayerEngine> m_pEngine;
};

// The callback every played plug-in gets: answers through the current
// host, for the effect registered for the record (none while the entry
// function runs); 0 without a host.
std::intptr_t VstHostCallback(vst::Effect* effect, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                              void* ptr, float opt);

// The number with "st" for 1, "nd" for 2, "rd" for 3 and "th" for any other
// number, as the load errors count plug-ins.
CString VstOrdinal(unsigned number);

} // namespace ov
