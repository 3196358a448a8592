#pragma once

// CFluidSynthFilePlayer: the library objects that render one Standard MIDI
// File into an audio file as fast as the processor allows: settings, a
// synthesizer with one SoundFont, the library's MIDI file player timed by
// the sample clock and a file renderer. No audio driver. All of it belongs
// to the thread that renders.

#include "Mac/MacMFC/Collections/String.h"

#include <fluidsynth.h>

namespace ov {

class CFluidSynthFilePlayer {
public:
    // Makes the settings, the synthesizer and the player, loads the
    // SoundFont (a missing one renders silence) and queues the MIDI file.
    CFluidSynthFilePlayer(const CString& midiPath, const CString& soundfont);
    // The file renderer, the player, the synthesizer, the settings.
    ~CFluidSynthFilePlayer();

    CFluidSynthFilePlayer(const CFluidSynthFilePlayer&) = delete;
    CFluidSynthFilePlayer& operator=(const CFluidSynthFilePlayer&) = delete;

    // The library's type of the setting (FLUID_NUM_TYPE, ...), or
    // FLUID_NO_TYPE for a name it does not know.
    int GetSettingType(const char* name) const;
    // Each sets the value only when the name has that type: true when the
    // library took it.
    bool SetNumber(const char* name, double value);
    bool SetInt(const char* name, int value);
    bool SetString(const char* name, const char* value);

    // Points the file settings at the output path and type, makes the file
    // renderer and starts the player: false when the player plays already,
    // the renderer cannot be made or the player does not start.
    bool Start(const CString& outputPath, const char* fileType);
    bool IsPlaying() const;
    void GetTicks(int& current, int& total) const;
    // Renders one block into the file: true when it was written.
    bool ProcessBlock();
    void Stop();
    // Waits for the player to finish, then deletes the file renderer,
    // which closes the file.
    void Join();

private:
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_player_t* m_player = nullptr;
    fluid_file_renderer_t* m_renderer = nullptr;
    bool m_started = false;
};

} // namespace ov
