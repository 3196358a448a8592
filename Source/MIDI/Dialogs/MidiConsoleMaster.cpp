// The MIDI console's master strip: the transport buttons and what they
// show, the tempo readout, the transpose-all list, the play position slider
// with measure:beat, the master volume over the enabled output devices,
// Lock All and Restore Defaults.

#include "MIDI/Dialogs/MidiConsole.h"

#include "Document/ScoreWindowDocument.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Playback/MidiTransport.h"
#include "MIDI/Timer/Timer16Facade.h"
#include "QtKit/Themes/Theme.h"

#include <QtCore/QSignalBlocker>

#include <algorithm>
#include <bitset>
#include <functional>
#include <utility>
#include <vector>

namespace ov {

namespace {

// The transport buttons' pictures: images 0 to 3 of each element.
constexpr int kRewindPictures = 647971;
constexpr int kStopPictures = 647972;
constexpr int kPlayPictures = 647973;

// Engine codes: a device's volume in percent, the transposition of every
// device and channel.
constexpr DWORD kEngineDeviceVolume = 133;
// A code fills the top byte of the message: 130 becomes 0x82000000 and 133 becomes 0x85000000.
constexpr DWORD kEngineTransposition = 130;
constexpr DWORD kEveryDevice = 0x7F;
// Sets bits 12 to 23 and leaves the low twelve bits free for the transposition.
constexpr DWORD kEveryDeviceAndChannel = 0xFFF000;

// Ports and model hold volumes from 0 to 0xFFFF, while the strip counts from 0 to 100.
constexpr int kFullVolume = 0xFFFF;
constexpr int kTranspositionItems = 24;

// Empty until a sender is installed, and an empty function tests false, which selects the engine.
std::function<void(DWORD)>& EngineSender()
{
    static std::function<void(DWORD)> sender;
    return sender;
}

// Engine codes go to the engine at once, or to the installed stand-in.
void SendEngineCode(DWORD message)
{
    if (EngineSender())
        EngineSender()(message);
    else
        SendMidiMessage(message, 0);
}

// Position notifications still to pass by after a drag of the position
// slider, so the slider does not jump back before the transport moved.
int g_positionSkips = 0;

// Takes a reference, so callers test the model for null first.
CMidiTransport& TransportOf(CMidi& model)
{
    return CMidiPlayback::GetInstance().GetTransportOf(model);
}

void SendDeviceVolume(DWORD device, int percent)
{
    // Code in the top byte, device in bits 16 to 22, percent in the low word: device 2 at 50
    // percent gives 0x85020032, and every device gives 0x857F0032.
    SendEngineCode(kEngineDeviceVolume << 24 | (device & 0x7F) << 16 | (static_cast<DWORD>(percent) & 0xFFFF));
}

// The port records the enabled mask can name: the Mapper and ports 0 to
// 30. A later port's bit would alias a lower one, so the master volume
// passes such ports by.
int MaskedPortCount(const std::vector<CMidiPortInfo>& ports)
{
    return std::min(static_cast<int>(ports.size()), CMidiPortInfo::kMaskSlots);
}

// A port that takes a volume of its own (a synthesiser that supports one)
// is given it.
void ApplyPortVolume(const CMidiPortInfo& port)
{
    const MIDIOUTCAPSA& caps = port.GetCaps();
    // Technology 1 is a plain hardware port, and synthesisers start at 2. The low two support bits
    // stand for volume and for separate left and right volume; either will do.
    if (caps.wTechnology >= 2 && (caps.dwSupport & 3) != 0)
        port.SendDeviceVolumes();
}

} // namespace

void CMidiConsole::SetEngineMessageSender(std::function<void(DWORD message)> sender)
{
    EngineSender() = std::move(sender);
}

void CMidiConsole::SetTransportImages()
{
    const CTheme& theme = GetCurrentTheme();
    auto image = [&theme](int element, int index) { return theme.GetIconBitmapId(element, index, 0, false); };
    m_rewindButton.SetImages(image(kRewindPictures, 0), image(kRewindPictures, 2), 0, 0, 0, 0);
    m_rewindButton.SetHoverImages(image(kRewindPictures, 1), 0, 0);
    m_stopButton.SetImages(image(kStopPictures, 3), image(kStopPictures, 3), image(kStopPictures, 0),
                           image(kStopPictures, 2), 0, 0);
    m_stopButton.SetHoverImages(0, image(kStopPictures, 1), 0);
    m_playButton.SetImages(image(kPlayPictures, 0), image(kPlayPictures, 2), image(kPlayPictures, 1),
                           image(kPlayPictures, 2), image(kPlayPictures, 2), image(kPlayPictures, 2));
    m_playButton.SetHoverImages(image(kPlayPictures, 1), 0, 0);
}

void CMidiConsole::UpdateTransportButtons()
{
    const bool playing = m_pMidi != nullptr && m_pMidi->IsPlaying();
    const bool paused = m_pMidi != nullptr && m_pMidi->IsPaused();
    const bool recording = m_pMidi != nullptr && m_pMidi->IsRecording();
    // A paused transport can still be stopped, so it counts like a playing one.
    m_stopButton.SetState(playing || paused ? 1 : 0);
    // Playing comes before paused: 2 while playing, 1 while paused, otherwise 0.
    m_playButton.SetState(playing ? 2 : (paused ? 1 : 0));
    m_bPlaying = playing ? 1 : 0;
    m_bPaused = paused ? 1 : 0;
    m_bRecording = recording ? 1 : 0;
}

// ---- tempo ----

int CMidiConsole::UpdateTempo()
{
    if (m_pMidi == nullptr)
        return 0;
    // A transport takes its tempo when it starts or is given one: a fresh
    // or stopped transport holds none of its own, and the model's shows.
    const bool transportTempo = m_pMidi->HasTransport() &&
        (m_pMidi->IsPlaying() || m_pMidi->IsPaused() || TransportOf(*m_pMidi).HasUserTempo());
    // The flag is true only when the model has a transport, so TransportOf is not asked for one
    // that has none.
    const int tempo = transportTempo ? TransportOf(*m_pMidi).GetTempo() : m_pMidi->GetTempo();
    m_tempo = CMidiTempo::ConvertTempo(tempo);
    ShowTempo();
    return 1;
}

void CMidiConsole::ShowTempo()
{
    CString text;
    // Adding a half before the cut rounds to the nearest whole number: 119.6 shows as 120 and
    // 119.4 as 119.
    text.Format("%3d", static_cast<int>(m_tempo + 0.5));
    m_tempoValue.SetWindowText(text);
}

void CMidiConsole::OnSetDefaultTempo()
{
    // The strip changes nothing itself; its readout follows when UpdateTempo next runs.
    if (IScoreWindowDocument* document = GetShownDocument())
        document->OnDefaultTempo();
}

// ---- transpose all ----

void CMidiConsole::FillTransposeAll()
{
    // Without the blocker, refilling the list would post OnTransposeAll and send a transposition
    // nobody chose. It lasts to the end of the method and so covers the final selection too.
    const QSignalBlocker blocker(m_transposeList.GetSafeHwnd());
    m_transposeList.ResetContent();
    m_transposeAll = static_cast<signed char>(m_pMidi != nullptr ? m_pMidi->GetMasterTransposition() : 0);
    // Entry i holds 24 - i, so index 24 is the value 0; it stays selected when the model's
    // transposition is not in the list.
    int selected = kTranspositionItems;
    for (int value = kTranspositionItems; value >= -kTranspositionItems; --value) {
        CString text;
        text.Format("%d", value);
        const int index = m_transposeList.AddString(text);
        // Widened with its sign, so that OnTransposeAll gets -3 back as -3.
        m_transposeList.SetItemData(index, static_cast<DWORD_PTR>(static_cast<LONG_PTR>(value)));
        if (value == m_transposeAll)
            selected = index;
    }
    m_transposeList.SetCurSel(selected);
}

void CMidiConsole::OnTransposeAll()
{
    const int index = m_transposeList.GetCurSel();
    // The index is negative when nothing is selected.
    if (m_pMidi == nullptr || index < 0)
        return;
    const int value = static_cast<int>(static_cast<LONG_PTR>(m_transposeList.GetItemData(index)));
    m_pMidi->SetMasterTransposition(value);
    // Read back, so that the member matches what the model now holds.
    m_transposeAll = static_cast<signed char>(m_pMidi->GetMasterTransposition());
    // The mask cuts a negative value to twelve bits: -3 becomes 0xFFD and the message 0x82FFFFFD,
    // while 5 gives 0x82FFF005.
    SendEngineCode(kEngineTransposition << 24 | kEveryDeviceAndChannel | (static_cast<DWORD>(value) & 0xFFF));
}

// ---- play position ----

void CMidiConsole::ShowMeasureBeat(int tick)
{
    if (m_pMidi == nullptr)
        return;
    LONG measure = 0;
    LONG beat = 0;
    LONG rest = 0;
    m_pMidi->TickToMeasureBeat(tick, measure, beat, rest);
    CString text;
    // The model counts measures and beats from zero and the display from one, so 0 and 0 show as
    // 1:1. The ticks left over are not shown.
    text.Format("%d:%d", static_cast<int>(measure + 1), static_cast<int>(beat + 1));
    m_measureBeat.SetWindowText(text);
}

void CMidiConsole::SetUpPosition()
{
    if (m_pMidi == nullptr)
        return;
    const int division = m_pMidi->GetDivision();
    // The range comes before the position, which would otherwise be limited by the range of the
    // model shown before.
    m_positionAdapter.SetScrollRange(m_pMidi->GetPlayRangeStart(), m_pMidi->GetPlayRangeEnd(), TRUE);
    // With a division of 480 a line step is 480 ticks and a page step 3840.
    m_positionAdapter.SetLineSize(division);
    m_positionAdapter.SetPageSize(8 * division);
    const int position = TransportOf(*m_pMidi).GetPosition();
    m_positionAdapter.SetScrollPos(position);
    ShowMeasureBeat(position);
}

void CMidiConsole::UpdatePosition()
{
    if (GetSafeHwnd() == nullptr)
        return;
    // Each notification during a drag sets the count to 2 again. After the release the next two
    // are passed by and the third moves the slider; if none came during the drag, the slider
    // follows at once.
    if (m_nDragging != 0) {
        g_positionSkips = 2;
        return;
    }
    if (g_positionSkips > 0) {
        --g_positionSkips;
        return;
    }
    if (m_pMidi == nullptr || !m_pMidi->HasTransport())
        return;
    // A position before the start shows as tick 0.
    const int position = std::max(0, TransportOf(*m_pMidi).GetPosition());
    m_positionAdapter.SetScrollPos(position);
    ShowMeasureBeat(position);
}

void CMidiConsole::OnPositionScroll(UINT nSBCode, int position)
{
    if (m_pMidi == nullptr)
        return;
    int low = 0;
    int high = 0;
    m_positionAdapter.GetScrollRange(&low, &high);
    // At least 1, as the next line divides by it.
    const int division = std::max(1, m_pMidi->GetDivision());
    // Rounds down to a whole division: with 480, position 1000 becomes 960.
    position -= position % division;
    int target = 0;
    switch (nSBCode) {
    // Rounding down can fall below the start of the range: with a start of 500 and a division of
    // 480, position 700 becomes 480 and is raised to 500.
    case SB_THUMBPOSITION: target = std::max(position, low); break;
    case SB_THUMBTRACK:
        // While the thumb moves only measure:beat follows; the transport stays where it is until
        // the release.
        m_nDragging = 1;
        ShowMeasureBeat(position);
        return;
    case SB_LEFT: target = low; break;
    case SB_RIGHT: target = std::max(high, low); break;
    // Line and page steps are not handled and leave the position alone.
    default: return;
    }
    target = std::min(target, high);
    m_positionAdapter.SetScrollPos(target);
    ShowMeasureBeat(target);
    TransportOf(*m_pMidi).Locate(target);
    // Cleared only after Locate, so a notification raised during the move still finds the drag
    // going on and sets the skip count.
    if (nSBCode == SB_THUMBPOSITION)
        m_nDragging = 0;
}

void CMidiConsole::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar == nullptr)
        return;
    // The ids compared are those of the adapters, not of the bars they are attached to.
    const int id = pScrollBar->GetDlgCtrlID();
    if (id == static_cast<int>(kIdPositionAdapter))
        OnPositionScroll(nSBCode, static_cast<int>(nPos));
    else if (id == static_cast<int>(kIdVolumeAdapter))
        OnVolumeScroll(nSBCode, static_cast<int>(nPos));
}

