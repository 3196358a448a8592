/*
 * Renders a document in two steps joined by m_midiPath: StartPlayback has the document save a
 * temporary MIDI file, and Render feeds that file to a player from CreatePlayer, block by block,
 * until it ends or the progress is cancelled. Render does nothing while either path is empty, so
 * StartPlayback or AdoptMidiFile has to come first. The writer holds one MIDI file at a time:
 * taking another deletes the previous one, and the destructor deletes the last.
 */
#include "MIDI/NativeSounds/FluidSynthFileWriter.h"

#include "MIDI/NativeSounds/FluidSynthFilePlayer.h"
#include "MIDI/NativeSounds/FluidSynthSettingsManager.h"
#include "MIDI/NativeSounds/FluidSynthSoundfontsManager.h"
#include "MIDI/NativeSounds/RenderedDocument.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Score/ProgramFolders.h"
#include "Score/Progress.h"

#include <QtCore/QFile>

#include <algorithm>
#include <chrono>

namespace ov {

namespace {

constexpr const char* kRawFileType = "raw";
constexpr const char* kDefaultSoundfont = "FluidR3_GM.sf2";

} // namespace

CFluidSynthFileWriter::CFluidSynthFileWriter(UINT settingsId, UINT soundfontsId, const CString& outputPath)
    : m_settingsId(settingsId), m_soundfontsId(soundfontsId), m_outputPath(outputPath)
{
}

CFluidSynthFileWriter::~CFluidSynthFileWriter()
{
    RemoveMidiFile();
}

void CFluidSynthFileWriter::RemoveMidiFile()
{
    if (!m_midiPath.IsEmpty())
        QFile::remove(m_midiPath.ToQString());
    // With the path emptied, a repeated call has nothing to delete and Render sees that there is
    // no file.
    m_midiPath.Empty();
}

void CFluidSynthFileWriter::AdoptMidiFile(const CString& midiPath)
{
    RemoveMidiFile();
    m_midiPath = midiPath;
}

bool CFluidSynthFileWriter::StartPlayback(IRenderedDocument* document)
{
    // The earlier file goes even if this start fails, so a failed start can't leave Render with an
    // old performance.
    RemoveMidiFile();
    CWinApp* application = AfxGetApp();
    if (application == nullptr || document == nullptr)
        return false;
    const CString name = GetProgramFolders().NewTempFile("mid");
    if (name.IsEmpty())
        return false;
    // The flag is cleared below only if it was set here; a caller that had already set it finds it
    // still set.
    const bool setFlag = (application->m_dwAppFlags & kAppFlagOpenForRendering) == 0;
    if (setFlag)
        application->m_dwAppFlags |= kAppFlagOpenForRendering;
    const bool saved = document->SaveMidiFile(name);
    if (setFlag)
        application->m_dwAppFlags &= ~kAppFlagOpenForRendering;
    if (!saved) {
        // m_midiPath doesn't hold this name yet, so the destructor would not remove a partly
        // written file.
        QFile::remove(name.ToQString());
        return false;
    }
    m_midiPath = name;
    return true;
}

bool CFluidSynthFileWriter::StopPlayback(IRenderedDocument* /*document*/)
{
    return true;
}

void CFluidSynthFileWriter::Render(IProgress* progress)
{
    if (!m_midiPath.IsEmpty() && !m_outputPath.IsEmpty())
        RenderFile(progress);
}

std::unique_ptr<CFluidSynthFilePlayer> CFluidSynthFileWriter::CreatePlayer() const
{
    CFluidSynthSoundfontsManager soundfonts(m_soundfontsId);
    soundfonts.Load();
    const CString soundfont = soundfonts.GetCount() > 0 ? soundfonts.GetPath(0) : GetSoundfontPath(kDefaultSoundfont);
    auto player = std::make_unique<CFluidSynthFilePlayer>(m_midiPath, soundfont);

    CFluidSynthSettingsManager settings(m_settingsId);
    settings.Load();
    for (const auto& [name, value] : settings.GetSettings()) {
        // The type the player reports for a name decides how its text is converted; a name of
        // another type is skipped.
        switch (player->GetSettingType(name.c_str())) {
        case FLUID_NUM_TYPE:
            player->SetNumber(name.c_str(), SettingTextToDouble(value));
            break;
        case FLUID_INT_TYPE:
            player->SetInt(name.c_str(), SettingTextToInt(value));
            break;
        case FLUID_STR_TYPE:
            player->SetString(name.c_str(), value.c_str());
            break;
        default:
            break;
        }
    }
    return player;
}

void CFluidSynthFileWriter::RenderFile(IProgress* progress)
{
    std::unique_ptr<CFluidSynthFilePlayer> player = CreatePlayer();
    if (!player->Start(m_outputPath, kRawFileType)) {
        if (progress != nullptr)
            progress->Cancel();
        return;
    }
    bool rangeOpen = false;
    auto lastLook = std::chrono::steady_clock::now();
    while (player->IsPlaying()) {
        const auto now = std::chrono::steady_clock::now();
        // The clock limits how often progress is touched, as blocks may follow each other much
        // faster than the interval.
        if (now - lastLook >= m_progressInterval) {
            if (progress != nullptr && progress->IsCancelled())
                break;
            int current = 0;
            int total = 0;
            player->GetTicks(current, total);
            // The player knows the file's length only once it has
            // loaded it, in its first block; its ticks go on past the end
            // while the last notes ring out.
            if (progress != nullptr && total > 0) {
                if (!rangeOpen) {
                    progress->PushRange(total);
                    rangeOpen = true;
                }
                // With a total of 1000 ticks, a position of 1040 is shown as 1000.
                progress->SetPos(std::min(current, total));
            }
            lastLook = now;
        }
        if (!player->ProcessBlock() || !player->IsPlaying())
            break;
    }
    // Each way out of the loop leads here, a cancel included, so the player is told to stop before
    // it is joined.
    player->Stop();
    player->Join();
    // rangeOpen is set only with a progress object present, so no null test is needed, and the pop
    // matches the single push.
    if (rangeOpen)
        progress->PopRange();
}

} // namespace ov
