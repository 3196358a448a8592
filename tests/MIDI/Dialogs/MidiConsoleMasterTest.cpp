// The MIDI console's master strip in the started program, offscreen, on the
// score window's document: the master volume over port records of its own
// with the engine's codes recorded, the transpose-all list, the position
// slider's drag, release and groove clicks, the tempo readout, the
// transport buttons' states over a stand-in playback, Restore Defaults and
// Lock All.

#include "MIDI/Dialogs/MidiConsole.h"

#include "MIDI/MidiModelPlayback.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Playback/MidiTransport.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// The device number in the volume codes when more than one device is enabled. A single enabled
// device is named by its own number.
constexpr DWORD kEveryDevice = 0x7F;

// The top byte holds 133, the next one the device and the low bits the percentage: device 1 at 50
// percent gives 0x85010032. The fields are joined with OR, so a device above 255 would spill into
// the top byte. The unsigned 133u matters, because 133 shifted by 24 does not fit a signed 32-bit
// int.
DWORD DeviceVolumeCode(DWORD device, DWORD percent)
{
    return 133u << 24 | device << 16 | percent;
}

// The program's playback, except that it plays, pauses and stops as told.
class CStandInPlayback final : public IMidiModelPlayback {
public:
    // Transport commands are recorded and go no further, while the transport itself, its position
    // and the track changes are passed to the real playback. The console can thus read a true
    // position while the test decides the play state. Just a reference is kept, so the real
    // playback must outlive this object.
    explicit CStandInPlayback(IMidiModelPlayback& real) : m_real(real) {}

    void Play(CMidi&, bool) override { calls.push_back("play"); }
    void ActivateTransport(CMidi& model) override { m_real.ActivateTransport(model); }
    // Stop and StopPlayback leave the same word, so the tests do not depend on which of the two
    // the console uses.
    void Stop(CMidi&) override { calls.push_back("stop"); }
    void StopPlayback(CMidi&) override { calls.push_back("stop"); }
    void Rewind(CMidi&) override { calls.push_back("rewind"); }
    void DetachTransport(CMidi& model) override { m_real.DetachTransport(model); }
    bool IsPlaying(const CMidi&) const override { return playing; }
    bool IsPaused(const CMidi&) const override { return paused; }
    bool IsScrubbing(const CMidi&) const override { return false; }
    bool HasTransport(const CMidi& model) const override { return m_real.HasTransport(model); }
    int GetTransportPosition(const CMidi& model) const override { return m_real.GetTransportPosition(model); }
    void Locate(CMidi& model, int tick) override { m_real.Locate(model, tick); }
    void ScrubTo(CMidi&, int) override {}
    void TrackInserted(CMidi& model, CMidiTrack& track) override { m_real.TrackInserted(model, track); }
    void TrackRemoved(CMidi& model, CMidiTrack& track) override { m_real.TrackRemoved(model, track); }
    void ForgetEvent(CMidi& model, CMidiTrackEvent& event) override { m_real.ForgetEvent(model, event); }
    void PlayPreview(CMidi&, int, LONG, CMidiInstrument*) override {}

    // Set by the tests alone: a recorded "play" or "stop" does not change them.
    bool playing = false;
    bool paused = false;
    std::vector<std::string> calls;

private:
    IMidiModelPlayback& m_real;
};

class MidiConsoleMasterTest : public test::ScoreWindowFixture {
protected:
    void SetUp() override
    {
        test::ScoreWindowFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the document is used.
        if (HasFatalFailure())
            return;
        CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
        m_savedPorts = setup.GetPorts();
        m_savedMask = setup.GetEnabledMask();
        CMidiPortSetup::SetInputEchoSwitch([](bool) { return true; });
        // The sender captures this fixture, so TearDown must take it out before the fixture goes.
        CMidiConsole::SetEngineMessageSender([this](DWORD message) { m_sent.push_back(message); });
        m_pModel = m_pDocument->GetMidiModel();
        ASSERT_NE(m_pModel, nullptr);
    }
    void TearDown() override
    {
        // The console goes first, because applying a port set-up while one is open closes it and
        // opens another. Deleting a null pointer does nothing when the test has closed it already.
        delete CMidiConsole::GetConsole();
        if (m_pStandIn != nullptr)
            GetMidiModelPlayback() = m_pRealPlayback;
        // The saved ports are applied while the test's echo switch is still in place, and the
        // switch is taken out after that.
        CMidiPortSetup::GetInstance().ApplySetup(m_savedPorts, m_savedMask);
        CMidiConsole::SetEngineMessageSender(nullptr);
        CMidiPortSetup::SetInputEchoSwitch(nullptr);
        test::ScoreWindowFixture::TearDown();
    }

