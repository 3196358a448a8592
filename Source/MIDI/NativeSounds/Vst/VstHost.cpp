/*
 * Takes the plug-ins of the in-use list from library file to running effect and answers what they
 * ask while they run. Open goes through load, instantiate, prepare and engine start in that order,
 * and a failed step ends in Close, which stops the engine before it closes the effects and frees
 * their libraries. Calls from a plug-in enter at VstHostCallback, which looks up the current host
 * and the effect and passes both to Dispatch. Dispatch notes the effect in m_pCurrentEffect under
 * its lock; OnAutomate and OnSizeWindow read it there, so they depend on being reached through
 * Dispatch.
 */
#include "MIDI/NativeSounds/Vst/VstHost.h"

#include "MIDI/NativeSounds/NativeSoundsLogging.h"
#include "MIDI/NativeSounds/Vst/VstEffect.h"
#include "MIDI/NativeSounds/Vst/VstPluginImpl.h"
#include "MIDI/NativeSounds/Vst/VstPluginsModel.h"

#include <QtCore/QMetaObject>
#include <QtCore/QThread>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

namespace ov {

namespace {

std::atomic<CVstHost*>& CurrentVstHost()
{
    // Built on first use, so it is ready whatever order other static objects start in; atomic
    // because callbacks read it on any thread.
    static std::atomic<CVstHost*> host{ nullptr };
    return host;
}

const char kVstVendor[] = "Kandrel Corporation";
const char kVstProduct[] = "Orvella";
constexpr std::intptr_t kVstVendorVersion = 11050085;

struct VstCapability {
    const char* name;
    std::intptr_t answer;
};

// A 0 entry gives the same answer as a name that is not listed, so these rows just spell out what
// the host declines.
constexpr VstCapability kVstCapabilities[] = {
    { "sendVstEvents", 1 },
    { "sendVstMidiEvent", 1 },
    { "sendVstTimeInfo", 1 },
    { "receiveVstEvents", 0 },
    { "receiveVstMidiEvent", 0 },
    { "receiveVstTimeInfo", 0 },
    { "reportConnectionChanges", 0 },
    { "acceptIOChanges", 0 },
    { "sizeWindow", 1 },
    { "asyncProcessing", 0 },
    { "offline", 0 },
    { "supplyIdle", 0 },
    { "supportShell", 0 },
    { "openFileSelector", 1 },
    { "editFile", 0 },
    { "closeFileSelector", 1 },
    { "startStopProcess", 0 },
    { "shellCategory", 0 },
    { "sendVstMidiEventFlagIsRealtime", 0 },
};

// Opcodes whose whole answer is 1 (every opcode above the last known one
// too); the others without an operation answer 0.
bool VstAnswersOne(std::int32_t opcode)
{
    static constexpr std::int32_t kOnes[] = { 3, 5, 6, 8, 9, 14, 25, 26, 27, 30, 36, 40, 42, 43, 44, 47, 48 };
    // Opcode 3 is listed and gives 1, 2 is not and gives 0; 49, the last known one, gives 0 and 50
    // gives 1.
    return opcode > vst::kHostLastOpcode || std::find(std::begin(kOnes), std::end(kOnes), opcode) != std::end(kOnes);
}

// Plug-ins hand buffers of the interface's string size (64 bytes) for the
// vendor and product: both texts fit with their terminating zero.
std::intptr_t CopyVstString(void* buffer, const char* text)
{
    if (buffer == nullptr)
        return 0;
    std::memcpy(buffer, text, std::strlen(text) + 1);
    return 1;
}

} // namespace

CString VstOrdinal(unsigned number)
{
    const char* suffix = number == 1 ? "st" : number == 2 ? "nd" : number == 3 ? "rd" : "th";
    return CString(std::to_string(number) + suffix);
}

CVstHost::CVstHost() : m_pEngine(std::make_unique<CPlayerEngine>())
{
    // Published after the member initialisers, so a callback that finds this host also finds its
    // engine.
    CurrentVstHost() = this;
}

CVstHost::~CVstHost()
{
    m_pEngine->Stop();
    m_pEngine->Shutdown();
    CloseEffects();
    UnloadPlugins();
    // The pointer is cleared last, so calls the effects make while closing still get answers, and
    // only if it still names this host: a newer host stays current.
    CVstHost* self = this;
    CurrentVstHost().compare_exchange_strong(self, nullptr);
}

CVstHost* CVstHost::GetCurrent()
{
    return CurrentVstHost();
}

bool CVstHost::Open()
{
    if (!LoadPlugins()) {
        qCCritical(lcNativeSounds).noquote() << "Loading plugins failed";
        Close();
        return false;
    }
    unsigned number = 1;
    // An empty list passes this loop and InitEffects, so Open then depends on the engine alone.
    for (const std::unique_ptr<CVstPluginImpl>& plugin : m_plugins) {
        if (!plugin->Instantiate(true)) {
            // The number is the place among the loaded plug-ins, not the row in the setting: a
            // library that failed to load is not counted.
            qCCritical(lcNativeSounds).noquote() << VstOrdinal(number).ToQString() + " plugin is not a valid plugin";
            Close();
            return false;
        }
        ++number;
    }
    if (!InitEffects()) {
        qCCritical(lcNativeSounds).noquote() << "Effects initialization failed";
        Close();
        return false;
    }
    if (!m_pEngine->Initialize(this)) {
        qCCritical(lcNativeSounds).noquote() << "Engine initialization failed";
        Close();
        return false;
    }
    return true;
}

bool CVstHost::Close()
{
    // Each result is kept in its own variable, so a failed step does not keep the later ones from
    // running.
    const bool stopped = m_pEngine->Stop();
    const bool shut = m_pEngine->Shutdown();
    const bool closed = CloseEffects();
    const bool unloaded = UnloadPlugins();
    return stopped && shut && closed && unloaded;
}

bool CVstHost::LoadPlugins()
{
    CVstPluginsModel inUse(kVstPluginsInUseId);
    inUse.Load();
    UnloadPlugins();
    for (int row = 0; row < inUse.GetCount(); ++row) {
        if (row == 1) {
            qCWarning(lcNativeSounds).noquote() << "Only one plugin is available at the same time";
            continue;
        }
        const CString& path = inUse.GetPlugin(row)->m_path;
        auto plugin = std::make_unique<CVstPluginImpl>();
        // A plug-in enters the list only once its library is loaded; a failed one is destroyed at
        // the end of this pass and does not fail the call.
        if (plugin->Load(path.ToStdString()))
            m_plugins.push_back(std::move(plugin));
        else
            qCWarning(lcNativeSounds).noquote() << "Plugin " + path.ToQString() + " was not loaded";
    }
    return true;
}

bool CVstHost::InitEffects()
{
    bool prepared = true;
    for (const std::unique_ptr<CVstPluginImpl>& plugin : m_plugins) {
        CVstEffect& effect = plugin->GetEffect();
        // The block size of the second step only makes the plug-in size its
        // buffers for the first, larger blocks; the answers don't count.
        prepared = effect.Open() && effect.SetSampleRate(kSampleRate) && effect.SetBlockSize(kFirstBlockSize) &&
                   effect.Resume() && effect.Suspend();
        // The effect is suspended here, so the size changes while it is not processing. It goes
        // from 11025 frames (0.25 s at 44100 Hz) to 4410 (0.1 s), and the effect stays resumed
        // afterwards.
        if (prepared) {
            effect.SetBlockSize(kBlockSize);
            prepared = effect.Resume();
        }
        if (!prepared)
            break;
    }
    if (prepared)
        return true;
    // One failure takes back all the effects, those prepared before it included, so none is left
    // running.
    for (const std::unique_ptr<CVstPluginImpl>& plugin : m_plugins) {
        plugin->GetEffect().Suspend();
        plugin->GetEffect().Close();
    }
    return false;
}

bool CVstHost::CloseEffects()
{
    bool closed = true;
    for (const std::unique_ptr<CVstPluginImpl>& plugin : m_plugins) {
        const bool suspended = plugin->GetEffect().Suspend();
        // Close stands first in the chain, so it runs even when this Suspend or an earlier effect
        // failed.
        closed = plugin->GetEffect().Close() && suspended && closed;
    }
    return closed;
}

bool CVstHost::UnloadPlugins()
{
    // Does nothing on an empty list, so the destructor can run it again after Close.
    while (!m_plugins.empty()) {
        m_plugins.front()->Unload();
        m_plugins.pop_front();
    }
    return true;
}

std::intptr_t CVstHost::Dispatch(CVstEffect* effect, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                 void* ptr, float opt)
{
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    // A call from inside an answer comes back to the answer's effect.
    CVstEffect* const outer = m_pCurrentEffect;
    // Restored after the switch: a case that returned directly would leave this effect current for
    // the interrupted answer.
    m_pCurrentEffect = effect;
    std::intptr_t answer = 0;
    switch (opcode) {
    case vst::kHostAutomate:
        answer = OnAutomate(index, opt);
        break;
    case vst::kHostVersion:
        answer = vst::kHostVersionNumber;
        break;
    case vst::kHostPinConnected:
        answer = 1;
        break;
    case vst::kHostGetTime:
        // The answer is the record's address, which the plug-in reads after the dispatch lock is
        // released, so the record must outlive this call.
        answer = reinterpret_cast<std::intptr_t>(m_pEngine->GetTimeInfo());
        break;
    case vst::kHostSizeWindow:
        answer = OnSizeWindow(index, static_cast<std::int32_t>(value));
        break;
    case vst::kHostGetSampleRate:
        answer = static_cast<std::intptr_t>(kSampleRate);
        break;
    case vst::kHostGetBlockSize:
        answer = kBlockSize;
        break;
    case vst::kHostGetVendorString:
        answer = CopyVstString(ptr, kVstVendor);
        break;
    case vst::kHostGetProductString:
        answer = CopyVstString(ptr, kVstProduct);
        break;
    case vst::kHostGetVendorVersion:
        answer = kVstVendorVersion;
        break;
    case vst::kHostCanDo:
        answer = OnCanDo(static_cast<const char*>(ptr));
        break;
    case vst::kHostGetLanguage:
        answer = 1;
        break;
    default:
        answer = VstAnswersOne(opcode) ? 1 : 0;
        break;
    }
    m_pCurrentEffect = outer;
    return answer;
}

// Finds the bypass parameter by name once, then follows its value. If parameter 5 is called
// "Bypass", its first report stores 5, and later reports for other numbers end at the comparison
// without asking for a name.
std::intptr_t CVstHost::OnAutomate(std::int32_t parameter, float value)
{
    CVstEffect* effect = m_pCurrentEffect;
    // Null for a record that is not registered, as while the entry function still runs.
    if (effect == nullptr)
        return 1;
    if (effect->GetBypassParameter() == -1) {
        std::string name;
        if (!effect->GetParameterName(parameter, name))
            return 1;
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values, which bytes above 127 can be.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); });
        if (name != "bypass")
            return 1;
        effect->SetBypassParameter(parameter);
    }
    if (parameter != effect->GetBypassParameter())
        return 1;
    // Exactly 1.0 switches bypass on; any other value, 0.99 included, switches it off.
    const bool on = value == 1.0F;
    if (effect->CanDoBypass())
        effect->SetBypass(on);
    else
        effect->SetBypassed(on);
    return 1;
}

