// The waveOut functions over the streams: handles checked against the open
// streams, the devices (the null output or the system's), formats,
// headers, positions and error texts.

#include "MIDI/NativeSounds/WaveOut.h"

#include "MIDI/NativeSounds/WaveOutStream.h"

#include <QtCore/QByteArray>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

namespace ov {

namespace {

// Read afresh by each call that looks at devices, from whatever thread that call is on;
// waveOutOpen counts devices and picks its sink by it.
std::atomic<bool> g_nullWaveOutput{ false };

constexpr const char* kNullWaveDeviceName = "Null wave output";
constexpr DWORD kAllStandardFormats = 0xFFF;

// The open streams, so that a stale or foreign handle is refused.
struct SOpenStreams {
    // Guards the set only; a stream's queue, position and header flags are under that stream's own
    // lock.
    std::mutex lock;
    std::set<WaveOutStream*> streams;
};

SOpenStreams& OpenStreams()
{
    // C++ runs this initialisation once, on first use, even when several threads arrive together.
    static SOpenStreams open;
    return open;
}

// Compares the pointer value without dereferencing it, so a handle whose stream is already deleted
// can still be tested.
bool IsOpen(HWAVEOUT handle)
{
    SOpenStreams& open = OpenStreams();
    std::lock_guard<std::mutex> hold(open.lock);
    return handle != nullptr && open.streams.count(handle) != 0;
}

// The open stream whose handle has these low 32 bits, or none.
HWAVEOUT FindByLowBits(UINT_PTR value)
{
    SOpenStreams& open = OpenStreams();
    std::lock_guard<std::mutex> hold(open.lock);
    for (WaveOutStream* stream : open.streams) {
        // Both sides are masked, so a whole 64-bit handle matches as well as one cut to 32 bits:
        // 0x7F8812345678 and 0x12345678 compare equal.
        if ((reinterpret_cast<UINT_PTR>(stream) & 0xFFFFFFFFu) == (value & 0xFFFFFFFFu))
            return stream;
    }
    return nullptr;
}

bool IsPlayableFormat(const WAVEFORMATEX& format)
{
    // The derived fields must agree with the basic ones: 44100 Hz, 2 channels and 16 bits need a
    // block of 2 * 16 / 8 = 4 bytes and 44100 * 4 = 176400 bytes per second. That also keeps both
    // above 0, which waveOutGetPosition needs for its divisions.
    return format.wFormatTag == WAVE_FORMAT_PCM && (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
           format.nChannels >= 1 && format.nChannels <= 8 && format.nSamplesPerSec >= 1000 &&
           format.nSamplesPerSec <= 192000 && format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
           format.nAvgBytesPerSec == format.nSamplesPerSec * format.nBlockAlign;
}

bool IsHeaderArgument(const WAVEHDR* header, UINT size)
{
    return header != nullptr && size >= sizeof(WAVEHDR);
}

struct SErrorText {
    MMRESULT code;
    const char* text;
};

const SErrorText kErrorTexts[] = {
    { MMSYSERR_NOERROR, "The command was carried out." },
    { MMSYSERR_ERROR, "Undefined external error." },
    { MMSYSERR_BADDEVICEID, "A device ID has been used that is out of range for your system." },
    { MMSYSERR_INVALHANDLE, "An invalid handle was passed to a system function." },
    { MMSYSERR_NODRIVER, "There is no driver installed on your system." },
    { MMSYSERR_NOMEM, "There is not enough memory available for this task." },
    { MMSYSERR_NOTSUPPORTED, "This function is not supported." },
    { MMSYSERR_BADERRNUM, "An error number was specified that is not defined in the system." },
    { MMSYSERR_INVALPARAM, "An invalid parameter was passed to a system function." },
    { WAVERR_BADFORMAT, "The specified format is not supported or cannot be translated." },
    { WAVERR_STILLPLAYING, "Cannot perform this operation while media data is still playing." },
    { WAVERR_UNPREPARED, "The wave header was not prepared." },
};

} // namespace

void SetNullWaveOutput(bool on)
{
    g_nullWaveOutput = on;
}

UINT waveOutGetNumDevs()
{
    return g_nullWaveOutput ? 1 : GetSystemWaveDeviceCount();
}

MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                     DWORD_PTR dwInstance, DWORD fdwOpen)
{
    // The handle pointer may be null only for a format query, which returns before anything is
    // written to it.
    if (pwfx == nullptr || (phwo == nullptr && (fdwOpen & WAVE_FORMAT_QUERY) == 0))
        return MMSYSERR_INVALPARAM;
    const DWORD kind = fdwOpen & CALLBACK_TYPEMASK;
    if (kind != CALLBACK_FUNCTION && kind != CALLBACK_NULL)
        return MMSYSERR_NOTSUPPORTED;
    // WAVE_MAPPER is the largest UINT and would fail the range test, so it is let past. With no
    // default device it ends as WAVERR_BADFORMAT below, because no sink can be made.
    if (uDeviceID != WAVE_MAPPER && uDeviceID >= waveOutGetNumDevs())
        return MMSYSERR_BADDEVICEID;
    if (!IsPlayableFormat(*pwfx))
        return WAVERR_BADFORMAT;
    // Made even for a query, since making the system sink is what tests the device against the
    // format. Nothing runs until Start.
    std::unique_ptr<IWaveSink> sink = g_nullWaveOutput ? MakeNullWaveSink() : MakeSystemWaveSink(uDeviceID, *pwfx);
    if (sink == nullptr)
        return WAVERR_BADFORMAT;
    if ((fdwOpen & WAVE_FORMAT_QUERY) != 0)
        return MMSYSERR_NOERROR;
    const auto callback = kind == CALLBACK_FUNCTION ? reinterpret_cast<WAVEOUTPROC>(dwCallback) : nullptr;
    // The default device is recorded as id 0, which waveOutGetID then reports; the sink was made
    // with the id as passed.
    const UINT device = uDeviceID == WAVE_MAPPER ? 0 : uDeviceID;
    auto stream = std::make_unique<WaveOutStream>(device, *pwfx, callback, dwInstance);
    stream->sink = std::move(sink);
    // Started while the unique_ptr still owns the stream, so a failed start deletes it before any
    // handle has been given out.
    if (!stream->sink->Start(*stream))
        return MMSYSERR_ERROR;
    {
        // Registered before WOM_OPEN goes out, so a callback that uses its handle passes IsOpen.
        // The block releases the lock first, because IsOpen takes the same non-recursive mutex.
        SOpenStreams& open = OpenStreams();
        std::lock_guard<std::mutex> hold(open.lock);
        open.streams.insert(stream.get());
    }
    *phwo = stream.release();
    (*phwo)->Notify(WOM_OPEN, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT hwo)
{
    if (!IsOpen(hwo))
        return MMSYSERR_INVALHANDLE;
    {
        // Queued buffers block closing; waveOutReset empties the queue. This lock has to be
        // released before Stop, which may take it to set the stopping flag.
        std::lock_guard<std::mutex> hold(hwo->lock);
        if (!hwo->queue.empty())
            return WAVERR_STILLPLAYING;
    }
    {
        SOpenStreams& open = OpenStreams();
        std::lock_guard<std::mutex> hold(open.lock);
        // Removed before the sink winds down, so later calls with this handle get
        // MMSYSERR_INVALHANDLE.
        open.streams.erase(hwo);
    }
    // Takes back the ownership released in waveOutOpen. Stop joins the sink's thread, so no
    // WOM_DONE from that thread follows WOM_CLOSE, and the stream is deleted only after the
    // callback has returned.
    std::unique_ptr<WaveOutStream> stream(hwo);
    stream->sink->Stop();
    stream->Notify(WOM_CLOSE, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT hwo)
{
    if (!IsOpen(hwo))
        return MMSYSERR_INVALHANDLE;
    // Runs on the calling thread, so the WOM_DONE callbacks for the dropped buffers come from here
    // and not from the sink's thread.
    hwo->ResetQueue();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetID(HWAVEOUT hwo, UINT* puDeviceID)
{
    if (puDeviceID == nullptr)
        return MMSYSERR_INVALPARAM;
    if (!IsOpen(hwo))
        return MMSYSERR_INVALHANDLE;
    *puDeviceID = hwo->deviceId;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetDevCapsA(UINT_PTR uDeviceID, WAVEOUTCAPSA* pwoc, UINT cbwoc)
{
    if (pwoc == nullptr || cbwoc == 0)
        return MMSYSERR_INVALPARAM;
    // Ids and handles share this parameter: a value that matches an open stream means that
    // stream's device, anything else is an id. The cast also turns a 64-bit -1 into WAVE_MAPPER.
    UINT device = static_cast<UINT>(uDeviceID);
    if (const HWAVEOUT stream = FindByLowBits(uDeviceID))
        device = stream->deviceId;
    WAVEOUTCAPSA caps{};
    if (g_nullWaveOutput) {
        if (device != 0 && device != WAVE_MAPPER)
            return MMSYSERR_BADDEVICEID;
        // Copies at most 31 characters into the cleared record, so the name keeps its final zero.
        std::strncpy(caps.szPname, kNullWaveDeviceName, sizeof caps.szPname - 1);
        caps.vDriverVersion = 0x0100;
        caps.dwFormats = kAllStandardFormats;
        caps.wChannels = 2;
    } else if (!GetSystemWaveCaps(device, caps)) {
        return MMSYSERR_BADDEVICEID;
    }
    // A caller with a smaller record gets its front part: 8 bytes bring wMid, wPid and
    // vDriverVersion.
    std::memcpy(pwoc, &caps, std::min<std::size_t>(cbwoc, sizeof caps));
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutMessage(HWAVEOUT hwo, UINT, DWORD_PTR, DWORD_PTR)
{
    return IsOpen(hwo) ? MMSYSERR_NOTSUPPORTED : MMSYSERR_INVALHANDLE;
}

MMRESULT waveOutGetPosition(HWAVEOUT hwo, MMTIME* pmmt, UINT cbmmt)
{
    if (pmmt == nullptr || cbmmt < sizeof(MMTIME))
        return MMSYSERR_INVALPARAM;
    if (!IsOpen(hwo))
        return MMSYSERR_INVALHANDLE;
    ULONGLONG bytes = 0;
    {
        std::lock_guard<std::mutex> hold(hwo->lock);
        // Copied under the lock because the sink's thread advances it. It counts bytes the sink
        // has pulled from buffers, without the silence put in between.
        bytes = hwo->bytesPlayed;
    }
    const WAVEFORMATEX& format = hwo->format;
    switch (pmmt->wType) {
    case TIME_MS:
        // The product needs 64 bits: at 176400 bytes per second, 32 bits would overflow after
        // 4294967 bytes, about 24 seconds.
        pmmt->u.ms = static_cast<DWORD>(bytes * 1000 / format.nAvgBytesPerSec);
        break;
    case TIME_SAMPLES:
        pmmt->u.sample = static_cast<DWORD>(bytes / format.nBlockAlign);
        break;
    default:
        // wType is rewritten so that the caller can tell which member of the union was filled.
        pmmt->wType = TIME_BYTES;
        pmmt->u.cb = static_cast<DWORD>(bytes);
        break;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh)
{
    if (!IsHeaderArgument(pwh, cbwh) || pwh->lpData == nullptr)
        return MMSYSERR_INVALPARAM;
    if (!IsOpen(hwo))
        return MMSYSERR_INVALHANDLE;
    std::lock_guard<std::mutex> hold(hwo->lock);
    pwh->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh)
{
    if (!IsHeaderArgument(pwh, cbwh))
        return MMSYSERR_INVALPARAM;
    if (!IsOpen(hwo))
        return MMSYSERR_INVALHANDLE;
    std::lock_guard<std::mutex> hold(hwo->lock);
    if ((pwh->dwFlags & WHDR_INQUEUE) != 0)
        return WAVERR_STILLPLAYING;
    // A header that was never prepared also gets here and succeeds.
    pwh->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh)
{
    if (!IsHeaderArgument(pwh, cbwh))
        return MMSYSERR_INVALPARAM;
    if (!IsOpen(hwo))
        return MMSYSERR_INVALHANDLE;
    {
        std::lock_guard<std::mutex> hold(hwo->lock);
        // Tested and changed under the lock the sink holds when it marks headers done, so one
        // header cannot enter the queue twice.
        if ((pwh->dwFlags & WHDR_PREPARED) == 0)
            return WAVERR_UNPREPARED;
        if ((pwh->dwFlags & WHDR_INQUEUE) != 0)
            return WAVERR_STILLPLAYING;
        // The prepared flag stays, so a finished buffer can be written again without preparing it
        // anew.
        pwh->dwFlags = (pwh->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
        hwo->queue.push_back(pwh);
    }
    // Wakes the null sink, which sleeps while the queue is empty; the system sink finds the buffer
    // at its next read.
    hwo->changed.notify_all();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetErrorTextA(MMRESULT mmrError, LPSTR pszText, UINT cchText)
{
    if (pszText == nullptr || cchText == 0)
        return MMSYSERR_INVALPARAM;
    for (const SErrorText& entry : kErrorTexts) {
        if (entry.code == mmrError) {
            // Unlike strncpy, qstrncpy ends a cut text with a zero: a size of 4 gives "The" for
            // the first entry.
            qstrncpy(pszText, entry.text, cchText);
            return MMSYSERR_NOERROR;
        }
    }
    return MMSYSERR_BADERRNUM;
}

} // namespace ov