    // The Mapper and the ports 0 to count - 1 with the enabled mask (bit i:
    // port index i).
    static void Devices(int count, DWORD mask)
    {
        std::vector<CMidiPortInfo> ports;
        // The Mapper takes record 0, so port id n sits in record n + 1. Mask 0x6 therefore enables
        // ports 0 and 1.
        ports.emplace_back(CMidiPortInfo::kMapperId);
        for (int id = 0; id < count; ++id)
            ports.emplace_back(id);
        ASSERT_TRUE(CMidiPortSetup::GetInstance().ApplySetup(ports, mask));
    }

    // The command is a toggle: with the console already open on this document it would close it,
    // so none may be open on entry. Codes sent during opening are dropped, and the tests count
    // just what their own actions send.
    CMidiConsole* Open()
    {
        m_pDocument->OnPlaybackConsole();
        CMidiConsole* console = CMidiConsole::GetConsole();
        EXPECT_NE(console, nullptr);
        m_sent.clear();
        return console;
    }

    template <typename Widget>
    static Widget* Child(CMidiConsole& console, const char* name)
    {
        return console.GetSafeHwnd()->findChild<Widget*>(QString::fromLatin1(name));
    }
    static std::string Text(CMidiConsole& console, const char* label)
    {
        return Child<QLabel>(console, label)->text().toStdString();
    }
    static CScrollBar* Bar(CMidiConsole& console, const char* name)
    {
        // OnHScroll takes the scroll bar as its MFC object, not as the Qt widget. The cast gives
        // null if the widget belongs to another kind of window.
        return dynamic_cast<CScrollBar*>(CWnd::FromWidget(Child<QAbstractSlider>(console, name)));
    }
    // The user drags the slider's thumb to the position.
    static void Drag(CMidiConsole& console, const char* name, int position)
    {
        // No release follows the move. A test that needs one calls OnHScroll with SB_THUMBPOSITION
        // itself.
        Child<QAbstractSlider>(console, name)->setSliderPosition(position);
    }
    // The user clicks in the groove or on an arrow.
    static void Step(CMidiConsole& console, const char* name, QAbstractSlider::SliderAction action)
    {
        Child<QAbstractSlider>(console, name)->triggerAction(action);
    }

    // Call this once in a test at most. A second call would take the first CStandInPlayback for
    // the real playback, and TearDown would restore the wrong pointer.
    void UseStandInPlayback()
    {
        m_pRealPlayback = GetMidiModelPlayback();
        ASSERT_NE(m_pRealPlayback, nullptr);
        m_pStandIn = std::make_unique<CStandInPlayback>(*m_pRealPlayback);
        GetMidiModelPlayback() = m_pStandIn.get();
    }

    CMidi* m_pModel = nullptr;
    std::vector<DWORD> m_sent;
    std::vector<CMidiPortInfo> m_savedPorts;
    DWORD m_savedMask = 0;
    IMidiModelPlayback* m_pRealPlayback = nullptr;
    std::unique_ptr<CStandInPlayback> m_pStandIn;
};

