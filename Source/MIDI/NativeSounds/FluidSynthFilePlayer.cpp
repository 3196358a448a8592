/*
 * Renders by being driven from outside: after construction the caller sets its options, calls
 * Start, then ProcessBlock repeatedly while IsPlaying holds, and ends with Join, with Stop before
 * it to break off early. When an object cannot be made, the ones that depend on it stay null, and
 * the methods then answer false or 0 or do nothing.
 */
#include "MIDI/NativeSounds/FluidSynthFilePlayer.h"

namespace ov {

namespace {

constexpr int kReplacePresets = 1;

} // namespace

CFluidSynthFilePlayer::CFluidSynthFilePlayer(const CString& midiPath, const CString& soundfont)
{
    // A constructor cannot return a failure, so an early return leaves the later pointers null;
    // the caller notices when Start returns false.
    m_settings = new_fluid_settings();
    if (m_settings == nullptr)
        return;
    m_synth = new_fluid_synth(m_settings);
    if (m_synth == nullptr)
        return;
    m_player = new_fluid_player(m_synth);
    fluid_synth_sfload(m_synth, soundfont, kReplacePresets);
    if (m_player != nullptr)
        fluid_player_add(m_player, midiPath);
}

// Deletes in the reverse order of use: the renderer and the player work on the synthesizer, which
// in turn uses the settings.
CFluidSynthFilePlayer::~CFluidSynthFilePlayer()
{
    if (m_renderer != nullptr)
        delete_fluid_file_renderer(m_renderer);
    if (m_player != nullptr)
        delete_fluid_player(m_player);
    if (m_synth != nullptr)
        delete_fluid_synth(m_synth);
    if (m_settings != nullptr)
        delete_fluid_settings(m_settings);
}

// Answering FLUID_NO_TYPE for missing settings also protects the three setters: their type test
// fails before the null pointer is used.
int CFluidSynthFilePlayer::GetSettingType(const char* name) const
{
    return m_settings != nullptr ? fluid_settings_get_type(m_settings, name) : FLUID_NO_TYPE;
}

bool CFluidSynthFilePlayer::SetNumber(const char* name, double value)
{
    return GetSettingType(name) == FLUID_NUM_TYPE && fluid_settings_setnum(m_settings, name, value) == FLUID_OK;
}

bool CFluidSynthFilePlayer::SetInt(const char* name, int value)
{
    return GetSettingType(name) == FLUID_INT_TYPE && fluid_settings_setint(m_settings, name, value) == FLUID_OK;
}

bool CFluidSynthFilePlayer::SetString(const char* name, const char* value)
{
    return GetSettingType(name) == FLUID_STR_TYPE && fluid_settings_setstr(m_settings, name, value) == FLUID_OK;
}

bool CFluidSynthFilePlayer::Start(const CString& outputPath, const char* fileType)
{
    // A player exists only when the settings and the synthesizer do, so this one test covers all
    // three.
    if (m_player == nullptr || IsPlaying())
        return false;
    SetString("audio.driver", "file");
    // The renderer takes the file name and type from the settings when it is made, so both are set
    // before that.
    SetString("audio.file.name", outputPath);
    SetString("audio.file.type", fileType);
    SetString("player.timing-source", "sample");
    SetInt("synth.lock-memory", 0);
    // A renderer left by an earlier Start is deleted first, otherwise its pointer would be lost
    // and its file left open.
    if (m_renderer != nullptr)
        delete_fluid_file_renderer(m_renderer);
    m_renderer = new_fluid_file_renderer(m_synth);
    if (m_renderer == nullptr || fluid_player_play(m_player) == FLUID_FAILED)
        return false;
    // Set only after the player has really started, since Join relies on it to decide whether to
    // wait.
    m_started = true;
    return true;
}

bool CFluidSynthFilePlayer::IsPlaying() const
{
    return m_player != nullptr && fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING;
}

void CFluidSynthFilePlayer::GetTicks(int& current, int& total) const
{
    current = m_player != nullptr ? fluid_player_get_current_tick(m_player) : 0;
    total = m_player != nullptr ? fluid_player_get_total_ticks(m_player) : 0;
}

bool CFluidSynthFilePlayer::ProcessBlock()
{
    // After Join there is no renderer, so the result is false.
    return m_renderer != nullptr && fluid_file_renderer_process_block(m_renderer) == FLUID_OK;
}

void CFluidSynthFilePlayer::Stop()
{
    // This only asks the player to stop; Join does the waiting and closes the file.
    if (m_player != nullptr)
        fluid_player_stop(m_player);
}

void CFluidSynthFilePlayer::Join()
{
    // The sample-timed player finishes only once it was started: waiting
    // for one that never was would not end.
    if (m_started)
        fluid_player_join(m_player);
    if (m_renderer != nullptr)
        delete_fluid_file_renderer(m_renderer);
    // Null keeps the destructor and a later Start from deleting the renderer a second time.
    m_renderer = nullptr;
}

} // namespace ov