// ---- master volume ----

int CMidiConsole::GetVolumeDevice(bool onlyOne) const
{
    const CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
    const DWORD mask = setup.GetEnabledMask();
    // A mask such as 6 has two bits set, so there is no single device to name.
    if (onlyOne && std::bitset<32>(mask).count() > 1)
        return -1;
    for (const CMidiPortInfo& port : setup.GetPorts()) {
        if (port.HasMaskBit() && port.IsEnabled(mask))
            return port.GetSlot();
    }
    // Also reached when a mask bit has no port record. Callers cannot tell this from several
    // devices, so they walk the mask themselves.
    return -1;
}

int CMidiConsole::SetMasterVolume(int percent)
{
    // Multiplied before dividing, as whole numbers would otherwise lose the fraction: 50 gives
    // 3276750 / 100 = 32767, and 100 gives 65535.
    const DWORD volume = static_cast<DWORD>(percent * kFullVolume / 100);
    CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
    std::vector<CMidiPortInfo>& ports = setup.GetPorts();
    const int device = GetVolumeDevice(true);
    // A mask bit without a port record (a device set that shrank) is
    // passed by.
    const auto setDevice = [this, &ports, volume, percent](int index, DWORD deviceField) {
        CMidiPortInfo& port = ports[static_cast<std::size_t>(index)];
        // Both sides get the same value, so an earlier difference between left and right is lost.
        port.SetVolumes(volume, volume);
        if (m_pMidi != nullptr) {
            // The model has to be set as well, because UpdateVolume copies its volumes over those
            // of the ports and would bring the old value back.
            m_pMidi->SetDeviceVolumeLeft(static_cast<int>(volume), index);
            m_pMidi->SetDeviceVolumeRight(static_cast<int>(volume), index);
        }
        ApplyPortVolume(port);
        SendDeviceVolume(deviceField, percent);
    };
    if (device < 0) {
        // Reached with several enabled devices or none; with none the loop sets nothing.
        const DWORD mask = setup.GetEnabledMask();
        for (int index = 0; index < MaskedPortCount(ports); ++index) {
            if ((mask >> index & 1) != 0)
                setDevice(index, kEveryDevice);
        }
    } else if (device < static_cast<int>(ports.size())) {
        // The slot serves both as index into the ports and as device number in the message.
        setDevice(device, static_cast<DWORD>(device));
    }
    // Reads the stored volumes back and from them sets the master value, the slider and the text.
    UpdateVolume();
    return 1;
}