TEST_F(MidiConsoleMasterTest, OneMoveSetsEveryEnabledDeviceAndSendsOneCodeEach)
{
    Devices(2, 0x6);
    CMidiConsole* console = Open();
    ASSERT_NE(console, nullptr);
    Drag(*console, "sliderVol", 40);
    // Percentages are scaled to 16 bits with integer division: 40 * 65535 / 100 = 26214.
    const int volume = 40 * 0xFFFF / 100;
    const std::vector<CMidiPortInfo>& ports = CMidiPortSetup::GetInstance().GetPorts();
    for (int device : { 1, 2 }) {
        EXPECT_EQ(m_pModel->GetDeviceVolumeLeft(device), volume) << device;
        EXPECT_EQ(m_pModel->GetDeviceVolumeRight(device), volume) << device;
        EXPECT_EQ(ports[static_cast<std::size_t>(device)].GetLeftVolume(), static_cast<DWORD>(volume)) << device;
        EXPECT_EQ(ports[static_cast<std::size_t>(device)].GetRightVolume(), static_cast<DWORD>(volume)) << device;
    }
    // Two devices give two equal codes, both addressed to every device rather than to 1 and 2.
    EXPECT_EQ(m_sent, (std::vector<DWORD>{ DeviceVolumeCode(kEveryDevice, 40), DeviceVolumeCode(kEveryDevice, 40) }));
    EXPECT_EQ(Text(*console, "labelVolValue"), "40%");

    // 0x9999 is 39321, and 39321 * 100 / 65535 is 60. Device 1 is still at 40 percent, so the
    // label has to take the higher value.
    m_pModel->SetDeviceVolumeRight(0x9999, 2);
    EXPECT_TRUE(console->UpdateVolume());
    EXPECT_EQ(Text(*console, "labelVolValue"), "60%") << "the louder device after a change made elsewhere";
}

TEST_F(MidiConsoleMasterTest, OneDeviceShowsItsLouderSideAndTakesThePercentage)
{
    Devices(1, 0x2);
    // The two sides start unequal, at 65535 and 32768. The label shows the louder one, and the
    // move below sets both to the same value.
    m_pModel->SetDeviceVolumeLeft(0xFFFF, 1);
    m_pModel->SetDeviceVolumeRight(0x8000, 1);
    CMidiConsole* console = Open();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->GetVolumeDevice(true), 1);
    EXPECT_EQ(Text(*console, "labelVolValue"), "100%");

    EXPECT_EQ(console->SetMasterVolume(50), 1);
    // 50 * 65535 / 100 is 32767.5, cut to 32767.
    EXPECT_EQ(m_pModel->GetDeviceVolumeLeft(1), 32767);
    EXPECT_EQ(m_pModel->GetDeviceVolumeRight(1), 32767);
    EXPECT_EQ(Text(*console, "labelVolValue"), "50%");
    EXPECT_EQ(m_sent, (std::vector<DWORD>{ DeviceVolumeCode(1, 50) }));
}

TEST_F(MidiConsoleMasterTest, NoEnabledDeviceOrABitWithoutAPort)
{
    const struct {
        const char* what;
        int ports;
        DWORD mask;
        std::size_t codes;
    } cases[] = {
        { "no enabled device", 2, 0x0, 0 },
        { "a bit past the port list", 2, 0xE, 2 },
    };
    for (const auto& c : cases) {
        Devices(c.ports, c.mask);
        CMidiConsole* console = Open();
        ASSERT_NE(console, nullptr) << c.what;
        // The text from before the move is kept, because without an enabled device the label must
        // not take the 30 percent.
        const std::string shown = Text(*console, "labelVolValue");
        console->SetMasterVolume(30);
        EXPECT_EQ(m_sent.size(), c.codes) << c.what;
        if (c.codes == 0)
            EXPECT_EQ(Text(*console, "labelVolValue"), shown) << c.what;
        else
            EXPECT_EQ(Text(*console, "labelVolValue"), "30%") << c.what;
        // The console must be closed before the next round: a port change would reopen it, and
        // Open would then close it.
        console->Close();
    }
}

TEST_F(MidiConsoleMasterTest, FortyPortsTakeTheVolumeOnlyWhereTheMaskNamesThem)
{
    // The enabled mask names the Mapper and ports 0 to 30; record 33 (port
    // 32) shares record 1's bit and record 39 the bit of record 7.
    Devices(40, 0x80000002);
    std::vector<CMidiPortInfo>& ports = CMidiPortSetup::GetInstance().GetPorts();
    ASSERT_EQ(ports.size(), 41u);
    // 0x1000 is a marker that differs from the 16383 set below, so a write to any of these records
    // would show.
    for (std::size_t index = 32; index < ports.size(); ++index)
        ports[index].SetVolumes(0x1000, 0x1000);
    CMidiConsole* console = Open();
    ASSERT_NE(console, nullptr);
    // With two records enabled, asking for any device gives the first, 1, while asking for a sole
    // device gives -1.
    EXPECT_EQ(console->GetVolumeDevice(false), 1);
    EXPECT_EQ(console->GetVolumeDevice(true), -1);

    EXPECT_EQ(console->SetMasterVolume(25), 1);
    EXPECT_EQ(m_sent, (std::vector<DWORD>{ DeviceVolumeCode(kEveryDevice, 25), DeviceVolumeCode(kEveryDevice, 25) }));
    const DWORD volume = 25 * 0xFFFF / 100;
    for (std::size_t index : { 1u, 31u })
        EXPECT_EQ(ports[index].GetLeftVolume(), volume) << index;
    for (std::size_t index = 32; index < ports.size(); ++index)
        EXPECT_EQ(ports[index].GetLeftVolume(), 0x1000u) << "a port past the mask keeps its volume: " << index;
    EXPECT_EQ(Text(*console, "labelVolValue"), "25%");
}

