#pragma once

// The wave output functions of the platform (waveOut...), here over Qt
// Multimedia: a handle is a stream that plays queued 16-bit (or 8-bit) PCM
// buffers through a QAudioOutput on a thread of its own and tells the
// caller's callback function when it opened (WOM_OPEN, on the opening
// thread), when a buffer is done (WOM_DONE, on the stream's thread) and
// when it closed (WOM_CLOSE). With the null output switched on, the one
// device is a sink that "plays" buffers at the sample rate without sound,
// for machines without a sound card and for tests.
//
// Results are the multimedia result codes. A stream's calls may come from
// any thread; the callback must not call back into the stream's own
// waveOutClose.

#include "Mac/MacMFC/App/MidiPortServices.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

struct WaveOutStream;
using HWAVEOUT = WaveOutStream*;

constexpr MMRESULT MMSYSERR_BADERRNUM = 9;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;

constexpr UINT WAVE_MAPPER = static_cast<UINT>(-1);
constexpr WORD WAVE_FORMAT_PCM = 1;

// Open flags: the notification kind (bits 16 to 18) and a format query.
constexpr DWORD CALLBACK_TYPEMASK = 0x70000;
constexpr DWORD CALLBACK_NULL = 0x00000;
constexpr DWORD CALLBACK_WINDOW = 0x10000;
constexpr DWORD CALLBACK_EVENT = 0x50000;
constexpr DWORD WAVE_FORMAT_QUERY = 0x0001;

// The callback's messages.
constexpr UINT WOM_OPEN = 0x3BB;
constexpr UINT WOM_CLOSE = 0x3BC;
constexpr UINT WOM_DONE = 0x3BD;

// Buffer header flags.
constexpr DWORD WHDR_DONE = 0x01;
constexpr DWORD WHDR_PREPARED = 0x02;
constexpr DWORD WHDR_INQUEUE = 0x10;

// Time formats of a position.
constexpr UINT TIME_MS = 0x01;
constexpr UINT TIME_SAMPLES = 0x02;
constexpr UINT TIME_BYTES = 0x04;

#pragma pack(push, 1)
// The format of a stream (18 bytes).
struct tWAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
using WAVEFORMATEX = tWAVEFORMATEX;
static_assert(sizeof(WAVEFORMATEX) == 18, "the format record has 18 bytes");

// A buffer of samples as the caller queues it (48 bytes); the data belongs
// to the caller.
struct wavehdr_tag {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    wavehdr_tag* lpNext;
    DWORD_PTR reserved;
};
using WAVEHDR = wavehdr_tag;
static_assert(sizeof(WAVEHDR) == 48, "the buffer header has 48 bytes");

// The capabilities of an output device (52 bytes).
struct tagWAVEOUTCAPSA {
    WORD wMid;
    WORD wPid;
    DWORD vDriverVersion;
    CHAR szPname[32]; // zero-terminated
    DWORD dwFormats;
    WORD wChannels;
    WORD wReserved1;
    DWORD dwSupport;
};
using WAVEOUTCAPSA = tagWAVEOUTCAPSA;
static_assert(sizeof(WAVEOUTCAPSA) == 52, "the capabilities record has 52 bytes");

// A position in the time format of wType (12 bytes); a format the stream
// cannot give is replaced by bytes.
struct mmtime_tag {
    UINT wType;
    union {
        DWORD ms;
        DWORD sample;
        DWORD cb;
        DWORD ticks;
        BYTE smpte[8];
    } u;
};
using MMTIME = mmtime_tag;
static_assert(sizeof(MMTIME) == 12, "the time record has 12 bytes");

using WAVEOUTPROC = void (*)(HWAVEOUT hwo, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1, DWORD_PTR dwParam2);

// The null output in place of the system's devices (true), or the
// system's (false, at start). Not while a stream is open.
void SetNullWaveOutput(bool on);

UINT waveOutGetNumDevs();
// Device id or WAVE_MAPPER (the default device); PCM of 8 or 16 bits and 1
// to 8 channels; the callback kind CALLBACK_FUNCTION (dwCallback a
// WAVEOUTPROC) or CALLBACK_NULL; WAVE_FORMAT_QUERY checks without opening.
MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                     DWORD_PTR dwInstance, DWORD fdwOpen);
// WAVERR_STILLPLAYING while buffers are queued.
MMRESULT waveOutClose(HWAVEOUT hwo);
// Ends playing: every queued buffer is done (WOM_DONE each), the position
// is 0.
MMRESULT waveOutReset(HWAVEOUT hwo);
MMRESULT waveOutGetID(HWAVEOUT hwo, UINT* puDeviceID);
// A device id, or the low 32 bits of an open handle.
MMRESULT waveOutGetDevCapsA(UINT_PTR uDeviceID, WAVEOUTCAPSA* pwoc, UINT cbwoc);
// No driver messages are supported.
MMRESULT waveOutMessage(HWAVEOUT hwo, UINT uMsg, DWORD_PTR dw1, DWORD_PTR dw2);
MMRESULT waveOutGetPosition(HWAVEOUT hwo, MMTIME* pmmt, UINT cbmmt);
MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh);
// WAVERR_STILLPLAYING while the buffer is queued.
MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh);
// WAVERR_UNPREPARED for a buffer not prepared.
MMRESULT waveOutWrite(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh);
// The text of a result code into the buffer (cut to its size);
// MMSYSERR_BADERRNUM for an unknown code.
MMRESULT waveOutGetErrorTextA(MMRESULT mmrError, LPSTR pszText, UINT cchText);

} // namespace ov
