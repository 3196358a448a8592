#pragma once

// CNativeSoundsDevice: the base of the software output devices the Timer16
// engine plays through (the SoundFont synthesizers, ids 0-3, and the VST
// instrument host, id 4): opening and closing, short messages with the
// velocity curve, volume, file rendering and the editor windows the device
// shows by key.
//
// The device list of NativeSoundsPlayer owns the devices; the engine keeps
// a pointer while a slot is open. Messages arrive on the thread that sends
// them (the timer thread for buffered events, the GUI thread otherwise):
// each device class guards its own state. Editor windows: GUI thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <map>
#include <memory>

namespace ov {

class CAudioFileWriter;
class CWnd;

class CNativeSoundsDevice {
public:
    explicit CNativeSoundsDevice(int deviceIndex);
    // Destroys the editor windows.
    virtual ~CNativeSoundsDevice();

    CNativeSoundsDevice(const CNativeSoundsDevice&) = delete;
    CNativeSoundsDevice& operator=(const CNativeSoundsDevice&) = delete;

    int GetDeviceIndex() const { return m_deviceIndex; }

    virtual bool Open() = 0;
    virtual bool Close() = 0;
    virtual bool Reset() = 0;
    // False: the device keeps no volume (volume untouched).
    virtual bool GetVolume(DWORD& volume) = 0;
    virtual bool SetVolume(DWORD volume) = 0;
    // A note-on first sends controller 11 (expression) with its velocity,
    // then sounds with velocity v x 70 / 90 up to 90, unchanged above; any
    // other message is sent as it is.
    virtual bool OutputShortMessage(DWORD message);
    // File rendering: the device makes the writer that renders the
    // document into the output file, keeps it until StopFileRendering and
    // hands it out meanwhile. Devices that cannot render keep none.
    virtual void StartFileRendering(const CString& /*outputPath*/) {}
    virtual void StopFileRendering() {}
    virtual CAudioFileWriter* GetFileWriter() { return nullptr; }

    // The window stored for the key is hidden: true; false without one.
    bool HideEditor(DWORD key);
    bool IsEditorVisible(DWORD key) const;
    // Shows the key's window, made with CreateEditorWindow when missing
    // (false when none or one without its native window can be made).
    // With a top position (pixels) the window moves so that its right edge
    // meets the right edge of the primary screen's available area.
    bool ShowEditor(DWORD key, const int* top);
    void CloseAllEditors();

protected:
    // Hands a packed message to the device.
    virtual bool SendShortMessage(DWORD message) = 0;
    // None in the base.
    virtual std::unique_ptr<CWnd> CreateEditorWindow(DWORD key);

private:
    int m_deviceIndex;
    std::map<DWORD, std::unique_ptr<CWnd>> m_editors;
};

} // namespace ov
