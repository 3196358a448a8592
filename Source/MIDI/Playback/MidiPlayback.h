#pragma once

// CMidiPlayback: the one object through which the program plays MIDI. A
// hidden window that receives the Timer16 engine's notifications (also as
// window messages 1286-1291), holds the transport that plays now, starts
// and stops the engine, tells its listeners, and sounds single preview
// notes for editors and dialogs. It is the models' playback
// (IMidiModelPlayback): it keeps each model's transport.
//
// The implementation is split: MidiPlayback.cpp (life, start and stop, the
// notifications), MidiPlaybackModels.cpp (the models' calls),
// MidiPlaybackPreview.cpp (the preview note) and MidiPlaybackSettings.cpp
// (the MIDI input and metronome settings).
//
// One per process: the constructor installs it as the process-wide
// instance, the models' playback and the engine's receiver, the destructor
// takes it away. Ownership: the transports of live models are the
// controller's; a transport whose model went is deleted once it is no
// longer current. GUI thread only.

#include "MIDI/MidiModelPlayback.h"
#include "MIDI/Timer/Timer16Notifications.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <map>
#include <memory>
#include <vector>

namespace ov {

class CMidi;
class CMidiInstrument;
class CMidiNote;
class CMidiPlaybackListener;
class CMidiTrackEvent;
class CMidiTransport;

class CMidiPlayback : public CWnd, public ITimer16Receiver, public IMidiModelPlayback {
public:
    static constexpr UINT kControlId = 307;
    static constexpr UINT_PTR kPreviewTimer = 22;
    // The notification that is accepted and does nothing more.
    static constexpr UINT kIgnoredNotification = 1291;

    // Created as a child of the main window (without widget when there is
    // none).
    CMidiPlayback();
    // Stops a playing engine, ends the preview and deletes the transports.
    ~CMidiPlayback() override;

    static CMidiPlayback* GetExisting();
    // The instance, made when missing.
    static CMidiPlayback& GetInstance();

    // Starts the engine (port back end, lock, software devices) with this
    // window as its notification target; once at start-up.
    bool InitializePlayback();

    // ---- the current transport and the engine (MidiPlayback.cpp) ----
    void SetTransport(CMidiTransport* transport);
    CMidiTransport* GetTransport() const { return m_pTransport; }
    bool IsEngineRunning() const { return m_bPlaying; }
    void Play();
    void Stop();
    bool StartTimer(LONG start);
    bool StartScrubTimer(LONG start);
    void StopEngine();
    void GoToTime(LONG tick);
    void AddListener(CMidiPlaybackListener* listener);
    void RemoveListener(CMidiPlaybackListener* listener);
    CMidi* GetPlayingMidi() const;
    static void SendToEnabledDevices(DWORD message);
    // Count <= 0: all the event's messages; first 0 starts at step.
    static void SendEventMessages(const CMidiTrackEvent& event, int step, int first, int count);
    // The engine's echo of MIDI input to the enabled devices.
    bool StartEcho();
    bool StopEcho();

    // ---- the engine's notifications (ITimer16Receiver) ----
    void OnPeriod(LONG ticks) override;
    void OnTakenEvent(const TTakenEvent16& entry) override;
    void OnBufferEmpty() override;
    void OnInputEvent() override;
    void OnInfoTime(LONG) override {}
    void OnInfoValue(DWORD, DWORD) override {}
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;
    // Messages 1286-1289 and 1291 reach the handlers: TRUE; others FALSE.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnTimer(UINT_PTR nIDEvent) override;

    // ---- the preview note (MidiPlaybackPreview.cpp) ----
    // Ticks of the current model (else 120 per quarter at 120 beats per
    // minute); with hold the note sounds until the next preview.
    void PlayPreviewNote(int pitch, LONG duration, CMidiInstrument* instrument, bool hold);
    void StopPreviewNote();
    void StopPreviewForModel(const CMidi& model);
    // An instrument about to be deleted: a preview sounding with it stops
    // and gives it back, so that nothing keeps its address.
    void StopPreviewForInstrument(const CMidiInstrument& instrument);
    CMidiTrackEvent* GetPreviewEvent() const { return m_pPreviewEvent; }