// Resizes at once on the window's own thread, otherwise queues the resize there. Waiting for it
// would hold the dispatch lock, which the window's thread may itself need. With the window as the
// call's context, Qt drops the queued resize if the window is destroyed first.
std::intptr_t CVstHost::OnSizeWindow(std::int32_t width, std::int32_t height)
{
    CVstEditor* editor = m_pCurrentEffect != nullptr ? m_pCurrentEffect->GetEditor() : nullptr;
    QWidget* window = editor != nullptr ? editor->GetWindow() : nullptr;
    if (window == nullptr || width <= 0 || height <= 0)
        return 0;
    // Widgets change on their own thread only.
    if (QThread::currentThread() == window->thread())
        window->resize(width, height);
    else
        QMetaObject::invokeMethod(window, [window, width, height] { window->resize(width, height); },
                                  Qt::QueuedConnection);
    // For a queued resize this means accepted, not yet done.
    return 1;
}

std::intptr_t CVstHost::OnCanDo(const char* capability)
{
    if (capability == nullptr)
        return 0;
    for (const VstCapability& known : kVstCapabilities) {
        // The match is exact, case included: "sizeWindow" gives 1, "SizeWindow" gives 0.
        if (std::strcmp(known.name, capability) == 0)
            return known.answer;
    }
    return 0;
}

std::intptr_t VstHostCallback(vst::Effect* effect, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                              void* ptr, float opt)
{
    CVstHost* host = CVstHost::GetCurrent();
    if (host == nullptr)
        return 0;
    // Find may give null, and Dispatch still answers questions that need no effect, such as the
    // version a plug-in asks for inside its entry function.
    return host->Dispatch(CVstEffect::Find(effect), opcode, index, value, ptr, opt);
}

} // namespace ov