bool CMidiConsole::UpdateVolume()
{
    CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
    std::vector<CMidiPortInfo>& ports = setup.GetPorts();
    const int device = GetVolumeDevice(true);
    int loudest = 0;
    bool found = false;
    const auto takeDevice = [this, &ports, &loudest, &found](int index) {
        CMidiPortInfo& port = ports[static_cast<std::size_t>(index)];
        // The model's volumes replace those of the port record; without a model the record's own
        // are read.
        if (m_pMidi != nullptr)
            port.SetVolumes(static_cast<DWORD>(m_pMidi->GetDeviceVolumeLeft(index)),
                            static_cast<DWORD>(m_pMidi->GetDeviceVolumeRight(index)));
        // The strip shows the loudest side of all the devices visited, so quieter ones do not
        // show.
        loudest = std::max({ loudest, static_cast<int>(port.GetLeftVolume()), static_cast<int>(port.GetRightVolume()) });
        found = true;
    };
    if (device < 0) {
        const DWORD mask = setup.GetEnabledMask();
        for (int index = 0; index < MaskedPortCount(ports); ++index) {
            if ((mask >> index & 1) != 0)
                takeDevice(index);
        }
    } else if (device < static_cast<int>(ports.size())) {
        takeDevice(device);
    }
    // Without an enabled device the display keeps its last value.
    if (!found)
        return true;
    // The percentage survives the whole-number volume: 50 was stored as 32767, which gives 49.999
    // here and rounds to 50 below.
    m_masterVolume = loudest * 100.0 / kFullVolume;
    const int shown = static_cast<int>(m_masterVolume + 0.5);
    m_volumeAdapter.SetScrollPos(shown);
    CString text;
    text.Format("%d%%", shown);
    m_volumeValue.SetWindowText(text);
    return true;
}

