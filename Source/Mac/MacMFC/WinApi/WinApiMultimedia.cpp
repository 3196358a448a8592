/*
 * Maps the timer calls onto CMultimediaTimer objects and hands most MIDI calls to the service that
 * AfxGetMidiPortServices returns, which is fetched anew on each call. A timer's id is the address
 * of its object: timeSetEvent gives it to the caller, and timeKillEvent takes it back and deletes
 * it, so an id may be killed once only. MIDI calls check for a missing service before using it.
 */
#include "Mac/MacMFC/WinApi/WinApiMultimedia.h"

#include "Mac/MacMFC/WinApi/PerformanceCounter.h"

#include <QtCore/QLoggingCategory>

#include <memory>
#include <system_error>

namespace ov {

namespace {

Q_LOGGING_CATEGORY(lcMultimedia, "ov.mfc.multimedia")

constexpr UINT kMinimumTimerPeriod = 10;
constexpr UINT kMaximumTimerPeriod = 0xFFFFFFFF;

} // namespace

MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc)
{
    // A larger size is accepted, but only the two known fields are written.
    if (ptc == nullptr || cbtc < sizeof(TIMECAPS))
        return TIMERR_NOCANDO;
    ptc->wPeriodMin = kMinimumTimerPeriod;
    ptc->wPeriodMax = kMaximumTimerPeriod;
    return TIMERR_NOERROR;
}

DWORD timeGetTime()
{
    // The cast keeps the low 32 bits, so the value restarts at 0 about every 49.7 days. Unsigned
    // subtraction still gives the elapsed time: from 4294967290 to 5 is 11 ms.
    return static_cast<DWORD>(PerformanceCounterMilliseconds());
}

MMRESULT timeBeginPeriod(UINT)
{
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT)
{
    return TIMERR_NOERROR;
}

UINT_PTR timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser, UINT fuEvent)
{
    auto timer = std::make_unique<CMultimediaTimer>();
    try {
        // On a refusal the unique_ptr deletes the timer, so id 0 leaves nothing to clean up.
        if (!timer->StartPeriodic(uDelay, uResolution, lpTimeProc, dwUser, fuEvent))
            return 0;
    } catch (const std::system_error& error) {
        // The standard library throws system_error when a thread cannot be started; callers test
        // for 0 and expect no exception.
        qCWarning(lcMultimedia) << "timeSetEvent: no timer thread:" << error.what();
        return 0;
    }
    return reinterpret_cast<UINT_PTR>(timer.release());
}

MMRESULT timeKillEvent(UINT_PTR uTimerID)
{
    if (uTimerID == 0)
        return MMSYSERR_INVALPARAM;
    // The number is used as a pointer with no check beyond 0, so it must be a live id from
    // timeSetEvent.
    delete reinterpret_cast<CMultimediaTimer*>(uTimerID);
    return MMSYSERR_NOERROR;
}

UINT midiOutGetNumDevs()
{
    IMidiPortServices* services = AfxGetMidiPortServices();
    return services != nullptr ? services->GetNumOutputs() : 0;
}

MMRESULT midiOutGetDevCapsA(UINT_PTR uDeviceID, MIDIOUTCAPSA* pmoc, UINT cbmoc)
{
    if (IMidiPortServices* services = AfxGetMidiPortServices())
        return services->GetOutputCaps(uDeviceID, pmoc, cbmoc);
    // Without a service the arguments are still checked: a request for 0 bytes succeeds because
    // there is nothing to copy, any other permitted size fails.
    if (pmoc == nullptr || cbmoc > sizeof(MIDIOUTCAPSA))
        return MMSYSERR_INVALPARAM;
    return cbmoc == 0 ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
}

MMRESULT midiOutOpen(HMIDIOUT* phmo, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen)
{
    IMidiPortServices* services = AfxGetMidiPortServices();
    if (services == nullptr)
        return MMSYSERR_ERROR;
    return services->OpenOutput(phmo, uDeviceID, dwCallback, dwInstance, fdwOpen);
}

MMRESULT midiOutClose(HMIDIOUT hmo)
{
    IMidiPortServices* services = AfxGetMidiPortServices();
    return services != nullptr ? services->ClosePort(hmo) : MMSYSERR_ERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT hmo, DWORD dwMsg)
{
    IMidiPortServices* services = AfxGetMidiPortServices();
    if (services == nullptr || hmo == nullptr)
        return MMSYSERR_ERROR;
    return services->SendShortMessage(hmo, dwMsg);
}

MMRESULT midiOutReset(HMIDIOUT)
{
    // The handle is ignored; only the presence of a service decides the result.
    return AfxGetMidiPortServices() != nullptr ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
}

MMRESULT midiOutGetVolume(HMIDIOUT, DWORD*)
{
    return AfxGetMidiPortServices() != nullptr ? MMSYSERR_NOTSUPPORTED : MMSYSERR_ERROR;
}

MMRESULT midiOutSetVolume(HMIDIOUT, DWORD)
{
    return AfxGetMidiPortServices() != nullptr ? MMSYSERR_NOTSUPPORTED : MMSYSERR_ERROR;
}

UINT midiInGetNumDevs()
{
    return 0;
}

MMRESULT midiInOpen(HMIDIIN* phmi, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen)
{
    IMidiPortServices* services = AfxGetMidiPortServices();
    if (services == nullptr)
        return MMSYSERR_ERROR;
    return services->OpenInput(phmi, uDeviceID, dwCallback, dwInstance, fdwOpen);
}

MMRESULT midiInClose(HMIDIIN hmi)
{
    // Both directions end in the service's ClosePort, which relies on an input handle converting
    // to an output handle.
    return midiOutClose(hmi);
}

MMRESULT midiInStart(HMIDIIN hmi)
{
    IMidiPortServices* services = AfxGetMidiPortServices();
    return services != nullptr ? services->StartInput(hmi) : MMSYSERR_ERROR;
}

MMRESULT midiInStop(HMIDIIN hmi)
{
    IMidiPortServices* services = AfxGetMidiPortServices();
    return services != nullptr ? services->StopInput(hmi) : MMSYSERR_ERROR;
}

MMRESULT midiInReset(HMIDIIN hmi)
{
    return midiOutReset(hmi);
}

} // namespace ov
