/*
 * Builds the records of the output ports and answers questions about them. BuildMidiPortList asks
 * the engine for its device count and constructs one record per device, each fetching its own
 * capabilities. Volumes are clamped when set and reach the engine only when SendDeviceVolumes is
 * called.
 */
#include "MIDI/Playback/MidiPortInfo.h"

#include "MIDI/Timer/Timer16Facade.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cstring>

namespace ov {

namespace {

constexpr DWORD kPortLeftVolumeCode = 131;
constexpr DWORD kPortRightVolumeCode = 132;
constexpr DWORD kPortVolumePercentCode = 133;
constexpr DWORD kPortDrumKind = 7;
constexpr WORD kPortDrumChannels = 0x0200;
constexpr DWORD kPortFullVolume = 0xFFFF;

} // namespace

CMidiPortInfo::CMidiPortInfo(int id) : m_id(id)
{
    // The capabilities start zeroed, so copying one byte less than the size keeps the name
    // terminated. A failed query leaves them all zero.
    if (id == kMapperId)
        std::strncpy(m_caps.szPname, "MIDI Mapper", sizeof(m_caps.szPname) - 1);
    else if (MidiOutGetDevCapsA16(static_cast<UINT>(id), &m_caps, sizeof(m_caps)) != MMSYSERR_NOERROR)
        m_caps = MIDIOUTCAPSA{};
    m_drumSets.push_back({ m_caps.dwSupport, kPortDrumKind, kPortDrumChannels });
}

CString CMidiPortInfo::StoredNameOf(const CString& name)
{
    static const QRegularExpression clientAndPort(QStringLiteral(" +[0-9]+:[0-9]+$"));
    QString stored = name.ToQString();
    stored.remove(clientAndPort);
    return CString(stored);
}

void CMidiPortInfo::SetVolumes(DWORD left, DWORD right)
{
    m_left = std::min(left, kPortFullVolume);
    m_right = std::min(right, kPortFullVolume);
}

void CMidiPortInfo::SendDeviceVolumes() const
{
    const DWORD slot = static_cast<DWORD>(GetSlot());
    SendMidiMessage(PackDeviceCode(kPortLeftVolumeCode, slot, m_left), 0);
    SendMidiMessage(PackDeviceCode(kPortRightVolumeCode, slot, m_right), 0);
    // The clamp in SetVolumes keeps the product within 32 bits; 0x8000 gives 3276800 / 65535 = 50.
    SendMidiMessage(PackDeviceCode(kPortVolumePercentCode, slot, std::max(m_left, m_right) * 100 / kPortFullVolume), 0);
}

bool CMidiPortInfo::IsDrumChannel(int channel) const
{
    if (channel < 0 || channel >= kChannels)
        return false;
    const std::size_t set = GetChannelSlot(channel).drumSet;
    // The shift binds before the mask: 0x0200 >> 9 & 1 is 1.
    return set < m_drumSets.size() && (m_drumSets[set].channelMask >> channel & 1) != 0;
}

std::vector<CMidiPortInfo> BuildMidiPortList()
{
    std::vector<CMidiPortInfo> ports;
    // The Mapper goes first so that a record's index equals its slot.
    ports.emplace_back(CMidiPortInfo::kMapperId);
    const UINT count = MidiOutGetNumDevs16();
    for (UINT id = 0; id < count; ++id)
        ports.emplace_back(static_cast<int>(id));
    return ports;
}

} // namespace ov