void CMidiConsole::OnVolumeScroll(UINT nSBCode, int position)
{
    int low = 0;
    int high = 0;
    m_volumeAdapter.GetScrollRange(&low, &high);
    // Rounded as in the display, so a step starts from the number shown: from 50, one line step
    // gives 51.
    const int current = static_cast<int>(m_masterVolume + 0.5);
    int percent = 0;
    switch (nSBCode) {
    case SB_LINELEFT: percent = current - 1; break;
    case SB_LINERIGHT: percent = current + 1; break;
    // A page step is ten percent here, whatever page size the adapter holds.
    case SB_PAGELEFT: percent = current - 10; break;
    case SB_PAGERIGHT: percent = current + 10; break;
    // Unlike the play position, the volume already follows while the thumb is dragged.
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: percent = position; break;
    case SB_LEFT: percent = low; break;
    case SB_RIGHT: percent = high; break;
    default: return;
    }
    // Steps past an end stop there: 100 + 1 gives 100. The inner maximum keeps the upper bound
    // from lying below the lower one, which std::clamp requires.
    SetMasterVolume(std::clamp(percent, low, std::max(low, high)));
}

// ---- transport and the strip's buttons ----

void CMidiConsole::OnPlay()
{
    // The document runs the transport; the buttons change when UpdateTransportButtons next runs.
    if (IScoreWindowDocument* document = GetShownDocument())
        document->OnPlayPause();
}

