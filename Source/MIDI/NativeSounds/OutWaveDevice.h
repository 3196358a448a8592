#pragma once

// COutWaveDevice: one wave output device: opens it with a PCM format,
// prepares, queues and releases the caller's buffers, reports the device's
// capabilities, position and error texts, and turns the device's
// notifications into virtual calls (OnOpen, OnClose, OnDone) that a
// derived device overrides. Results are true when the device reported no
// error.
//
// Threads: OnWaveMessage and the handlers run on the thread the device
// notifies on (OnDone on the output's own thread), not the opening one.
// The class takes no lock: a derived device that shares state between its
// handlers and its writer guards it itself.

#include "MIDI/NativeSounds/WaveDevice.h"

#include <memory>

namespace ov {

class COutWaveDevice : public CWaveDevice {
public:
    COutWaveDevice() = default;
    // Closes a device still open; its queued buffers come back first.
    ~COutWaveDevice() override;

    UINT GetNumDevs() override;
    // The notification kind in the flags must be CALLBACK_FUNCTION; without
    // a callback the device's own WaveOutProc takes the notifications, and
    // without an instance this object is the instance. A failure leaves
    // the device closed.
    bool Open(const WAVEFORMATEX& format, UINT deviceId, WAVEOUTPROC callback, DWORD_PTR instance,
              DWORD flags) override;
    // Clears the handle whatever the device says; false when buffers were
    // still queued (they are returned as done first, so the device is
    // closed all the same). True when nothing was open.
    bool Close() override;
    bool Reset() override;
    // The device id, or -2 when the device cannot tell (closed).
    int GetID() override;
    // The capabilities' fields; 0 (none for the name) when they cannot be
    // had. Before any Open they describe device 0.
    WORD GetManufacturerId() override;
    WORD GetProductId() override;
    DWORD GetDriverVersion() override;
    const char* GetProductName() override;
    DWORD GetFormats() override;
    WORD GetChannels() override;
    // The device's answer as it is.
    MMRESULT Message(UINT message, DWORD_PTR parameter1, DWORD_PTR parameter2) override;
    // The caller sets the wanted time format in the record.
    bool GetPosition(MMTIME& time) override;
    bool PrepareHeader(WAVEHDR& header) override;
    bool UnprepareHeader(WAVEHDR& header) override;
    // The text of the code; false (the text left alone) for an unknown one.
    bool GetErrorText(MMRESULT error, CString& text) override;
    // WOM_OPEN → OnOpen, WOM_CLOSE → OnClose, WOM_DONE → OnDone with the
    // finished header; other messages are ignored.
    void OnWaveMessage(UINT message, DWORD_PTR parameter1, DWORD_PTR parameter2) override;
    virtual void OnOpen() {}
    virtual void OnClose() {}
    virtual void OnDone(WAVEHDR* /*header*/) {}

    bool Write(WAVEHDR& header);
    // Fetches the capabilities once; true when they are cached.
    bool GetCaps();

    // The notification function of a device opened without a callback:
    // the instance is the COutWaveDevice.
    static void WaveOutProc(HWAVEOUT handle, UINT message, DWORD_PTR instance, DWORD_PTR parameter1,
                            DWORD_PTR parameter2);

    bool IsOpen() const { return m_handle != nullptr; }

private:
    HWAVEOUT m_handle = nullptr;
    std::unique_ptr<WAVEOUTCAPSA> m_caps;
};

} // namespace ov
