/*
 * Supplies the default engines for the MP3 export and the single slot that decides which
 * implementation callers get. A rendered file is probed first, and the data start it yields goes
 * to the encoder that MakeEncoder sets up. The probe reports big-endian samples while MakeEncoder
 * takes a little-endian flag, so the value must be inverted between the two.
 */
#include "UI/AudioExport.h"

#include "MIDI/MP3Encoder/MP3Encoder.h"
#include "MIDI/NativeSounds/AudioFileInfo.h"
#include "MIDI/NativeSounds/FluidSynthFileWriter.h"
#include "UI/Progress/ProgressInterface.h"

#include <QtCore/QFileInfo>

namespace ov {

namespace {

IAudioExport*& InstalledAudioExport()
{
    static IAudioExport* installed = nullptr;
    return installed;
}

// The LAME encoder behind the export's encoder interface.
class CLameMp3Encoder final : public IMp3Encoder {
public:
    explicit CLameMp3Encoder(std::unique_ptr<MP3Encoder> encoder) : m_encoder(std::move(encoder)) {}
    bool Encode(CProgressInterface& progress, const CString& inputPath, const CString& outputPath,
                ULONGLONG start) override
    {
        return m_encoder->Encode(&progress, inputPath, outputPath, start) == MP3Encoder::EStatus::kDone;
    }

private:
    std::unique_ptr<MP3Encoder> m_encoder;
};

} // namespace

std::unique_ptr<CAudioFileWriter> IAudioExport::MakeSynthesizerWriter(const CString& outputPath)
{
    return std::make_unique<CFluidSynthFileWriter>(kSettingSynthesizer, kSettingSoundfont, outputPath);
}

bool IAudioExport::ProbeHeader(const CString& path, SAudioDataStart& start)
{
    // Reset first, so a reused struct keeps nothing from an earlier file. A readable file without
    // a known header still returns true, with position 0 and little-endian order.
    start = SAudioDataStart();
    CAudioFileInfo info;
    if (info.Probe(path)) {
        start.position = info.m_dataStart;
        start.bigEndian = info.GetKind() == CAudioFileInfo::kAiff;
        return true;
    }
    return QFileInfo(path.ToQString()).isReadable();
}

std::unique_ptr<IMp3Encoder> IAudioExport::MakeEncoder(bool littleEndian)
{
    auto encoder = std::make_unique<MP3Encoder>(littleEndian);
    // On refusal the encoder is freed here and the caller gets null, which it must check.
    if (!encoder->SetParametersFromOptions())
        return nullptr;
    return std::make_unique<CLameMp3Encoder>(std::move(encoder));
}

IAudioExport& GetAudioExport()
{
    static IAudioExport program;
    // Read on each call, so an installed implementation counts from the next call on; references
    // handed out earlier still point to the previous one.
    IAudioExport* installed = InstalledAudioExport();
    return installed != nullptr ? *installed : program;
}

void SetAudioExport(IAudioExport* audioExport)
{
    InstalledAudioExport() = audioExport;
}

} // namespace ov