TEST_F(MidiConsoleMasterTest, TransposeAllSelectsTheModelsValueAndSendsTheChoice)
{
    m_pModel->SetMasterTransposition(3);
    CMidiConsole* console = Open();
    ASSERT_NE(console, nullptr);
    auto* list = Child<QComboBox>(*console, "comboBoxTransposition");
    // The list runs from 24 down to -24, which is 49 entries, so the index is 24 minus the value:
    // 3 is at 21 and -2 at 26.
    ASSERT_EQ(list->count(), 49);
    EXPECT_EQ(list->itemText(0).toStdString(), "24");
    EXPECT_EQ(list->itemText(48).toStdString(), "-24");
    EXPECT_EQ(list->currentIndex(), 21);
    list->setCurrentIndex(list->findText(QStringLiteral("-2")));
    // The choice is carried out by a posted task, so the model has the new value only after the
    // queue has run.
    Settle();
    EXPECT_EQ(m_pModel->GetMasterTransposition(), -2);
    EXPECT_EQ(console->GetTransposeAll(), -2);
    // The low twelve bits hold the transposition in two's complement: -2 is 0x1000 - 2 = 0xFFE.
    // The twelve bits above them are all set, and the top byte is 130.
    EXPECT_EQ(m_sent, (std::vector<DWORD>{ 130u << 24 | 0xFFF000u | 0xFFEu }));
}

TEST_F(MidiConsoleMasterTest, TheThumbPreviewsWhileDraggedAndLocatesWhenReleased)
{
    CMidiConsole* console = Open();
    ASSERT_NE(console, nullptr);
    CMidiTransport& transport = CMidiPlayback::GetInstance().GetTransportOf(*m_pModel);
    const int division = m_pModel->GetDivision();
    EXPECT_EQ(Text(*console, "labelMeasureBeatValue"), "1:1");

    // Measure two begins at four quarters. Five and a half quarters is thus inside its second
    // quarter, shown as 2:2.
    Drag(*console, "sliderFastFrwd", 5 * division + division / 2);
    EXPECT_EQ(Text(*console, "labelMeasureBeatValue"), "2:2") << "a quarter of measure two, shown";
    EXPECT_EQ(transport.GetPosition(), 0) << "not moved while dragging";

    // The release is sent straight to the handler. The extra 10 ticks show the rounding: 2 *
    // division + 10 becomes 2 * division.
    console->OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(2 * division + 10), Bar(*console, "sliderFastFrwd"));
    EXPECT_EQ(transport.GetPosition(), 2 * division) << "rounded down to a quarter";

    // The transport's next two position notifications pass by.
    transport.UpdatePosition(12 * division);
    transport.UpdatePosition(12 * division);
    // The label still shows the released place, two quarters in, or 1:3. The third notification
    // gets through, and twelve quarters are three full measures, so it reads 4:1.
    EXPECT_EQ(Text(*console, "labelMeasureBeatValue"), "1:3");
    transport.UpdatePosition(12 * division);
    EXPECT_EQ(Text(*console, "labelMeasureBeatValue"), "4:1");

    transport.Locate(0);
    Step(*console, "sliderFastFrwd", QAbstractSlider::SliderPageStepAdd);
    Step(*console, "sliderFastFrwd", QAbstractSlider::SliderSingleStepAdd);
    // The slider's own value must change, or an unmoved transport would prove nothing about groove
    // clicks.
    EXPECT_NE(Child<QAbstractSlider>(*console, "sliderFastFrwd")->value(), 0) << "the slider moved";
    EXPECT_EQ(transport.GetPosition(), 0) << "a click in the groove does not move the transport";
}

