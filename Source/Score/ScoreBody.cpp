// CScore: the body of the score record ('scor').

#include "Score/Score.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/MidiModel.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreDocument.h"
#include "Score/Texts/TextEncoding.h"

#include <vector>

namespace ov {

namespace {

// Version gates of the score record.
constexpr WORD kFirstVersionWithDrumTrackPart = 513;
constexpr WORD kFirstVersionWithRecognisedLayout = 516;
constexpr WORD kFirstVersionWithDrumPanVolume = 525;
constexpr WORD kFirstVersionWithDeviceVolumes = 528;
constexpr WORD kFirstVersionWithoutPercussionKeys = 576;
constexpr WORD kFirstVersionWithLegacyBlock = 581;

constexpr int kPanController = 10;
constexpr int kVolumeController = 7;
constexpr DWORD kDefaultPan = 64;
constexpr DWORD kDefaultVolume = 100;

// The settings blocks of a score without a document: an owner with two
// empty sets writes two empty blocks and steps over two stored ones.
class CNoDocumentSettings : public IPropertiesOwner {
public:
    CNoDocumentSettings()
    {
        BeginOptionDefinitions(false);
        BeginValueDefinitions(false);
    }
};

template <class T>
T ReadNumber(CENFReader& reader, int bytes)
{
    T value = 0;
    reader.ReadBigEndian(&value, bytes);
    return value;
}

template <class T>
void WriteNumber(CENFWriter& writer, T value, int bytes)
{
    writer.WriteBigEndian(&value, bytes);
}

// A block of data that no longer means anything: one byte, 0 when the
// block ends there; otherwise a 32-bit value, a counted byte run, a counted
// run of byte pairs and two counted lists of entries, each entry a byte
// followed by 8 more bytes when it is not 0. Counts beyond the data make
// the reader corrupt.
void SkipLegacyBlock(CENFReader& reader)
{
    if (ReadNumber<BYTE>(reader, 1) == 0)
        return;
    reader.Skip(4);
    reader.Skip(ReadNumber<DWORD>(reader, 4));
    reader.Skip(2LL * ReadNumber<DWORD>(reader, 4));
    for (int list = 0; list < 2; ++list) {
        const DWORD entries = ReadNumber<DWORD>(reader, 4);
        if (entries > static_cast<DWORD>(reader.GetRemaining())) {
            reader.SetCorrupt();
            return;
        }
        for (DWORD entry = 0; entry < entries && !reader.IsCorrupt(); ++entry) {
            if (ReadNumber<BYTE>(reader, 1) != 0)
                reader.Skip(8);
        }
    }
}

} // namespace

void CScore::WriteScoreBody(CENFWriter& writer, bool includedOnly) const
{
    std::vector<DWORD> partIds;
    for (const CPart* part : m_parts) {
        if (!includedOnly || part->IsIncluded())
            partIds.push_back(part->GetId());
    }
    writer.WriteIdList(partIds);
    writer.WriteString(m_title, kEncodingUtf8);
    writer.WriteString(m_composer, kEncodingUtf8);
    WriteNumber(writer, static_cast<WORD>(m_tempoUnit), 2);
    WriteNumber(writer, static_cast<BYTE>(m_tempoDotted), 1);
    WriteNumber(writer, static_cast<WORD>(m_tempoBeatsPerMinute), 2);
    m_instrumentTemplates.WriteEnf(writer);
    m_textStyles.Write(writer);
    if (const IPropertiesOwner* settings = GetDocumentProperties())
        settings->WriteProperties(writer);
    else
        CNoDocumentSettings().WriteProperties(writer);
    WriteNumber(writer, BYTE{ 0 }, 1); // the legacy block, empty
    m_drumTrackSettings.Write(writer);
    WriteNumber(writer, m_pDrumTrackPart != nullptr ? m_pDrumTrackPart->GetId() : DWORD{ 0 }, 4);

    // The MIDI model's volumes and drum-track controllers are the current
    // ones; without a model the defaults stand.
    const IMidiModel* midi = GetMidi();
    for (int device = 0; device < kDeviceCount; ++device) {
        int first = 0xFFFF;
        int second = 0xFFFF;
        if (midi != nullptr)
            midi->GetDeviceVolume(device, first, second);
        WriteNumber(writer, static_cast<WORD>(first), 2);
        WriteNumber(writer, static_cast<WORD>(second), 2);
    }
    DWORD pan = kDefaultPan;
    DWORD volume = kDefaultVolume;
    if (midi != nullptr && m_pDrumTrackPart != nullptr && m_pDrumTrackPart->GetMidiObject() != nullptr) {
        int value = 0;
        if (midi->FindDrumTrackController(*m_pDrumTrackPart->GetMidiObject(), kPanController, value))
            pan = static_cast<DWORD>(value);
        if (midi->FindDrumTrackController(*m_pDrumTrackPart->GetMidiObject(), kVolumeController, value))
            volume = static_cast<DWORD>(value);
    }
    WriteNumber(writer, pan, 4);
    WriteNumber(writer, volume, 4);
    WriteNumber(writer, m_recognisedLayout, 1);
}

void CScore::ReadScoreBody(CENFReader& reader)
{
    const WORD version = reader.GetVersion();
    m_pendingIds.assign(1, {});
    reader.ReadIdList(m_pendingIds[0]);
    reader.ReadString(m_title, kEncodingUtf8);
    reader.ReadString(m_composer, kEncodingUtf8);
    m_tempoUnit = ReadNumber<WORD>(reader, 2);
    m_tempoDotted = ReadNumber<BYTE>(reader, 1);
    m_tempoBeatsPerMinute = ReadNumber<WORD>(reader, 2);
    m_instrumentTemplates.ReadEnf(reader);
    m_textStyles.Read(reader);
    if (IPropertiesOwner* settings = GetDocumentProperties())
        settings->ReadProperties(reader);
    else
        CNoDocumentSettings().ReadProperties(reader);
    if (version >= kFirstVersionWithLegacyBlock)
        SkipLegacyBlock(reader);
    m_drumTrackSettings.Read(reader);
    m_drumTrackPartId = version >= kFirstVersionWithDrumTrackPart ? ReadNumber<DWORD>(reader, 4) : 0;
    if (version < kFirstVersionWithoutPercussionKeys)
        reader.GetFileDrumMap().Read(reader);
    if (version >= kFirstVersionWithDeviceVolumes) {
        for (int device = 0; device < kDeviceCount; ++device) {
            m_deviceVolumeA[static_cast<std::size_t>(device)] = ReadNumber<WORD>(reader, 2);
            m_deviceVolumeB[static_cast<std::size_t>(device)] = ReadNumber<WORD>(reader, 2);
        }
    }
    if (version >= kFirstVersionWithDrumPanVolume) {
        const DWORD pan = ReadNumber<DWORD>(reader, 4);
        const DWORD volume = ReadNumber<DWORD>(reader, 4);
        if (m_pDocument != nullptr && !reader.IsCorrupt())
            m_pDocument->SetDrumInstrumentPanVolume(pan, volume);
    }
    if (version >= kFirstVersionWithRecognisedLayout)
        m_recognisedLayout = ReadNumber<BYTE>(reader, 1) != 0 ? 1 : 0;
}

} // namespace ov
