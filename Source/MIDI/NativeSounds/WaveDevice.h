#pragma once

// CWaveDevice: the base of a wave device object: the format it was opened
// with, and the operations a wave output device offers (COutWaveDevice).

#include "MIDI/NativeSounds/WaveOut.h"

#include "Mac/MacMFC/Collections/String.h"

#include <memory>

namespace ov {

class CWaveDevice {
public:
    CWaveDevice() = default;
    virtual ~CWaveDevice();

    CWaveDevice(const CWaveDevice&) = delete;
    CWaveDevice& operator=(const CWaveDevice&) = delete;

    virtual UINT GetNumDevs() = 0;
    // Keeps a copy of the format; true. The derived device opens.
    virtual bool Open(const WAVEFORMATEX& format, UINT deviceId, WAVEOUTPROC callback, DWORD_PTR instance,
                      DWORD flags);
    // Forgets the format; true.
    virtual bool Close();
    virtual bool Reset() = 0;
    virtual int GetID() = 0;
    virtual WORD GetManufacturerId() = 0;
    virtual WORD GetProductId() = 0;
    virtual DWORD GetDriverVersion() = 0;
    virtual const char* GetProductName() = 0;
    virtual DWORD GetFormats() = 0;
    virtual WORD GetChannels() = 0;
    virtual MMRESULT Message(UINT message, DWORD_PTR parameter1, DWORD_PTR parameter2) = 0;
    virtual bool GetPosition(MMTIME& time) = 0;
    virtual bool PrepareHeader(WAVEHDR& header) = 0;
    virtual bool UnprepareHeader(WAVEHDR& header) = 0;
    virtual bool GetErrorText(MMRESULT error, CString& text) = 0;
    virtual void OnWaveMessage(UINT message, DWORD_PTR parameter1, DWORD_PTR parameter2) = 0;

    // The format of the open device, none while closed.
    const WAVEFORMATEX* GetFormat() const { return m_format.get(); }

private:
    std::unique_ptr<WAVEFORMATEX> m_format;
};

} // namespace ov