    // ---- the models' playback (MidiPlaybackModels.cpp) ----
    // The model's transport with its player, made when missing.
    CMidiTransport& GetTransportOf(CMidi& model);
    CMidiTransport* FindTransport(const CMidi& model) const;
    void Play(CMidi& model, bool scrub) override;
    void ActivateTransport(CMidi& model) override;
    void Stop(CMidi& model) override;
    void StopPlayback(CMidi& model) override;
    void Rewind(CMidi& model) override;
    void DetachTransport(CMidi& model) override;
    bool IsPlaying(const CMidi& model) const override;
    bool IsPaused(const CMidi& model) const override;
    bool IsScrubbing(const CMidi& model) const override;
    bool HasTransport(const CMidi& model) const override;
    int GetTransportPosition(const CMidi& model) const override;
    void Locate(CMidi& model, int tick) override;
    void ScrubTo(CMidi& model, int tick) override;
    void TrackInserted(CMidi& model, CMidiTrack& track) override;
    void TrackRemoved(CMidi& model, CMidiTrack& track) override;
    void ForgetEvent(CMidi& model, CMidiTrackEvent& event) override;
    void PlayPreview(CMidi& model, int pitch, LONG duration, CMidiInstrument* instrument) override;
    void PlayHeldPreview(CMidi& model, int pitch, CMidiInstrument* instrument) override;
    void StopHeldPreview(CMidi& model) override;

    // ---- MIDI input and metronome settings (MidiPlaybackSettings.cpp) ----
    static bool GetEcho();
    static void SetEcho(bool on);
    static bool GetRecordOption();
    static void SetRecordOption(bool on);
    static bool GetMetronomeOn();
    static void SetMetronomeOn(bool on);
    static bool GetPrimaryBeatOn();
    static void SetPrimaryBeatOn(bool on);
    static bool GetSecondaryBeatOn();
    static void SetSecondaryBeatOn(bool on);
    static int GetPrimaryBeatPitch();
    static void SetPrimaryBeatPitch(int pitch);
    static int GetSecondaryBeatPitch();
    static void SetSecondaryBeatPitch(int pitch);
    static int GetPrimaryBeatVolume();
    static void SetPrimaryBeatVolume(int volume);
    static int GetSecondaryBeatVolume();
    static void SetSecondaryBeatVolume(int volume);
    static int GetMetronomePort();
    static void SetMetronomePort(int port);
    static int GetMetronomeChannel();
    static void SetMetronomeChannel(int channel);
    static bool GetSynchroStart();
    static void SetSynchroStart(bool on);
    // 0 in mode 2 or with synchro start, else the lead-in measures.
    static int GetMetronomeLeadIn(int mode);
    static void SetMetronomeLeadIn(int measures);

private:
    // The engine's state, published for other threads (SharedPlayState.h).
    void SetPlaying(bool playing);
    // Listeners hear of it later, as posted tasks.
    void TellStarted(bool started);
    void TellStopped();
    // Steps 1-4 of both engine starts; the start's result.
    bool StartEngine(LONG start, bool scrub);
    void StartPreview(CMidiTrackEvent& event, bool hold);
    void StopPreview(CMidiTrackEvent* event);
    // The preview note gives its instrument back to the port set-up.
    void ReleasePreviewInstrument();
    // Deletes the transport when its model went.
    static void DeleteIfDetached(CMidiTransport* transport);

    bool m_bPlaying = false;
    CMidiTransport* m_pTransport = nullptr;
    std::vector<CMidiPlaybackListener*> m_listeners;
    CMidiTrackEvent* m_pPreviewEvent = nullptr;
    // The preview note with its end event, placed in no measure.
    std::unique_ptr<CMidiNote> m_pPreviewNote;
    std::map<const CMidi*, std::unique_ptr<CMidiTransport>> m_transports;
};

} // namespace ov
