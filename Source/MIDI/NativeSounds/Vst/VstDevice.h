#pragma once

// CVstDevice: the software output device "VST" (device 4): plays what the
// engine sends through the VST instruments in use (setting 1824), rendered
// by the host's player engine; renders into a WAVE file for the MP3 export.
// It opens and closes under the playback engine's lock, so the engine's
// timer never sends to a device that is half open or closed. GUI thread,
// except messages, which come on the sending thread.

#include "MIDI/NativeSounds/NativeSoundsDevice.h"
#include "MIDI/NativeSounds/Vst/VstHost.h"

#include <memory>

namespace ov {

class CWaveFileWriter;

class CVstDevice final : public CNativeSoundsDevice {
public:
    CVstDevice();
    ~CVstDevice() override;

    // The host opens (plug-ins loaded and prepared, engine ready), then the
    // engine starts.
    bool Open() override;
    // Editor windows closed, engine stopped, host closed.
    bool Close() override;
    // The engine stopped and started again.
    bool Reset() override;
    // No volume: the query answers all ones, the change is ignored.
    bool GetVolume(DWORD& volume) override;
    bool SetVolume(DWORD /*volume*/) override { return true; }
    // A new WAVE writer for the path receives every block from now on.
    void StartFileRendering(const CString& outputPath) override;
    void StopFileRendering() override;
    CAudioFileWriter* GetFileWriter() override;

    CVstHost& GetHost() { return *m_pHost; }

protected:
    bool SendShortMessage(DWORD message) override;
    // The editor of the plug-in at the index in a window of its own.
    std::unique_ptr<CWnd> CreateEditorWindow(DWORD key) override;

private:
    std::unique_ptr<CVstHost> m_pHost;
    std::unique_ptr<CWaveFileWriter> m_pFileWriter;
};

void RegisterVstDeviceMaker();

} // namespace ov
