#include "MIDI/NativeSounds/OutWaveDevice.h"

namespace ov {

COutWaveDevice::~COutWaveDevice()
{
    if (m_handle != nullptr && waveOutClose(m_handle) == WAVERR_STILLPLAYING) {
        waveOutReset(m_handle);
        waveOutClose(m_handle);
    }
}

UINT COutWaveDevice::GetNumDevs()
{
    return waveOutGetNumDevs();
}

bool COutWaveDevice::Open(const WAVEFORMATEX& format, UINT deviceId, WAVEOUTPROC callback, DWORD_PTR instance,
                          DWORD flags)
{
    CWaveDevice::Open(format, deviceId, callback, instance, flags);
    if ((flags & CALLBACK_TYPEMASK) != CALLBACK_FUNCTION) {
        Close();
        return false;
    }
    const WAVEOUTPROC procedure = callback != nullptr ? callback : &COutWaveDevice::WaveOutProc;
    const DWORD_PTR target = instance != 0 ? instance : reinterpret_cast<DWORD_PTR>(this);
    if (waveOutOpen(&m_handle, deviceId, &format, reinterpret_cast<DWORD_PTR>(procedure), target, flags) !=
        MMSYSERR_NOERROR) {
        m_handle = nullptr;
        Close();
        return false;
    }
    return true;
}

bool COutWaveDevice::Close()
{
    bool closed = true;
    if (m_handle != nullptr) {
        const MMRESULT result = waveOutClose(m_handle);
        closed = result == MMSYSERR_NOERROR;
        // The device would go on playing and notifying after the handle is
        // forgotten: its buffers come back, then it closes.
        if (result == WAVERR_STILLPLAYING) {
            waveOutReset(m_handle);
            waveOutClose(m_handle);
        }
        m_handle = nullptr;
    }
    m_caps.reset();
    CWaveDevice::Close();
    return closed;
}

bool COutWaveDevice::Reset()
{
    return m_handle != nullptr && waveOutReset(m_handle) == MMSYSERR_NOERROR;
}

int COutWaveDevice::GetID()
{
    UINT id = 0;
    if (waveOutGetID(m_handle, &id) != MMSYSERR_NOERROR)
        return -2;
    return static_cast<int>(id);
}

bool COutWaveDevice::GetCaps()
{
    if (m_caps != nullptr)
        return true;
    auto caps = std::make_unique<WAVEOUTCAPSA>();
    const auto device = reinterpret_cast<UINT_PTR>(m_handle) & 0xFFFFFFFFu;
    if (waveOutGetDevCapsA(device, caps.get(), sizeof(WAVEOUTCAPSA)) != MMSYSERR_NOERROR)
        return false;
    m_caps = std::move(caps);
    return true;
}

WORD COutWaveDevice::GetManufacturerId()
{
    return GetCaps() ? m_caps->wMid : 0;
}

WORD COutWaveDevice::GetProductId()
{
    return GetCaps() ? m_caps->wPid : 0;
}

DWORD COutWaveDevice::GetDriverVersion()
{
    return GetCaps() ? m_caps->vDriverVersion : 0;
}

const char* COutWaveDevice::GetProductName()
{
    return GetCaps() ? m_caps->szPname : nullptr;
}

DWORD COutWaveDevice::GetFormats()
{
    return GetCaps() ? m_caps->dwFormats : 0;
}

WORD COutWaveDevice::GetChannels()
{
    return GetCaps() ? m_caps->wChannels : 0;
}

MMRESULT COutWaveDevice::Message(UINT message, DWORD_PTR parameter1, DWORD_PTR parameter2)
{
    return waveOutMessage(m_handle, message, parameter1, parameter2);
}

bool COutWaveDevice::GetPosition(MMTIME& time)
{
    return waveOutGetPosition(m_handle, &time, sizeof(MMTIME)) == MMSYSERR_NOERROR;
}

bool COutWaveDevice::PrepareHeader(WAVEHDR& header)
{
    return waveOutPrepareHeader(m_handle, &header, sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}

bool COutWaveDevice::UnprepareHeader(WAVEHDR& header)
{
    return waveOutUnprepareHeader(m_handle, &header, sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}

bool COutWaveDevice::Write(WAVEHDR& header)
{
    return waveOutWrite(m_handle, &header, sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}

bool COutWaveDevice::GetErrorText(MMRESULT error, CString& text)
{
    char buffer[256] = {};
    if (waveOutGetErrorTextA(error, buffer, sizeof buffer) != MMSYSERR_NOERROR)
        return false;
    text = buffer;
    return true;
}

void COutWaveDevice::OnWaveMessage(UINT message, DWORD_PTR parameter1, DWORD_PTR)
{
    switch (message) {
    case WOM_OPEN:
        OnOpen();
        break;
    case WOM_CLOSE:
        OnClose();
        break;
    case WOM_DONE:
        OnDone(reinterpret_cast<WAVEHDR*>(parameter1));
        break;
    default:
        break;
    }
}

void COutWaveDevice::WaveOutProc(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR parameter1,
                                 DWORD_PTR parameter2)
{
    reinterpret_cast<COutWaveDevice*>(instance)->OnWaveMessage(message, parameter1, parameter2);
}

} // namespace ov
