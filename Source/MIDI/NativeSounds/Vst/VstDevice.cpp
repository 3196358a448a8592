/*
 * Passes the device's calls on to the host and its player engine. Open, Close, Reset and the
 * destruction of the host run under the device guard, while editor windows are closed before it is
 * taken. The device owns the file writer and the engine only borrows it, so a writer is destroyed
 * after the engine has been told to drop it or the host is gone.
 */
#include "MIDI/NativeSounds/Vst/VstDevice.h"

#include "MIDI/NativeSounds/NativeSoundsPlayer.h"
#include "MIDI/NativeSounds/Vst/VstEditorWindow.h"
#include "MIDI/NativeSounds/Vst/VstEffect.h"
#include "MIDI/NativeSounds/Vst/VstPluginImpl.h"
#include "MIDI/NativeSounds/WaveFileWriter.h"
#include "MIDI/Timer/Timer16.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtGui/QGuiApplication>

#include <iterator>

namespace ov {

CVstDevice::CVstDevice() : CNativeSoundsDevice(kVstDeviceId), m_pHost(std::make_unique<CVstHost>()) {}

CVstDevice::~CVstDevice()
{
    CloseAllEditors();
    {
        Timer16DeviceGuard guard;
        m_pHost.reset();
    }
    // Freed after the host, whose engine may hold the writer's pointer until then.
    m_pFileWriter.reset();
}

bool CVstDevice::Open()
{
    Timer16DeviceGuard guard;
    return m_pHost->Open() && m_pHost->GetEngine().Start();
}

bool CVstDevice::Close()
{
    CloseAllEditors();
    Timer16DeviceGuard guard;
    // The host is closed only after a successful stop, so the engine does not lose effects it may
    // still be rendering.
    if (!m_pHost->GetEngine().Stop())
        return false;
    return m_pHost->Close();
}

bool CVstDevice::Reset()
{
    Timer16DeviceGuard guard;
    CPlayerEngine& engine = m_pHost->GetEngine();
    return engine.Stop() && engine.Start();
}

bool CVstDevice::GetVolume(DWORD& volume)
{
    volume = 0xFFFFFFFF;
    return false;
}

bool CVstDevice::SendShortMessage(DWORD message)
{
    return m_pHost->GetEngine().QueueMessage(message);
}

void CVstDevice::StartFileRendering(const CString& outputPath)
{
    // Assigning the new writer destroys the old one, so the engine has to let go of the old one
    // first.
    StopFileRendering();
    m_pFileWriter = std::make_unique<CWaveFileWriter>(outputPath);
    m_pHost->GetEngine().SetFileWriter(m_pFileWriter.get());
}

void CVstDevice::StopFileRendering()
{
    if (m_pFileWriter == nullptr)
        return;
    m_pHost->GetEngine().SetFileWriter(nullptr);
    m_pFileWriter.reset();
}

CAudioFileWriter* CVstDevice::GetFileWriter()
{
    return m_pHost->GetEngine().GetFileWriter();
}

std::unique_ptr<CWnd> CVstDevice::CreateEditorWindow(DWORD key)
{
    // Plug-in editors draw into X11 windows; Qt on Wayland has none to give.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return nullptr;
    const auto& plugins = m_pHost->GetPlugins();
    // The key is a zero-based index: with two plug-ins, 0 and 1 pass and 2 gives null.
    if (key >= plugins.size())
        return nullptr;
    CVstEffect& effect = (*std::next(plugins.begin(), static_cast<long>(key)))->GetEffect();
    CVstEditor* editor = effect.GetEditor();
    CRect rect;
    // The rectangle is asked for before any window exists, so an effect without an editor or a
    // size costs no window.
    if (editor == nullptr || !editor->GetRect(rect))
        return nullptr;
    std::string name;
    effect.GetEffectName(name);
    return OpenVstEditorWindow(editor, rect, CString(name));
}

void RegisterVstDeviceMaker()
{
    SetNativeSoundsDeviceMaker(kVstDeviceId, [] { return std::make_unique<CVstDevice>(); });
}

} // namespace ov