TEST_F(MidiConsoleMasterTest, AFreshModelShowsItsTempoVolumeAndPlace)
{
    Devices(1, 0x2);
    CMidiConsole* console = Open();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(Text(*console, "labelTempoValue"), "120");
    EXPECT_EQ(Text(*console, "labelVolValue"), "100%");
    EXPECT_EQ(Text(*console, "labelMeasureBeatValue"), "1:1");
    CMidiPlayback::GetInstance().GetTransportOf(*m_pModel).SetUserTempo(96);
    console->OnUpdate(14);
    // The tempo is padded to three characters, so 96 has a leading blank and 120 has none.
    EXPECT_EQ(Text(*console, "labelTempoValue"), " 96");
}

TEST_F(MidiConsoleMasterTest, TheStopAndPlayButtonsFollowThePlayState)
{
    CMidiConsole* console = Open();
    ASSERT_NE(console, nullptr);
    UseStandInPlayback();
    const auto* stop = Child<QAbstractButton>(*console, "btnStop");
    const auto* play = Child<QAbstractButton>(*console, "btnPlay");
    const struct {
        const char* what;
        bool playing;
        bool paused;
        QString stopSheet;
        QString playSheet;
    } cases[] = {
        { "stopped", false, false, {}, {} },
        { "playing", true, false, {}, {} },
        { "paused", false, true, {}, {} },
    };
    // The sheets are gathered first and compared with each other afterwards, so the test does not
    // depend on their wording. Stop has one look when stopped and another for playing and paused,
    // while Play looks different in each of the three states.
    std::vector<QString> stopSheets;
    std::vector<QString> playSheets;
    for (const auto& c : cases) {
        m_pStandIn->playing = c.playing;
        m_pStandIn->paused = c.paused;
        // Changing the flags tells the console nothing. Hint 13 makes it read the play state
        // again.
        console->OnUpdate(13);
        stopSheets.push_back(stop->styleSheet());
        playSheets.push_back(play->styleSheet());
        EXPECT_FALSE(stop->styleSheet().isEmpty()) << c.what;
    }
    EXPECT_NE(stopSheets[0], stopSheets[1]) << "stop takes state 1 while playing";
    EXPECT_EQ(stopSheets[1], stopSheets[2]) << "and while paused";
    EXPECT_NE(playSheets[0], playSheets[1]);
    EXPECT_NE(playSheets[1], playSheets[2]);
    EXPECT_NE(playSheets[0], playSheets[2]);
}

TEST_F(MidiConsoleMasterTest, RestoreDefaultsWhilePlayingPlaysOn)
{
    CMidiConsole* console = Open();
    ASSERT_NE(console, nullptr);
    UseStandInPlayback();
    m_pStandIn->playing = true;
    // Restoring stops the playback in both cases, and "play" follows only if it was playing. The
    // order counts, so the whole list is compared.
    Child<QAbstractButton>(*console, "btnRestoreDefault")->click();
    EXPECT_EQ(m_pStandIn->calls, (std::vector<std::string>{ "stop", "play" }));

    m_pStandIn->calls.clear();
    m_pStandIn->playing = false;
    Child<QAbstractButton>(*console, "btnRestoreDefault")->click();
    EXPECT_EQ(m_pStandIn->calls, (std::vector<std::string>{ "stop" }));
}

TEST_F(MidiConsoleMasterTest, LockAllLocksTheModelAndARowsClearedLockUnchecksIt)
{
    CMidiConsole* console = Open();
    ASSERT_NE(console, nullptr);
    auto* lockAll = Child<QAbstractButton>(*console, "btnLock");
    ASSERT_TRUE(lockAll->isCheckable());
    lockAll->click();
    EXPECT_TRUE(lockAll->isChecked());
    EXPECT_TRUE(m_pModel->AreAllInstrumentsLocked());
    // This clears the button and also the lock in the model, so the two do not drift apart.
    ClearMidiConsoleLockAll();
    EXPECT_FALSE(lockAll->isChecked());
    EXPECT_FALSE(m_pModel->AreAllInstrumentsLocked());
}

} // namespace
} // namespace ov