void CMidiConsole::OnRewind()
{
    if (IScoreWindowDocument* document = GetShownDocument())
        document->OnRewind();
}

void CMidiConsole::OnStop()
{
    if (IScoreWindowDocument* document = GetShownDocument())
        document->OnStop();
}

void CMidiConsole::OnRestoreDefaults()
{
    SaveCorner();
    if (m_pMidi == nullptr)
        return;
    CMidiTransport& transport = TransportOf(*m_pMidi);
    // Noted before Stop ends the playing, so that it can be taken up again afterwards.
    const bool playing = m_pMidi->IsPlaying();
    m_pMidi->Stop();
    // Playing rests while the ports are allocated anew and the set-up is sent again; only then
    // does Play continue.
    CMidiPortSetup::GetInstance().Allocate(*m_pMidi);
    transport.ResendSetup();
    UpdateTempo();
    if (playing)
        m_pMidi->Play();
    // Hint 0 refreshes the lock button and row columns 0 to 15 but not the tempo, which is why
    // UpdateTempo is called above.
    OnUpdate(0);
}

void CMidiConsole::OnLockAll()
{
    if (m_pMidi == nullptr)
        return;
    m_pMidi->SetAllInstrumentsLocked(m_lockAll.GetCheck() == BST_CHECKED);
    RefreshRows(7, 7);
}

void CMidiConsole::ClearLockAll()
{
    if (m_pMidi != nullptr)
        m_pMidi->SetAllInstrumentsLocked(false);
    // Also done without a model. OnLockAll hangs on the clicked signal, which Qt emits for a click
    // and not for a state set by code, so the flag is not written a second time.
    m_lockAll.SetCheck(BST_UNCHECKED);
}

} // namespace ov
