#include "UI/AudioExport.h"

#include "MIDI/NativeSounds/FluidSynthFileWriter.h"
#include "Mac/MacMFC/App/NotImplementedBox.h"
#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

namespace {

IAudioExport*& InstalledAudioExport()
{
    static IAudioExport* installed = nullptr;
    return installed;
}

} // namespace

std::unique_ptr<CAudioFileWriter> IAudioExport::MakeSynthesizerWriter(const CString& outputPath)
{
    return std::make_unique<CFluidSynthFileWriter>(kSettingSynthesizer, kSettingSoundfont, outputPath);
}

bool IAudioExport::ProbeHeader(const CString& /*path*/, SAudioDataStart& start)
{
    NotImplementedWarn("CAudioFileInfo::Probe: the WAVE and AIFF header probe", __FILE__, __LINE__);
    start = SAudioDataStart();
    return false;
}

std::unique_ptr<IMp3Encoder> IAudioExport::MakeEncoder(bool /*littleEndian*/)
{
    NotImplementedWarn("MP3Encoder: the MP3 encoder", __FILE__, __LINE__);
    AfxNotImplementedBox();
    return nullptr;
}

IAudioExport& GetAudioExport()
{
    static IAudioExport program;
    IAudioExport* installed = InstalledAudioExport();
    return installed != nullptr ? *installed : program;
}

void SetAudioExport(IAudioExport* audioExport)
{
    InstalledAudioExport() = audioExport;
}

} // namespace ov
