#pragma once

// CMidiTransport: the play state of one MIDI model: where playback stands,
// which stretch of the piece is played, the tempo in force and the set-up
// and release sequences of the output devices. The playback controller
// (CMidiPlayback) keeps one transport per model and plays one at a time.
//
// Two time axes: model ticks run along the model's systems in score order,
// each once; performance ticks run along each part's play order, repeats
// and jumps unfolded. A part without a play order (no score part) has the
// same ticks on both. Positions are model ticks, the engine runs on
// performance ticks.
//
// The implementation is split: MidiTransport.cpp (life, reset, the tick
// mapping), MidiTransportPlay.cpp (start, end, the engine's notifications)
// and MidiTransportMoves.cpp (locating, systems, scrubbing, tempo, model
// edits).
//
// Ownership: the transport owns its player and its tempo; the model
// outlives it or tells it first (OnModelDeleted). GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <functional>
#include <memory>
#include <vector>

namespace ov {

class CDocument;
class CMidi;
class CMidiPlayer;
class CMidiSystem;
class CMidiTempo;
class CMidiTrack;
class CMidiTrackEvent;
class CPlayOrder;

class CMidiTransport {
public:
    // The console hints of the transport: 13 the position, 14 the tempo.
    static constexpr int kConsolePositionHint = 13;
    static constexpr int kConsoleTempoHint = 14;
    // View hints: 0 playback starts, 2 the play time moved, 13 the
    // position was reset.
    static constexpr LPARAM kHintPlaybackStarts = 0;
    static constexpr LPARAM kHintPlayTime = 2;
    static constexpr LPARAM kHintPositionReset = 13;

    // Reset to the start of the play range; the model's instruments get
    // their channels.
    explicit CMidiTransport(CMidi* model);
    ~CMidiTransport();
    CMidiTransport(const CMidiTransport&) = delete;
    CMidiTransport& operator=(const CMidiTransport&) = delete;

    CMidi* GetModel() const { return m_pModel; }
    // The player, made when missing.
    CMidiPlayer& CreatePlayer();
    CMidiPlayer* GetPlayer() const { return m_pPlayer.get(); }
    // The current transport of a playing controller.
    bool IsPlaying() const;

    // ---- calls of the model and the program (MidiTransport.cpp,
    // MidiTransportMoves.cpp) ----
    void Reset();
    // A model tick, never before the range start.
    void Locate(int tick);
    // Stops a playing transport, moves and plays on with the user tempo.
    void LocatePerformanceTick(int tick);
    void MoveBySystems(int count);
    void SetScrubMode(bool scrub) { m_bScrub = scrub; }
    bool IsScrubMode() const { return m_bScrub; }
    void ScrubTo(int tick);
    // Beats per minute (quarter notes); the tempo holds until a reset.
    void SetUserTempo(int beatsPerMinute);
    bool HasUserTempo() const { return m_bUserTempo; }
    // Microseconds per quarter note.
    int GetTempo() const;
    // The player took a tempo event while no user tempo holds.
    void TakeTempoValue(int tempo);
    void ResendSetup();
    void OnTrackAdded(CMidiTrack& track);
    void OnTrackRemoved(CMidiTrack& track);
    void OnEventRemoved(CMidiTrackEvent& event);
    // The model goes: the transport forgets it; a transport that is not
    // the controller's deletes itself.
    void OnModelDeleted(CMidi& model);

    // ---- calls of the controller (MidiTransportPlay.cpp) ----
    void Activate();
    void PrepareStart();
    void EndPlay();
    void OnPeriod(LONG time);
    // The record is the player's key of a sent entry (none for entries
    // without one).
    void OnTakenEvent(LONG time, void* record);
    void OnBufferEmpty();
    void OnInputEvent() {}

    // ---- the two time axes (MidiTransport.cpp) ----
    int ToPerformanceTick(int partIndex, int modelTick) const;
    int ToModelTick(int partIndex, int performanceTick) const;
    void SetPlayPosition(int performanceTick, bool withEnds);
    void SetPlayPositionFromModel(int modelTick, bool withEnds);
    void UpdatePosition(int modelTick);
    void TakeTempoAtPosition();
    void SendTempo();

    int GetRangeStart() const { return m_rangeStart; }
    int GetRangeEnd() const { return m_rangeEnd; }
    int GetStopTick() const { return m_stopTick; }
    int GetPosition() const { return m_position; }
    const std::vector<int>& GetPartPositions() const { return m_partPositions; }
    const std::vector<int>& GetPartEnds() const { return m_partEnds; }
    // A part reached the model tick (the player's taken events); the
    // position follows part 0, or any part while part 0 has none.
    void TakePartPosition(int partIndex, int tick);
    int GetPlayPosition() const { return m_playPosition; }
    int GetOffset() const { return m_offset; }
    bool IsAtStart() const { return m_bAtStart; }
    bool IsLooping() const { return m_bLoop; }
    CMidiSystem* GetCurrentSystem() const { return m_pCurrentSystem; }
    int GetExtraSystems() const { return m_extraSystems; }
    // The performance tick just past the longest part's play.
    int GetPerformanceEnd() const;
    // The document of the model as a framework document, or none.
    CDocument* GetDocument() const;

    // The MIDI console hears of the model's start, stop and reset (13) and
    // tempo (14), and apart from those of every position while playing;
    // its subsystem installs the notifications.
    static void SetConsoleNotifier(std::function<void(CMidi& model, int hint)> notifier);
    static void SetConsolePositionNotifier(std::function<void(CMidi& model)> notifier);
    void NotifyMidiConsole(int hint) const;
    void NotifyMidiConsolePosition() const;
    // The main window's mini console, the MIDI console and the document's
    // views hear of a reset or an end of play (hint 13).
    void NotifyPositionReset() const;

private:
    // The play order a part's performance ticks run along: the player's
    // while it walks one, else one built into holder; none for a part
    // without a score part.
    const CPlayOrder* PlayOrderOf(int partIndex, std::unique_ptr<CPlayOrder>& holder) const;
    // The performance tick of a model tick of part 0 in the first
    // occurrence of its system (0 when the system is not played).
    int FirstOccurrenceTick(int modelTick) const;
    // The earliest system start of a selected score measure; -1 for none.
    int SelectedMeasuresStart() const;
    void SendSetupMessages();
    void SendPlayTimeHint(bool playing, bool toAllViews) const;

    CMidi* m_pModel;
    std::unique_ptr<CMidiPlayer> m_pPlayer;
    int m_rangeStart = -1;
    int m_rangeEnd = -1;
    int m_stopTick = -1;
    int m_position = 0;
    std::vector<int> m_partPositions;
    std::vector<int> m_partEnds;
    int m_playPosition = -1;
    int m_offset = 0;
    bool m_bAtStart = true;
    bool m_bLoop = false;
    bool m_bScrub = false;
    std::unique_ptr<CMidiTempo> m_pTempo;
    bool m_bUserTempo = false;
    CMidiSystem* m_pCurrentSystem = nullptr;
    int m_extraSystems = 0;
};

} // namespace ov
